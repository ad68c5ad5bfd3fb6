// The command line's options about custom levels: export a shipped level, play a level file,
// turn a file into a share code and back. Main hands each argument here first.
#pragma once

#include "GameState.h"

extern const char kLevelOptionsUsage[];

enum LevelOption { LEVEL_OPTION_NOT_MINE, LEVEL_OPTION_TAKEN, LEVEL_OPTION_BAD };
// Takes argv[*i] and the arguments it needs, moving *i past them; LEVEL_OPTION_BAD after one
// line on stderr when they are missing or wrong.
LevelOption TakeLevelOption(int argc, char** argv, int* i);
// Once the game's files are at hand: runs a command the options asked for and returns its
// exit status, or -1 when the game is to start (in FirstState()).
int RunLevelCommand();
GameState FirstState();
// The web page's address without its '#' part, given by the page; empty on the desktop.
const char* PageAddress();
