#include "ReplayCommand.h"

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

bool ReplayAskRecord(const char* path) {
  if (!CanRecordTo(path)) return false;
  ReplayRecordTo(path);
  return true;
}

bool ReplayAskWatch(const char* path) {
  sAsked = WATCH;
  return Load(path);
}

bool ReplayAskVerify(const char* path) {
  sAsked = VERIFY;
  return Load(path);
}

int ReplayStartAsked() {
  if (sAsked == NOTHING) return -1;
  if (!ForTheseLevelFiles(sLoaded)) return 2;
  if (sAsked == WATCH) return -1;
  // The rules alone: no window, no GL and no sound device are needed.
  KVSysWithoutWindow();
  KVSysHeadless();
  if (!GameStartup(nullptr, 0)) {
    printf("Farvane could not start without a window.\n");
    return 2;
  }
  const int status = ReplayVerify(sLoaded);
  GameShutdown();
  return status;
}

void ReplayWatchAsked() {
  if (sAsked != WATCH) return;
  ReplayPlay(&sLoaded, false, 1);
  GameStateManagerAsk(LevelOf(sLoaded)->state);
}

int ReplayVerify(const Replay& replay) {
  if (!ForTheseLevelFiles(replay)) return 2;
  ReplayPlay(&replay, true, 1);
  // Every Update runs one step until the playback is over; a few more cannot be needed.
  GameStateManagerRunUnseen(LevelOf(replay)->state, replay.steps + 8, ReplayPlaying);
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
