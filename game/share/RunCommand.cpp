#include "RunCommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CustomLevel.h"
#include "DailyFlight.h"
#include "LevelTable.h"
#include "ReplayCommand.h"


namespace {

enum Asked { kNothing, kPrint, kWatch, kRace, kVerify, kDaily };
Asked sAsked = kNothing;
Replay sRun;
std::string sCode;
int sDailyDate;  // the date whose flight the custom level last played was, 0 when none
uint32_t sDailyHash;  // and its level files' hash, which its runs name

DailyFlight sFlight;
CustomLevel sLevel;

// Reads the code asked for and sets up its level; false after one line.
bool Decode() {
  RunLevel level;
  const char* why = ReadRunCode(sCode.c_str(), &sRun, &level);
  if (why) {
    fprintf(stderr, "farvane: %s\n", why);
    return false;
  }
  return RunLevelSetUp(level);
}

}  // namespace

bool RunPlayDaily(int date) {
  char when[11];
  DailyDateText(date, when);
  if (!DailyFlightMake(date, &sFlight)) {
    fprintf(stderr, "farvane: no flight of the day could be made for %s\n", when);
    return false;
  }
  CustomLevelPlay(&sFlight.level);
  sDailyDate = date;
  sDailyHash = LevelFilesHash(LevelDefOf(STATE_LEVEL_CUSTOM));
  return true;
}

// One run option at a time; false after its line when another came first.
static bool Ask(Asked asked, const char* name) {
  if (sAsked != kNothing) {
    fprintf(stderr, "farvane: %s: one run option at a time\n", name);
    return false;
  }
  sAsked = asked;
  return true;
}

bool RunAskPrint(const char* file) {
  // A replay file is read here, before the game moves to its data folder.
  return Ask(kPrint, "--run-code") && ReplayLoadFile(file, &sRun);
}

bool RunAskWatch(const char* code) {
  sCode = code;
  return Ask(kWatch, "--watch-code");
}

bool RunAskRace(const char* code) {
  sCode = code;
  return Ask(kRace, "--race-code");
}

bool RunAskVerify(const char* code) {
  sCode = code;
  return Ask(kVerify, "--verify-code");
}

bool RunAskDaily(const char* date) {
  if (!Ask(kDaily, "--daily")) return false;
  sDailyDate = DailyToday();
  if (date && !DailyParseDate(date, &sDailyDate)) {
    fprintf(stderr, "farvane: --daily: '%s' is no date; give it as YYYY-MM-DD\n", date);
    return false;
  }
  return true;
}

int RunStartAsked() {
  switch (sAsked) {
    case kNothing: return -1;
    case kPrint: {
      // Once, before the game starts: the room for the longest code is taken here only.
      std::vector<char> code(RunCodeLimit());
      const RunLevel level = {RUN_SHIPPED, RUN_ASSIST_NONE, 0, nullptr, 0};
      if (!MakeRunCode(sRun, level, code.data(), code.size())) {
        fprintf(stderr, "farvane: the replay is too long for a run code\n");
        return 2;
      }
      printf("%s\n", code.data());
      return 0;
    }
    case kDaily: return RunPlayDaily(sDailyDate) ? -1 : 2;
    case kWatch:
    case kRace: return Decode() ? -1 : 2;
    case kVerify:
      return Decode() ? ReplayVerifyWithoutWindow(sRun, RunVerify) : 2;
  }
  return -1;
}

GameState RunFirstState(GameState otherwise) {
  if (sAsked == kDaily) return STATE_LEVEL_CUSTOM;
  if (sAsked != kWatch && sAsked != kRace) return otherwise;
  // Only a run that verifies flies as the ghost: watched, then raced by Replay, or raced at once.
  const bool verified = RunVerify(sRun) == 0;
  if (verified) ReplayRace(ReplayCheckedRun(), ReplayChecked());
  if (sAsked == kWatch) RunWatchingShared(verified);
  // The verdict is seen before the window's first picture, even through a pipe.
  fflush(stdout);
  if (sAsked == kWatch) return otherwise;
  return sRun.level == 4 ? STATE_LEVEL_CUSTOM : STATE_LEVEL1 + sRun.level - 1;
}

void RunWatchAsked() {
  if (sAsked == kWatch) ReplayWatch(sRun);
}

static const char* sWatchLine = "";

void RunWatchingShared(bool verified) {
  sWatchLine = verified ? "Verified: it ends as recorded on these level files"
                        : "Not verified: it does not end as recorded on these level files";
}

const char* RunWatchLine() { return sWatchLine; }

void RunWatchForget() { sWatchLine = ""; }

bool RunLevelSetUp(const RunLevel& level) {
  sDailyDate = 0;
  if (level.kind == RUN_DAILY) return RunPlayDaily(level.date);
  if (level.kind == RUN_CUSTOM) {
    if (!ReadCustomLevelText(level.text, level.size, "the run code's level", &sLevel)) return false;
    CustomLevelPlay(&sLevel);
  }
  return true;
}

int RunVerify(const Replay& run) {
  const int status = ReplayVerify(run);
  if (status == 1) printf("The run does not verify against these level files: not shown as verified\n");
  return status;
}

RunLevel RunLevelPlayed(const Replay& run) {
  if (run.level != 4) return RunLevel{RUN_SHIPPED, run.assist, 0, nullptr, 0};
  // A saved or shared level may have been played since the flight of the day.
  if (sDailyDate && run.levelHash == sDailyHash) {
    return RunLevel{RUN_DAILY, run.assist, sDailyDate, nullptr, 0};
  }
  static char text[CUSTOM_FILE_LIMIT];
  const size_t size = CustomLevelText(CustomLevelPlayed(), text, sizeof text);
  return RunLevel{RUN_CUSTOM, run.assist, 0, text, size};
}
