// Escape on the main menu ends the program without asking. It ends the game, so it has a
// binary of its own.
#include <gtest/gtest.h>

#include "menu_helpers.h"

TEST(MainMenuEscape, EndsTheProgramAtOnce) {
  menu::Enter(STATE_MAIN_MENU);
  fd::Press(KV_VK_DOWN);
  fd::KeyDown(KV_VK_ESCAPE);
  EXPECT_FALSE(fd::Frame());
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
  EXPECT_EQ(gStatePrevious, STATE_MAIN_MENU);
}
