#include "ReplayParts.h"

#include <cstdio>
#include <cstring>

#include "Assist.h"
#include "Contacts.h"
#include "Controls.h"
#include "Enemies.h"
#include "GameState.h"
#include "Hud.h"
#include "KVFrameRateController.h"
#include "KVInput.h"
#include "RuleRandom.h"
#include "SafeFile.h"
#include "Stars.h"

namespace {

enum Mode { PLAYING, WATCHING, CHECKING };
Mode sMode = PLAYING;

// Every buffer is here from the start: recording and playing allocate nothing.
Replay sLive;     // the attempt being played, or the last one
bool sRecording;  // false once the attempt has ended or been cut
const Replay* sSource;  // played back
int sCursor;            // steps of this attempt run so far
int sPlaySteps;         // of them, after the tour
int sKeyStep;           // of play when the key card was taken, -1 before
// The step at which play began after the tour in the attempt being recorded: the ghost keeps
// step with the player from there.
int sLiveFirstPlay;
int sSpeed = 1;
bool sSkipping;
int sPointerX, sPointerY;
int sStepAssist;  // the help the rules give in this step
Assist sLiveAssist;  // the most help the attempt being recorded has had
ReplayCheck sCheck;
Replay sCheckedRun;  // the replay checked, filled in as it plays

char sRecordPath[4096];
int sRecordCount;
uint8_t sFileBytes[REPLAY_FILE_MOST];

int SlotOf(const LevelDef* level) {
  if (!level) return 0;
  return level->state == STATE_LEVEL_CUSTOM ? REPLAY_CUSTOM_SLOT : level->state - STATE_LEVEL1;
}

uint32_t HashFile(uint32_t h, const char* path) {
  FILE* file = path ? fopen(path, "rb") : nullptr;
  if (!file) return HashBytes(h, "-", 1);
  uint8_t buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) h = HashBytes(h, buffer, n);
  fclose(file);
  return HashBytes(h, "|", 1);
}

uint32_t NewSeed() {
  static uint32_t attempts;
  const double t = KVGetTime(nullptr);
  return (uint32_t)(t * 1000003.0) ^ (++attempts * 2654435761u);
}

const ActionSample kNoActions = {0, 0, 0};
// Pausing and restarting are no part of a run: the pause overlay is never recorded nor played.
ActionSample WithoutPause(ActionSample a) {
  const unsigned short pause = 1u << ACTION_PAUSE | 1u << ACTION_RESTART;
  return ActionSample{(unsigned short)(a.held & ~pause), (unsigned short)(a.triggered & ~pause),
                      (unsigned short)(a.released & ~pause)};
}

int16_t Clamp16(int v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void WriteRecord() {
  if (!sRecordPath[0]) return;
  // A replay names its level by number and its files by hash: --verify can load only the three
  // shipped levels, so a custom level's attempt is not written (once said).
  if (sLive.level < 1 || sLive.level > 3) {
    static bool said;
    if (!said) printf("Replays of custom levels are not written: only the shipped levels verify\n");
    said = true;
    return;
  }
  const size_t size = ReplayEncode(sLive, sFileBytes);
  // Only new files: a name taken since the last (by anything) is passed over.
  char path[sizeof sRecordPath + 16];
  const char* why = nullptr;
  for (int tries = 0; tries < 1000; ++tries) {
    if (++sRecordCount == 1) snprintf(path, sizeof path, "%s", sRecordPath);
    else snprintf(path, sizeof path, "%s.%d", sRecordPath, sRecordCount);
    why = WriteFileSafely(path, sFileBytes, size, FILE_NEW_ONLY);
    if (why != kFileTaken) break;
  }
  if (why) printf("The replay could not be written to %s: %s\n", path, why);
}


float KeySplit() { return sKeyStep < 0 ? -1.0f : (float)(sKeyStep * gStepTime); }

// The attempt as it ended: its time of play with the key card's split, oxygen left and stars.
AttemptSummary SumUp(bool won) {
  const float left = oxygenCapacity - oxygenUsed;
  return AttemptSummary{true, (float)(sPlaySteps * gStepTime), left > 0.0f ? left : 0.0f,
                        won ? WinStarsNow().count : 0, KeySplit()};
}

// An attempt is over: it is summed up, kept as the best when it is, and written when asked.
void FinishAttempt(bool won) {
  sRecording = false;
  if (sLive.end != REPLAY_CUT) sLive.end = won ? REPLAY_WON : REPLAY_LOST;
  ReplayBestOffer(sLive, sLiveFirstPlay, SumUp(won), won && sLive.end == REPLAY_WON);
  WriteRecord();
}

const char* DifferingPart(const StateDigest& played, const StateDigest& recorded) {
  if (played.ship != recorded.ship) return "the ship (position, speed, heading or injury)";
  if (played.world != recorded.world) return "the objects (crates, pickups, enemies or the beam)";
  return "the rules' state (oxygen, key card, escape, camera, tour or cannon timer)";
}

const char* EndName(int end) {
  switch (end) {
    case REPLAY_WON: return "won";
    case REPLAY_LOST: return "lost";
    case REPLAY_CUT: return "cut off";
    default: return "unfinished";
  }
}

// The playback is over: after its last step, at the level's end or at a difference.
void FinishPlayback(bool ended, bool won) {
  if (sMode == CHECKING) {
    sCheck.end = ended ? (won ? REPLAY_WON : REPLAY_LOST) : REPLAY_UNFINISHED;
    sCheck.endStep = ended ? sCursor : 0;
    if (ended) sCheck.summary = SumUp(won);
    sCheck.firstPlay = sLiveFirstPlay;
    sCheckedRun.steps = sCursor;
    sCheckedRun.stateHash = sCheck.stateHash;
    static char what[160];
    const bool recordedEnds = sSource->end == REPLAY_WON || sSource->end == REPLAY_LOST;
    if (!sCheck.firstDifference && (sCursor != sSource->steps || (ended && !recordedEnds) ||
                                    (recordedEnds && sCheck.end != sSource->end))) {
      snprintf(what, sizeof what, "the level %s here; the replay is %s at step %d",
               ended ? EndName(sCheck.end) : "goes on", EndName(sSource->end), sSource->steps);
      sCheck.firstDifference = sCursor;
      sCheck.what = what;
    }
  } else if (!ended) {
    // A run cut off ends nowhere: back to the level select.
    gStateNext = STATE_LEVEL_SELECT;
  }
  sMode = PLAYING;
  sSource = nullptr;
}

bool AnyPress() {
  for (int key = 1; key < 256; ++key)
    if (KVInputCheckTriggered((unsigned char)key)) return true;
  return false;
}

uint32_t HashRecords(uint32_t h, const LevelRecords& records) {
  h = HashBytes(h, records.records, sizeof(LevelRecord) * (size_t)records.count);
  return HashBytes(h, "|", 1);
}

}  // namespace

uint32_t LevelFilesHash(const LevelDef* level) {
  uint32_t h = HASH_START;
  if (!level->staticFile) {
    // A custom level holds its objects; they and where its start, card and pod lie are the level.
    h = HashRecords(h, level->staticRecords);
    h = HashRecords(h, level->dynamicRecords);
    h = HashRecords(h, level->enemyRecords);
    const float where[] = {level->start.x,     level->start.y,     level->keyCard.x,
                           level->keyCard.y,   level->escapePod.x, level->escapePod.y,
                           level->oxygen,      (float)level->hasBeam, (float)level->hasEnemies};
    return HashBytes(h, where, sizeof where);
  }
  h = HashFile(h, level->staticFile);
  h = HashFile(h, level->dynamicFile);
  if (level->hasEnemies) h = HashFile(h, kLevelEnemyFile);
  return h;
}


void ReplayAttemptStart(const LevelDef* level) {
  sCursor = 0;
  sPlaySteps = 0;
  sKeyStep = -1;
  sLiveFirstPlay = 0;
  sSkipping = false;
  if (sMode != PLAYING) {
    RuleRandSeed(sSource->seed);
    return;
  }
  sLive.level = SlotOf(level) + 1;  // 4: the custom level, which is never written
  sLive.end = REPLAY_UNFINISHED;
  sLive.levelHash = LevelFilesHash(level);
  sLive.seed = NewSeed();
  sLive.steps = 0;
  sLive.stateHash = 0;
  sLive.assist = 0;
  AssistFromCode(0, &sLiveAssist);
  sRecording = true;
  RuleRandSeed(sLive.seed);
}

void ReplayWatchInput() {
  if (sMode == PLAYING) return;
  if (sMode == WATCHING && AnyPress()) sSkipping = true;
  SetActions(kNoActions);
}

int ReplayStepsDue() {
  if (sMode == PLAYING) return 1;
  if (sCursor >= sSource->steps) {
    FinishPlayback(false, false);
    return 0;
  }
  return sMode == WATCHING && sSkipping ? REPLAY_MOST_STEPS : sMode == WATCHING ? sSpeed : 1;
}

void ReplayStepStart() {
  if (sMode == PLAYING) {
    SetActions(WithoutPause(CurrentActions()));
    int x, y;
    KVInputGetCursorPosition(&x, &y);
    sPointerX = Clamp16(x);
    sPointerY = Clamp16(y);
    sStepAssist = AssistCode(gAssist);
    AssistRulesSet(sStepAssist);
    return;
  }
  const ReplayStep& s = sSource->step[sCursor];
  AssistRulesSet(s.assist);
  SetActions(ActionSample{s.held, s.triggered, s.released});
  sPointerX = s.pointerX;
  sPointerY = s.pointerY;
}

bool ReplayStepEnd(const StateDigest& after, const ObjectInstance* ship, bool inPlay,
                   bool ended) {
  const int i = sCursor++;
  if (inPlay && sPlaySteps++ == 0) sLiveFirstPlay = i;
  if (inPlay && hasKeyCard && sKeyStep < 0) sKeyStep = sPlaySteps;
  if (sMode == PLAYING) {
    if (sRecording && i < REPLAY_MOST_STEPS) {
      const ActionSample a = CurrentActions();
      sLive.step[i] = ReplayStep{a.held, a.triggered, a.released, (int16_t)sPointerX,
                                 (int16_t)sPointerY, after, (uint8_t)sStepAssist,
                                 ship->pos.x, ship->pos.y, ship->dir};
      sLiveAssist = AssistMerge(sLiveAssist, gAssist);
      sLive.assist = AssistCode(sLiveAssist);
      sLive.steps = i + 1;
      sLive.stateHash = DigestHash(after);
      // The cheat's endless oxygen outlasts the buffer: the run is kept up to here.
      if (sLive.steps == REPLAY_MOST_STEPS && !ended) sLive.end = REPLAY_CUT;
    }
    if (ended && sRecording) FinishAttempt(escaped != 0);
    return !ended;
  }
  if (sMode == CHECKING) {
    ReplayStep& played = sCheckedRun.step[i];
    played = sSource->step[i];
    played.after = after;
    played.shipX = ship->pos.x;
    played.shipY = ship->pos.y;
    played.shipDir = ship->dir;
    const StateDigest& recorded = sSource->step[i].after;
    if (!sSource->endOnly && memcmp(&after, &recorded, sizeof after) != 0) {
      sCheck.firstDifference = i + 1;
      sCheck.what = DifferingPart(after, recorded);
      sCheck.stateHash = DigestHash(after);
      FinishPlayback(ended, escaped != 0);
      return false;
    }
    sCheck.stateHash = DigestHash(after);
    sCheck.stepsMatched = i + 1;
  }
  if (ended || sCursor >= sSource->steps) {
    FinishPlayback(ended, escaped != 0);
    return false;
  }
  return true;
}

void ReplayPointer(int* x, int* y) {
  *x = sPointerX;
  *y = sPointerY;
}


int ReplayStepsRun() { return sCursor; }

void ReplayPlay(const Replay* replay, bool checking, int speed) {
  sSource = replay;
  sMode = checking ? CHECKING : WATCHING;
  sSpeed = speed;
  sCheck = ReplayCheck{0, "", 0, 0, REPLAY_UNFINISHED, 0, AttemptSummary{}, 0};
  if (checking) {
    sCheckedRun = *replay;
    sCheckedRun.steps = 0;
    sCheckedRun.endOnly = false;
  }
}

bool ReplayPlaying() { return sMode != PLAYING; }
bool ReplayFast() { return sMode == WATCHING && sSpeed > 1; }

bool ReplayWatchable() { return sMode == PLAYING && !sRecording && sLive.steps > 0; }

void ReplayWatchLast(int speed) {
  if (!ReplayWatchable()) return;
  ReplayPlay(&sLive, false, speed);
  gStateNext = STATE_RESTART;
}

ReplayCheck ReplayChecked() { return sCheck; }
const Replay& ReplayCheckedRun() { return sCheckedRun; }

int ReplayLevelSlot() { return SlotOf(CurrentLevel()); }
bool ReplayRecordingNow() { return sMode == PLAYING && sRecording; }
int ReplayPlayStepsNow() { return sPlaySteps; }
bool ReplayTimesNow(float* seconds, float* keySeconds) {
  *seconds = (float)(sPlaySteps * gStepTime);
  *keySeconds = KeySplit();
  return ReplayRecordingNow();
}

const Replay& ReplayLast() { return sLive; }

void ReplayRecordTo(const char* path) {
  snprintf(sRecordPath, sizeof sRecordPath, "%s", path);
  sRecordCount = 0;
}
