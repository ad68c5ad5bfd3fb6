// This run's best win at each level, the summary of the attempt just ended, and the ghost that
// flies the best win beside a later attempt.
#include <cstring>

#include "Hud.h"
#include "ReplayParts.h"
#include "Settings.h"

namespace {

// The best win at each shipped level and at the custom level (the last one played), and the
// step at which its play began after the tour.
Replay sBest[REPLAY_LEVEL_SLOTS];
AttemptSummary sLastSummary, sBestSummary[REPLAY_LEVEL_SLOTS];
int sBestFirstPlay[REPLAY_LEVEL_SLOTS];
unsigned sChanges;

// The best win kept for a level slot, when it is of the level being played: the custom slot's
// level may have changed since.
AttemptSummary BestOf(int level) {
  if (sBest[level].levelHash != ReplayLast().levelHash) return AttemptSummary{};
  return sBestSummary[level];
}

// The run kept as a slot's best: the attempt's header and steps.
void Keep(int level, const Replay& run, int firstPlay, const AttemptSummary& summary) {
  sBestSummary[level] = summary;
  sBestFirstPlay[level] = firstPlay;
  Replay& keep = sBest[level];
  keep.level = run.level;
  keep.end = run.end;
  keep.levelHash = run.levelHash;
  keep.seed = run.seed;
  keep.stateHash = run.stateHash;
  keep.steps = run.steps;
  keep.endOnly = run.endOnly;
  memcpy(keep.step, run.step, sizeof(ReplayStep) * (size_t)run.steps);
  ++sChanges;
}

}  // namespace

void ReplayBestOffer(const Replay& attempt, int firstPlay, const AttemptSummary& summary,
                     bool won) {
  sLastSummary = summary;
  const int level = ReplayLevelSlot();
  const AttemptSummary best = BestOf(level);
  const bool better = !best.known || summary.stars > best.stars ||
                      (summary.stars == best.stars && summary.seconds < best.seconds);
  if (won && better) Keep(level, attempt, firstPlay, summary);
}

void ReplayRace(const Replay& run, const ReplayCheck& check) {
  Keep(run.level - 1, run, check.firstPlay, check.summary);
}

void ReplayBestRestore(int slot, const Replay& run, int firstPlay, const AttemptSummary& summary) {
  if (slot >= 0 && slot < REPLAY_LEVEL_SLOTS) Keep(slot, run, firstPlay, summary);
}

const Replay* ReplayBestKept(int slot, int* firstPlay, AttemptSummary* summary) {
  if (slot < 0 || slot >= REPLAY_CUSTOM_SLOT || !sBestSummary[slot].known) return nullptr;
  *firstPlay = sBestFirstPlay[slot];
  *summary = sBestSummary[slot];
  return &sBest[slot];
}

unsigned ReplayBestChanges() { return sChanges; }

AttemptSummary ReplayLastAttempt() { return sLastSummary; }
AttemptSummary ReplayBestAttempt() { return BestOf(ReplayLevelSlot()); }

bool ReplayGhost(KVVec2* pos, float* dir) {
  if (!gGhostShown || !ReplayRecordingNow()) return false;
  const int level = ReplayLevelSlot();
  if (!BestOf(level).known) return false;
  const Replay& best = sBest[level];
  // Step for step from the end of the tour; gone once it has escaped.
  const int step = sBestFirstPlay[level] + ReplayPlayStepsNow() - 1;
  if (ReplayPlayStepsNow() < 1 || step >= best.steps) return false;
  const ReplayStep& s = best.step[step];
  *pos = KVVec2{s.shipX, s.shipY};
  *dir = s.shipDir;
  return true;
}

void ReplayDrawGhost(const ObjectInstance* player) {
  ObjectInstance ghost = *player;
  if (!ReplayGhost(&ghost.pos, &ghost.dir)) return;
  UpdateInstanceTransform(&ghost);
  DrawWithAlpha(&ghost, 0.3f);
}
