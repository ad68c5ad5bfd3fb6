// Skipping the second logo. The splash runs once per process, so these tests run in order from
// the start of the binary, with the splash just entered.
#include <gtest/gtest.h>

#include "Audio.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVInput.h"

TEST(SplashSkip, KeyHeldSinceTheFirstLogoDoesNotSkip) {
  ASSERT_EQ(STATE_SPLASH, gStateCurrent);
  fd::KeyDown(KV_VK_RETURN);
  fd::Frames(9, 0.25);  // 121 steps of 1/60 s: just past 2.0 while Enter stays down
  EXPECT_EQ(STATE_SPLASH, gStateCurrent);

  fd::KeyUp(KV_VK_RETURN);
  fd::Frame(0.5);
  EXPECT_EQ(STATE_SPLASH, gStateCurrent) << "letting go is not a press";
  EXPECT_EQ(0, AudioGetPlayCount(gSoundBgm));
}

TEST(SplashSkip, PressAfterTwoSecondsGoesToTheMainMenu) {
  fd::KeyDown(KV_VK_RBUTTON);
  fd::Frame(0.5);  // timer still below 4.0
  fd::KeyUp(KV_VK_RBUTTON);

  EXPECT_EQ(STATE_MAIN_MENU, gStateCurrent);
  EXPECT_EQ(1, AudioGetPlayCount(gSoundBgm));
  EXPECT_TRUE(AudioIsPlaying(gSoundBgm));
}
