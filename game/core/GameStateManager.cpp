// Start-up, the game-state manager and shutdown. Every screen and level is a state with six
// functions; a state asks for another by writing gStateNext, and the change happens after
// the frame in which it was written.
#include "GameState.h"

#include "Audio.h"
#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "Settings.h"
#include "States.h"

GameState gStateCurrent = 0;
GameState gStatePrevious = 0;
GameState gStateNext = 0;

float gDeltaTime = 0.0f;
float gDrawTime = 0.0f;
const float gScreenWidth = 1280.0f;
const float gScreenHeight = 720.0f;

StateFunction StateLoad, StateInit, StateUpdate, StateDraw, StateFree, StateUnload;

struct StateTable {
  StateFunction load, init, update, draw, free, unload;
};

#define STATE_ROW(Name) {Name##Load, Name##Init, Name##Update, Name##Draw, Name##Free, Name##Unload}
static const StateTable sStates[] = {
    STATE_ROW(Splash),      STATE_ROW(MainMenu), STATE_ROW(HowToPlay),
    STATE_ROW(Options),     STATE_ROW(Credits),  STATE_ROW(LevelSelect),
    STATE_ROW(Level1),      STATE_ROW(Level2),   STATE_ROW(Level3),
    {},  // STATE_RESTART and STATE_QUIT are no states of their own
    {},
    STATE_ROW(LevelCustom), STATE_ROW(Editor),      STATE_ROW(LevelCode),
};
#undef STATE_ROW
static_assert(sizeof sStates / sizeof sStates[0] == STATE_COUNT, "one row per state, in order");

int GameStartup(void* instance, int show) {
  if (!KVSysInit(instance, show, (int)gScreenWidth, (int)gScreenHeight, 0, 60, nullptr)) return 0;
  KVSysSetWindowIcon("Art Asset/Icon.png");
  KVSysSetWindowTitle("Farvane");
  KVSysReset();
  KVToogleFullScreen(gFullScreen);
  KVGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
  AudioLoad();
  return 1;
}

void GameStateManagerBind() {
  if (gStateCurrent < STATE_SPLASH || gStateCurrent >= STATE_COUNT) return;
  const StateTable& s = sStates[gStateCurrent];
  if (!s.load) return;
  StateLoad = s.load;
  StateInit = s.init;
  StateUpdate = s.update;
  StateDraw = s.draw;
  StateFree = s.free;
  StateUnload = s.unload;
}

// Entering a state: on a restart the same state again without binding or loading it, else
// bind and Load; then Init.
static void EnterState() {
  if (gStateCurrent == STATE_RESTART) {
    gStateCurrent = gStatePrevious;
    gStateNext = gStatePrevious;
  } else {
    GameStateManagerBind();
    StateLoad();
  }
  StateInit();
}

// Leaving a state: Free, Unload unless restarting, then the next becomes current. Returns 0
// on quit.
static int LeaveState() {
  StateFree();
  if (gStateNext != STATE_RESTART) StateUnload();
  gStatePrevious = gStateCurrent;
  gStateCurrent = gStateNext;
  return gStateCurrent != STATE_QUIT;
}

// Honours requests made by Load or Init before any frame of the new state runs.
static int SettleState() {
  while (gStateNext != gStateCurrent) {
    if (!LeaveState()) return 0;
    EnterState();
  }
  return 1;
}

static bool sRunning = false;

// The game moves in fixed steps of real time whatever the frame rate: a frame runs the state's
// Update once for each whole step its time covers, then draws once. Thrust, bullets, the
// way-point pulse, the red alert, the result stars and the credits roll count Updates, so on a
// slow machine they keep pace with the oxygen and everything else that runs by the clock.
const double gStepTime = 1.0 / 60.0;
// A frame longer than this (a stall) runs only this much: the game slows instead of jumping.
static const double kMostTimePerFrame = 0.25;  // 15 steps
// Frame times are summed in doubles; a sum this close below a whole step counts as one.
static const double kStepTolerance = 1e-9;

static double sTimeOwed;   // real time not yet run as steps
// The share of real time run as steps: below 1 while a level is flown at a slower game speed.
static double sPace = 1.0;
static float sStepDelta;   // gDeltaTime of one step
// Whether a step has run since the player looked away (another window took the focus, the
// window went to the task bar, a page was hidden): that one step lets a level open its pause;
// then no step runs until the player is back, and the time away is never caught up.
static bool sAwaySeen;

void GameStateManagerStart(GameState first) {
  gStateCurrent = gStatePrevious = gStateNext = first;
  // The first frame runs one step, which has no time behind it.
  sTimeOwed = gStepTime;
  sStepDelta = 0.0f;
  sAwaySeen = false;
  gDeltaTime = 0.0f;
  gDrawTime = 0.0f;
  EnterState();
  sRunning = SettleState() != 0;
}

// Input, then the state's Update once per step due. Input is sampled once per frame: a key
// pressed since is triggered in the first step only. A frame too short for a step samples no
// input either, so a press waits for the next step instead of being lost.
static int RunSteps() {
  const int due = (int)((sTimeOwed + kStepTolerance) / gStepTime);
  if (due > 0) KVInputUpdate();
  gDeltaTime = sStepDelta;
  int ran = 0;
  for (; ran < due; ++ran) {
    if (ran > 0) {
      // A state that asked to be left runs no further step.
      if (gStateNext != gStateCurrent) break;
      KVInputRepeatSample();
    }
    StateUpdate();
  }
  sTimeOwed -= ran * gStepTime;
  if (sTimeOwed < 0.0) sTimeOwed = 0.0;
  if (ran > 0 && !gKVSysAppActive) sAwaySeen = true;
  return ran;
}

// Real time the next frame's steps owe. Away, one step notices it and nothing more is owed;
// the first frame back owes a single step, however long the absence (a hidden page gets no
// frames at all, so its first frame back would otherwise measure the whole absence).
static void OweFrameTime(double frameTime) {
  if (!gKVSysAppActive) {
    sTimeOwed = sAwaySeen ? 0.0 : gStepTime;
  } else if (sAwaySeen) {
    sAwaySeen = false;
    sTimeOwed = gStepTime;
  } else {
    sTimeOwed += frameTime * sPace;
    if (sTimeOwed > kMostTimePerFrame) sTimeOwed = kMostTimePerFrame;
  }
}

int GameStateManagerFrame() {
  if (!sRunning) return 0;
  KVSysFrameStart();
  gDrawTime = sStepDelta * (float)RunSteps();
  StateDraw();
  KVSysFrameEnd();
  sStepDelta = (float)gStepTime;
  OweFrameTime(KVFrameRateControllerGetFrameTime());

  // Nobody but the main menu watches for a closed window; the program must not outlive it.
  if (!KVSysDoesWindowExist()) gStateNext = STATE_QUIT;
  sRunning = SettleState() != 0;
  return sRunning;
}

void GameStateManagerAsk(GameState next) { gStateNext = next; }

void GameStateManagerSetPace(double share) { sPace = share > 0.0 && share < 1.0 ? share : 1.0; }

void GameStateManagerRunUnseen(GameState state, int most, bool (*more)()) {
  const GameState current = gStateCurrent, previous = gStatePrevious, next = gStateNext;
  const float delta = gDeltaTime;
  gStateCurrent = gStatePrevious = gStateNext = state;
  GameStateManagerBind();
  StateLoad();
  StateInit();
  gDeltaTime = (float)gStepTime;
  for (int update = 0; more() && update < most; ++update) StateUpdate();
  StateFree();
  StateUnload();
  gStateCurrent = current;
  gStatePrevious = previous;
  gStateNext = next;
  gDeltaTime = delta;
  GameStateManagerBind();
}

void GameShutdown() {
  AudioUnload();
  KVSysExit();
}
