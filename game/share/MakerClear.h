// Levels shared with their maker's clear. Such a code is the run code of the maker's win,
// flown from the level's start after its tour as the code plays it; it holds the level's file,
// so the level opens from it as from a share code, and a share code without a clear still
// opens. Before play the run is flown unseen against the level it came with.
#pragma once

#include <cstddef>

#include "ReplayFile.h"

// Reads a level code, a share code or a run code of a custom level, into `bytes` (room for
// CUSTOM_FILE_LIMIT + 1); a run code's run is kept for MakerClearCheck. 0 with `*error` set.
size_t ReadLevelCode(const char* code, char* bytes, const char** error);
// Whether the last attempt won the level of the file `text`, flown as a code plays it.
bool MakerWon(const char* text, size_t size);
// The code of that level carrying that win; false when it does not fit.
bool MakeClearedCode(const char* text, size_t size, char* code, size_t capacity);
// With the level ReadLevelCode read last playing as the custom level, the game started and no
// state entered (or a state's Load before it loads anything): flies its run unseen and prints
// what MakerClearLine then says. Nothing when no level code was read since.
void MakerClearCheck();
// "cleared by its maker in 34.2 s, 3 stars" or "not cleared by its maker"; empty before.
const char* MakerClearLine();
// The maker's run of the code checked last, when it verified (ReplayCheckedRun is then its
// check); null when it did not or there was none.
const Replay* MakerClearRun();
