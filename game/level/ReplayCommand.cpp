/*
 * Turns the replay options of the command line into actions in two stages. The handlers run first:
 * recording only has its path checked and passed on, while watching and verifying decode the file
 * into one static replay and note which was asked. ReplayStartAsked then compares level files and
 * either runs the check to an exit status or lets the game start, after which ReplayWatchAsked
 * begins the playback. Watching and verifying share that replay and mode, so a later request
 * replaces an earlier one.
 */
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

}  // namespace

bool ReplayLoadFile(const char* path, Replay* loaded) {
  size_t size = 0;
  // A null result means success; otherwise the text completes the sentence printed below.
  const char* unread = ReadFileSafely(path, sBytes, REPLAY_FILE_MOST, &size);
  if (unread) {
    fprintf(stderr, "farvane: %s: the replay %s\n", path, unread);
    return false;
  }
  const char* why = ReplayDecode(sBytes, size, loaded);
  if (why) fprintf(stderr, "farvane: %s: %s\n", path, why);
  return why == nullptr;
}

namespace {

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
  // For "/run.rep" the slash is at 0, which leaves an empty folder, so the root is tested instead.
  // A path without a slash would be taken whole as the folder, hence the need for an absolute one.
  const std::string folder = path.substr(0, path.rfind('/'));
  if (const char* why = FolderWritable(folder.empty() ? "/" : folder.c_str())) {
    fprintf(stderr, "farvane: %s: %s; --record cannot write there\n", path.c_str(), why);
    return false;
  }
  return true;
}

// 4: the custom level, which a run code brings with it.
const LevelDef* LevelOf(const Replay& replay) {
  // Shipped levels count from 1, so level 3 gives STATE_LEVEL1 + 2.
  return LevelDefOf(replay.level == 4 ? STATE_LEVEL_CUSTOM : STATE_LEVEL1 + replay.level - 1);
}

bool ForTheseLevelFiles(const Replay& replay) {
  if (LevelFilesHash(LevelOf(replay)) == replay.levelHash) return true;
  if (replay.level == 4) {
    fprintf(stderr, "farvane: the replay is of another level than the one it names\n");
  } else {
    fprintf(stderr, "farvane: the replay is of other level %d files than this game's\n",
            replay.level);
  }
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
  return ReplayLoadFile(path, &sLoaded);
}

bool ReplayAskVerify(const char* path) {
  sAsked = VERIFY;
  return ReplayLoadFile(path, &sLoaded);
}

int ReplayStartAsked() {
  if (sAsked == NOTHING) return -1;
  if (!ForTheseLevelFiles(sLoaded)) return 2;
  // Playback has to wait for the started game, so this only lets the start go on.
  if (sAsked == WATCH) return -1;
  return ReplayVerifyWithoutWindow(sLoaded, ReplayVerify);
}

int ReplayVerifyWithoutWindow(const Replay& replay, int (*verify)(const Replay&)) {
  // The rules alone: no window, no GL and no sound device are needed.
  KVSysWithoutWindow();
  KVSysHeadless();
  if (!GameStartup(nullptr, 0)) {
    printf("Farvane could not start without a window.\n");
    return 2;
  }
  const int status = verify(replay);
  GameShutdown();
  return status;
}

void ReplayWatchAsked() {
  if (sAsked == WATCH) ReplayWatch(sLoaded);
}

void ReplayWatch(const Replay& replay) {
  ReplayPlay(&replay, false, 1);
  GameStateManagerAsk(LevelOf(replay)->state);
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
  // Reached with no difference only when every step matched, so a wrong final hash is put down to
  // the last step.
  if (!check.firstDifference && check.stateHash != replay.stateHash) {
    check.firstDifference = replay.steps;
    check.what = "the state hash the replay names";
  }
  if (check.firstDifference) {
    printf("replay differs at step %d of %d: %s\n", check.firstDifference, replay.steps,
           check.what);
    return 1;
  }
  char level[24];
  // The custom level's text has no conversion, so the number passed after it is ignored.
  snprintf(level, sizeof level, replay.level == 4 ? "the custom level" : "level %d", replay.level);
  printf("replay verified: %s %s at step %d, state hash %08x\n", level,
         replay.end == REPLAY_WON ? "won" : replay.end == REPLAY_LOST ? "lost" : "cut off",
         replay.steps, check.stateHash);
  return 0;
}
