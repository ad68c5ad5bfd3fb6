// What the replay's files share: Replay.cpp (recording, playback, checking and the record
// files) and ReplayBest.cpp (this run's best win at each level, the attempt's summary, the
// ghost).
#pragma once

#include "Replay.h"

// Slots of the best wins: 0 to 2 the shipped levels, 3 the custom level.
enum { REPLAY_CUSTOM_SLOT = 3, REPLAY_LEVEL_SLOTS = 4 };
// The slot of the level being played.
int ReplayLevelSlot();
// Whether an attempt is being recorded (played, neither watched nor checked, not over), and
// the steps of it run after the tour.
bool ReplayRecordingNow();
int ReplayPlayStepsNow();
// An attempt has ended with this summary: it is the last one, and the slot's best when it is
// a win (`won`: recorded to its end) better than the best so far.
void ReplayBestOffer(const Replay& attempt, int firstPlay, const AttemptSummary& summary,
                     bool won);
