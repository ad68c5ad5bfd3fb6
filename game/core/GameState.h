// The game-state manager: every screen and level is a state with six functions.
#pragma once

typedef int GameState;

enum {
  STATE_SPLASH = 0,
  STATE_MAIN_MENU = 1,
  STATE_HOW_TO_PLAY = 2,
  STATE_OPTIONS = 3,
  STATE_CREDITS = 4,
  STATE_LEVEL_SELECT = 5,
  STATE_LEVEL1 = 6,
  STATE_LEVEL2 = 7,
  STATE_LEVEL3 = 8,
  STATE_RESTART = 9,
  STATE_QUIT = 10,
  STATE_LEVEL_CUSTOM = 11,  // after the two pseudo-states, whose numbers stay as they were
  STATE_EDITOR = 12,
  STATE_LEVEL_CODE = 13,  // a level code's verdict before its level is flown
  STATE_COUNT  // one past the last
};

extern GameState gStateCurrent;
extern GameState gStatePrevious;
extern GameState gStateNext;

// Seconds one Update covers: a fixed step of gStepTime, 0 in the program's first frame.
extern float gDeltaTime;
// Seconds the picture moves on by in Draw: all the steps the frame's Updates ran, 0 when
// it ran none.
extern float gDrawTime;
// 1/60 s: the game's fixed step of real time.
extern const double gStepTime;
extern const float gScreenWidth;
extern const float gScreenHeight;

typedef void (*StateFunction)();
extern StateFunction StateLoad, StateInit, StateUpdate, StateDraw, StateFree, StateUnload;

// Start-up: window, context, icon, title, full screen unless gFullScreen was cleared, black
// clear colour, sounds.
// Returns KVSysInit's result; on 0 nothing else was started.
int  GameStartup(void* instance, int show);
void GameStateManagerBind();
// Enters the first state, the splash unless the command line asks for a level (bind, Load,
// Init).
void GameStateManagerStart(GameState first = STATE_SPLASH);
// One frame of the main loop: input, the state's Update once per whole step of real time due
// (a stall runs at most a quarter of a second of steps), Draw; then any state change asked for.
// Returns 0 once STATE_QUIT has been reached and the last state freed and unloaded.
int  GameStateManagerFrame();
// Asks for `next` after this frame, as a state does by writing gStateNext.
void GameStateManagerAsk(GameState next);
// From the next frame on only `share` (0 to 1) of real time runs as steps: a level flown at a
// slower game speed. 1 (or anything out of range) is the game's own pace.
void GameStateManagerSetPace(double share);
// Runs `state` unseen: bound, loaded and entered, then its Update at the fixed step, drawing
// nothing and sampling no input, while more() holds, at most `most` times; then freed and
// unloaded. Whatever state it asks for is not entered. For checking a replay; from a state's
// Load (before it loads anything of its own) too: that state is bound again afterwards.
void GameStateManagerRunUnseen(GameState state, int most, bool (*more)());
// Sound released, window and context gone.
void GameShutdown();
