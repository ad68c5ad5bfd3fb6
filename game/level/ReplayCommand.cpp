#include "ReplayCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "GameState.h"
#include "KVSystem.h"
#include "LevelTable.h"
#include "Replay.h"
#include "SafeFile.h"

namespace {

enum Asked { NOTHING, WATCH, VERIFY };
Asked sAsked = NOTHING;
Replay sLoaded;
uint8_t sBytes[REPLAY_FILE_MOST];

// Reads and checks a replay file; prints its one line when it cannot be used.
bool Load(const char* path) {
  size_t size = 0;
  const char* unread = ReadFileSafely(path, sBytes, REPLAY_FILE_MOST, &size);
  if (unread) {
    fprintf(stderr, "farvane: %s: the replay %s\n", path, unread);
    return false;
  }
  const char* why = ReplayDecode(sBytes, size, &sLoaded);
  if (why) fprintf(stderr, "farvane: %s: %s\n", path, why);
  return why == nullptr;
}

// --record writes new files only, into a folder it can write: both known before any play.
bool CanRecordTo(const std::string& path) {
  if (path.size() >= 4000) {
    fprintf(stderr, "farvane: %s: the name is too long; --record cannot write there\n",
            path.c_str());
    return false;
  }
  if (PathTaken(path.c_str())) {
    fprintf(stderr, "farvane: %s exists; --record writes only new files\n", path.c_str());
    return false;
  }
  const std::string folder = path.substr(0, path.rfind('/'));
  if (const char* why = FolderWritable(folder.empty() ? "/" : folder.c_str())) {
    fprintf(stderr, "farvane: %s: %s; --record cannot write there\n", path.c_str(), why);
    return false;
  }
  return true;
}

const LevelDef* LevelOf(const Replay& replay) {
  return LevelDefOf(STATE_LEVEL1 + replay.level - 1);
}

bool ForTheseLevelFiles(const Replay& replay) {
  if (LevelFilesHash(LevelOf(replay)) == replay.levelHash) return true;
  fprintf(stderr, "farvane: the replay is of other level %d files than this game's\n",
          replay.level);
  return false;
}

}  // namespace

int ReplayOption(int argc, char** argv, int i) {
  const char* option = argv[i];
  const bool record = strcmp(option, "--record") == 0;
  const bool watch = strcmp(option, "--replay") == 0;
  const bool verify = strcmp(option, "--verify") == 0;
  if (!record && !watch && !verify) return 0;
  if (i + 1 >= argc) {
    fprintf(stderr, "farvane: %s needs a file\n", option);
    return -1;
  }
  const char* path = argv[i + 1];
  if (record) {
    // The game moves to its data folder: a relative name is kept from where it started.
    std::string full = path;
    char where[4096];
    if (path[0] != '/' && getcwd(where, sizeof where)) full = std::string(where) + "/" + path;
    if (!CanRecordTo(full)) return -1;
    ReplayRecordTo(full.c_str());
    return 2;
  }
  if (!Load(path)) return -1;
  sAsked = watch ? WATCH : VERIFY;
  return 2;
}

int ReplayStartAsked() {
  if (sAsked == NOTHING) return -1;
  if (!ForTheseLevelFiles(sLoaded)) return 2;
  if (sAsked == WATCH) return -1;
  KVSysWithoutWindow();
  if (!GameStartup(nullptr, 0)) {
    printf("Farvane could not start without a window: no OpenGL 2.0 context.\n");
    return 2;
  }
  const int status = ReplayVerify(sLoaded);
  GameShutdown();
  return status;
}

void ReplayWatchAsked() {
  if (sAsked != WATCH) return;
  ReplayPlay(&sLoaded, false, 1);
  gStateNext = LevelOf(sLoaded)->state;
}

int ReplayVerify(const Replay& replay) {
  if (!ForTheseLevelFiles(replay)) return 2;
  ReplayPlay(&replay, true, 1);
  gStateCurrent = gStatePrevious = gStateNext = LevelOf(replay)->state;
  GameStateManagerBind();
  StateLoad();
  StateInit();
  gDeltaTime = (float)gStepTime;
  // Every Update runs one step until the playback is over; a few more cannot be needed.
  for (int update = 0; ReplayPlaying() && update < replay.steps + 8; ++update) StateUpdate();
  StateFree();
  StateUnload();
  ReplayCheck check = ReplayChecked();
  // Vouched for only when every recorded step was run and matched, to its end and final hash.
  if (!check.firstDifference && (ReplayPlaying() || check.stepsMatched != replay.steps)) {
    check.firstDifference = check.stepsMatched + 1;
    check.what = "the steps from here were not run";
  }
  if (!check.firstDifference && check.stateHash != replay.stateHash) {
    check.firstDifference = replay.steps;
    check.what = "the state hash the replay names";
  }
  if (check.firstDifference) {
    printf("replay differs at step %d of %d: %s\n", check.firstDifference, replay.steps,
           check.what);
    return 1;
  }
  printf("replay verified: level %d %s at step %d, state hash %08x\n", replay.level,
         replay.end == REPLAY_WON ? "won" : replay.end == REPLAY_LOST ? "lost" : "cut off",
         replay.steps, check.stateHash);
  return 0;
}
