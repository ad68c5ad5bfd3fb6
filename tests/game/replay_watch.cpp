// Watching the attempt just ended from the result screen: the level plays back exactly as it
// was flown, at normal speed (V) or four times (4), and any key or click leaves to the result
// screen; its line names the attempt's time, oxygen left and this run's best. The ghost: the
// best win so far flies beside a later attempt, unless turned off. Pictures of watching and of
// the ghost are kept in the run folder (replay_watching.png, replay_ghost.png, and the result
// screens replay_result_lost.png and replay_result_won.png). And --record's files: each
// finished attempt, only while asked.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Replay.h"
#include "Result.h"
#include "level_helpers.h"

namespace {

// Frames of play without drawing them: the checks look at state alone.
template <typename Fly>
void Quietly(Fly fly) {
  const StateFunction draw = StateDraw;
  StateDraw = [] {};
  fly();
  StateDraw = draw;
}

// The ship where the attempt being watched had it after the steps run so far.
void ExpectShipAsRecorded(const Replay& recorded) {
  const int step = ReplayStepsRun();
  ASSERT_GT(step, 0);
  const ReplayStep& s = recorded.step[step - 1];
  const ObjectInstance* ship = CurrentLevelView().player;
  EXPECT_EQ(ship->pos.x, s.shipX) << "step " << step;
  EXPECT_EQ(ship->pos.y, s.shipY) << "step " << step;
}

// Level 1 flown right and up for a second, then left until the oxygen runs out.
void FlyThenLose() {
  level::EnterAndPlay(STATE_LEVEL1);
  level::AimAt(200, 120);
  fd::KeyDown('D');
  fd::KeyDown('W');
  fd::Frames(60);
  fd::ReleaseAll();
  Quietly([] {
    while (!outOfOxygen) fd::Frame(0.25);
  });
  fd::Frames(10, 0.25);  // past the result screen's wait
}

TEST(Watching, TheAttemptPlaysBackAsFlownAtOneOrFourTimesAndAnyKeyLeaves) {
  FlyThenLose();
  level::SaveFrame("replay_result_lost.png");
  ASSERT_TRUE(ReplayWatchable());
  const Replay& recorded = ReplayLast();  // watching records nothing: it stays as it is
  EXPECT_EQ(recorded.end, REPLAY_LOST);
  const int steps = recorded.steps;
  const ResultView result = CurrentResultView();
  EXPECT_TRUE(result.pool[RESULT_SLOT_WATCH].active);
  EXPECT_TRUE(result.pool[RESULT_SLOT_WATCH_FAST].active);
  const AttemptSummary last = ReplayLastAttempt();
  EXPECT_TRUE(last.known);
  EXPECT_EQ(last.stars, 0);
  // Play alone counts, after the tour: the level's oxygen at most (less any hurt).
  EXPECT_LE(last.seconds, CurrentLevel()->oxygen + 0.1f);
  EXPECT_GT(last.seconds, 30.0f);
  EXPECT_FALSE(ReplayBestAttempt().known) << "a loss is no best";

  // V: from the start, one step a frame, the ship where it was.
  level::RestPointer();
  fd::Press('V');
  ASSERT_TRUE(ReplayPlaying());
  ASSERT_EQ(gStateCurrent, STATE_LEVEL1);
  Quietly([] {
    while (CurrentLevelView().introActive) fd::Frame();
  });
  for (int i = 0; i < 40; ++i) {
    const int before = ReplayStepsRun();
    fd::Frame();
    ASSERT_EQ(ReplayStepsRun(), before + 1);
    ExpectShipAsRecorded(recorded);
  }
  EXPECT_FALSE(CurrentResultView().started);
  level::SaveFrame("replay_watching.png");

  // Any key: straight to the end as recorded, and the result screen over it.
  fd::Press('K');
  EXPECT_FALSE(ReplayPlaying());
  EXPECT_EQ(ReplayStepsRun(), steps);
  ExpectShipAsRecorded(recorded);
  EXPECT_EQ(outOfOxygen, 1);
  fd::Frame();
  EXPECT_TRUE(CurrentResultView().started);

  // 4: four steps a frame; a click leaves.
  fd::Frames(10, 0.25);
  level::RestPointer();
  fd::Press('4');
  ASSERT_TRUE(ReplayPlaying());
  Quietly([] {
    for (int i = 0; i < 30; ++i) fd::Frame();
  });
  const int before = ReplayStepsRun();
  fd::Frame();
  EXPECT_EQ(ReplayStepsRun(), before + 4);
  ExpectShipAsRecorded(recorded);
  level::Click();
  EXPECT_FALSE(ReplayPlaying());
  EXPECT_EQ(ReplayStepsRun(), steps);
  EXPECT_EQ(ReplayLast().steps, steps) << "watching recorded over the attempt";
}

// The view's pixels lit in a box round a world point.
int LitAround(KVVec2 world, const KVVec2& camera) {
  const int cx = (int)(world.x - camera.x + 640.0f), cy = (int)(360.0f - (world.y - camera.y));
  int lit = 0;
  for (int y = cy - 30; y < cy + 30; y += 2)
    for (int x = cx - 30; x < cx + 30; x += 2) {
      const uint32_t c = fd::Pixel(x, y);
      lit += fd::Red(c) + fd::Green(c) + fd::Blue(c) > 150;
    }
  return lit;
}

TEST(Ghost, TheBestWinFliesBesideALaterAttemptUnlessTurnedOff) {
  ASSERT_NO_FATAL_FAILURE(level::WinLevelOneFlyingRight());
  ASSERT_TRUE(ReplayBestAttempt().known);
  EXPECT_EQ(ReplayBestAttempt().stars, 3);
  fd::Frames(12, 0.25);
  level::SaveFrame("replay_result_won.png");

  // The next attempt, its ship held at the start: the ghost flies off to the right.
  level::EnterAndPlay(STATE_LEVEL1);
  fd::Frames(110);
  KVVec2 ghost;
  float dir;
  ASSERT_TRUE(ReplayGhost(&ghost, &dir));
  const KVVec2 start = CurrentLevelView().player->pos;
  EXPECT_GT(ghost.x - start.x, 80.0f) << "the ghost has not flown ahead";
  level::SaveFrame("replay_ghost.png");
  KVVec2 camera;
  KVGfxGetCamPosition(&camera.x, &camera.y);
  ASSERT_TRUE(ReplayGhost(&ghost, &dir));
  const int shown = LitAround(ghost, camera);

  gGhostShown = false;
  fd::Frame();
  const bool flies = ReplayGhost(&ghost, &dir);
  gGhostShown = true;
  EXPECT_FALSE(flies);
  KVGfxGetCamPosition(&camera.x, &camera.y);
  EXPECT_GT(shown, LitAround(ghost, camera) + 20) << "no faint ship where the ghost is";
  // It touches nothing: the attempt's ship is where its own controls left it.
  EXPECT_EQ(CurrentLevelView().player->pos.x, start.x);
}

// A loss in a few frames: the oxygen all but used up.
void LoseQuickly() {
  level::EnterAndPlay(STATE_LEVEL1);
  oxygenUsed = oxygenCapacity;
  fd::Frames(3);
  ASSERT_EQ(outOfOxygen, 1);
}

bool ReadReplay(const std::string& path, Replay* replay) {
  static uint8_t bytes[REPLAY_FILE_MOST];
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const size_t size = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  return ReplayDecode(bytes, size, replay) == nullptr;
}

TEST(Recording, EachFinishedAttemptIsWrittenOnlyWhenAsked) {
  char folder[] = "/tmp/farvane_replays_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/run.rpl";
  ReplayRecordTo(path.c_str());
  LoseQuickly();
  LoseQuickly();
  ReplayRecordTo("");
  LoseQuickly();
  static Replay first, second, third;
  EXPECT_TRUE(ReadReplay(path, &first));
  EXPECT_TRUE(ReadReplay(path + ".2", &second));
  EXPECT_FALSE(ReadReplay(path + ".3", &third)) << "written without being asked";
  EXPECT_EQ(first.end, REPLAY_LOST);
  EXPECT_EQ(second.level, 1);
  EXPECT_NE(first.seed, second.seed) << "each attempt has a seed of its own";
  std::remove(path.c_str());
  std::remove((path + ".2").c_str());
  std::remove(folder);
}

}  // namespace
