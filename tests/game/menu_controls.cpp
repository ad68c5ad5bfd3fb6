// The controls page: reached from the options screen and from the pause overlay's options,
// rebinding and its refusals, a rebound key in flight, Escape pausing whatever the binding, the
// beam on a press, steady lights and the ghost's switch. Everything goes back to its first
// value at the end of each test.
#include <SDL.h>

#include <string>

#include "Controls.h"
#include "ControlsPage.h"
#include "Pause.h"
#include "Raycast.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace {

enum { OPTIONS_CONTROLS = 7, OPTIONS_NONE = 6 };

ControlsPageView Page() { return CurrentControlsPage(); }

struct ControlsPage : testing::Test {
  void SetUp() override {
    // 1280 x 720 pictures: the shared machine renders them in software.
    shot::UseWindowedMode();
    gFullScreen = false;
  }
  void TearDown() override {
    ResetBindings();
    SetBeamToggle(false);
    gSteadyLights = false;
    gGhostShown = true;
    fd::ReleaseAll();
  }
  // From the options screen: Right selects Controls beside Back, Enter shows the page.
  static void OpenFromOptions() { menu::OpenControlsPage(); }
  // Selects the page's row `n` (0 = the first) by Down from nothing, and takes it with Enter.
  static void TakeRow(int n) {
    for (int i = 0; i <= n; ++i) fd::Press(KV_VK_DOWN);
    ASSERT_EQ(Page().selection, CONTROLS_ROW_FIRST + n);
    fd::Press(KV_VK_RETURN);
  }
};

TEST_F(ControlsPage, ReachedFromTheOptionsScreenByKeysAndByPointerAndLeftWithEscape) {
  menu::Enter(STATE_OPTIONS);
  fd::Press(KV_VK_RIGHT);
  level::SaveFrame("controls_on_options.png");
  OpenFromOptions();
  EXPECT_EQ(Page().selection, CONTROLS_NONE);
  fd::Press(KV_VK_DOWN);
  EXPECT_EQ(Page().selection, CONTROLS_ROW_FIRST) << "the page does not take the keys";
  level::SaveFrame("controls_page.png");
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_OPTIONS);
  EXPECT_EQ(OptionsView().selection, OPTIONS_NONE);
  fd::Press(KV_VK_DOWN);
  EXPECT_EQ(Page().selection, CONTROLS_ROW_FIRST) << "the page still takes the keys";

  menu::Enter(STATE_OPTIONS);
  menu::PointAt(460, -310);
  menu::Click();
  fd::MouseMoveWorld(-330, 185);  // over the first row
  fd::Frame();
  EXPECT_EQ(Page().selection, CONTROLS_ROW_FIRST);
  menu::PointAt(-500, -310);  // Back
  menu::Click();
  EXPECT_EQ(gStateCurrent, STATE_OPTIONS);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
}

// Left and opened again without leaving the screen below, the page is laid out as the first
// time: a click on a row takes that row, and its new key shows no stray mark.
TEST_F(ControlsPage, OpenedASecondTimeRebindsTheRowClicked) {
  for (const bool fromPause : {false, true}) {
    SCOPED_TRACE(fromPause ? "from the pause" : "from options");
    ResetBindings();
    if (fromPause) {
      level::EnterAndPlay(STATE_LEVEL1);
      level::RestPointer();
      ASSERT_NO_FATAL_FAILURE(level::OpenPauseOptions());
    } else {
      menu::Enter(STATE_OPTIONS);
    }
    // Right selects Controls beside Back on both options pages.
    for (int opening = 0; opening < 2; ++opening) {
      if (opening > 0) fd::Press(KV_VK_ESCAPE);
      fd::Press(KV_VK_RIGHT);
      fd::Press(KV_VK_RETURN);
    }
    for (int i = 0; i < CONTROLS_SLOTS; ++i) {
      const ObjectInstance& slot = Page().pool[i];
      if (i == CONTROLS_SLOT_REFUSED || i >= CONTROLS_SLOT_BOX) continue;
      EXPECT_EQ(slot.active, 1) << "slot " << i;
    }
    EXPECT_EQ(Page().pool[CONTROLS_SLOT_ROW].pObj->type, CONTROLS_ROW_FIRST)
        << "the first row's slot holds another picture";
    fd::MouseMoveWorld(-330, 185);  // over thrust up
    fd::Frame();
    EXPECT_EQ(Page().selection, CONTROLS_ROW_FIRST);
    const bool toggle = BeamToggle();
    menu::Click();
    EXPECT_EQ(Page().awaited, ACTION_UP);
    EXPECT_EQ(BeamToggle(), toggle) << "the click flipped the beam on a press";
    fd::Press('I');
    EXPECT_EQ(ActionKey(ACTION_UP), 'I');
    EXPECT_EQ(Page().pool[CONTROLS_SLOT_REFUSED].active, 0);
    level::SaveFrame(fromPause ? "controls_second_opening_pause.png"
                              : "controls_second_opening_options.png");
  }
}

// Each row takes the first key pressed, unless another row has it or the game keeps it for
// itself; Escape keeps the row's key.
TEST_F(ControlsPage, RebindingTakesAFreeKeyAndRefusesATakenOneWithAMark) {
  struct Case {
    Action action;
    int key;
    int bound;    // the action's key afterwards
    bool refused;
  } cases[] = {
      {ACTION_UP, 'I', 'I', false},
      {ACTION_LEFT, 'I', 'A', true},            // thrust up has it now
      {ACTION_PULL, KV_VK_SPACE, KV_VK_UP, true},  // the tour's skip
      {ACTION_PUSH, '2', KV_VK_DOWN, true},     // the oxygen cheat
      {ACTION_RIGHT, 'D', 'D', false},          // its own key again
      {ACTION_PUSH, KV_VK_ESCAPE, KV_VK_DOWN, false},
      {ACTION_PAUSE, 'P', 'P', false},
      {ACTION_PAUSE, KV_VK_ESCAPE, KV_VK_ESCAPE, false},  // its own key again
      {ACTION_PULL, KV_VK_SHIFT, KV_VK_SHIFT, false},
      {ACTION_DOWN, KV_VK_LEFT, KV_VK_LEFT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << ", key " << c.key);
    OpenFromOptions();
    TakeRow(c.action);
    EXPECT_EQ(Page().awaited, c.action);
    fd::Press(c.key);
    EXPECT_EQ(Page().awaited, -1);
    EXPECT_EQ(ActionKey(c.action), c.bound);
    EXPECT_EQ(Page().refused, c.refused ? c.action : -1);
    const ObjectInstance& mark = Page().pool[CONTROLS_SLOT_REFUSED];
    EXPECT_EQ(mark.active, c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_EQ(mark.pos.y, Page().pool[CONTROLS_SLOT_ROW + c.action].pos.y)
          << "the mark is not beside its row";
      level::SaveFrame("controls_refused.png");
    }
  }
  // A row taken again clears the mark.
  OpenFromOptions();
  TakeRow(ACTION_LEFT);
  fd::Press('I');
  ASSERT_EQ(Page().refused, ACTION_LEFT);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(Page().refused, -1);
  EXPECT_EQ(Page().awaited, ACTION_LEFT);
}

TEST_F(ControlsPage, TheShipFliesByItsNewKeysAndNotTheOldOnes) {
  OpenFromOptions();
  TakeRow(ACTION_RIGHT);
  fd::Press('L');
  ASSERT_EQ(ActionKey(ACTION_RIGHT), 'L');
  level::EnterAndPlay(STATE_LEVEL1);
  ObjectInstance* ship = CurrentLevelView().player;
  ship->vel = KVVec2{0.0f, 0.0f};
  fd::KeyDown('D');
  fd::Frames(5);
  fd::KeyUp('D');
  EXPECT_EQ(ship->vel.x, 0.0f) << "the old key still thrusts";
  fd::KeyDown('L');
  fd::Frames(5);
  fd::KeyUp('L');
  EXPECT_GT(ship->vel.x, 0.0f) << "the new key does not thrust";
}

// From the pause overlay's options: Right selects Controls beside Back. With the pause key
// rebound, both it and Escape pause.
TEST_F(ControlsPage, ReachedFromThePauseOverlayAndEscapeAlwaysPauses) {
  level::EnterAndPlay(STATE_LEVEL1);
  level::RestPointer();
  ASSERT_NO_FATAL_FAILURE(level::OpenPauseOptions());
  fd::Press(KV_VK_RIGHT);
  EXPECT_EQ(CurrentPauseView().selection, PAUSE_CONTROLS);
  level::SaveFrame("controls_on_pause_options.png");
  fd::Press(KV_VK_RETURN);
  ASSERT_EQ(CurrentPauseView().page, PAUSE_CONTROLS_PAGE);
  level::SaveFrame("controls_over_pause.png");

  TakeRow(ACTION_PAUSE);
  fd::Press('P');
  EXPECT_EQ(ActionKey(ACTION_PAUSE), 'P');
  EXPECT_EQ(CurrentPauseView().page, PAUSE_CONTROLS_PAGE) << "the page's new key paused";
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_OPTIONS_PAGE);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE);
  fd::Press('P');
  EXPECT_EQ(CurrentPauseView().page, PAUSE_CLOSED) << "the new key does not resume";
  fd::Press('P');
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE) << "the new key does not pause";
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_CLOSED);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE) << "Escape no longer pauses";
}

// The four switches tick and untick by Enter, each its own box.
TEST_F(ControlsPage, TheSwitchesFlipTheirSettingsAndShowThem) {
  struct Switch {
    int row;
    bool (*on)();
  } switches[] = {
      {CONTROLS_BEAM_TOGGLE, [] { return BeamToggle(); }},
      {CONTROLS_STEADY_LIGHTS, [] { return gSteadyLights; }},
      {CONTROLS_GHOST, [] { return gGhostShown; }},
      {CONTROLS_TIMER, [] { return gShowTimer; }},
  };
  OpenFromOptions();
  for (int i = 0; i < CONTROLS_SWITCHES; ++i) {
    SCOPED_TRACE(i);
    const Switch& s = switches[i];
    const bool before = s.on();
    while (Page().selection != s.row) fd::Press(KV_VK_DOWN);
    fd::Press(KV_VK_RETURN);
    EXPECT_EQ(s.on(), !before);
    EXPECT_EQ(Page().pool[CONTROLS_SLOT_BOX + 2 * i + 1].active, s.on() ? 1 : 0);
    EXPECT_EQ(Page().pool[CONTROLS_SLOT_BOX + 2 * i].active, s.on() ? 0 : 1);
  }
  level::SaveFrame("controls_switches.png");
}

// While touch is in use the page shows the touch controls' size and the left hand, and a tap
// on either changes it; a key hides them again. Kept as controls_touch.png.
TEST_F(ControlsPage, TouchRowsShowWhileTouchIsInUse) {
  OpenFromOptions();
  EXPECT_EQ(Page().pool[CONTROLS_SLOT_TOUCH_SIZE].active, 0) << "no touch yet";
  const auto tap = [](float x, float y) {
    fd::TouchDown(1, x, y);
    fd::Frame();
    fd::TouchUp(1, x, y);
    fd::Frames(2);
  };
  tap(640, 700);  // on nothing
  ASSERT_EQ(Page().pool[CONTROLS_SLOT_TOUCH_SIZE].active, 1);
  EXPECT_EQ(Page().pool[CONTROLS_SLOT_LEFT_BOX].active, 1);
  // With every row shown, no two pictures (nor what a finger hits of them) meet, and all lie
  // in the window.
  for (int i = 0; i < CONTROLS_SLOTS; ++i) {
    const ObjectInstance& a = Page().pool[i];
    if (!a.active) continue;
    EXPECT_LE(fabsf(a.pos.x) + a.scale.x / 2, 640.0f) << "slot " << i;
    EXPECT_LE(fabsf(a.pos.y) + a.scale.y / 2, 360.0f) << "slot " << i;
    for (int j = i + 1; j < CONTROLS_SLOTS; ++j) {
      const ObjectInstance& b = Page().pool[j];
      if (!b.active) continue;
      EXPECT_FALSE(fabsf(a.pos.x - b.pos.x) < (a.scale.x + b.scale.x) / 2 &&
                   fabsf(a.pos.y - b.pos.y) < (a.scale.y + b.scale.y) / 2)
          << "slots " << i << " and " << j << " overlap";
    }
  }
  tap(640 + 290, 360 + 190);  // TOUCH SIZE, a step larger
  EXPECT_EQ(gTouchSize, TOUCH_LARGE);
  tap(640 + 530, 360 + 310);  // the left-handed box
  EXPECT_TRUE(gTouchLeftHanded);
  EXPECT_EQ(Page().pool[CONTROLS_SLOT_LEFT_BOX + 1].active, 1);
  level::SaveFrame("controls_touch.png");
  tap(640 + 290, 360 + 190);
  EXPECT_EQ(gTouchSize, TOUCH_SMALL) << "round from large";
  fd::Press(KV_VK_DOWN);
  EXPECT_EQ(Page().pool[CONTROLS_SLOT_TOUCH_SIZE].active, 0) << "the keyboard again";
  gTouchSize = TOUCH_MEDIUM;
  gTouchLeftHanded = false;
}

// On a press, the beam stays on after the button is let go; the same button stops it, the
// other switches to it. Keys and mouse buttons alike; a new level starts without it.
TEST_F(ControlsPage, TheBeamOnAPressStaysOnUntilPressedAgain) {
  SetBeamToggle(true);
  level::EnterAndPlay(STATE_LEVEL2);
  struct Step {
    int key;
    int mode;  // beamMode afterwards
  } steps[] = {
      {KV_VK_UP, 1}, {KV_VK_DOWN, 2}, {KV_VK_DOWN, 0}, {KV_VK_LBUTTON, 1},
      {KV_VK_UP, 0}, {KV_VK_RBUTTON, 2}, {KV_VK_UP, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    fd::Press(s.key);
    fd::Frames(3);
    EXPECT_EQ(beamMode, s.mode);
    EXPECT_EQ(ActionHeld(ACTION_PULL), s.mode == 1);
    EXPECT_EQ(ActionHeld(ACTION_PUSH), s.mode == 2);
  }
  level::Enter(STATE_LEVEL2);
  level::SkipTour();
  fd::Frame();
  EXPECT_EQ(beamMode, 0) << "the beam followed into a new level";

  // Held again as at start.
  SetBeamToggle(false);
  fd::Press(KV_VK_UP);
  fd::Frames(3);
  EXPECT_EQ(beamMode, 0);
}

// Hurt: the red border, the bar's colour and the ship's blinking. Flashing, the border fades
// and the ship and bar blink; steady, the border stands, the bar stays lit and the ship shown.
TEST_F(ControlsPage, SteadyLightsHoldTheHurtAlertsStill) {
  for (bool steady : {false, true}) {
    SCOPED_TRACE(steady);
    gSteadyLights = steady;
    level::EnterAndPlay(STATE_LEVEL1);
    ObjectInstance* ship = CurrentLevelView().player;
    HudInjure();
    std::string shipShown, barShown;
    uint32_t firstBorder = 0;
    bool borderChanged = false;
    for (int i = 0; i < 20; ++i) {  // 40 steps; the alert lasts 50
      fd::Frame(1.0 / 30);
      shipShown += ship->active ? '1' : '0';
      barShown += barAlpha == 1.0f ? '1' : '0';
      const uint32_t border = fd::Pixel(10, 360);
      if (i == 0) firstBorder = border;
      borderChanged |= border != firstBorder;
      ASSERT_TRUE(alertActive) << i;
      EXPECT_GT(fd::Red(border), 100) << "no red border at step " << i;
    }
    const std::string allShown(20, '1');
    EXPECT_EQ(shipShown == allShown, steady) << shipShown;
    EXPECT_EQ(barShown == allShown, steady) << barShown;
    EXPECT_EQ(borderChanged, !steady);
    if (steady) level::SaveFrame("controls_steady_hurt.png");
  }
}

}  // namespace
