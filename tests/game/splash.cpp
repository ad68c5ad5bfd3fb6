// The splash timeline. The splash runs once per process, so these tests run in order from the
// start of the binary: the game has been started and the splash entered, no frame run yet.
#include <gtest/gtest.h>

#include "Audio.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVInput.h"
#include "PictureCheck.h"

// The cursor display counter, left as it was.
static int CursorCounter() {
  const int counter = KVInputShowCursor(1) - 1;
  KVInputShowCursor(0);
  return counter;
}

// A logo that failed to load is drawn as a plain white quad of its size.
static Picture Logo(const char* path, int width, int height) {
  Picture p;
  if (!LoadPicture(path, &p)) p = SolidPicture(width, height, 255, 255, 255);
  return p;
}

static int FirstLogoMismatches() {
  return PictureMismatches(Logo("Art Asset/Logo/DunmarlLogo.png", 600, 200), 640 - 300.0f,
                           360 - 100.0f);
}

static int SecondLogoMismatches() {
  return PictureMismatches(Logo("Art Asset/Logo/OstrelLogo.png", 581, 250), 640 - 290.5f,
                           360 - 125.0f);
}

TEST(SplashTimeline, FirstLogoUpToExactlyTwoSecondsWithInputIgnored) {
  ASSERT_EQ(STATE_SPLASH, gStateCurrent);
  shot::UseWindowedMode();
  shot::CaptureStateDraw();
  EXPECT_LT(CursorCounter(), 0) << "the cursor is hidden from the start";

  // Each Update adds a step of 1/60 s, the first one too; a frame runs the steps of the time
  // before it, at most 15. After 120 steps the timer is 2.0, a hair below in doubles.
  fd::KeyDown(KV_VK_RETURN);  // held from here on
  fd::Frame(0.25);            // step 1
  fd::KeyDown(KV_VK_LBUTTON);
  fd::Frames(6, 0.25);        // steps 2 to 91, a fresh click
  fd::KeyUp(KV_VK_LBUTTON);
  fd::KeyDown(KV_VK_ESCAPE);
  fd::Frame(14 / 60.0);       // steps 92 to 106, a fresh Escape
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frame(0.0);             // steps 107 to 120

  EXPECT_EQ(STATE_SPLASH, gStateCurrent) << "input before the two-second mark is ignored";
  EXPECT_EQ(0, FirstLogoMismatches()) << "at exactly 2.0 s the first logo is still shown";
  EXPECT_LT(CursorCounter(), 0);
  EXPECT_EQ(0, AudioGetPlayCount(gSoundBgm)) << "no music during the splash";
}

TEST(SplashTimeline, TheStepPastFourSecondsShowsSecondLogoAndLeaves) {
  fd::Frames(8, 0.25);  // steps 121 to 225: the second logo
  fd::Frame();          // steps 226 to 240: 4.0, a hair below
  EXPECT_EQ(STATE_SPLASH, gStateCurrent);
  fd::Frame();  // step 241: the second logo and the main menu in the same Update
  fd::KeyUp(KV_VK_RETURN);

  EXPECT_EQ(0, SecondLogoMismatches()) << "the last splash frame draws the second logo";
  EXPECT_EQ(STATE_MAIN_MENU, gStateCurrent);
  EXPECT_EQ(STATE_SPLASH, gStatePrevious);
  EXPECT_GE(CursorCounter(), 0) << "the cursor is shown after the two-second mark";
}

TEST(SplashTimeline, MusicStartsWhenTheSplashUnloads) {
  EXPECT_EQ(1, AudioGetPlayCount(gSoundBgm));
  EXPECT_FLOAT_EQ(0.05f, AudioGetLastVolume(gSoundBgm));
  EXPECT_TRUE(AudioIsPlaying(gSoundBgm));
  EXPECT_EQ(6, AudioGetChannelVolume(gMusicChannel)) << "0.05 of the mixer's 128 steps";

  fd::Frames(3);
  EXPECT_TRUE(AudioIsPlaying(gSoundBgm)) << "the music loops on after the splash";
}
