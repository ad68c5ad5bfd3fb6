// Touch screens: the engine's fingers and regions, and the level's touch layout, played
// through the real event pump with fingers the frame driver pushes as SDL would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Controls.h"
#include "Pause.h"
#include "TouchControls.h"
#include "Tour.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace {

const int kStickKeys[] = {KV_VK_STICK_UP, KV_VK_STICK_LEFT, KV_VK_STICK_DOWN, KV_VK_STICK_RIGHT};

std::vector<int> HeldStickKeys() {
  std::vector<int> held;
  for (int key : kStickKeys)
    if (KVInputCheckCurr((unsigned char)key)) held.push_back(key);
  return held;
}

// The engine alone, on the main menu, which lays out no regions of its own: a stick on the
// left, a key on a square, aim on the right, and the rest of the window outside every region.
class TouchRegions : public ::testing::Test {
 protected:
  static constexpr float kDead = 18.0f;
  void SetUp() override {
    fd::GoToState(STATE_MAIN_MENU);
    fd::ReleaseAll();
    const KVTouchRegion regions[] = {
        {100, 100, 200, 200, KV_TOUCH_KEY, 'K', 0},
        {0, 0, 640, 600, KV_TOUCH_STICK, 0, kDead},
        {640, 0, 1280, 600, KV_TOUCH_AIM, 0, kDead},
    };
    KVInputSetTouchRegions(regions, 3);
    fd::Frame();
  }
  void TearDown() override {
    KVInputSetTouchRegions(nullptr, 0);
    fd::ReleaseAll();
  }
};

TEST_F(TouchRegions, TheStickHoldsOneKeyPerAxisSideBeyondItsDeadZone) {
  struct Case {
    float dx, dy;
    std::vector<int> held;
  };
  const Case cases[] = {
      {0, 0, {}},
      {kDead - 1, -(kDead - 1), {}},
      {40, 0, {KV_VK_STICK_RIGHT}},
      {-40, -40, {KV_VK_STICK_UP, KV_VK_STICK_LEFT}},
      {5, 60, {KV_VK_STICK_DOWN}},
  };
  // The stick is centred where the finger lands, wherever that is in its region.
  fd::TouchDown(1, 400, 350);
  for (const Case& c : cases) {
    fd::TouchMove(1, 400 + c.dx, 350 + c.dy);
    fd::Frame();
    EXPECT_EQ(HeldStickKeys(), c.held) << "drag " << c.dx << ", " << c.dy;
  }
  fd::TouchMove(1, 300, 350);
  fd::TouchUp(1, 300, 350);
  fd::Frame();
  EXPECT_TRUE(HeldStickKeys().empty()) << "a lifted finger lets the stick go";
}

TEST_F(TouchRegions, AKeyIsHeldOnItsRegionAndLetGoWhenTheFingerSlidesOff) {
  fd::TouchDown(1, 150, 150);
  fd::Frame();
  EXPECT_TRUE(KVInputCheckTriggered('K'));
  fd::TouchMove(1, 190, 120);
  fd::Frame();
  EXPECT_TRUE(KVInputCheckCurr('K')) << "still on the square";
  // Off the square: let go, and the finger neither thrusts nor takes the key back.
  fd::TouchMove(1, 260, 150);
  fd::Frame();
  EXPECT_FALSE(KVInputCheckCurr('K'));
  EXPECT_TRUE(HeldStickKeys().empty());
  fd::TouchMove(1, 150, 150);
  fd::Frame();
  EXPECT_FALSE(KVInputCheckCurr('K'));
  fd::TouchUp(1, 150, 150);
  fd::Frame();
  // A tap between two frames still counts as one press.
  fd::TouchDown(2, 150, 150);
  fd::TouchUp(2, 150, 150);
  fd::Frame();
  EXPECT_TRUE(KVInputCheckTriggered('K'));
  fd::Frame();
  EXPECT_FALSE(KVInputCheckCurr('K'));
}

TEST_F(TouchRegions, TwoFingersWorkAtOnceAndAThirdOnATakenRegionDoesNothing) {
  fd::TouchDown(1, 300, 300);
  fd::TouchMove(1, 350, 300);
  fd::TouchDown(2, 900, 300);
  fd::TouchMove(2, 900, 200);  // aim: straight up from where it landed
  fd::Frame();
  EXPECT_EQ(HeldStickKeys(), std::vector<int>{KV_VK_STICK_RIGHT});
  int x, y;
  KVInputGetCursorPosition(&x, &y);
  EXPECT_NEAR(x, 640, 2);
  EXPECT_NEAR(y, 360 - 0.35 * 720, 2) << "above the centre, as a pad's right stick puts it";
  // A third finger on the stick's half neither moves its centre nor thrusts.
  fd::TouchDown(3, 100, 500);
  fd::TouchMove(3, 100, 400);
  fd::Frame();
  EXPECT_EQ(HeldStickKeys(), std::vector<int>{KV_VK_STICK_RIGHT});
  EXPECT_EQ(KVInputTouchCount(), 3);
  // Lifting the aim keeps the facing.
  fd::TouchUp(2, 900, 200);
  fd::Frame();
  KVInputGetCursorPosition(&x, &y);
  EXPECT_NEAR(y, 360 - 0.35 * 720, 2);
  fd::TouchUp(1, 350, 300);
  fd::TouchUp(3, 100, 400);
  fd::Frame();
  EXPECT_TRUE(HeldStickKeys().empty());
}

TEST_F(TouchRegions, AFingerOutsideEveryRegionIsTheMouseAndSdlsOwnCopyIsIgnored) {
  fd::TouchDown(1, 700, 650);
  // SDL's mouse made from the same touch, somewhere else: it must not count.
  SDL_Event e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 10;
  SDL_PushEvent(&e);
  KVSysUpdate();
  fd::Frame();
  int x, y;
  KVInputGetCursorPosition(&x, &y);
  EXPECT_NEAR(x, 700, 2);
  EXPECT_NEAR(y, 650, 2);
  EXPECT_TRUE(KVInputCheckTriggered(KV_VK_LBUTTON));
  EXPECT_FALSE(KVInputCheckCurr(KV_VK_RBUTTON));
  EXPECT_TRUE(KVInputTouchInUse());
  // A second finger outside while the first is the mouse does nothing.
  fd::TouchDown(2, 300, 650);
  fd::Frame();
  KVInputGetCursorPosition(&x, &y);
  EXPECT_NEAR(x, 700, 2);
  fd::TouchUp(1, 700, 650);
  fd::Frame();
  EXPECT_FALSE(KVInputCheckCurr(KV_VK_LBUTTON));
  fd::TouchUp(2, 300, 650);
  // A key hides the touch controls until the next touch.
  fd::Press('Q');
  EXPECT_FALSE(KVInputTouchInUse());
}

TEST_F(TouchRegions, ANewLayoutOrFocusLossLetsGoOfEveryFinger) {
  fd::TouchDown(1, 150, 150);
  fd::TouchDown(2, 300, 300);
  fd::TouchMove(2, 360, 300);
  fd::Frame();
  ASSERT_TRUE(KVInputCheckCurr('K'));
  const KVTouchRegion other[] = {{0, 0, 1280, 720, KV_TOUCH_KEY, 'J', 0}};
  KVInputSetTouchRegions(other, 1);
  fd::Frame();
  EXPECT_FALSE(KVInputCheckCurr('K'));
  EXPECT_TRUE(HeldStickKeys().empty());
  EXPECT_FALSE(KVInputCheckCurr('J')) << "a finger already down takes no new role";
  fd::TouchUp(1, 150, 150);
  fd::TouchUp(2, 360, 300);
  fd::TouchDown(3, 500, 500);
  fd::Frame();
  ASSERT_TRUE(KVInputCheckCurr('J'));
  KVInputPlatformClearKeys();  // what the system module does when the window loses focus
  fd::Frame();
  EXPECT_FALSE(KVInputCheckCurr('J'));
  fd::TouchUp(3, 500, 500);
}

// ---------------------------------------------------------------------------------------------
// The level's layout

void Tap(float x, float y) {
  static int finger = 100;
  ++finger;
  fd::TouchDown(finger, x, y);
  fd::Frame();
  fd::TouchUp(finger, x, y);
  fd::Frame();
}

TEST(TouchLevel, ATapSkipsTheTourAndTheStickFliesTheShipWhileASecondFingerAims) {
  level::Enter(STATE_LEVEL2);
  ASSERT_TRUE(CurrentLevelView().introActive);
  Tap(200, 200);
  for (int i = 0; i < 60 && CurrentLevelView().introActive; ++i) fd::Frame(0.25);
  ASSERT_FALSE(CurrentLevelView().introActive) << "one tap skips the tour";
  fd::Frame();

  ObjectInstance* ship = CurrentLevelView().player;
  ship->vel = KVVec2{0.0f, 0.0f};
  fd::TouchDown(1, 300, 400);
  fd::TouchMove(1, 300, 400 - kTouchStickTravel);  // up the screen
  fd::TouchDown(2, 900, 300);
  fd::TouchMove(2, 800, 300);  // aim left
  fd::Frames(10);
  EXPECT_GT(ship->vel.y, 0.0f) << "the ship climbs";
  EXPECT_NEAR(ship->vel.x, 0.0f, 1e-3);
  EXPECT_NEAR(std::fabs(ship->dir), (float)M_PI, 0.1f) << "and faces left";
  EXPECT_FALSE(ActionHeld(ACTION_PULL)) << "no touch is a mouse click in flight";

  // The beam's pull button under the right thumb, held alongside the stick.
  fd::TouchUp(2, 800, 300);
  fd::TouchDown(3, kTouchPull.x, kTouchPull.y);
  fd::Frame();
  EXPECT_TRUE(ActionHeld(ACTION_PULL));
  EXPECT_FALSE(ActionHeld(ACTION_PUSH));
  fd::TouchUp(3, kTouchPull.x, kTouchPull.y);
  fd::TouchUp(1, 300, 400 - kTouchStickTravel);
  fd::Frame();
  EXPECT_FALSE(ActionHeld(ACTION_PULL));
  EXPECT_FALSE(ActionHeld(ACTION_UP));
}

// Every size, right and left handed: the stick thrusts on its own half, the aim turns on the
// other, the pull button answers where it is drawn, and an old place of it no longer does.
// The large left-handed layout is kept as touch_large_left.png.
TEST(TouchLevel, EverySizeAndTheLeftHandPutTheControlsUnderTheirThumbs) {
  const struct {
    int size;
    bool left;
  } layouts[] = {{TOUCH_SMALL, false}, {TOUCH_LARGE, false}, {TOUCH_MEDIUM, true},
                 {TOUCH_LARGE, true}};
  for (const auto& l : layouts) {
    gTouchSize = l.size;
    gTouchLeftHanded = l.left;
    level::EnterAndPlay(STATE_LEVEL2);
    ObjectInstance* ship = CurrentLevelView().player;
    ship->vel = KVVec2{0.0f, 0.0f};
    const float stickX = l.left ? 980.0f : 300.0f, aimX = l.left ? 300.0f : 900.0f;
    fd::TouchDown(1, stickX, 400);
    fd::TouchMove(1, stickX, 400 - TouchStickTravel());
    fd::TouchDown(2, aimX, 300);
    fd::TouchMove(2, aimX - 100, 300);  // aim left
    fd::Frames(10);
    EXPECT_GT(ship->vel.y, 0.0f) << l.size << l.left;
    EXPECT_NEAR(std::fabs(ship->dir), (float)M_PI, 0.1f) << l.size << l.left;
    fd::TouchUp(2, aimX - 100, 300);
    const TouchButton pull = TouchButtonPlaced(kTouchPull);
    EXPECT_NEAR(pull.size, kTouchPull.size * (l.size == TOUCH_SMALL ? 0.8f : l.size == TOUCH_LARGE ? 1.25f : 1.0f), 1e-3);
    EXPECT_EQ(pull.x < 640.0f, l.left);
    fd::TouchDown(3, pull.x, pull.y);
    fd::Frame();
    EXPECT_TRUE(ActionHeld(ACTION_PULL)) << l.size << l.left;
    if (l.size == TOUCH_LARGE && l.left) level::SaveFrame("touch_large_left.png");
    fd::TouchUp(3, pull.x, pull.y);
    fd::TouchUp(1, stickX, 400 - TouchStickTravel());
    fd::Frame();
    if (l.left) {
      fd::TouchDown(3, kTouchPull.x, kTouchPull.y);  // the right hand's place: the aim now
      fd::Frame();
      EXPECT_FALSE(ActionHeld(ACTION_PULL));
      fd::TouchUp(3, kTouchPull.x, kTouchPull.y);
      fd::Frame();
    }
  }
  gTouchSize = TOUCH_MEDIUM;
  gTouchLeftHanded = false;
}

TEST(TouchLevel, ThePauseButtonPausesAndATapOnResumeGameResumesWithoutAClickInFlight) {
  level::EnterAndPlay(STATE_LEVEL2);
  Tap(kTouchPause.x, kTouchPause.y);
  ASSERT_TRUE(PauseIsOpen());
  // In the overlay a tap is a click where it lands: Resume game.
  fd::TouchDown(7, 640, 310);
  fd::Frame();
  EXPECT_FALSE(PauseIsOpen());
  fd::Frame();
  EXPECT_FALSE(ActionHeld(ACTION_PULL)) << "the finger still down is no click in flight";
  fd::TouchUp(7, 640, 310);
  fd::Frame();
  EXPECT_FALSE(PauseIsOpen());
}

// The controls show while touch is in use: the pause button's ring lights its corner; a key
// hides them again.
TEST(TouchLevel, TheControlsShowOnlyWhileTouchIsInUse) {
  level::EnterAndPlay(STATE_LEVEL2);
  // The brightest cyan across the ring's left edge, left of the button's centre.
  auto ring = [] {
    int brightest = 0;
    for (int x = (int)(kTouchPause.x - kTouchPause.size / 2); x < kTouchPause.x - 40; ++x) {
      const uint32_t c = fd::Pixel(x, (int)kTouchPause.y);
      brightest = std::max(brightest, (int)fd::Green(c) + fd::Blue(c));
    }
    return brightest;
  };
  fd::Press('Q');
  const int hidden = ring();
  fd::TouchDown(1, 300, 300);
  fd::Frame();
  const int shown = ring();
  EXPECT_GT(shown, hidden + 150) << "hidden " << hidden << ", shown " << shown;
  fd::TouchMove(1, 340, 260);
  level::SaveFrame("touch_controls.png");
  fd::TouchUp(1, 340, 260);
  fd::Press('Q');
  EXPECT_LT(ring(), hidden + 60);
}

// The tour's prompt and the level's controls panel speak of what the player uses: Space, keys
// and mouse, or a tap, the stick and the aim once a finger touched; the beam's panel too.
TEST(TouchLevel, ThePromptAndThePanelSpeakTouchWhileItIsInUse) {
  for (int state : {STATE_LEVEL1, STATE_LEVEL2}) {
    SCOPED_TRACE(state);
    level::Enter(state);
    const GameObject& panel = CurrentLevelView().archetypes[TYPE_TUTORIAL];
    fd::Press('Q');
    fd::Frame();
    ASSERT_TRUE(CurrentLevelView().introActive);
    EXPECT_EQ(skipButton.pObj->type, 0) << "not the key's prompt";
    const KVGfxTexture* own = panel.pTex;
    fd::TouchDown(1, 640, 200);
    fd::Frame();
    ASSERT_TRUE(CurrentLevelView().introActive) << "the overview runs its time, tap or not";
    EXPECT_EQ(skipButton.pObj->type, 1) << "not the tap's prompt";
    EXPECT_NE(panel.pTex, own) << "the panel still shows keys and mouse";
    if (state == STATE_LEVEL1) level::SaveFrame("touch_tour_tap.png");
    fd::TouchUp(1, 640, 200);
    fd::Press('Q');
    EXPECT_EQ(skipButton.pObj->type, 0);
    EXPECT_EQ(panel.pTex, own);
  }
}

// A finger needs a bigger mark than a mouse: 38 units above Resume game's 50-unit picture a
// tap still takes it, where a click does nothing.
TEST(TouchLevel, AButtonAnswersAFingerAroundItsPicture) {
  level::EnterAndPlay(STATE_LEVEL1);
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE);
  level::PointAt(0, 50 + 38);
  level::Click();
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE) << "a click beside the picture resumed";
  Tap(640, 360 - 50 - 38);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_CLOSED) << "the finger missed Resume game";
  fd::Press('Q');
}

// How to play, on its screen and on the pause's help page, shows the touch controls while touch
// is in use.
TEST(TouchLevel, HowToPlayShowsTheTouchControlsWhileTouchIsInUse) {
  fd::GoToState(STATE_HOW_TO_PLAY);
  fd::Press('Q');
  const GameObject* keys = HowToPlayView().pool[0].pObj;
  fd::TouchDown(1, 640, 650);
  fd::Frame();
  EXPECT_NE(HowToPlayView().pool[0].pObj, keys) << "the screen still shows keys and mouse";
  level::SaveFrame("touch_how_to_play.png");
  fd::TouchUp(1, 640, 650);
  fd::Press('Q');
  EXPECT_EQ(HowToPlayView().pool[0].pObj, keys);

  level::EnterAndPlay(STATE_LEVEL1);
  ASSERT_NO_FATAL_FAILURE(level::OpenPauseHelp());
  fd::Frame();
  EXPECT_EQ(CurrentPauseView().pool[PAUSE_HELP].pObj->type, PAUSE_HELP);
  fd::TouchDown(1, 640, 100);
  fd::Frame();
  EXPECT_EQ(CurrentPauseView().pool[PAUSE_HELP].pObj->type, PAUSE_HELP_TOUCH);
  fd::TouchUp(1, 640, 100);
  fd::Press('Q');
  fd::Press(KV_VK_ESCAPE);
}

}  // namespace
