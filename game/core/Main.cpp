// Farvane: entry point. Command line, start-up, the main loop, shutdown.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "Editor.h"
#include "GameState.h"
#include "KVSystem.h"
#include "LevelOptions.h"
#include "ReplayCommand.h"
#include "RunCommand.h"
#include "RunShare.h"
#include "Settings.h"

static const char kUsage[] =
    "Usage: farvane [option]\n"
    "  --windowed  start in a 1280 x 720 window instead of full screen\n"
    "  --record FILE  write each finished attempt's replay to FILE, then FILE.2, ...\n"
    "  --replay FILE  open the game watching the replay in FILE\n"
    "  --verify FILE  check the replay in FILE without a window: exit 0 when it ends as\n"
    "                 recorded, 1 naming the first step that differs, 2 when unusable\n"
    "  --version   print the engine's version and exit\n"
    "  --help      print this help and exit\n";

// The level and run options bring their own texts, printed after this one. Help that was asked for
// goes to stdout, help after a mistake to stderr.
static void PrintUsage(FILE* to) {
  fputs(kUsage, to);
  fputs(kLevelOptionsUsage, to);
  fputs(kRunOptionsUsage, to);
}

int main(int argc, char** argv) {
  bool windowed = false;
  for (int i = 1; i < argc; ++i) {
    // --help and --version act as soon as they are met, so the options after them are not looked
    // at.
    if (strcmp(argv[i], "--help") == 0) {
      PrintUsage(stdout);
      return 0;
    }
    if (strcmp(argv[i], "--version") == 0) {
      KVSysPrintVersion();
      return 0;
    }
    if (strcmp(argv[i], "--windowed") == 0) {
      windowed = true;
      continue;
    }
    // used counts the arguments an option took, its value included: 0 means not recognised, below
    // 0 ends the program with status 2. The loop's own ++i steps past the last of them, so used 2
    // at i = 1 makes i 2 here and 3 on the next turn.
    int used = ReplayOption(argc, argv, i);
    if (used == 0) used = RunOption(argc, argv, i);
    if (used < 0) return 2;
    if (used > 0) {
      i += used - 1;
      continue;
    }
    const LevelOption level = TakeLevelOption(argc, argv, &i);
    if (level == LEVEL_OPTION_TAKEN) continue;
    if (level == LEVEL_OPTION_NOT_MINE) fprintf(stderr, "farvane: unknown option '%s'\n", argv[i]);
    PrintUsage(stderr);
    return 2;
  }

  // FARVANE_DATA_FROM_EXE: where an installed game's files lie, seen from its executable.
  KVSysChangeToDataFolder("Art Asset", KVSysExecutablePath(), FARVANE_DATA_FROM_EXE);
  // Each of these three gives a status to exit with, or a negative number to go on. They run
  // before GameStartup, so a command that ends here never reaches it.
  const int replayStatus = ReplayStartAsked();
  if (replayStatus >= 0) return replayStatus;
  const int runStatus = RunStartAsked();
  if (runStatus >= 0) return runStatus;
  const int command = RunLevelCommand();
  if (command >= 0) return command;
  // GameStartup reads gFullScreen, so the choice of a window has to be made before it.
  if (windowed) StartWindowed();
  if (!GameStartup(nullptr, 0)) {
    printf("Farvane could not open its window: no display or no OpenGL 2.0 context.\n");
    return 1;
  }
  // Only the entry point and the engine reach SDL: the editor gets the clipboard from here.
  EditorSetClipboard(EditorClipboard{SDL_SetClipboardText, SDL_GetClipboardText, SDL_free});
  RunShareSetClipboard(SDL_SetClipboardText);
  GameStateManagerStart(RunFirstState(FirstState()));
  // GameStateManagerStart overwrites gStateNext, so a state asked for before it would be lost.
  ReplayWatchAsked();
  RunWatchAsked();
  // The call does the whole frame. It returns 0 once the last state has been freed and unloaded,
  // so GameShutdown comes after the states have let go of their resources.
  while (GameStateManagerFrame()) {
  }
  GameShutdown();
  return 0;
}
