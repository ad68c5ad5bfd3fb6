// gtest main of the game tests: the whole game is started once per binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "FrameDriver.h"
#include "GameState.h"
#include "KVSystem.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef FARVANE_TEST_HEADLESS
  // Tests of the rules alone: the engine opens no window and makes no GL call, unless a person
  // asked the pilots for pictures of their flights, which need one.
  if (!std::getenv("FARVANE_PILOT_PICTURES")) KVSysHeadless();
#endif
  if (!fd::StartGame()) {
    printf("no display: the game tests need one (run them under xvfb-run)\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  GameShutdown();
  return result;
}
