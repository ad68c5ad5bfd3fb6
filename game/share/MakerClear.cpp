#include "MakerClear.h"

#include <cstdio>
#include <cstring>

#include "CustomLevel.h"
#include "LevelTable.h"
#include "Replay.h"
#include "ReplayCommand.h"
#include "RunCode.h"

namespace {

// Taken once, at the first code read: the page's fixed memory holds no second run.
Replay& Run() {
  static Replay* run = new Replay;
  return *run;
}
bool sRead;    // a level code was read and not yet checked
bool sHasRun;  // and it carried a run
bool sCleared;  // the run checked last verified
char sLine[80];

}  // namespace

size_t ReadLevelCode(const char* code, char* bytes, const char** error) {
  sRead = sHasRun = false;
  RunLevel level;
  if (!ReadRunCode(code, &Run(), &level) && level.kind == RUN_CUSTOM) {
    if (level.size > CUSTOM_FILE_LIMIT) {
      *error = "the share code is too large";
      return 0;
    }
    memcpy(bytes, level.text, level.size);
    sRead = sHasRun = true;
    return level.size;
  }
  const size_t size = ReadShareCode(code, bytes, error);
  sRead = size != 0;
  return size;
}

bool MakerWon(const char* text, size_t size) {
  const Replay& run = ReplayLast();
  const LevelDef* custom = LevelDefOf(STATE_LEVEL_CUSTOM);
  // The editor's Fly has no tour and may start elsewhere: only a flight as the code plays it
  // counts, of the level as it now stands.
  if (run.steps == 0 || run.level != 4 || run.end != REPLAY_WON || !custom->tour ||
      run.levelHash != LevelFilesHash(custom)) {
    return false;
  }
  static char played[CUSTOM_FILE_LIMIT];
  const size_t n = CustomLevelText(CustomLevelPlayed(), played, sizeof played);
  return n == size && memcmp(played, text, size) == 0;
}

bool MakeClearedCode(const char* text, size_t size, char* code, size_t capacity) {
  const RunLevel level = {RUN_CUSTOM, RUN_ASSIST_NONE, 0, text, size};
  return MakeRunCode(ReplayLast(), level, code, capacity);
}

void MakerClearCheck() {
  if (!sRead) return;
  sRead = false;
  snprintf(sLine, sizeof sLine, "not cleared by its maker");
  sCleared = sHasRun && Run().end == REPLAY_WON && ReplayVerify(Run()) == 0;
  if (sCleared) {
    const AttemptSummary won = ReplayChecked().summary;
    snprintf(sLine, sizeof sLine, "cleared by its maker in %.1f s, %d star%s", won.seconds,
             won.stars, won.stars == 1 ? "" : "s");
  }
  printf("%s\n", sLine);
  fflush(stdout);
}

const char* MakerClearLine() { return sLine; }

const Replay* MakerClearRun() { return sCleared ? &Run() : nullptr; }
