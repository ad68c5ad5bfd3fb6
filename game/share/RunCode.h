// Run codes: a replay as one line of URL-safe text, to watch or race anywhere. The code
// names its level (a shipped one by number and its files' hash, a custom level's whole file,
// or the date of a flight of the day), the assist it was flown with, and the steps: the held
// actions as runs (they change rarely), presses and releases only where they are not the
// held actions' own edges, the pointer as small moves; packed as share codes are. The steps
// carry no digests: a decoded run is checked by flying it again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ReplayFile.h"
#include "ShareCode.h"

enum {
  // A custom level's file, and every step at its longest coding.
  RUN_CODE_BYTES_MOST = 64 + 16384 + 24 * REPLAY_MOST_STEPS,
};
enum RunLevelKind { RUN_SHIPPED = 1, RUN_CUSTOM = 2, RUN_DAILY = 3 };
// The assist a run was flown with, as AssistCode gives it (Assist.h): one help for the whole
// run. 0: none.
enum { RUN_ASSIST_NONE = 0 };

struct RunLevel {
  int kind;      // RunLevelKind; a shipped level's number is the replay's
  int assist;    // AssistCode, RUN_ASSIST_NONE for none
  int date;      // a flight of the day's, as yyyymmdd
  const char* text;  // a custom level's file
  size_t size;
};

// The characters of the longest code, its NUL included.
size_t RunCodeLimit();
// The code of `run` at `level`, NUL-terminated, in `code`; false when it does not fit.
bool MakeRunCode(const Replay& run, const RunLevel& level, char* code, size_t capacity);
// Reads a code: null when usable (`run` has endOnly set; a custom level's text points into
// a buffer of this module, kept until the next call), else the one line saying why not.
const char* ReadRunCode(const char* code, Replay* run, RunLevel* level);
