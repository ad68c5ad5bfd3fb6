// How-to-play and credits: one Back button each, and the credits roll.
#include <gtest/gtest.h>

#include <string>

#include "menu_helpers.h"

namespace {

enum { BACK = 1, NONE = 2 };
const float kBackX = -500, kBackY = -310;

// Both screens share the single-button handling; every case runs on each.
struct SingleButton : testing::TestWithParam<int> {
  void SetUp() override { EnterScreen(); }
  void EnterScreen() {
    menu::Enter(GetParam());
    ASSERT_EQ(gStateCurrent, GetParam());
  }
  MenuScreenView View() const {
    return GetParam() == STATE_CREDITS ? CreditsView() : HowToPlayView();
  }
};

TEST_P(SingleButton, EscapeOrBackspaceLeaveAtOnceWithOrWithoutASelection) {
  for (int key : {KV_VK_ESCAPE, KV_VK_BACK}) {
    for (bool selected : {false, true}) {
      EnterScreen();
      if (selected) fd::Press(KV_VK_LEFT);
      ASSERT_EQ(View().selection, selected ? BACK : NONE);
      fd::Press(key);
      EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU) << "key " << key << (selected ? " selected" : "");
    }
  }
}

TEST_P(SingleButton, AnArrowSelectsBackOnceThenEnterLeaves) {
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, GetParam()) << "Enter with nothing selected";
  for (int arrow : {KV_VK_UP, KV_VK_DOWN, KV_VK_LEFT, KV_VK_RIGHT}) {
    EnterScreen();
    const int sounds = menu::HoverSounds();
    fd::Press(arrow);
    EXPECT_EQ(View().selection, BACK);
    EXPECT_FLOAT_EQ(menu::DrawnFactor(View().pool[1]), 1.2f);
    fd::Press(KV_VK_DOWN);
    fd::Press(arrow);
    EXPECT_EQ(menu::HoverSounds(), sounds + 1) << "further arrows do nothing";
  }
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
}

TEST_P(SingleButton, ThePointerSelectsBackWithOneSoundPerEntry) {
  const int sounds = menu::HoverSounds();
  menu::PointAt(kBackX, kBackY);
  EXPECT_EQ(View().selection, BACK);
  EXPECT_EQ(menu::LiveStars(View()), 2);
  menu::PointAt(kBackX + 50, kBackY);
  EXPECT_EQ(menu::HoverSounds(), sounds + 1);
  menu::PointAt(0, 0);
  EXPECT_EQ(View().selection, NONE);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(View().pool[1]), 1.0f);
  menu::PointAt(kBackX, kBackY);
  EXPECT_EQ(menu::HoverSounds(), sounds + 2);

  // Leaving Back also forgets that a key chose it: an arrow selects it again.
  menu::PointAt(0, 0);
  fd::Press(KV_VK_UP);
  menu::PointAt(2, 0);
  EXPECT_EQ(View().selection, NONE);
  fd::Press(KV_VK_UP);
  EXPECT_EQ(View().selection, BACK);
}

TEST_P(SingleButton, OnlyAClickOnBackLeaves) {
  fd::Press(KV_VK_LEFT);  // selected by key
  menu::PointAt(300, -310);
  menu::Click();
  EXPECT_EQ(gStateCurrent, GetParam());
  menu::PointAt(kBackX, kBackY);
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
}

INSTANTIATE_TEST_SUITE_P(Menus, SingleButton, testing::Values(STATE_HOW_TO_PLAY, STATE_CREDITS),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == STATE_CREDITS ? "Credits"
                                                                          : "HowToPlay");
                         });

// Three units a step: a frame of 1/60 s, or its share of a longer one.
TEST(Credits, TheRollRisesThreeUnitsAStepAndStartsOverAfterTheTop) {
  menu::Enter(STATE_CREDITS);
  // Enter ran one frame of the screen already.
  const ObjectInstance& roll = CreditsView().pool[0];
  EXPECT_FLOAT_EQ(roll.pos.y, -1007.0f);
  fd::Frame();
  EXPECT_FLOAT_EQ(roll.pos.y, -1004.0f);
  EXPECT_FLOAT_EQ(roll.transform.m[1][2], -1004.0f);
  EXPECT_FLOAT_EQ(roll.transform.m[1][1], 1283.0f);
  // A frame runs the steps of the time before it: a frame of 0.1 s, six steps in the next.
  fd::Frame(0.1);
  EXPECT_FLOAT_EQ(roll.pos.y, -1001.0f);
  fd::Frame();
  EXPECT_FLOAT_EQ(roll.pos.y, -983.0f);
  // -1010 + 3 * 674 = 1012 is the first place above 1010; the next frame starts over.
  fd::Frames(674 - 9);
  EXPECT_FLOAT_EQ(roll.pos.y, 1012.0f);
  fd::Frame();
  EXPECT_FLOAT_EQ(roll.pos.y, -1007.0f);

  fd::Frames(10);
  menu::Enter(STATE_CREDITS);
  EXPECT_FLOAT_EQ(CreditsView().pool[0].pos.y, -1007.0f) << "re-entering starts from the bottom";
}

TEST(Credits, BackIsHalfTransparentUntilSelected) {
  menu::Enter(STATE_CREDITS);
  menu::CaptureDraws(CreditsDraw);
  fd::Frame();
  // A point of Back away from the roll: faded, then lit and enlarged.
  const int x = 140, y = 670;
  const uint32_t faded = shot::Pixel(x, y);
  fd::Press(KV_VK_UP);
  const uint32_t lit = shot::Pixel(x, y);
  EXPECT_NE(faded, lit);
  menu::PointAt(0, 0);
  EXPECT_EQ(shot::Pixel(x, y), faded);
}

}  // namespace
