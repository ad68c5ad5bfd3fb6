// The command line's options about custom levels: export a shipped level, play a level file,
// turn a file into a share code and back. Main's table of options calls these handlers.
#pragma once

#include "GameState.h"

// Each asks for its command (files absolute: the game moves to its own folder before using
// them); false after one line on stderr when an argument is wrong or a level option was asked
// already.
bool LevelAskExport(const char* level, const char* file);
bool LevelAskPlayFile(const char* file);
bool LevelAskPlayCode(const char* code);
bool LevelAskShareCode(const char* file);
bool LevelAskFromCode(const char* code, const char* file);
// The web page's address, which the page gives.
void PageAsk(const char* address);
// Once the game's files are at hand: runs a command the options asked for and returns its
// exit status, or -1 when the game is to start (in FirstState()).
int RunLevelCommand();
GameState FirstState();
// The web page's address without its '#' part, given by the page; empty on the desktop.
const char* PageAddress();
