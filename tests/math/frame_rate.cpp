// The frame cap, the frame time, the clock and the random source.
#include <gtest/gtest.h>

#include <SDL.h>

#include "KVFrameRateController.h"

// Exercises the frame-rate controller, the clock and the random source. The controller keeps its
// state between calls and is shared by the tests, so each one calls Init first, then brackets a
// frame with Start and End before reading the frame time. Delays are checked by lower bounds,
// since a sleep may overrun.
TEST(FrameRate, InitAndResetStartFromTheMinimumFrameTime) {
  KVFrameRateControllerInit(60);
  EXPECT_DOUBLE_EQ(KVFrameRateControllerGetFrameTime(), 1.0 / 60.0);
  EXPECT_EQ(KVFrameRateControllerGetFrameCount(), 0u);
  KVFrameRateControllerStart();
  KVFrameRateControllerEnd();
  EXPECT_EQ(KVFrameRateControllerGetFrameCount(), 1u);
  KVFrameRateControllerReset();
  EXPECT_EQ(KVFrameRateControllerGetFrameCount(), 0u);
  EXPECT_DOUBLE_EQ(KVFrameRateControllerGetFrameTime(), 1.0 / 60.0);
}

TEST(FrameRate, AShortFrameIsHeldToTheCap) {
  KVFrameRateControllerInit(60);
  KVFrameRateControllerStart();
  // 5 ms is well below the 16.7 ms minimum, so End has to wait out the rest.
  SDL_Delay(5);
  KVFrameRateControllerEnd();
  EXPECT_GE(KVFrameRateControllerGetFrameTime(), 1.0 / 60.0);
}

TEST(FrameRate, ALongFrameIsReportedInFull) {
  KVFrameRateControllerInit(60);
  KVFrameRateControllerStart();
  // 40 ms is already past the minimum, and the reported time must not be cut down to it.
  SDL_Delay(40);
  KVFrameRateControllerEnd();
  EXPECT_GE(KVFrameRateControllerGetFrameTime(), 0.040);
}

TEST(FrameRate, NoCapMeansNoWait) {
  KVFrameRateControllerInit(0);
  EXPECT_EQ(KVFrameRateControllerGetFrameTime(), 0.0);
  KVFrameRateControllerStart();
  KVFrameRateControllerEnd();
  EXPECT_LT(KVFrameRateControllerGetFrameTime(), 1.0 / 60.0);
  KVFrameRateControllerReset();
  EXPECT_EQ(KVFrameRateControllerGetFrameTime(), 0.0);
}

TEST(FrameRate, AFixedFrameTimeIsReportedExactly) {
  KVFrameRateControllerInit(60);
  KVFrameRateControllerSetFixedFrameTime(0.25);
  KVFrameRateControllerStart();
  KVFrameRateControllerEnd();
  EXPECT_EQ(KVFrameRateControllerGetFrameTime(), 0.25);
  KVFrameRateControllerSetFixedFrameTime(-1.0);
}

TEST(Clock, GetTimeFillsThePointerOnlyWhenGiven) {
  double stored = -1.0;
  const double a = KVGetTime(nullptr);
  const double b = KVGetTime(&stored);
  EXPECT_GE(b, a);
  EXPECT_EQ(stored, b);
}

TEST(Random, StaysInRangeAndReachesBothEnds) {
  int lowest = 32767, highest = 0;
  // With evenly spread draws each of the 32768 values turns up about 6 times, so both ends are
  // very likely to be seen.
  for (int i = 0; i < 200000; ++i) {
    const int r = KVRand();
    // Stops at the first bad draw instead of logging up to 200000 failures.
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
    lowest = r < lowest ? r : lowest;
    highest = r > highest ? r : highest;
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
  for (int i = 0; i < 10000; ++i) {
    const float f = KVRandFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
}
