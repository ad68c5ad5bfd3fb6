// The command line's options about run codes and the flight of the day: print a replay
// file's code, watch, race or check a code, fly the flight of a date. Main's table of options
// hands each here with its argument.
#pragma once

#include "GameState.h"
#include "Replay.h"
#include "RunCode.h"

// --run-code FILE, --watch-code CODE, --race-code CODE, --verify-code CODE, --daily [DATE]
// (null: today). False after one line when it cannot be used; the game exits with 2.
bool RunAskPrint(const char* file);
bool RunAskWatch(const char* code);
bool RunAskRace(const char* code);
bool RunAskVerify(const char* code);
bool RunAskDaily(const char* date);
// In the data folder, before the window: prints a code, or checks one without a window.
// Returns the exit status, or -1 to start the game.
int RunStartAsked();
// With the window, before the first state: a code to watch is checked first (its line
// printed). The state to start in, `otherwise` when nothing was asked.
GameState RunFirstState(GameState otherwise);
// Once the game has started: a code asked for is watched.
void RunWatchAsked();
// A shared run watched from now on, checked as `verified` says: the line its watch shows (empty
// for none) until forgotten, as the next result screen opens.
void RunWatchingShared(bool verified);
const char* RunWatchLine();
void RunWatchForget();

// Makes the flight of `date` the level the custom level plays; false after one line when no
// seed of the date makes one.
bool RunPlayDaily(int date);
// Sets up the level a code names (a custom level or a date's flight is made the one the custom
// level plays); false after one line when it cannot be.
bool RunLevelSetUp(const RunLevel& level);
// Checks a decoded run against its level, which RunLevelSetUp has set up, as --verify checks
// a file: prints one line, returns 0 when it verifies, 1 when not, 2 when it is for other
// level files. The game has started and no state is entered.
int RunVerify(const Replay& run);
// The level of a run just flown, for its code: a shipped one, a date's flight, else the custom
// level's own file.
RunLevel RunLevelPlayed(const Replay& run);
