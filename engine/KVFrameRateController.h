// Quorvex frame timing: the frame cap (waited out as the platform does it, KVPlatform.h), the
// clock and the random source.
#pragma once

void KVFrameRateControllerInit(unsigned int maxFrameRate);
void KVFrameRateControllerReset();
void KVFrameRateControllerStart();
void KVFrameRateControllerEnd();
double KVFrameRateControllerGetFrameTime();
unsigned int KVFrameRateControllerGetFrameCount();
double KVGetTime(double* time);
float KVRandFloat();

// The shared 0..32767 source behind KVRandFloat; unseeded, so every run draws the same sequence.
int KVRand();
// The same generator on a state of the caller's: a stream that nothing else draws from.
int KVRandFrom(unsigned int* state);

// For tests and benchmarks: with seconds >= 0 every End reports exactly that frame time and
// does not wait; a negative value brings the real clock back.
void KVFrameRateControllerSetFixedFrameTime(double seconds);
