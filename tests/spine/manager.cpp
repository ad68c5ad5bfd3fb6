// The game-state manager under recording states: call order for a change, a restart, a
// request made by Load, a quit; the fixed steps and gDeltaTime; input sampled through the real
// pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "Audio.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVFrameRateController.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "States.h"

// Every call is logged as kind and state ("L5" = Load of state 5); hooks let a test act.
static std::string sLog;
typedef void (*Hook)();
static Hook sHook[STATE_EDITOR + 1][6];
enum { kLoad, kInit, kUpdate, kDraw, kFree, kUnload };
static const char kKinds[] = "LIUDFX";
static int sUpdates = 0;
static float sDeltaSeenByUpdate = -1.0f;  // the last Update's
static float sDeltaSeenByDraw = -1.0f;    // the last Draw's
static float sDrawTimeSeenByDraw = -1.0f;
static GameState sNextDuringFree = -1;

static void Record(int state, int kind) {
  if (kind == kUpdate) {
    sDeltaSeenByUpdate = gDeltaTime;
    ++sUpdates;
  }
  if (kind == kDraw) {
    sDeltaSeenByDraw = gDeltaTime;
    sDrawTimeSeenByDraw = gDrawTime;
  }
  if (kind == kFree) sNextDuringFree = gStateNext;
  if (kind != kUpdate && kind != kDraw) {
    sLog += kKinds[kind];
    sLog += (char)('0' + state);
    sLog += ' ';
  }
  if (sHook[state][kind]) sHook[state][kind]();
}

#define RECORDING_STATE(Name, id)                \
  void Name##Load() { Record(id, kLoad); }       \
  void Name##Init() { Record(id, kInit); }       \
  void Name##Update() { Record(id, kUpdate); }   \
  void Name##Draw() { Record(id, kDraw); }       \
  void Name##Free() { Record(id, kFree); }       \
  void Name##Unload() { Record(id, kUnload); }
RECORDING_STATE(Splash, 0)
RECORDING_STATE(MainMenu, 1)
RECORDING_STATE(HowToPlay, 2)
RECORDING_STATE(Options, 3)
RECORDING_STATE(Credits, 4)
RECORDING_STATE(LevelSelect, 5)
RECORDING_STATE(Level1, 6)
RECORDING_STATE(Level2, 7)
RECORDING_STATE(Level3, 8)
RECORDING_STATE(LevelCustom, 9)
RECORDING_STATE(Editor, 10)
RECORDING_STATE(LevelCode, 11)

static GameState sRequest;
static void RequestInUpdate() { gStateNext = sRequest; }

class Manager : public testing::Test {
 protected:
  void SetUp() override {
    sLog.clear();
    for (auto& row : sHook)
      for (Hook& h : row) h = nullptr;
  }
  // One frame in which the current state's Update requests `next`.
  void RequestFromUpdate(GameState next) {
    sRequest = next;
    sHook[gStateCurrent][kUpdate] = RequestInUpdate;
    fd::Frame();
    sHook[gStateCurrent <= STATE_EDITOR ? gStateCurrent : 0][kUpdate] = nullptr;
    for (auto& row : sHook) row[kUpdate] = nullptr;
  }
};

// The Updates one frame of `seconds` runs.
static int UpdatesIn(double seconds) {
  const int before = sUpdates;
  fd::Frame(seconds);
  return sUpdates - before;
}

// Runs first: the binary's main started the game, which entered the splash.
TEST_F(Manager, StartsInTheSplashAndTheFirstFrameRunsOneStepOfNoTime) {
  EXPECT_EQ(gStateCurrent, STATE_SPLASH);
  EXPECT_EQ(gStatePrevious, STATE_SPLASH);
  EXPECT_EQ(gStateNext, STATE_SPLASH);
  EXPECT_EQ(UpdatesIn(0.025), 1);
  EXPECT_EQ(sDeltaSeenByUpdate, 0.0f);
  EXPECT_EQ(sDeltaSeenByDraw, 0.0f);
  EXPECT_EQ(sDrawTimeSeenByDraw, 0.0f);
}

// Each frame runs a step of 1/60 s for every whole step of time the frames before it left:
// leftovers carry over, a frame too short runs none, a stall runs at most 0.25 s.
TEST_F(Manager, EachFrameRunsTheWholeStepsItsTimeCovers) {
  struct Case {
    double seconds;  // this frame's time, run by the next frames
    int updates;     // run by this frame
  } cases[] = {
      {0.030, 1},        // owed 0.025 s (the first frame's): one step, 0.008 s left
      {1.0 / 60, 2},     // owed 0.038 s
      {0.001, 1},        // owed 0.022 s
      {2.0, 0},          // owed 0.006 s: too short for a step
      {1.0 / 60, 15},    // owed the stall, cut to 0.25 s
      {1.0 / 45, 1},     // 45 fps from here: one, one, one, then two for a sum a hair
      {1.0 / 45, 1},     // short of two steps
      {1.0 / 45, 1},
      {1.0 / 45, 2},
      {1.0 / 45, 1},
      {1.0 / 45, 1},
      {1.0 / 60, 2},
      {1.0 / 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a frame of " << c.seconds << " s after " << sUpdates
                                    << " updates");
    sDeltaSeenByUpdate = -1.0f;
    EXPECT_EQ(UpdatesIn(c.seconds), c.updates);
    if (c.updates > 0) {
      EXPECT_EQ(sDeltaSeenByUpdate, (float)(1.0 / 60));
    }
    EXPECT_EQ(sDeltaSeenByDraw, (float)(1.0 / 60)) << "gDeltaTime is one step in Draw too";
    EXPECT_FLOAT_EQ(sDrawTimeSeenByDraw, (float)(1.0 / 60) * c.updates)
        << "Draw sees the time of all the frame's steps";
  }
}

static std::string sTriggered;
static void RecordSpace() {
  sTriggered += KVInputCheckTriggered(KV_VK_SPACE) ? 'T' : KVInputCheckCurr(KV_VK_SPACE) ? 'c' : '-';
}

TEST_F(Manager, APressIsTriggeredInOneStepOnlyAndNoFrameTooShortForAStepLosesIt) {
  sHook[gStateCurrent][kUpdate] = RecordSpace;
  sTriggered.clear();
  fd::Frame(0.05);
  fd::Frame(0.0);  // runs the three steps owed; the next frame owes none
  sTriggered.clear();
  fd::KeyDown(KV_VK_SPACE);
  fd::Frame(0.05);  // no step
  fd::Frame(0.0);   // three steps
  EXPECT_EQ(sTriggered, "Tcc");
  fd::KeyUp(KV_VK_SPACE);
  fd::Frame();
  sHook[gStateCurrent][kUpdate] = nullptr;
}

TEST_F(Manager, ChangeRunsFreeUnloadThenBindLoadInit) {
  RequestFromUpdate(STATE_OPTIONS);
  EXPECT_EQ(sLog, "F0 X0 L3 I3 ");
  EXPECT_EQ(gStatePrevious, STATE_SPLASH);
  EXPECT_EQ(gStateCurrent, STATE_OPTIONS);
  EXPECT_EQ(gStateNext, STATE_OPTIONS);
}

static int sDrawsAfterRequest = 0;
static void CountDraw() { ++sDrawsAfterRequest; }

TEST_F(Manager, TheFrameThatRequestsAChangeStillDraws) {
  sHook[STATE_OPTIONS][kDraw] = CountDraw;
  RequestFromUpdate(STATE_CREDITS);
  EXPECT_EQ(sDrawsAfterRequest, 1);
  EXPECT_EQ(sLog, "F3 X3 L4 I4 ");
}

TEST_F(Manager, RequestingTheCurrentStateChangesNothing) {
  RequestFromUpdate(STATE_CREDITS);
  fd::Frame();
  EXPECT_EQ(sLog, "");
  EXPECT_EQ(gStateCurrent, STATE_CREDITS);
}

TEST_F(Manager, RestartRunsFreeAndInitOnly) {
  RequestFromUpdate(STATE_LEVEL2);
  sLog.clear();
  RequestFromUpdate(STATE_RESTART);
  EXPECT_EQ(sLog, "F7 I7 ");
  EXPECT_EQ(sNextDuringFree, STATE_RESTART);
  EXPECT_EQ(gStatePrevious, STATE_LEVEL2);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL2);
  EXPECT_EQ(gStateNext, STATE_LEVEL2);
}

static void RequestMainMenuInLoad() { gStateNext = STATE_MAIN_MENU; }

TEST_F(Manager, ARequestMadeByLoadIsHonouredBeforeAnyFrame) {
  sHook[STATE_HOW_TO_PLAY][kLoad] = RequestMainMenuInLoad;
  const int updatesBefore = sUpdates;
  RequestFromUpdate(STATE_HOW_TO_PLAY);
  // The Update of the requesting frame is the only one: how-to-play never ran a frame.
  EXPECT_EQ(sUpdates, updatesBefore + 1);
  EXPECT_EQ(sLog, "F7 X7 L2 I2 F2 X2 L1 I1 ");
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_EQ(gStatePrevious, STATE_HOW_TO_PLAY);
}

static int sUpdatesAfterRequest = 0;
static void CountUpdateAndRequestCredits() {
  ++sUpdatesAfterRequest;
  gStateNext = STATE_CREDITS;
}

TEST_F(Manager, AStateThatAskedToBeLeftRunsNoFurtherStepInThatFrame) {
  const GameState from = gStateCurrent;
  fd::Frame(0.05);  // owed by the next frame: three steps
  sHook[from][kUpdate] = CountUpdateAndRequestCredits;
  sUpdatesAfterRequest = 0;
  fd::Frame();
  sHook[from][kUpdate] = nullptr;
  EXPECT_EQ(sUpdatesAfterRequest, 1);
  EXPECT_EQ(gStateCurrent, STATE_CREDITS);
  fd::Frame();
}

TEST_F(Manager, InputIsTriggeredOnceAndReleasedAfterItGoesUp) {
  fd::KeyDown('W');
  fd::Frame();
  EXPECT_TRUE(KVInputCheckTriggered('W'));
  EXPECT_TRUE(KVInputCheckCurr('W'));
  for (int i = 0; i < 2; ++i) {
    fd::Frame();
    EXPECT_FALSE(KVInputCheckTriggered('W'));
    EXPECT_TRUE(KVInputCheckCurr('W'));
    EXPECT_TRUE(KVInputCheckPrev('W'));
  }
  fd::KeyUp('W');
  fd::Frame();
  EXPECT_TRUE(KVInputCheckReleased('W'));
  EXPECT_FALSE(KVInputCheckCurr('W'));
  fd::Frame();
  EXPECT_FALSE(KVInputCheckReleased('W'));
}

TEST_F(Manager, KeyCodesAboveTheTableUseTheirLowByte) {
  fd::KeyDown(KV_VK_ESCAPE);
  fd::Frame();
  const int escapePlus256 = 256 + KV_VK_ESCAPE;
  EXPECT_TRUE(KVInputCheckTriggered((unsigned char)escapePlus256));
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frame();
}

// A quick tap (a phone's, or any key while a frame takes long) is one press: down in the
// sample after it, up in the next.
TEST_F(Manager, KeysPressedAndReleasedBetweenTwoSamplesCountAsOnePress) {
  for (int key : {(int)KV_VK_SPACE, (int)KV_VK_LBUTTON}) {
    SCOPED_TRACE(key);
    fd::KeyDown(key);
    fd::KeyUp(key);
    fd::Frame();
    EXPECT_TRUE(KVInputCheckTriggered((unsigned char)key));
    fd::Frame();
    EXPECT_TRUE(KVInputCheckReleased((unsigned char)key));
    fd::Frame();
    EXPECT_FALSE(KVInputCheckCurr((unsigned char)key));
  }
}

TEST_F(Manager, MouseButtonsShareTheKeyTable) {
  fd::KeyDown(KV_VK_RBUTTON);
  fd::Frame();
  EXPECT_TRUE(KVInputCheckTriggered(KV_VK_RBUTTON));
  EXPECT_FALSE(KVInputCheckCurr(KV_VK_LBUTTON));
  fd::KeyUp(KV_VK_RBUTTON);
  fd::Frame();
  EXPECT_TRUE(KVInputCheckReleased(KV_VK_RBUTTON));
}

// The game runs full screen on the 1920 x 1080 test screen: scale 1.5 both ways.
TEST_F(Manager, CursorIsReportedInWindowUnitsWhenFullScreen) {
  ASSERT_TRUE(KVSysIsFullScreen());
  ASSERT_FLOAT_EQ(KVSysGetFullScreenScaleX(), 1.5f);
  ASSERT_FLOAT_EQ(KVSysGetFullScreenScaleY(), 1.5f);
  fd::MouseMove(100, 50);
  fd::Frame();
  int x, y;
  KVInputGetCursorPosition(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // Screen pixels (1919, 1079) are the picture's (1279, 719); 30 x 15 screen pixels are 20 x 10.
  fd::MouseMoveScreen(1919, 1079);
  fd::Frame();
  KVInputGetCursorPosition(&x, &y);
  EXPECT_EQ(x, 1279);
  EXPECT_EQ(y, 719);
  fd::MouseMoveScreen(1889, 1064);
  fd::Frame();
  int dx, dy;
  KVInputGetCursorPositionDelta(&dx, &dy);
  EXPECT_EQ(dx, -20);
  EXPECT_EQ(dy, -10);
}

TEST_F(Manager, CursorCounterShowsWhileNotNegative) {
  const int start = KVInputShowCursor(1);
  EXPECT_EQ(KVInputShowCursor(0), start - 1);
  EXPECT_EQ(KVInputShowCursor(0), start - 2);
  EXPECT_EQ(KVInputShowCursor(1), start - 1);
}

TEST_F(Manager, WindowedModeHasUnitScalesAndFullScreenComesBack) {
  KVToogleFullScreen(false);
  EXPECT_FALSE(KVSysIsFullScreen());
  EXPECT_FLOAT_EQ(KVSysGetFullScreenScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(KVSysGetFullScreenScaleY(), 1.0f);
  fd::Frame();
  KVToogleFullScreen(true);
  EXPECT_FLOAT_EQ(KVSysGetFullScreenScaleX(), 1.5f);
  fd::Frame();
}

// Away (another window has the focus): one step notices it, then none runs however long the
// frames; the first frame back, which measures the whole absence, owes a single step.
TEST_F(Manager, AwayNoStepRunsAfterTheOneThatNoticesAndTheReturnCatchesNothingUp) {
  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(UpdatesIn(1.0 / 60) + UpdatesIn(1.0 / 60), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(UpdatesIn(1.0), 0);
  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(UpdatesIn(60.0) + UpdatesIn(1.0 / 60), 1);
  EXPECT_EQ(UpdatesIn(1.0 / 60), 1);
  EXPECT_EQ(UpdatesIn(1.0 / 60), 1);
}

// Last: quitting ends this binary's game.
TEST_F(Manager, QuitRunsFreeAndUnloadAndEndsTheLoop) {
  sRequest = STATE_QUIT;
  sHook[gStateCurrent][kUpdate] = RequestInUpdate;
  const GameState from = gStateCurrent;
  EXPECT_FALSE(fd::Frame());
  std::string expected = std::string("F") + (char)('0' + from) + " X" + (char)('0' + from) + " ";
  EXPECT_EQ(sLog, expected);
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
  EXPECT_FALSE(fd::Frame());
}
