// The options screen: full screen and mute, the boxes that show them, the two volumes and
// their meters, the way back, and the assist page it leads to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Assist.h"
#include "AssistPage.h"
#include "Settings.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace {

enum { FULL_SCREEN = 1, MUTE = 2, BACK = 5, NONE = 6, CONTROLS = 7, MUSIC = 8, EFFECTS = 9,
       ASSIST = 11, REMEMBER = 12 };
enum { SLOT_FS_LABEL = 1, SLOT_MUTE_LABEL = 2, SLOT_FS_OFF = 3, SLOT_FS_ON = 4, SLOT_MUTE_OFF = 5,
       SLOT_MUTE_ON = 6, SLOT_BACK = 7, SLOT_MUSIC_METER = 11, SLOT_EFFECTS_METER = 12 };

float RowOfStrips() { return CurrentAssistPage().pool[ASSIST_SLOT_STRIPS].pos.y; }

int MusicVolume() { return AudioGetChannelVolume(gMusicChannel); }
// 0.05 x 128 is 6.4, which rounds to 6, the whole-number level the music channel reports.
const int kMusicVolume = (int)std::lround(0.05 * 128);

struct Options : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(gFullScreen);
    ASSERT_FALSE(gSoundMuted);
    menu::Enter(STATE_OPTIONS);
    ASSERT_EQ(gStateCurrent, STATE_OPTIONS);
  }
  // Every test leaves the settings as the run starts with them.
  void TearDown() override {
    if (!gFullScreen) ToggleFullScreen();
    if (gSoundMuted) ToggleMute();
    StepVolume(&gMusicVolume, VOLUME_STEPS, false);
    StepVolume(&gEffectsVolume, VOLUME_STEPS, false);
  }
  static MenuScreenView View() { return OptionsView(); }
  static void ExpectBoxesShowSettings() {
    const MenuScreenView v = View();
    EXPECT_EQ(v.pool[SLOT_FS_ON].active, gFullScreen ? 1 : 0);
    EXPECT_EQ(v.pool[SLOT_FS_OFF].active, gFullScreen ? 0 : 1);
    EXPECT_EQ(v.pool[SLOT_MUTE_ON].active, gSoundMuted ? 1 : 0);
    EXPECT_EQ(v.pool[SLOT_MUTE_OFF].active, gSoundMuted ? 0 : 1);
  }
};

TEST_F(Options, TheBoxesShowTheSettingsFromTheFirstFrame) {
  EXPECT_EQ(View().selection, NONE);
  ExpectBoxesShowSettings();
  // The helper only compares the boxes with the flags, so this line also pins the actual starting
  // value.
  EXPECT_EQ(View().pool[SLOT_FS_ON].active, 1) << "the run starts in full screen";

  // Changed elsewhere (as the pause overlay does) before the screen is entered.
  ToggleFullScreen();
  ToggleMute();
  menu::Enter(STATE_OPTIONS);
  EXPECT_EQ(View().pool[SLOT_FS_OFF].active, 1);
  EXPECT_EQ(View().pool[SLOT_MUTE_ON].active, 1);
  ExpectBoxesShowSettings();

  // And changed elsewhere while it runs.
  ToggleMute();
  // No key or pointer movement comes with the change: one plain frame must be enough for the boxes
  // to follow.
  fd::Frame();
  ExpectBoxesShowSettings();
}

TEST_F(Options, UpAndDownWalkTheRowsAndBack) {
  struct Case {
    std::vector<int> keys;
    int selected;
  } cases[] = {
      {{KV_VK_DOWN}, REMEMBER},
      {{KV_VK_UP}, REMEMBER},
      {{KV_VK_UP, KV_VK_UP}, BACK},
      {{KV_VK_DOWN, KV_VK_DOWN}, FULL_SCREEN},
      {{KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, MUTE},
      {{KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, MUSIC},
      {{KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, EFFECTS},
      {{KV_VK_UP, KV_VK_UP, KV_VK_UP}, EFFECTS},
      {{KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN, KV_VK_DOWN}, REMEMBER},
      {{KV_VK_RETURN}, NONE},
  };
  for (const Case& c : cases) {
    menu::Enter(STATE_OPTIONS);
    const int sounds = menu::HoverSounds();
    int moves = 0;
    for (int key : c.keys) {
      fd::Press(key);
      moves += key != KV_VK_RETURN;
    }
    EXPECT_EQ(View().selection, c.selected) << "after " << c.keys.size() << " keys";
    EXPECT_EQ(menu::HoverSounds() - sounds, moves);
    EXPECT_EQ(gStateCurrent, STATE_OPTIONS);
    EXPECT_TRUE(gFullScreen);
    EXPECT_FALSE(gSoundMuted);
  }
}

TEST_F(Options, ARowAnswersOnItsLabelAndOnEitherBoxAndOnlyItsLabelGrows) {
  struct Case {
    float x, y;
    int selected;
  } cases[] = {{-100, 35, FULL_SCREEN}, {250, 35, FULL_SCREEN}, {-220, -75, MUTE},
               {250, -75, MUTE},        {-500, -310, BACK},     {150, 35, NONE},
               {-200, -160, MUSIC},     {250, -160, MUSIC},     {-170, -235, EFFECTS},
               {250, -235, EFFECTS},    {-130, 145, REMEMBER},  {250, 145, REMEMBER}};
  for (const Case& c : cases) {
    menu::PointAt(c.x, c.y);
    EXPECT_EQ(View().selection, c.selected) << c.x << "," << c.y;
  }
  menu::PointAt(250, 35);
  const MenuScreenView v = View();
  EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[SLOT_FS_LABEL]), 1.2f);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[SLOT_FS_ON]), 1.0f);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[SLOT_MUTE_LABEL]), 1.0f);
  EXPECT_FLOAT_EQ(menu::DrawnFactor(v.pool[SLOT_BACK]), 1.0f);
}

TEST_F(Options, ClickingTheLabelOrEitherBoxTogglesFullScreen) {
  const float places[][2] = {{-100, 35}, {250, 35}, {240, 25}};
  for (const auto& p : places) {
    const bool before = gFullScreen;
    menu::PointAt(p[0], p[1]);
    menu::Click();
    EXPECT_NE(gFullScreen, before) << p[0] << "," << p[1];
    EXPECT_EQ(KVSysIsFullScreen(), gFullScreen);
    ExpectBoxesShowSettings();
  }
  // Three toggles from full screen: windowed now; once more brings back the start.
  EXPECT_FALSE(gFullScreen);
  menu::PointAt(-100, 35);
  fd::Press(KV_VK_RETURN);
  EXPECT_TRUE(gFullScreen);
  EXPECT_TRUE(KVSysIsFullScreen());
  EXPECT_FLOAT_EQ(KVSysGetFullScreenScaleX(), 1.5f);
  ExpectBoxesShowSettings();
}

TEST_F(Options, MutingSilencesTheMusicAndLaterHoverSoundsAndUnmutingRestoresIt) {
  ASSERT_EQ(MusicVolume(), kMusicVolume) << "the music plays from the end of the splash";
  for (int i = 0; i < 3; ++i) fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  EXPECT_TRUE(gSoundMuted);
  EXPECT_EQ(MusicVolume(), 0);
  ExpectBoxesShowSettings();
  fd::Press(KV_VK_UP);
  EXPECT_EQ(AudioGetLastVolume(gSoundMouse), 0.0f);

  menu::PointAt(250, -75);
  menu::Click();
  EXPECT_FALSE(gSoundMuted);
  EXPECT_EQ(MusicVolume(), kMusicVolume);
  ExpectBoxesShowSettings();
  fd::Press(KV_VK_DOWN);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundMouse), 0.1f);
}

// A box sits level with its label, as the player reads the row.
TEST_F(Options, EachBoxAndMeterSitsLevelWithItsLabel) {
  const MenuScreenView v = View();
  const int rows[][2] = {{SLOT_FS_LABEL, SLOT_FS_OFF}, {SLOT_FS_LABEL, SLOT_FS_ON},
                         {SLOT_MUTE_LABEL, SLOT_MUTE_OFF}, {SLOT_MUTE_LABEL, SLOT_MUTE_ON},
                         {9, SLOT_MUSIC_METER}, {10, SLOT_EFFECTS_METER}};
  for (const auto& r : rows) EXPECT_EQ(v.pool[r[0]].pos.y, v.pool[r[1]].pos.y) << r[1];
}

// A click or Enter steps a volume up, from full round to off; Left and Right on its row step it
// down and up within the ends. The meter shows the step.
TEST_F(Options, TheVolumesStepAndTheirMetersShowThem) {
  auto meter = [](int slot) {
    return (int)std::lround(View().pool[slot].frameOffset * (VOLUME_STEPS + 1));
  };
  EXPECT_EQ(gMusicVolume, VOLUME_STEPS);
  EXPECT_EQ(meter(SLOT_MUSIC_METER), VOLUME_STEPS);
  menu::PointAt(250, -160);
  menu::Click();
  EXPECT_EQ(gMusicVolume, 0) << "full goes round to off";
  EXPECT_EQ(meter(SLOT_MUSIC_METER), 0);
  menu::Click();
  EXPECT_EQ(gMusicVolume, 1);
  EXPECT_EQ(gEffectsVolume, VOLUME_STEPS) << "the other volume moved";

  level::RestPointer();
  for (int i = 0; i < 5; ++i) fd::Press(KV_VK_DOWN);
  ASSERT_EQ(View().selection, EFFECTS);
  const int sounds = menu::HoverSounds();
  fd::Press(KV_VK_RIGHT);
  EXPECT_EQ(gEffectsVolume, VOLUME_STEPS) << "past full";
  EXPECT_EQ(View().selection, EFFECTS) << "Right left the row";
  fd::Press(KV_VK_LEFT);
  fd::Press(KV_VK_LEFT);
  EXPECT_EQ(gEffectsVolume, VOLUME_STEPS - 2);
  EXPECT_EQ(meter(SLOT_EFFECTS_METER), VOLUME_STEPS - 2);
  EXPECT_EQ(menu::HoverSounds() - sounds, 3);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gEffectsVolume, VOLUME_STEPS - 1);
  level::SaveFrame("options_volumes.png");
  // Off the volume rows, Left and Right go along the bottom row: Back, Assist, Controls.
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RIGHT);
  EXPECT_EQ(View().selection, ASSIST);
  fd::Press(KV_VK_RIGHT);
  EXPECT_EQ(View().selection, CONTROLS);
  fd::Press(KV_VK_LEFT);
  fd::Press(KV_VK_LEFT);
  EXPECT_EQ(View().selection, BACK);
}

// The assist page: Left and Right give less or more help on a row, a click steps it round, and
// each change shows at once; Escape comes back to the options.
TEST_F(Options, TheAssistPageChangesTheHelpAtOnceAndShowsIt) {
  menu::PointAt(0, -310);
  menu::Click();
  ASSERT_EQ(CurrentAssistPage().selection, ASSIST_NONE) << "the page opens with nothing selected";
  level::SaveFrame("assist_page.png");
  const ObjectInstance* pool = CurrentAssistPage().pool;
  fd::Press(KV_VK_DOWN);
  ASSERT_EQ(CurrentAssistPage().selection, ASSIST_SPEED);
  for (int i = 0; i < 7; ++i) fd::Press(KV_VK_RIGHT);
  EXPECT_EQ(gAssist.speed, 50) << "no slower than half";
  EXPECT_FLOAT_EQ(pool[ASSIST_SLOT_SPEED_VALUE].frameOffset, 6.0f / 7.0f);
  fd::Press(KV_VK_LEFT);
  EXPECT_EQ(gAssist.speed, 60);
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gAssist.oxygenUse, 75);
  EXPECT_FLOAT_EQ(pool[ASSIST_SLOT_OXYGEN_VALUE].frameOffset, 3.0f / 7.0f);
  fd::Press(KV_VK_RETURN);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gAssist.oxygenUse, 100) << "round from the most help to none";
  // The strips' row answers on its label and on its box.
  menu::PointAt(150, RowOfStrips());
  menu::Click();
  EXPECT_FALSE(gAssist.stripsHurt);
  EXPECT_EQ(pool[ASSIST_SLOT_STRIPS_ON].active, 0);
  EXPECT_EQ(pool[ASSIST_SLOT_STRIPS_OFF].active, 1);
  level::RestPointer();
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_OPTIONS);
  EXPECT_EQ(View().selection, NONE);
  EXPECT_TRUE(AssistIsOn(gAssist));
  gAssist = Assist{100, 100, true};
}

TEST_F(Options, BackspaceEscapeAndBackLeadToTheMainMenu) {
  fd::Press(KV_VK_BACK);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);

  menu::Enter(STATE_OPTIONS);
  fd::Press(KV_VK_DOWN);  // with a row selected, too
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);

  menu::Enter(STATE_OPTIONS);
  // The first Up selects Full screen, the second wraps to Back.
  fd::Press(KV_VK_UP);
  fd::Press(KV_VK_UP);
  ASSERT_EQ(View().selection, BACK);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);

  menu::Enter(STATE_OPTIONS);
  menu::PointAt(-500, -310);
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  // None of the ways out may toggle a setting, not even with the Full screen row selected.
  EXPECT_TRUE(gFullScreen);
  EXPECT_FALSE(gSoundMuted);
}

}  // namespace
