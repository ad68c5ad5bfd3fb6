// What a racer and an assisted pilot see: the timer in flight with the key card's split, green
// ahead of the best of the same assist and red behind; the result screen's splits and its mark
// of an assisted run; bests kept apart by assist. Pictures for a person to look at are kept in
// the run folder: timer_split.png, result_assisted.png, ghost_assisted.png.
#include "Assist.h"
#include "AssistPage.h"
#include "HudTimer.h"
#include "Pause.h"
#include "Replay.h"
#include "Result.h"
#include "Scenes.h"
#include "level_helpers.h"

namespace {

// Enters level 1, plays `before` frames (thrusting right when asked), takes the key card, plays
// `between`, then escapes.
void WinTakingTheCardAfter(int before, int between, const char* splitPicture = nullptr,
                           bool thrust = false) {
  shot::UseWindowedMode();
  level::EnterAndPlay(STATE_LEVEL1);
  if (thrust) fd::KeyDown('D');
  fd::Frames(before);
  fd::ReleaseAll();
  ObjectInstance* ship = CurrentLevelView().player;
  ship->pos = CurrentLevelView().keyCard->pos;
  // At a slower game speed a frame may run no step.
  for (int i = 0; i < 3 && !hasKeyCard; ++i) fd::Frame();
  ASSERT_EQ(hasKeyCard, 1);
  ship->vel = KVVec2{0.0f, 0.0f};
  fd::Frames(between);
  if (splitPicture) level::SaveFrame(splitPicture);
  ship->pos = CurrentLevelView().escapePod->pos;
  for (int i = 0; i < 3 && !escaped; ++i) fd::Frame();
  ASSERT_EQ(escaped, 1);
}

TEST(SplitVerdict, AheadOrLevelIsGreenBehindIsRedAndNoBestIsNeither) {
  const struct {
    float split, best;
    int verdict;
  } cases[] = {{9.0f, 10.0f, 1}, {10.0f, 10.0f, 1}, {10.5f, 10.0f, -1}, {3.0f, -1.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(HudSplitVerdict(c.split, c.best), c.verdict) << c.split;
}

TEST(AssistedRun, IsMarkedKeepsItsSplitsAndHasABestOfItsOwn) {
  gShowTimer = true;
  gAssist = Assist{70, 75, false};
  WinTakingTheCardAfter(60, 30, nullptr, true);
  const AttemptSummary first = ReplayLastAttempt();
  EXPECT_EQ(ReplayLast().assist, AssistCode(gAssist));
  // (A drawn frame here may take longer than its 1/60 s: steps are not counted from frames.)
  EXPECT_GT(first.keySeconds, 0.0f);
  EXPECT_GT(first.seconds, first.keySeconds);
  fd::Frames(10, 0.25);  // the result screen comes up, its line with it
  level::SaveFrame("result_assisted.png");

  // The next attempt with the same help races the assisted best's ghost, drawn green.
  shot::UseWindowedMode();
  level::EnterAndPlay(STATE_LEVEL1);
  fd::Frames(50);
  level::SaveFrame("ghost_assisted.png");

  // A slower attempt with the same help: its split is behind the best's, and shown red.
  WinTakingTheCardAfter(120, 20, "timer_split.png");
  const AttemptSummary best = ReplayBestAttempt();
  ASSERT_TRUE(best.known);
  EXPECT_FLOAT_EQ(best.keySeconds, first.keySeconds) << "the first stays the best";
  EXPECT_EQ(HudSplitVerdict(ReplayLastAttempt().keySeconds, best.keySeconds), -1);

  // Without help, no best yet: the assisted one is not measured against it.
  gAssist = Assist{100, 100, true};
  WinTakingTheCardAfter(90, 10);
  EXPECT_TRUE(ReplayBestAttempt().known) << "its own win is its best";
  EXPECT_FLOAT_EQ(ReplayBestAttempt().keySeconds, ReplayLastAttempt().keySeconds);
  gShowTimer = false;
}

// From the pause: its options page leads to the same assist page, and a change there holds for
// the flight resumed.
TEST(AssistedRun, ThePausesOptionsOpenTheAssistPageAndItsChangeHoldsInFlight) {
  shot::UseWindowedMode();
  level::EnterAndPlay(STATE_LEVEL1);
  fd::Press(KV_VK_ESCAPE);
  level::PointAt(0, -130);
  level::Click();
  ASSERT_EQ(CurrentPauseView().page, PAUSE_OPTIONS_PAGE);
  level::PointAt(0, -310);
  level::Click();
  ASSERT_EQ(CurrentPauseView().page, PAUSE_ASSIST_PAGE);
  level::PointAt(-200, 60);  // GAME SPEED
  level::Click();
  EXPECT_EQ(gAssist.speed, 90);
  level::SaveFrame("pause_assist.png");
  level::RestPointer();
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_OPTIONS_PAGE);
  fd::Press(KV_VK_ESCAPE);
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(CurrentPauseView().page, PAUSE_CLOSED);
  fd::Frames(5);
  EXPECT_EQ(ReplayLast().assist, AssistCode(gAssist));
  gAssist = Assist{100, 100, true};
}

}  // namespace
