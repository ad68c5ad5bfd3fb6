// Without any picture every menu screen still works: untextured draws, the same handling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Settings.h"
#include "menu_helpers.h"

namespace {

// Runs the game from an empty folder while a screen loads, so none of its pictures is found.
struct MissingPictures : testing::Test {
  std::string runDir, emptyDir;
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    runDir = cwd;
    char pattern[] = "/tmp/farvane_nopictures_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    emptyDir = pattern;
    ASSERT_EQ(chdir(emptyDir.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(runDir.c_str()), 0);
    rmdir(emptyDir.c_str());
  }
};

TEST_F(MissingPictures, EveryScreenStillAnswersKeysAndPointer) {
  menu::Enter(STATE_MAIN_MENU);
  fd::Press(KV_VK_DOWN);
  EXPECT_EQ(MainMenuView().selection, 1);
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  ASSERT_EQ(gStateCurrent, STATE_OPTIONS);

  menu::PointAt(250, -75);
  menu::Click();
  EXPECT_TRUE(gSoundMuted);
  EXPECT_EQ(OptionsView().pool[6].active, 1) << "the ticked mute box shows, untextured";
  menu::Click();
  EXPECT_FALSE(gSoundMuted);
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(gStateCurrent, STATE_MAIN_MENU);

  menu::PointAt(0, 100);
  menu::Click();
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_SELECT);
  menu::PointAt(-500, -310);
  EXPECT_EQ(LevelSelectView().selection, 3);
  menu::Click();
  ASSERT_EQ(gStateCurrent, STATE_MAIN_MENU);

  for (int state : {STATE_HOW_TO_PLAY, STATE_CREDITS}) {
    menu::Enter(state);
    ASSERT_EQ(gStateCurrent, state);
    fd::Frames(3);
    fd::Press(KV_VK_BACK);
    EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU) << state;
  }

  // The level is chosen behind a loading picture that is missing too.
  menu::Enter(STATE_LEVEL_SELECT);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
}

}  // namespace
