/*
 * Times each frame and supplies the clock and random numbers. Start stamps the counter, the caller
 * does its work, and End waits out the rest of the frame through the platform and stores the time
 * and rate that the getters report. Start must come before an End on the real clock, since it also
 * sets the tick length.
 */
#include "KVFrameRateController.h"

#include <SDL.h>

#include <cstdint>

#include "KVPlatform.h"

static double sMaxFrameRate = 0.0;
static double sFrameRate = 0.0;
static double sMinFrameTime = 0.0;
static double sFrameTime = 0.0;
static unsigned int sFrameCount = 0;
static uint64_t sFrameStart = 0;
static double sSecondsPerTick = 0.0;
static double sFixedFrameTime = -1.0;

static void ResetRates() {
  sFrameCount = 0;
  sFrameRate = sMaxFrameRate;
  // A maximum of 0 means no cap, so the shortest frame time is 0.
  sMinFrameTime = sMaxFrameRate > 0.0 ? 1.0 / sMaxFrameRate : 0.0;
  sFrameTime = sMinFrameTime;
}

void KVFrameRateControllerInit(unsigned int maxFrameRate) {
  sMaxFrameRate = maxFrameRate;
  ResetRates();
  sFrameStart = SDL_GetPerformanceCounter();
}

void KVFrameRateControllerReset() { ResetRates(); }

void KVFrameRateControllerStart() {
  sSecondsPerTick = 1.0 / (double)SDL_GetPerformanceFrequency();
  sFrameStart = SDL_GetPerformanceCounter();
}

void KVFrameRateControllerEnd() {
  if (sFixedFrameTime >= 0.0) {
    sFrameTime = sFixedFrameTime;
  } else {
    sFrameTime = KVPlatformWaitFrameEnd(sFrameStart, sSecondsPerTick, sMinFrameTime);
  }
  ++sFrameCount;
  // A frame time of zero reports the cap instead of dividing by zero.
  sFrameRate = sFrameTime > 0.0 ? 1.0 / sFrameTime : sMaxFrameRate;
}

double KVFrameRateControllerGetFrameTime() { return sFrameTime; }
unsigned int KVFrameRateControllerGetFrameCount() { return sFrameCount; }

double KVGetTime(double* time) {
  const uint64_t n = SDL_GetPerformanceCounter();
  const uint64_t f = SDL_GetPerformanceFrequency();
  // Whole seconds are split off in integers so a large counter loses no precision: 25 ticks at 10
  // per second give 2 + 5/10 = 2.5.
  const uint64_t whole = n / f;
  const uint64_t rest = n - whole * f;
  const double t = (double)rest / (double)f + (double)whole;
  if (time) *time = t;
  return t;
}

// A small LCG with the classic 15-bit output, so the range is 0..32767 on every platform.
static unsigned int sRandState = 1;

int KVRandFrom(unsigned int* state) {
  *state = *state * 1103515245u + 12345u;
  // The low bits of such a generator repeat quickly, so the output comes from bits 16 to 30.
  return (int)((*state >> 16) & 0x7FFF);
}

int KVRand() { return KVRandFrom(&sRandState); }

float KVRandFloat() { return (float)((double)KVRand() / 32767.0); }

void KVFrameRateControllerSetFixedFrameTime(double seconds) { sFixedFrameTime = seconds; }
