// Any bytes as a run code, and any bytes packed as a run code's payload (past the packing, to
// where the steps are read): refused with a reason, or a run that fits its limits and codes
// again to the same run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Controls.h"
#include "RunCode.h"

GameState gStateCurrent = 0;  // the level table asks which level runs: none here

static Replay sRun, sAgain;
static char sCode[1 << 20], sMade[1 << 20];

static void Check(const char* code) {
  RunLevel level;
  const char* why = ReadRunCode(code, &sRun, &level);
  if (why) {
    if (!*why) abort();
    return;
  }
  if (sRun.steps < 0 || sRun.steps > REPLAY_MOST_STEPS || !sRun.endOnly) abort();
  const unsigned actions = (1u << ACTION_COUNT) - 1;
  for (int i = 0; i < sRun.steps; ++i) {
    const ReplayStep& s = sRun.step[i];
    if ((s.held | s.triggered | s.released) & ~actions) abort();
  }
  // The level's text points into the reader's buffer, which the next read overwrites.
  static char text[CUSTOM_FILE_LIMIT];
  memcpy(text, level.text ? level.text : "", level.size);
  level.text = text;
  if (!MakeRunCode(sRun, level, sMade, sizeof sMade)) abort();
  RunLevel again;
  if (ReadRunCode(sMade, &sAgain, &again) || sAgain.steps != sRun.steps ||
      again.kind != level.kind || again.date != level.date || again.size != level.size ||
      memcmp(text, again.text ? again.text : "", level.size) != 0) {
    abort();
  }
  for (int i = 0; i < sRun.steps; ++i) {
    const ReplayStep &a = sRun.step[i], &b = sAgain.step[i];
    if (a.held != b.held || a.triggered != b.triggered || a.released != b.released ||
        a.pointerX != b.pointerX || a.pointerY != b.pointerY) {
      abort();
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    const size_t n = size - 1 < sizeof sCode - 1 ? size - 1 : sizeof sCode - 1;
    memcpy(sCode, data + 1, n);
    sCode[n] = '\0';
  } else if (!PackCode(RUN_CODE_TAG, data + 1, size - 1, sCode, sizeof sCode)) {
    return 0;
  }
  Check(sCode);
  return 0;
}
