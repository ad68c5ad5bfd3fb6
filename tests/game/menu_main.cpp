// The main menu and the button handling every menu shares. The last test ends the game.
#include <gtest/gtest.h>

#include <vector>

#include "Settings.h"
#include "menu_helpers.h"

namespace {

enum { START = 1, HOW_TO_PLAY = 2, OPTIONS = 3, CREDITS = 4, QUIT = 5, YES = 8, NO = 9, NONE = 10 };

struct Place {
  float x, y;
};
const Place kButton[] = {{0, 0},   {0, 100},  {0, 10},    {0, -80},   {0, -170},
                         {0, -260}, {0, 0},   {0, 150},   {-200, -50}, {200, -50}};

struct MainMenu : testing::Test {
  void SetUp() override {
    menu::Enter(STATE_MAIN_MENU);
    ASSERT_EQ(gStateCurrent, STATE_MAIN_MENU);
  }
  static MenuScreenView View() { return MainMenuView(); }
  static void PointAtButton(int type) { menu::PointAt(kButton[type].x, kButton[type].y); }
};

TEST_F(MainMenu, StartsWithNothingSelectedAndTheDialogClosed) {
  const MenuScreenView v = View();
  EXPECT_EQ(v.selection, NONE);
  EXPECT_FALSE(v.dialogOpen);
  for (int slot = 0; slot < v.poolCapacity; ++slot) {
    EXPECT_EQ(v.pool[slot].active, slot <= QUIT ? 1 : 0) << slot;
  }
  EXPECT_EQ(menu::LiveStars(v), 0);
}

TEST_F(MainMenu, UpAndDownWalkTheCycleEachWithTheHoverSound) {
  struct Case {
    std::vector<int> keys;
    int selected;
  } cases[] = {
      {{KV_VK_DOWN}, START},
      {{KV_VK_UP}, START},
      {{KV_VK_DOWN, KV_VK_DOWN}, HOW_TO_PLAY},
      {{KV_VK_UP, KV_VK_UP}, QUIT},
      {{KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, START},
      {{KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_UP}, HOW_TO_PLAY},
  };
  for (const Case& c : cases) {
    menu::Enter(STATE_MAIN_MENU);
    const int sounds = menu::HoverSounds();
    for (int key : c.keys) fd::Press(key);
    EXPECT_EQ(View().selection, c.selected) << "after " << c.keys.size() << " keys";
    EXPECT_EQ(menu::HoverSounds() - sounds, (int)c.keys.size());
  }
}

TEST_F(MainMenu, TheSelectedButtonAloneIsDrawnTwentyPercentLarger) {
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_DOWN);
  const MenuScreenView v = View();
  for (int slot = START; slot <= QUIT; ++slot) {
    EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[slot]), slot == HOW_TO_PLAY ? 1.2f : 1.0f) << slot;
    EXPECT_FLOAT_EQ(v.pool[slot].transform.m[1][2], kButton[slot].y) << "enlarged about its centre";
  }
}

TEST_F(MainMenu, ThePointerSelectsWhatItIsOverAndNothingElsewhere) {
  PointAtButton(OPTIONS);
  EXPECT_EQ(View().selection, OPTIONS);
  menu::PointAt(130, -80);  // inside Options' 310-unit width
  EXPECT_EQ(View().selection, OPTIONS);
  menu::PointAt(200, -80);  // beside it
  EXPECT_EQ(View().selection, NONE);
  menu::PointAt(0, 55);  // between Start and How to play
  EXPECT_EQ(View().selection, NONE);
  // The enlarged look does not widen the area that answers: 1.2 x 150 would reach 90.
  menu::PointAt(80, -260);
  EXPECT_EQ(View().selection, NONE);
}

TEST_F(MainMenu, HoverSoundOncePerButtonEnteredAndNeverOnTwoFramesInARow) {
  int sounds = menu::HoverSounds();
  PointAtButton(START);
  EXPECT_EQ(menu::HoverSounds(), sounds + 1);
  PointAtButton(HOW_TO_PLAY);  // the very next frame: no second sound
  EXPECT_EQ(menu::HoverSounds(), sounds + 1);
  EXPECT_EQ(View().selection, HOW_TO_PLAY);
  menu::PointAt(100, 10);  // moving within the same button
  EXPECT_EQ(menu::HoverSounds(), sounds + 1);
  PointAtButton(OPTIONS);
  EXPECT_EQ(menu::HoverSounds(), sounds + 2);
  menu::PointAt(100, -80);
  menu::PointAt(500, 300);  // off every button
  EXPECT_EQ(View().selection, NONE);
  PointAtButton(OPTIONS);
  EXPECT_EQ(menu::HoverSounds(), sounds + 3);
  // Resting on it plays nothing more.
  fd::Frames(5);
  EXPECT_EQ(menu::HoverSounds(), sounds + 3);
}

TEST_F(MainMenu, StarsComeFromUnderAMovingPointerOnlyAndFadeWithinASecond) {
  menu::PointAt(500, 300);
  EXPECT_EQ(menu::LiveStars(View()), 0) << "no stars away from the buttons";
  menu::PointAt(20, 100);
  MenuScreenView v = View();
  EXPECT_EQ(menu::LiveStars(v), 2);
  for (int i = 0; i < v.starCapacity; ++i) {
    if (v.stars[i].life <= 0.0f) continue;
    EXPECT_NEAR(v.stars[i].pos.x, 20.0f, 6.0f);
    EXPECT_NEAR(v.stars[i].pos.y, 100.0f, 6.0f);
  }
  menu::PointAt(22, 100);
  menu::PointAt(24, 100);
  EXPECT_EQ(menu::LiveStars(View()), 6);
  // Resting on the button keeps it selected but brings no new stars.
  fd::Frames(61);
  EXPECT_EQ(menu::LiveStars(View()), 0);
  EXPECT_EQ(View().selection, START);
}

TEST_F(MainMenu, HoverSoundsAreSilentWhileMuted) {
  ToggleMute();
  fd::Press(KV_VK_DOWN);
  EXPECT_EQ(AudioGetLastVolume(gSoundMouse), 0.0f);
  PointAtButton(OPTIONS);
  EXPECT_EQ(AudioGetLastVolume(gSoundMouse), 0.0f);
  ToggleMute();
  fd::Press(KV_VK_DOWN);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundMouse), 0.1f);
}

TEST_F(MainMenu, EachButtonLeadsToItsScreenByClickAndByEnter) {
  struct Case {
    int button, downs, state;
  } cases[] = {{START, 1, STATE_LEVEL_SELECT},
               {HOW_TO_PLAY, 2, STATE_HOW_TO_PLAY},
               {OPTIONS, 3, STATE_OPTIONS},
               {CREDITS, 4, STATE_CREDITS}};
  for (const Case& c : cases) {
    menu::Enter(STATE_MAIN_MENU);
    PointAtButton(c.button);
    menu::Click();
    EXPECT_EQ(gStateCurrent, c.state) << "click on " << c.button;

    menu::Enter(STATE_MAIN_MENU);
    for (int i = 0; i < c.downs; ++i) fd::Press(KV_VK_DOWN);
    fd::Press(KV_VK_RETURN);
    EXPECT_EQ(gStateCurrent, c.state) << "Enter on " << c.button;
  }
}

TEST_F(MainMenu, AClickActsOnlyOnTheButtonUnderThePointer) {
  fd::Press(KV_VK_RETURN);  // nothing selected: nothing happens
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);

  // Options chosen by keys, the click lands beside every button: nothing happens, and the
  // pointer frame of the click clears the selection.
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_DOWN);
  ASSERT_EQ(View().selection, OPTIONS);
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_EQ(View().selection, NONE);

  // A click on a button that the keys did not choose acts on that button.
  PointAtButton(CREDITS);
  fd::Press(KV_VK_UP);
  ASSERT_EQ(View().selection, OPTIONS);
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_CREDITS);
}

TEST_F(MainMenu, QuitOpensTheDialogOverTheDimmedMenuWithNothingChosen) {
  fd::Press(KV_VK_UP);
  fd::Press(KV_VK_UP);
  ASSERT_EQ(View().selection, QUIT);
  fd::Press(KV_VK_RETURN);
  MenuScreenView v = View();
  ASSERT_TRUE(v.dialogOpen);
  EXPECT_EQ(v.dialogSelection, NONE);
  EXPECT_EQ(v.selection, QUIT) << "Quit stays highlighted under the overlay";
  EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[QUIT]), 1.2f);
  for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(v.pool[slot].active, 1) << slot;

  // Enter does nothing until Left or Right chooses; Up and Down do nothing here.
  const int sounds = menu::HoverSounds();
  fd::Press(KV_VK_RETURN);
  fd::Press(KV_VK_DOWN);
  EXPECT_TRUE(View().dialogOpen);
  EXPECT_EQ(View().dialogSelection, NONE);
  EXPECT_EQ(View().selection, QUIT);
  EXPECT_EQ(menu::HoverSounds(), sounds);

  fd::Press(KV_VK_LEFT);
  EXPECT_EQ(View().dialogSelection, YES);
  fd::Press(KV_VK_LEFT);  // already Yes: no sound
  fd::Press(KV_VK_RIGHT);
  EXPECT_EQ(View().dialogSelection, NO);
  EXPECT_EQ(menu::HoverSounds(), sounds + 2);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(View().pool[NO]), 1.2f);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(View().pool[YES]), 1.0f);

  fd::Press(KV_VK_RETURN);  // No
  v = View();
  EXPECT_FALSE(v.dialogOpen);
  EXPECT_EQ(v.selection, NONE);
  EXPECT_EQ(v.dialogSelection, NONE);
  for (int slot = 6; slot <= 9; ++slot) EXPECT_EQ(v.pool[slot].active, 0) << slot;
  EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[QUIT]), 1.0f);
}

TEST_F(MainMenu, InTheDialogThePointerChoosesYesOrNoAndEscapeOnlyCloses) {
  PointAtButton(QUIT);
  menu::Click();
  ASSERT_TRUE(View().dialogOpen);

  // The main buttons are not tested while the dialog is up.
  PointAtButton(START);
  EXPECT_EQ(View().selection, QUIT);
  EXPECT_EQ(View().dialogSelection, NONE);
  const int sounds = menu::HoverSounds();
  PointAtButton(YES);
  EXPECT_EQ(View().dialogSelection, YES);
  EXPECT_EQ(menu::HoverSounds(), sounds + 1);
  menu::PointAt(-200, 100);
  EXPECT_EQ(View().dialogSelection, NONE);

  PointAtButton(NO);
  menu::Click();
  EXPECT_FALSE(View().dialogOpen);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);

  PointAtButton(QUIT);
  menu::Click();
  ASSERT_TRUE(View().dialogOpen);
  // Escape in a pointer frame does nothing; in a key frame it closes the dialog, not the game.
  fd::MouseMoveWorld(10, -260);
  fd::KeyDown(KV_VK_ESCAPE);
  fd::Frame();
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frame();
  EXPECT_TRUE(View().dialogOpen);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_FALSE(View().dialogOpen);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
}

TEST_F(MainMenu, TheDialogOverlayDarkensTheMenuToATenth) {
  menu::CaptureDraws(MainMenuDraw);
  fd::Frame();
  const uint32_t before = shot::Pixel(100, 650);
  PointAtButton(QUIT);
  menu::Click();
  ASSERT_TRUE(View().dialogOpen);
  fd::Frame();
  const uint32_t after = shot::Pixel(100, 650);
  ASSERT_GT(fd::Red(before) + fd::Green(before) + fd::Blue(before), 20) << "nothing to darken";
  for (auto channel : {fd::Red, fd::Green, fd::Blue}) {
    EXPECT_NEAR(channel(after), channel(before) * 0.1, 2.0);
  }
}

// Ends the game: last in this file.
TEST_F(MainMenu, YesInTheDialogEndsTheProgram) {
  fd::Press(KV_VK_UP);
  fd::Press(KV_VK_UP);
  fd::Press(KV_VK_RETURN);
  fd::Press(KV_VK_LEFT);
  ASSERT_EQ(View().dialogSelection, YES);
  fd::KeyDown(KV_VK_RETURN);
  EXPECT_FALSE(fd::Frame());
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
  EXPECT_EQ(gStatePrevious, STATE_MAIN_MENU);
}

}  // namespace
