#include "KVFrameRateController.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <thread>

static double sMaxFrameRate = 0.0;
static double sFrameRate = 0.0;
static double sMinFrameTime = 0.0;
static double sFrameTime = 0.0;
static unsigned int sFrameCount = 0;
static uint64_t sFrameStart = 0;
static double sSecondsPerTick = 0.0;
static double sFixedFrameTime = -1.0;

#ifdef __EMSCRIPTEN__
// In web/library.js: returns at the browser's next animation frame.
extern "C" void KVWebWaitFrame();
#endif

static void ResetRates() {
  sFrameCount = 0;
  sFrameRate = sMaxFrameRate;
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

static double ElapsedSeconds() {
  return (double)(SDL_GetPerformanceCounter() - sFrameStart) * sSecondsPerTick;
}

#ifdef __EMSCRIPTEN__
// A browser shows a frame only once control returns to it: the loop yields at each of its
// animation frames until the frame's time is up. A screen faster than the cap is shown every
// other frame or so; the quarter frame of slack keeps a 60 Hz one from skipping on its jitter.
static void WaitForFrameEnd() {
  do {
    KVWebWaitFrame();
    sFrameTime = ElapsedSeconds();
  } while (sFrameTime < sMinFrameTime * 0.75);
}
#else
// How late the sleeps woke lately: the spin before the deadline starts that much earlier.
static double sOversleep = 0.0005;

// Sleeps through most of the wait, handing the core to the rasterizer's threads, and spins
// only over the last stretch, so the frame still ends on the counter's tick.
static void WaitForFrameEnd() {
  for (;;) {
    const double remaining = sMinFrameTime - ElapsedSeconds();
    const double margin = sOversleep + 0.0005;
    if (remaining <= margin) break;
    const double asked = remaining - margin;
    const double before = ElapsedSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(asked));
    const double late = ElapsedSeconds() - before - asked;
    // Follow a late wake-up at once, forget it slowly.
    sOversleep = late > sOversleep ? late : sOversleep * 0.95 + late * 0.05;
    if (sOversleep > 0.004) sOversleep = 0.004;
    if (sOversleep < 0.0002) sOversleep = 0.0002;
  }
  do {
    sFrameTime = ElapsedSeconds();
  } while (sFrameTime < sMinFrameTime);
}
#endif

void KVFrameRateControllerEnd() {
  if (sFixedFrameTime >= 0.0) {
    sFrameTime = sFixedFrameTime;
  } else {
    WaitForFrameEnd();
  }
  ++sFrameCount;
  sFrameRate = sFrameTime > 0.0 ? 1.0 / sFrameTime : sMaxFrameRate;
}

double KVFrameRateControllerGetFrameTime() { return sFrameTime; }
unsigned int KVFrameRateControllerGetFrameCount() { return sFrameCount; }

double KVGetTime(double* time) {
  const uint64_t n = SDL_GetPerformanceCounter();
  const uint64_t f = SDL_GetPerformanceFrequency();
  const uint64_t whole = n / f;
  const uint64_t rest = n - whole * f;
  const double t = (double)rest / (double)f + (double)whole;
  if (time) *time = t;
  return t;
}

// A small LCG with the classic 15-bit output, so the range is 0..32767 on every platform.
static uint32_t sRandState = 1;

int KVRand() {
  sRandState = sRandState * 1103515245u + 12345u;
  return (int)((sRandState >> 16) & 0x7FFF);
}

float KVRandFloat() { return (float)((double)KVRand() / 32767.0); }

void KVFrameRateControllerSetFixedFrameTime(double seconds) { sFixedFrameTime = seconds; }
