// The replay options of the command line: --record FILE writes each finished attempt,
// --replay FILE opens the game watching one, --verify FILE checks one without a window.
#pragma once

#include "ReplayFile.h"

// The options' handlers. --record's path is absolute: the game writes there from its data
// folder; it must be a new file in a folder the game can write, known before any play.
// --replay and --verify read their file at once. Each is false after its one line on stderr.
bool ReplayAskRecord(const char* path);
bool ReplayAskWatch(const char* path);
bool ReplayAskVerify(const char* path);
// Reads and checks a replay file into `loaded`; false after its one line.
bool ReplayLoadFile(const char* path, Replay* loaded);
// After the command line, in the data folder: --verify runs here, and a --replay of other
// level files is refused. Returns the exit status, or -1 to start the game.
int ReplayStartAsked();
// Once the game has started: --replay goes straight into watching.
void ReplayWatchAsked();
// Watches `replay` (kept by the caller), entering its level next.
void ReplayWatch(const Replay& replay);
// Runs a replay's attempt through the level's rules alone, drawing nothing, as fast as they
// go, and prints one line: returns 0 when it ends as recorded (same end, step and state hash),
// 1 naming the first step that differs, 2 when the replay is for other level files. The game
// has started (GameStartup) and no state is entered.
int ReplayVerify(const Replay& replay);
// Starts the game without a window, runs `verify` and shuts down; its status, 2 when the game
// cannot start.
int ReplayVerifyWithoutWindow(const Replay& replay, int (*verify)(const Replay&));
