// Farvane: entry point. The command line, start-up, the main loop, shutdown.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Editor.h"
#include "EnginePolicy.h"
#include "GameState.h"
#include "KVSystem.h"
#include "LevelOptions.h"
#include "MakerClear.h"
#include "Progress.h"
#include "ReplayCommand.h"
#include "Result.h"
#include "RunCommand.h"
#include "RunShare.h"
#include "Settings.h"

namespace {

#ifdef __EMSCRIPTEN__
// In a page the share link goes to the browser's clipboard (and a field of the page); SDL keeps
// it too, so that pasting it back works as on the desktop.
extern "C" int KVWebCopy(const char* text);
int SetClipboard(const char* text) {
  SDL_SetClipboardText(text);
  return KVWebCopy(text);
}
#else
int SetClipboard(const char* text) { return SDL_SetClipboardText(text); }
#endif

// What an option's handler made of its arguments.
enum Taken {
  TAKEN,
  REFUSED,   // a wrong argument: its one line is printed, then the help
  UNUSABLE,  // a file that cannot be used: its one line is all
};

struct Option {
  const char* name;
  const char* arguments;  // "" or words, each one argument; "[WORD]": one that may be left out
  // Its last argument is a file used once the game has moved to its data folder: the handler
  // gets it made absolute.
  bool fileLater;
  const char* help;  // printed by --help as it stands; null: not listed (the page's own)
  Taken (*take)(char** args);
};

bool sWindowed = false;
bool sHelp = false;
bool sVersion = false;

Taken Done(bool used) { return used ? TAKEN : UNUSABLE; }
Taken Refused(bool used) { return used ? TAKEN : REFUSED; }

const Option kOptions[] = {
    {"--windowed", "", false, "  --windowed  start in a 1280 x 720 window instead of full screen\n",
     [](char**) { return sWindowed = true, TAKEN; }},
    {"--record", "FILE", true,
     "  --record FILE  write each finished attempt's replay to FILE, then FILE.2, ...\n",
     [](char** a) { return Done(ReplayAskRecord(a[0])); }},
    {"--replay", "FILE", false, "  --replay FILE  open the game watching the replay in FILE\n",
     [](char** a) { return Done(ReplayAskWatch(a[0])); }},
    {"--verify", "FILE", false,
     "  --verify FILE  check the replay in FILE without a window: exit 0 when it ends as\n"
     "                 recorded, 1 naming the first step that differs, 2 when unusable\n",
     [](char** a) { return Done(ReplayAskVerify(a[0])); }},
    {"--version", "", false, "  --version   print the engine's version and exit\n",
     [](char**) { return sVersion = true, TAKEN; }},
    {"--help", "", false, "  --help      print this help and exit\n",
     [](char**) { return sHelp = true, TAKEN; }},
    {"--export-level", "N FILE", true,
     "  --export-level N FILE  write shipped level N (1 to 3) as a custom level file\n",
     [](char** a) { return Refused(LevelAskExport(a[0], a[1])); }},
    {"--level", "FILE", true, "  --level FILE           play a custom level file\n",
     [](char** a) { return Refused(LevelAskPlayFile(a[0])); }},
    {"--level-code", "CODE", false, "  --level-code CODE      play the level of a share code\n",
     [](char** a) { return Refused(LevelAskPlayCode(a[0])); }},
    {"--share-code", "FILE", true, "  --share-code FILE      print the share code of a level file\n",
     [](char** a) { return Refused(LevelAskShareCode(a[0])); }},
    {"--from-code", "CODE FILE", true, "  --from-code CODE FILE  write the level file of a share code\n",
     [](char** a) { return Refused(LevelAskFromCode(a[0], a[1])); }},
    {"--run-code", "FILE", false, "  --run-code FILE        print the run code of the replay in FILE\n",
     [](char** a) { return Done(RunAskPrint(a[0])); }},
    {"--watch-code", "CODE", false,
     "  --watch-code CODE      open the game watching the run of a run code, then race it\n",
     [](char** a) { return Done(RunAskWatch(a[0])); }},
    {"--race-code", "CODE", false,
     "  --race-code CODE       fly the level of a run code with its run as the ghost\n",
     [](char** a) { return Done(RunAskRace(a[0])); }},
    {"--verify-code", "CODE", false,
     "  --verify-code CODE     check a run code's run without a window, as --verify does\n",
     [](char** a) { return Done(RunAskVerify(a[0])); }},
    {"--daily", "[YYYY-MM-DD]", false,
     "  --daily [YYYY-MM-DD]   fly the flight of the day (UTC), or of the date given\n",
     [](char** a) { return Done(RunAskDaily(a[0])); }},
    // The browser's page names itself, so that the editor can show a level's link.
    {"--page", "ADDRESS", false, nullptr, [](char** a) { return PageAsk(a[0]), TAKEN; }},
};

void PrintUsage(FILE* to) {
  fputs("Usage: farvane [option]\n", to);
  for (const Option& o : kOptions) {
    if (o.help) fputs(o.help, to);
  }
}

int Words(const char* text) {
  int n = 0;
  for (const char* c = text; *c; ++c) n += *c != ' ' && (c == text || c[-1] == ' ');
  return n;
}

// The game moves to its data folder before it reads or writes: a relative name is kept from
// where it started.
std::string Absolute(const char* path) {
  char here[4096];
  if (path[0] == '/' || !getcwd(here, sizeof here)) return path;
  return std::string(here) + "/" + path;
}

// Each option with its arguments through its handler, in order; --help wins over everything
// after it. Returns the exit status when the game is not to go on, -1 otherwise.
int TakeCommandLine(int argc, char** argv) {
  static std::string file;
  for (int i = 1; i < argc && !sHelp && !sVersion; ++i) {
    const Option* o = nullptr;
    for (const Option& candidate : kOptions) {
      if (strcmp(argv[i], candidate.name) == 0) o = &candidate;
    }
    if (!o) {
      fprintf(stderr, "farvane: unknown option '%s'\n", argv[i]);
      PrintUsage(stderr);
      return 2;
    }
    int count = Words(o->arguments);
    // An argument that may be left out is left out when another option or nothing follows.
    if (o->arguments[0] == '[' && (i + 1 >= argc || strncmp(argv[i + 1], "--", 2) == 0)) count = 0;
    if (i + count >= argc) {
      fprintf(stderr, "farvane: %s needs %s\n", o->name, o->arguments);
      PrintUsage(stderr);
      return 2;
    }
    char* args[2] = {};
    for (int k = 0; k < count; ++k) args[k] = argv[i + 1 + k];
    if (o->fileLater) {
      file = Absolute(args[count - 1]);
      args[count - 1] = &file[0];
    }
    const Taken taken = o->take(args);
    if (taken == REFUSED) PrintUsage(stderr);
    if (taken != TAKEN) return 2;
    i += count;
  }
  if (sHelp) {
    PrintUsage(stdout);
    return 0;
  }
  if (sVersion) {
    KVSysPrintVersion();
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int asked = TakeCommandLine(argc, argv);
  if (asked >= 0) return asked;

  // FARVANE_DATA_FROM_EXE: where an installed game's files lie, seen from its executable.
  KVSysChangeToDataFolder("Art Asset", KVSysExecutablePath(), FARVANE_DATA_FROM_EXE);
  const int replayStatus = ReplayStartAsked();
  if (replayStatus >= 0) return replayStatus;
  const int runStatus = RunStartAsked();
  if (runStatus >= 0) return runStatus;
  SetLevelCodeWays(LevelCodeWays{ReadLevelCode, MakerWon, MakeClearedCode});
  const int command = RunLevelCommand();
  if (command >= 0) return command;
  // What the player asked to keep, before the window opens at its kept size; --windowed still
  // has the last word.
  ProgressLoad();
  if (sWindowed) StartWindowed();
  EnginePolicySet();
  if (!GameStartup(nullptr, 0)) {
    printf("Farvane could not open its window: no display or no OpenGL 2.0 context.\n");
    return 1;
  }
  // Only the entry point and the engine reach SDL: the editor gets the clipboard from here.
  EditorSetClipboard(EditorClipboard{SetClipboard, SDL_GetClipboardText, SDL_free});
  RunShareSetClipboard(SetClipboard);
  ResultSetShare(ResultShare{RunShareLast, RunShareForget, RunShareDraw, RunWatchLine});
  GameStateManagerStart(RunFirstState(FirstState()));
  ReplayWatchAsked();
  RunWatchAsked();
  while (GameStateManagerFrame()) {
  }
  GameShutdown();
  return 0;
}
