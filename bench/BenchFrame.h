// One frame of the game for a benchmark. Once the game has stopped (its window closed, or SDL
// turned a SIGINT or SIGTERM into a quit, as a time limit's kill does) a frame runs nothing
// and takes no time: the benchmark says so and ends rather than print figures it did not
// measure.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "FrameDriver.h"

inline void BenchFrame(double seconds = 1.0 / 60.0) {
  if (fd::Frame(seconds)) return;
  printf("\nthe game has stopped (its window closed, or the process was told to end): "
         "no figures from here on\n");
  exit(1);
}

inline void BenchFrames(int count, double seconds = 1.0 / 60.0) {
  for (int i = 0; i < count; ++i) BenchFrame(seconds);
}
