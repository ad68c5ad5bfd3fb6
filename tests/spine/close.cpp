// Closing the window in a state other than the main menu ends the program cleanly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "FrameDriver.h"
#include "GameState.h"
#include "KVSystem.h"
#include "States.h"

// Holds a kind letter and state number for each logged call, so call order can be checked as one
// string.
static std::string sLog;
// Update and Draw log nothing, so the text does not depend on how many frames run. Level3Free
// appends "F8 ".
#define LOGGING_STATE(Name, id)                    \
  void Name##Load() { sLog += "L" #id " "; }       \
  void Name##Init() { sLog += "I" #id " "; }       \
  void Name##Update() {}                           \
  void Name##Draw() {}                             \
  void Name##Free() { sLog += "F" #id " "; }       \
  void Name##Unload() { sLog += "X" #id " "; }
LOGGING_STATE(Splash, 0)
LOGGING_STATE(MainMenu, 1)
LOGGING_STATE(HowToPlay, 2)
LOGGING_STATE(Options, 3)
LOGGING_STATE(Credits, 4)
LOGGING_STATE(LevelSelect, 5)
LOGGING_STATE(Level1, 6)
LOGGING_STATE(Level2, 7)
LOGGING_STATE(Level3, 8)
LOGGING_STATE(LevelCustom, 9)
LOGGING_STATE(Editor, 10)
LOGGING_STATE(LevelCode, 11)

TEST(CloseWindow, InALevelRunsFreeAndUnloadAndEnds) {
  fd::GoToState(STATE_LEVEL3);
  ASSERT_EQ(gStateCurrent, STATE_LEVEL3);
  // Entering the level logged calls too; without this they would precede the "F8 X8 " expected
  // below.
  sLog.clear();
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  // The event is only queued here, so the frame below is what meets it.
  SDL_PushEvent(&quit);
  EXPECT_FALSE(fd::Frame());
  EXPECT_EQ(KVSysDoesWindowExist(), 0);
  EXPECT_EQ(sLog, "F8 X8 ");
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
}
