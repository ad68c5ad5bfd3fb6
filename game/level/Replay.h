// Replays: every attempt at a level is recorded step by step as its rules read it; it can be
// watched again from the result screen, raced as a ghost by later attempts, and (through
// ReplayCommand.h) written to files, watched or checked. Nothing is written unless asked.
#pragma once

#include "GameObject.h"
#include "LevelTable.h"
#include "ReplayFile.h"

// The level's hooks, in the order a level calls them.
// At the start of each attempt, before the layout is read: seeds the rules' random numbers
// and starts recording, or starts the playback.
void ReplayAttemptStart(const LevelDef* level);
// After the controls are sampled, each Update: while a replay plays the player's own actions
// count for nothing, and while it is watched a key or click skips to its end.
void ReplayWatchInput();
// Rule steps this Update runs: 1 in play, 1 or 4 while watching, the rest when skipping.
int ReplayStepsDue();
// Around each step of the rules: before it the step's actions and pointer are set (as sampled,
// or as recorded); after it its state (LevelDigest.h) is recorded, or compared, with where the
// ship is for the ghost. `inPlay`: the tour is over; `ended`: the attempt is. Returns false
// when no further step is to run in this Update.
void ReplayStepStart();
bool ReplayStepEnd(const StateDigest& after, const ObjectInstance* ship, bool inPlay,
                   bool ended);
// The pointer of this step in the level's 1280 x 720 units, as the rules read it.
void ReplayPointer(int* x, int* y);
// The ghost: this run's best win at the level flies beside a later attempt, touching nothing
// (while gGhostShown), step for step from the end of each one's tour. Where it is at this
// step: false when none flies.
bool ReplayGhost(KVVec2* pos, float* dir);
void ReplayDrawGhost(const ObjectInstance* player);
// Steps of this attempt run so far.
int ReplayStepsRun();

// Plays a replay back from the next attempt on (the caller enters its level): watched at
// `speed` times, or checked step by step without being watched.
void ReplayPlay(const Replay* replay, bool checking, int speed);
bool ReplayPlaying();
// Whether the replay watched runs at four times speed.
bool ReplayFast();
// Whether an attempt has ended that can be watched; watches it again (the current level
// restarts) at 1 or 4 times speed.
bool ReplayWatchable();
void ReplayWatchLast(int speed);

// An attempt summed up: the one just ended and this run's best at the current level, for the
// result screen, and a checked replay's.
struct AttemptSummary {
  bool known;
  float seconds;     // of play, after the tour
  float oxygenLeft;  // seconds
  int stars;         // 0 for a loss
  float keySeconds;  // of play when the key card was taken; -1 when it was not
};

// What a check found, once the playback is over.
struct ReplayCheck {
  int firstDifference;  // the step (from 1), 0 when none
  const char* what;     // what differs there
  int stepsMatched;     // steps simulated whose state matched the recorded one
  int endStep;          // the step at which the level ended, 0 if it did not
  int end;              // ReplayEnd as played
  uint32_t stateHash;
  AttemptSummary summary;  // of the attempt as played, when it ended
  int firstPlay;           // the step at which play began after the tour
};
ReplayCheck ReplayChecked();
// The replay last checked as it played: every step's digest and where the ship was.
const Replay& ReplayCheckedRun();
// From the next attempt at its level on, `run` (checked, so its ship's places are known)
// flies as the ghost in place of this run's best.
void ReplayRace(const Replay& run, const ReplayCheck& check);

AttemptSummary ReplayLastAttempt();
AttemptSummary ReplayBestAttempt();
// While an attempt is recorded, its seconds of play after the tour and those at which it took
// the key card (-1 before); false while none is.
bool ReplayTimesNow(float* seconds, float* keySeconds);

// The best win kept for a shipped level's slot (0 to 2), with the step at which its play began
// after the tour and its summary; null when none. Each slot keeps one best of each kind: kind 0
// flown without help, kind 1 with. A best set from outside (a kept file's) counts as won this
// run, in the kind its own assist names. Changes counts every new best, for those who keep them.
enum { REPLAY_BEST_KINDS = 2 };
const Replay* ReplayBestKept(int slot, int kind, int* firstPlay, AttemptSummary* summary);
void ReplayBestRestore(int slot, const Replay& run, int firstPlay, const AttemptSummary& summary);
unsigned ReplayBestChanges();

// The replay being recorded, or the last one finished.
const Replay& ReplayLast();
// From now on each finished attempt is also written to `path`, then path.2, path.3, ..., each
// a new file: a name already taken is passed over.
void ReplayRecordTo(const char* path);
// The hash of a level's files, which a replay names.
uint32_t LevelFilesHash(const LevelDef* level);
