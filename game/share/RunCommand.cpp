#include "RunCommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CustomLevel.h"
#include "DailyFlight.h"
#include "LevelTable.h"
#include "ReplayCommand.h"

const char kRunOptionsUsage[] =
    "  --run-code FILE        print the run code of the replay in FILE\n"
    "  --watch-code CODE      open the game watching the run of a run code, then race it\n"
    "  --race-code CODE       fly the level of a run code with its run as the ghost\n"
    "  --verify-code CODE     check a run code's run without a window, as --verify does\n"
    "  --daily [YYYY-MM-DD]   fly the flight of the day (UTC), or of the date given\n";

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

int RunOption(int argc, char** argv, int i) {
  static const struct {
    const char* name;
    Asked asked;
  } kOptions[] = {{"--run-code", kPrint},     {"--watch-code", kWatch}, {"--race-code", kRace},
                  {"--verify-code", kVerify}, {"--daily", kDaily}};
  for (const auto& o : kOptions) {
    if (strcmp(argv[i], o.name) != 0) continue;
    if (sAsked != kNothing) {
      fprintf(stderr, "farvane: %s: one run option at a time\n", o.name);
      return -1;
    }
    sAsked = o.asked;
    if (o.asked == kDaily) {
      // The date is optional: today's flight without it.
      if (i + 1 >= argc || strncmp(argv[i + 1], "--", 2) == 0) {
        sDailyDate = DailyToday();
        return 1;
      }
      if (!DailyParseDate(argv[i + 1], &sDailyDate)) {
        fprintf(stderr, "farvane: --daily: '%s' is no date; give it as YYYY-MM-DD\n", argv[i + 1]);
        return -1;
      }
      return 2;
    }
    if (i + 1 >= argc) {
      fprintf(stderr, "farvane: %s needs %s\n", o.name, o.asked == kPrint ? "a file" : "a code");
      return -1;
    }
    // A replay file is read here, before the game moves to its data folder.
    if (o.asked == kPrint && !ReplayLoadFile(argv[i + 1], &sRun)) return -1;
    sCode = argv[i + 1];
    return 2;
  }
  return 0;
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
  if (RunVerify(sRun) == 0) ReplayRace(ReplayCheckedRun(), ReplayChecked());
  // The verdict is seen before the window's first picture, even through a pipe.
  fflush(stdout);
  if (sAsked == kWatch) return otherwise;
  return sRun.level == 4 ? STATE_LEVEL_CUSTOM : STATE_LEVEL1 + sRun.level - 1;
}

void RunWatchAsked() {
  if (sAsked == kWatch) ReplayWatch(sRun);
}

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
  if (run.level != 4) return RunLevel{RUN_SHIPPED, RUN_ASSIST_NONE, 0, nullptr, 0};
  // A saved or shared level may have been played since the flight of the day.
  if (sDailyDate && run.levelHash == sDailyHash) {
    return RunLevel{RUN_DAILY, RUN_ASSIST_NONE, sDailyDate, nullptr, 0};
  }
  static char text[CUSTOM_FILE_LIMIT];
  const size_t size = CustomLevelText(CustomLevelPlayed(), text, sizeof text);
  return RunLevel{RUN_CUSTOM, RUN_ASSIST_NONE, 0, text, size};
}
