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
};
#undef STATE_ROW
static_assert(sizeof sStates / sizeof sStates[0] == STATE_LEVEL3 + 1, "one row per state, in order");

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
  if (gStateCurrent < STATE_SPLASH || gStateCurrent > STATE_LEVEL3) return;
  const StateTable& s = sStates[gStateCurrent];
  StateLoad = s.load;
  StateInit = s.init;
  StateUpdate = s.update;
  StateDraw = s.draw;
  StateFree = s.free;
  StateUnload = s.unload;
}

// Steps 2.1 to 2.3 of the loop: restart (no bind, no Load) or bind and Load; then Init.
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

// Steps 2.5 to 2.8: Free, Unload unless restarting, advance. Returns 0 on quit.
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

void GameStateManagerStart() {
  gStateCurrent = gStatePrevious = gStateNext = STATE_SPLASH;
  EnterState();
  sRunning = SettleState() != 0;
}

int GameStateManagerFrame() {
  if (!sRunning) return 0;
  KVSysFrameStart();
  KVInputUpdate();
  StateUpdate();
  StateDraw();
  KVSysFrameEnd();
  gDeltaTime = (float)KVFrameRateControllerGetFrameTime();

  // Nobody but the main menu watches for a closed window; the program must not outlive it.
  if (!KVSysDoesWindowExist()) gStateNext = STATE_QUIT;
  sRunning = SettleState() != 0;
  return sRunning;
}

void GameShutdown() {
  AudioUnload();
  KVSysExit();
}
