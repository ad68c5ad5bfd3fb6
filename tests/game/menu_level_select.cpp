// Level select: locked levels, the unlock-all cheat, the editor entry, the loading picture, the
// title, and each level's stars and best time of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assist.h"
#include "Result.h"
#include "Settings.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace {

enum { LEVEL1 = 0, LEVEL2 = 1, LEVEL3 = 2, BACK = 3, EDITOR = 4, TODAY = 5, NONE = 6 };
// World heights of the level buttons, indexed by LEVEL1 to LEVEL3 only; Back and the editor sit at
// -310, left and right of the middle.
const float kButtonY[] = {200, 0, -200};

struct LevelSelect : testing::Test {
  void SetUp() override { EnterWith(1); }
  // The count is a global that outlives the test, and the cheat or EnterWith(3) may have raised
  // it.
  void TearDown() override { gLevelsUnlocked = 1; }
  // Sets the count before entering, so the screen starts with it. The ASSERT leaves only this
  // helper: a test that calls it from its body runs on after a failure.
  static void EnterWith(int unlocked) {
    gLevelsUnlocked = unlocked;
    menu::Enter(STATE_LEVEL_SELECT);
    ASSERT_EQ(gStateCurrent, STATE_LEVEL_SELECT);
  }
  static MenuScreenView View() { return LevelSelectView(); }
  static void PointAtLevel(int level) { menu::PointAt(0, kButtonY[level]); }
};

TEST_F(LevelSelect, LevelOneIsSelectedOnEntryAndEnlargedATenth) {
  const MenuScreenView v = View();
  EXPECT_EQ(v.selection, LEVEL1);
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(v.pool[slot].active, 1);
    EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[slot]), slot == LEVEL1 ? 1.1f : 1.0f) << slot;
  }
}

TEST_F(LevelSelect, TheKeysNeverReachALockedLevel) {
  struct Case {
    int unlocked;
    std::vector<int> keys;
    int selected;
  } cases[] = {
      // Past the last unlocked level the editor, today's flight, then Back, then level 1 again.
      {1, {KV_VK_DOWN}, EDITOR},
      {1, {KV_VK_DOWN, KV_VK_DOWN}, TODAY},
      {1, {KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, BACK},
      {1, {KV_VK_UP}, BACK},
      {1, {KV_VK_UP, KV_VK_UP}, TODAY},
      {1, {KV_VK_UP, KV_VK_UP, KV_VK_UP}, EDITOR},
      {1, {KV_VK_UP, KV_VK_UP, KV_VK_UP, KV_VK_UP}, LEVEL1},
      {1, {KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, LEVEL1},
      {2, {KV_VK_DOWN}, LEVEL2},
      {2, {KV_VK_DOWN, KV_VK_DOWN}, EDITOR},
      {2, {KV_VK_UP, KV_VK_UP, KV_VK_UP, KV_VK_UP}, LEVEL2},
      {3, {KV_VK_UP, KV_VK_UP, KV_VK_UP, KV_VK_UP}, LEVEL3},
      {3, {KV_VK_DOWN, KV_VK_DOWN}, LEVEL3},
      {3, {KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, BACK},
      {3, {KV_VK_UP, KV_VK_UP, KV_VK_UP, KV_VK_UP, KV_VK_UP, KV_VK_UP}, LEVEL1},
  };
  for (const Case& c : cases) {
    EnterWith(c.unlocked);
    const int sounds = menu::HoverSounds();
    for (int key : c.keys) fd::Press(key);
    EXPECT_EQ(View().selection, c.selected) << c.unlocked << " unlocked, " << c.keys.size()
                                            << " keys";
    EXPECT_EQ(menu::HoverSounds() - sounds, (int)c.keys.size());
  }
}

TEST_F(LevelSelect, FromNothingUpAndDownBothGoToLevelOne) {
  menu::PointAt(400, 300);
  ASSERT_EQ(View().selection, NONE);
  fd::Press(KV_VK_UP);
  EXPECT_EQ(View().selection, LEVEL1);
  // A different empty point from the first, so the pointer really moves and takes the selection
  // away from the key.
  menu::PointAt(400, 280);
  ASSERT_EQ(View().selection, NONE);
  fd::Press(KV_VK_DOWN);
  EXPECT_EQ(View().selection, LEVEL1);
}

TEST_F(LevelSelect, ALockedLevelUnderThePointerKeepsTheSelectionAndIgnoresClicks) {
  PointAtLevel(LEVEL1);
  const int sounds = menu::HoverSounds();
  PointAtLevel(LEVEL2);
  EXPECT_EQ(View().selection, LEVEL1);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(View().pool[LEVEL1]), 1.1f);
  EXPECT_EQ(menu::HoverSounds(), sounds) << "pointing at a locked level plays nothing";
  EXPECT_EQ(menu::LiveStars(View()), 2) << "only Level 1 gave stars";
  // Level 1 is still selected here, yet the click must not start it: the pointer has to be on the
  // button.
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_SELECT);

  // Back chosen by key, the click on a locked level: nothing.
  fd::Press(KV_VK_UP);
  // Up from Level 1 wraps round to Back.
  ASSERT_EQ(View().selection, BACK);
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_SELECT);
}

TEST_F(LevelSelect, TheCheatPrintsItsLineAndUnlocksEveryLevelEachTime) {
  // The second round starts with all three levels unlocked already, and the line must still be
  // printed.
  for (int round = 0; round < 2; ++round) {
    testing::internal::CaptureStdout();
    fd::Press('1');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CHEAT ENABLED: UNLOCK ALL LEVEL!\n");
    EXPECT_EQ(gLevelsUnlocked, 3);
  }
  // In a pointer frame too, and then the pointer can select Level 3 at once.
  testing::internal::CaptureStdout();
  fd::MouseMoveWorld(0, kButtonY[LEVEL3]);
  // The key goes down in the same frame as the pointer's move. The exact comparison below also
  // fails if the line is printed twice.
  fd::KeyDown('1');
  fd::Frame();
  fd::KeyUp('1');
  fd::Frame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CHEAT ENABLED: UNLOCK ALL LEVEL!\n");
  EXPECT_EQ(View().selection, LEVEL3);
}

TEST_F(LevelSelect, UnlockedLevelsAreLitAndLockedOnesFaded) {
  // Locked: the left half at a third of its strength; unlocked: the right half in full.
  const int x = 640, y = 360;  // the middle of Level 2
  menu::CaptureDraws(LevelSelectDraw);
  fd::Frame();
  const uint32_t locked = shot::Pixel(x, y);
  // Changed without entering again: the next frame's drawing must follow the count by itself.
  gLevelsUnlocked = 2;
  fd::Frame();
  const uint32_t unlocked = shot::Pixel(x, y);
  // The sums run from 0 to 765, so a margin of 60 asks for a plainly brighter pixel, not a
  // rounding difference.
  EXPECT_GT(fd::Red(unlocked) + fd::Green(unlocked) + fd::Blue(unlocked),
            fd::Red(locked) + fd::Green(locked) + fd::Blue(locked) + 60);
}

TEST_F(LevelSelect, EachUnlockedLevelTheEditorAndBackLeadOnByClickAndByEnter) {
  struct Case {
    int button, state;
  } cases[] = {{LEVEL1, STATE_LEVEL1}, {LEVEL2, STATE_LEVEL2}, {LEVEL3, STATE_LEVEL3},
               {BACK, STATE_MAIN_MENU}, {EDITOR, STATE_EDITOR}, {TODAY, STATE_LEVEL_CUSTOM}};
  for (const Case& c : cases) {
    EnterWith(3);
    if (c.button == TODAY) {
      menu::PointAt(450, -240);
    } else if (c.button == BACK || c.button == EDITOR) {
      menu::PointAt(c.button == BACK ? -500 : 500, -310);
    } else {
      PointAtLevel(c.button);
    }
    menu::Click();
    EXPECT_EQ(gStateCurrent, c.state) << "click on " << c.button;
  }
  EnterWith(3);
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL2);
}

// Unlike how-to-play and credits, where either key leaves at once.
TEST_F(LevelSelect, NoEscapeOrBackspaceHereBackIsTheWayOut) {
  fd::Press(KV_VK_ESCAPE);
  fd::Press(KV_VK_BACK);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_SELECT);
}

TEST_F(LevelSelect, EnterAtOnceStartsLevelOneBehindTheLoadingPicture) {
  Picture loading;
  ASSERT_TRUE(LoadPicture("Art Asset/Level/LoadingScreen.png", &loading));
  // The capture is tied to this screen's draw function, so the picture compared below is its last
  // one, although the state has moved on to Level 1 by then.
  menu::CaptureDraws(LevelSelectDraw);
  fd::KeyDown(KV_VK_RETURN);
  fd::Frame();
  fd::KeyUp(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
  // The last frame shown is the level-select frame that chose the level.
  EXPECT_EQ(PictureMismatches(loading, 0, 0), 0);
}

// A level won shows its stars beside it, the best won without help: more stars, then less
// time. A win flown with help never counts among them: it has a green line of its own, as the
// result screen marks it.
TEST_F(LevelSelect, EachLevelWonShowsItsBestStarsWithoutHelpAndAnAssistedWinApart) {
  enum { SLOT_TITLE = 6, SLOT_STARS = 7 };
  EXPECT_EQ(View().pool[SLOT_TITLE].active, 1) << "no title";
  // Real wins: the card taken and the pod reached, at level 1 without help and then with it,
  // at level 2 with it only.
  const Assist kNoAssist = {100, 100, true}, helped = {70, 50, false};
  struct Win {
    int state;
    Assist assist;
  };
  int unassistedStars = 0;
  for (const Win& w : {Win{STATE_LEVEL1, kNoAssist}, Win{STATE_LEVEL1, helped},
                       Win{STATE_LEVEL2, helped}}) {
    gLevelsUnlocked = 2;
    gAssist = w.assist;
    level::EnterAndPlay(w.state);
    const LevelView v = CurrentLevelView();
    level::PlaceAt(v.keyCard, v.player->pos.x, v.player->pos.y);
    fd::Frame();
    level::PlaceAt(v.player, v.escapePod->pos.x, v.escapePod->pos.y);
    for (int i = 0; i < 10 && !CurrentResultView().started; ++i) fd::Frame();
    ASSERT_TRUE(CurrentResultView().started);
    if (!AssistIsOn(w.assist)) unassistedStars = BestWin(1).stars;
  }
  gAssist = kNoAssist;
  ASSERT_GT(unassistedStars, 0);
  // The run's record of wins keeps the best: worse wins keep it, a faster one takes it.
  const BestWinRecord won = BestWin(1);
  RecordWin(1, won.stars - 1, won.seconds / 2);
  RecordWin(1, won.stars, won.seconds + 5);
  EXPECT_EQ(BestWin(1).seconds, won.seconds);

  EnterWith(3);
  level::SaveFrame("level_select_stars.png");
  // Green text (the assisted line) in the band under each level's stars.
  auto greenUnder = [](int level) {
    int n = 0;
    const int top = 360 - (215 - 200 * level) + 14;
    for (int y = top; y < top + 50; ++y)
      for (int x = 290; x < 560; ++x) {
        const uint32_t c = shot::Pixel(x, y);
        n += fd::Green(c) > 180 && fd::Red(c) < 170 && fd::Blue(c) < 170;
      }
    return n;
  };
  const struct {
    int level, stars;
    bool assisted;
  } shown[] = {{LEVEL1, unassistedStars, true}, {LEVEL2, 0, true}, {LEVEL3, 0, false}};
  for (const auto& c : shown) {
    const ObjectInstance& stars = View().pool[SLOT_STARS + c.level];
    EXPECT_EQ(stars.active, c.stars > 0 ? 1 : 0) << c.level;
    if (c.stars > 0) {
      EXPECT_FLOAT_EQ(stars.frameOffset, c.stars / 4.0f) << c.level;
    }
    if (c.assisted) {
      EXPECT_GT(greenUnder(c.level), 20) << c.level;
    } else {
      EXPECT_EQ(greenUnder(c.level), 0) << c.level;
    }
  }
}

}  // namespace
