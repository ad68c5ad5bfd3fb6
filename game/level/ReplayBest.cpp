// This run's best win at each level, the summary of the attempt just ended, and the ghost that
// flies the best win beside a later attempt.
#include <cstring>

#include "Background.h"
#include "Hud.h"
#include "KVGraphics.h"
#include "ReplayParts.h"
#include "Settings.h"

namespace {

// The best win at each shipped level and at the custom level (the last one played), and the
// step at which its play began after the tour: one flown without help, and one with (the last
// assist a win was flown with). A run is measured only against runs of its own assist.
enum { kKinds = REPLAY_BEST_KINDS };
Replay sBest[REPLAY_LEVEL_SLOTS * kKinds];
AttemptSummary sLastSummary, sBestSummary[REPLAY_LEVEL_SLOTS * kKinds];
int sBestFirstPlay[REPLAY_LEVEL_SLOTS * kKinds];
unsigned sChanges;

// Where a level slot's best of an assist is kept.
int KeptAt(int level, int assist) { return level * kKinds + (assist != 0); }

// The best win kept for a level slot and an assist, when it is of the level being played (the
// custom slot's level may have changed since) and of that assist.
AttemptSummary BestOf(int level, int assist) {
  const int at = KeptAt(level, assist);
  if (sBest[at].levelHash != ReplayLast().levelHash || sBest[at].assist != assist) {
    return AttemptSummary{};
  }
  return sBestSummary[at];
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
  keep.assist = run.assist;
  keep.steps = run.steps;
  keep.endOnly = run.endOnly;
  memcpy(keep.step, run.step, sizeof(ReplayStep) * (size_t)run.steps);
  ++sChanges;
}

}  // namespace

void ReplayBestOffer(const Replay& attempt, int firstPlay, const AttemptSummary& summary,
                     bool won) {
  sLastSummary = summary;
  const int level = KeptAt(ReplayLevelSlot(), attempt.assist);
  const AttemptSummary best = BestOf(ReplayLevelSlot(), attempt.assist);
  const bool better = !best.known || summary.stars > best.stars ||
                      (summary.stars == best.stars && summary.seconds < best.seconds);
  if (won && better) Keep(level, attempt, firstPlay, summary);
}

void ReplayRace(const Replay& run, const ReplayCheck& check) {
  Keep(KeptAt(run.level - 1, run.assist), run, check.firstPlay, check.summary);
}

// A kept file's run goes where its own assist puts it.
void ReplayBestRestore(int slot, const Replay& run, int firstPlay, const AttemptSummary& summary) {
  if (slot >= 0 && slot < REPLAY_LEVEL_SLOTS) Keep(KeptAt(slot, run.assist), run, firstPlay, summary);
}

const Replay* ReplayBestKept(int slot, int kind, int* firstPlay, AttemptSummary* summary) {
  if (slot < 0 || slot >= REPLAY_CUSTOM_SLOT || kind < 0 || kind >= REPLAY_BEST_KINDS) return nullptr;
  const int at = slot * kKinds + kind;
  if (!sBestSummary[at].known) return nullptr;
  *firstPlay = sBestFirstPlay[at];
  *summary = sBestSummary[at];
  return &sBest[at];
}

unsigned ReplayBestChanges() { return sChanges; }

AttemptSummary ReplayLastAttempt() { return sLastSummary; }
AttemptSummary ReplayBestAttempt() { return BestOf(ReplayLevelSlot(), ReplayLast().assist); }

bool ReplayGhost(KVVec2* pos, float* dir) {
  if (!gGhostShown || !ReplayRecordingNow()) return false;
  // The best flown with the help this attempt has had.
  const int assist = ReplayLast().assist, level = KeptAt(ReplayLevelSlot(), assist);
  if (!BestOf(ReplayLevelSlot(), assist).known) return false;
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
  if (ReplayLast().assist == 0) {
    DrawWithAlpha(&ghost, 0.3f);
    return;
  }
  // The best of an assisted run flies green: the help it had shows.
  SetQuadState(ghost.pObj, KV_RENDER_MODE_TEXTURE, 0.0f, 0.3f, 1.0f, &ghost.transform);
  KVGfxSetTintColor(0.45f, 1.0f, 0.55f, 0.35f);
  KVGfxMeshDraw(ghost.pObj->pMesh, KV_MESH_TRIANGLES);
}
