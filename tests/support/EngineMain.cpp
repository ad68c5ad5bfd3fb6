// Engine tests share one window and GL context per binary, opened before any test runs.
#include <gtest/gtest.h>

#include <cstdio>

#include "KVSystem.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!KVSysInit(nullptr, 0, 1280, 720, 0, 60, nullptr)) {
    printf("no display\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  KVSysExit();
  return result;
}
