// Closing the window on a menu screen ends the program cleanly. It ends the game, so it has
// a binary of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include "menu_helpers.h"

TEST(MenuWindowClose, OnTheOptionsScreenEndsTheProgram) {
  menu::Enter(STATE_OPTIONS);
  ASSERT_EQ(gStateCurrent, STATE_OPTIONS);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  KVSysUpdate();
  EXPECT_FALSE(fd::Frame());
  EXPECT_EQ(KVSysDoesWindowExist(), 0);
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
}
