// The assist through the frame driver: a slower game speed runs the same steps for the same
// input, only fewer of them each second; less oxygen use and harmless strips change the rules,
// and a run records the help it had, step by step, so that its replay verifies with it.
#include <cstring>
#include <vector>

#include "Assist.h"
#include "Replay.h"
#include "ReplayCommand.h"
#include "level_helpers.h"

namespace {

struct Flight {
  int frames = 0;  // of real time, 1/60 s each
  std::vector<StateDigest> digests;
  Replay* replay = nullptr;
};

// Level 1 flown by an input that follows the steps: Space through the tour, then right and up
// for a second, then nothing until the oxygen runs out. `midway` (when given) is the assist
// from the 100th step of play on.
Flight FlyLevelOne(const Assist& assist, const Assist* midway = nullptr) {
  gAssist = assist;
  level::Enter(STATE_LEVEL1);
  const StateFunction draw = StateDraw;
  StateDraw = [] {};
  Flight run;
  while (!outOfOxygen && !escaped && run.frames < 60 * 400) {
    const bool tour = CurrentLevelView().introActive;
    float seconds, key;
    ReplayTimesNow(&seconds, &key);
    const int play = (int)(seconds * 60.0f + 0.5f);
    tour ? fd::KeyDown(KV_VK_SPACE) : fd::KeyUp(KV_VK_SPACE);
    play < 60 && !tour ? fd::KeyDown('D') : fd::KeyUp('D');
    play < 60 && !tour ? fd::KeyDown('W') : fd::KeyUp('W');
    if (midway && play == 100) gAssist = *midway;
    fd::Frame();
    ++run.frames;
  }
  StateDraw = draw;
  fd::ReleaseAll();
  static Replay kept[2];
  static int next;
  Replay& r = kept[next++ % 2];
  const Replay& last = ReplayLast();
  r = last;
  run.replay = &r;
  for (int i = 0; i < last.steps; ++i) run.digests.push_back(last.step[i].after);
  gAssist = Assist{100, 100, true};
  return run;
}

// As --verify checks a run: the level run unseen, then freed. It is loaded and entered again,
// as the frames after expect it.
int Verified(const Replay& replay) {
  const int status = ReplayVerify(replay);
  StateLoad();
  StateInit();
  return status;
}

// Through a file and back, then checked as --verify checks it.
int VerifiedThroughFile(const Replay& replay, Replay* read) {
  static uint8_t bytes[REPLAY_FILE_MOST];
  const size_t size = ReplayEncode(replay, bytes);
  const char* why = ReplayDecode(bytes, size, read);
  EXPECT_EQ(why, nullptr) << why;
  return why ? -1 : Verified(*read);
}

TEST(Assist, HalfSpeedRunsTheSameStepsInTwiceTheRealTimeAndItsReplayVerifies) {
  const Flight full = FlyLevelOne(Assist{100, 100, true});
  const Flight half = FlyLevelOne(Assist{50, 100, true});
  ASSERT_GT(full.digests.size(), 600u);
  ASSERT_EQ(half.digests.size(), full.digests.size());
  // Each attempt has a seed of its own, which only the pictures left to chance follow: the
  // ship's flight is the same step for step.
  for (size_t i = 0; i < full.digests.size(); ++i) {
    ASSERT_EQ(half.digests[i].ship, full.digests[i].ship) << "step " << i + 1;
  }
  EXPECT_NEAR(half.frames, 2 * full.frames, 2);
  EXPECT_EQ(full.replay->assist, 0);
  EXPECT_EQ(half.replay->assist, AssistCode(Assist{50, 100, true}));
  static Replay read;
  EXPECT_EQ(VerifiedThroughFile(*half.replay, &read), 0);
  Assist named;
  ASSERT_TRUE(AssistFromCode(read.assist, &named));
  EXPECT_EQ(named.speed, 50);
}

TEST(Assist, LessOxygenUseLastsLongerAndAChangeInFlightVerifies) {
  const Flight full = FlyLevelOne(Assist{100, 100, true});
  const Flight half = FlyLevelOne(Assist{100, 50, true});
  // Play drains half as fast: the same oxygen lasts twice the steps of play.
  const int tour = full.replay->steps - (int)(CurrentLevel()->oxygen * 60.0f);
  EXPECT_NEAR(half.replay->steps - tour, 2 * (full.replay->steps - tour), 4);
  static Replay read;
  EXPECT_EQ(VerifiedThroughFile(*half.replay, &read), 0);

  // Changed from the pause in flight: each step keeps the help it had, the run names the most.
  const Assist later = {100, 75, false};
  const Flight changed = FlyLevelOne(Assist{100, 100, true}, &later);
  EXPECT_EQ(changed.replay->assist, AssistCode(later));
  EXPECT_EQ(VerifiedThroughFile(*changed.replay, &read), 0);
  // Checked with no help at all, the same steps are found out where the help began.
  for (int i = 0; i < read.steps; ++i) read.step[i].assist = 0;
  EXPECT_EQ(Verified(read), 1);
}

TEST(Assist, HarmlessStripsPushTheShipOffWithoutHurtingIt) {
  for (const bool hurts : {true, false}) {
    SCOPED_TRACE(hurts ? "strips hurt" : "strips harmless");
    gAssist = Assist{100, 100, hurts};
    level::EnterAndPlay(STATE_LEVEL1);
    level::ClearLayout();
    const KVVec2 start = CurrentLevelView().player->pos;
    ASSERT_NE(level::Add(TYPE_ELECTRIC_STRIP, 300, 40, start.x, start.y - 120), nullptr);
    const float used = oxygenUsed;
    fd::KeyDown('S');
    int hits = 0, frames = 0;
    for (; frames < 300 && CurrentLevelView().player->vel.y <= 0.0f; ++frames) {
      fd::Frame();
      hits += hurt;
    }
    fd::ReleaseAll();
    EXPECT_LT(frames, 300) << "the strip threw the ship back";
    EXPECT_EQ(hits > 0, hurts);
    EXPECT_EQ(oxygenUsed - used - frames / 60.0f > 1.5f, hurts) << "an injury costs two seconds";
    gAssist = Assist{100, 100, true};
  }
}

}  // namespace
