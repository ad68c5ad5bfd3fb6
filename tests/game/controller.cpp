// A game controller, played by SDL's virtual joystick through the real event pump: the game
// sees it only as keys of the key table and the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Pause.h"
#include "level_helpers.h"
#include "menu_helpers.h"
#include "virtual_pad.h"

namespace {

// Every key a pad can hold.
const int kPadKeys[] = {KV_VK_STICK_UP, KV_VK_STICK_LEFT, KV_VK_STICK_DOWN, KV_VK_STICK_RIGHT, KV_VK_LBUTTON, KV_VK_RBUTTON, KV_VK_RETURN,
                        KV_VK_BACK, KV_VK_SPACE, KV_VK_ESCAPE, KV_VK_LEFT, KV_VK_UP,
                        KV_VK_RIGHT, KV_VK_DOWN};

std::vector<int> HeldPadKeys() {
  std::vector<int> held;
  for (int key : kPadKeys)
    if (KVInputCheckCurr((unsigned char)key)) held.push_back(key);
  return held;
}

bool IsTrigger(int axis) {
  return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// Into the level's play, entering it only when it does not run: the overview of the tour
// alone takes three seconds of frames. An overlay an earlier Start opened is closed, and the
// ship is stopped so no earlier thrust carries it into a strip.
void Play(int state) {
  if (gStateCurrent != state) level::EnterAndPlay(state);
  else if (CurrentLevelView().introActive) level::SkipTour();
  if (CurrentPauseView().page != PAUSE_CLOSED) fd::Press(KV_VK_ESCAPE);
  CurrentLevelView().player->vel = KVVec2{0.0f, 0.0f};
}

struct Controller : testing::Test {
  VirtualPad pad;
  void SetUp() override {
    pad.PlugAtRest();
  }
  void TearDown() override {
    pad.Unplug();
    fd::ReleaseAll();
    fd::Frame();
  }
};

struct Move {
  bool button;  // a button, else an axis
  int id;
  Sint16 value;
  int key;
};
const Move kMoves[] = {
    {false, SDL_CONTROLLER_AXIS_LEFTX, -32768, KV_VK_STICK_LEFT},
    {false, SDL_CONTROLLER_AXIS_LEFTX, 32767, KV_VK_STICK_RIGHT},
    {false, SDL_CONTROLLER_AXIS_LEFTY, -32768, KV_VK_STICK_UP},
    {false, SDL_CONTROLLER_AXIS_LEFTY, 32767, KV_VK_STICK_DOWN},
    {false, SDL_CONTROLLER_AXIS_LEFTX, -9000, KV_VK_STICK_LEFT},
    {false, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, KV_VK_LBUTTON},
    {false, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, KV_VK_RBUTTON},
    {true, SDL_CONTROLLER_BUTTON_A, 1, KV_VK_RETURN},
    {true, SDL_CONTROLLER_BUTTON_B, 1, KV_VK_BACK},
    {true, SDL_CONTROLLER_BUTTON_X, 1, KV_VK_SPACE},
    {true, SDL_CONTROLLER_BUTTON_START, 1, KV_VK_ESCAPE},
    {true, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, KV_VK_LEFT},
    {true, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, KV_VK_UP},
    {true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, KV_VK_RIGHT},
    {true, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, KV_VK_DOWN},
};

void Apply(VirtualPad* pad, const Move& m, bool on) {
  if (m.button) pad->Button(m.id, on);
  else pad->Axis(m.id, on ? m.value : IsTrigger(m.id) ? kTriggerRest : 0);
}

TEST_F(Controller, EachStickTriggerAndButtonHoldsItsOneKey) {
  Play(STATE_LEVEL1);
  for (const Move& m : kMoves) {
    Apply(&pad, m, true);
    fd::Frames(3);
    EXPECT_EQ(HeldPadKeys(), std::vector<int>{m.key}) << "pad input " << m.id << " = " << m.value;
    Apply(&pad, m, false);
    fd::Frame();
    EXPECT_TRUE(HeldPadKeys().empty()) << "pad input " << m.id << " let go";
  }
}

TEST_F(Controller, SmallStickAndTriggerMovesStayInTheDeadZone) {
  Play(STATE_LEVEL1);
  for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                   SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
    for (int value : {-7000, 3000, 7000}) {
      // A trigger's travel starts at kTriggerRest and counts double.
      pad.Axis(axis, (Sint16)(IsTrigger(axis) ? kTriggerRest + 2 * std::abs(value) : value));
      fd::Frame();
      EXPECT_TRUE(HeldPadKeys().empty()) << "axis " << axis << " at " << value;
    }
}

TEST_F(Controller, WildAxisValuesNeverLeaveAKeyDown) {
  Play(STATE_LEVEL1);
  // Full travel from one side to the other within one frame: the first key lets go.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  fd::Frame();
  EXPECT_EQ(HeldPadKeys(), std::vector<int>{KV_VK_STICK_RIGHT});
  for (Sint16 v : {(Sint16)32767, (Sint16)-32768, (Sint16)-1, (Sint16)12345, (Sint16)-32768})
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) pad.Axis(axis, v);
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
    pad.Axis(axis, IsTrigger(axis) ? kTriggerRest : 0);
  fd::Frame();
  EXPECT_TRUE(HeldPadKeys().empty());

  // Events naming an axis no controller has, or a controller that is not plugged in.
  for (const auto& [which, axis] : std::vector<std::pair<SDL_JoystickID, int>>{
           {pad.Id(), SDL_CONTROLLER_AXIS_MAX + 3}, {pad.Id() + 1000, SDL_CONTROLLER_AXIS_LEFTX}}) {
    SDL_Event e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = (Uint8)axis;
    e.caxis.value = 32767;
    SDL_PushEvent(&e);
    KVSysUpdate();
    fd::Frame();
    EXPECT_TRUE(HeldPadKeys().empty()) << "controller " << which << ", axis " << axis;
  }
}

TEST_F(Controller, TheLeftStickThrustsTheShip) {
  Play(STATE_LEVEL1);
  ObjectInstance* ship = CurrentLevelView().player;
  const KVVec2 before = ship->vel;
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);   // right
  fd::Frames(10);
  EXPECT_GT(ship->vel.y, before.y + 1.0f);
  EXPECT_GT(ship->vel.x, before.x + 1.0f);
}

TEST_F(Controller, TheRightStickTurnsTheShipAndItsRestKeepsTheHeading) {
  Play(STATE_LEVEL1);
  ObjectInstance* ship = CurrentLevelView().player;
  const float pi = 3.14159265f;
  struct Case {
    Sint16 x, y;  // stick down is positive
    float dir;
  } cases[] = {{32767, 0, 0.0f}, {0, -32768, pi / 2}, {-32768, 0, pi}, {0, 32767, -pi / 2},
               {23170, -23170, pi / 4}};
  for (const Case& c : cases) {
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, c.x, SDL_CONTROLLER_AXIS_RIGHTY, c.y);
    fd::Frames(3);
    // One turn is the same heading whichever way atan2 names it.
    const float off = std::remainder(ship->dir - c.dir, 2.0f * pi);
    EXPECT_NEAR(off, 0.0f, 0.05f) << "stick " << c.x << ", " << c.y << ": dir " << ship->dir;
  }
  const float heading = ship->dir;
  pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0, SDL_CONTROLLER_AXIS_RIGHTY, 0);
  fd::Frames(3);
  EXPECT_NEAR(ship->dir, heading, 0.05f);
}

TEST_F(Controller, StartPausesALevel) {
  Play(STATE_LEVEL1);
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  fd::Frame();
  EXPECT_TRUE(KVInputCheckTriggered(KV_VK_ESCAPE));
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE);
  fd::Frame();
  EXPECT_FALSE(KVInputCheckTriggered(KV_VK_ESCAPE));
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE) << "held, Start does not resume";
}

TEST_F(Controller, UnpluggingLetsGoOfEveryKeyItHeldButNotTheKeyboardsAndReplugWorks) {
  Play(STATE_LEVEL1);
  fd::KeyDown(KV_VK_UP);  // the pad's D-pad holds it too
  for (const Move& m : kMoves)
    if (m.key != KV_VK_STICK_RIGHT && m.key != KV_VK_STICK_DOWN) Apply(&pad, m, true);  // one key per axis side
  fd::Frame();
  EXPECT_EQ(HeldPadKeys().size(), std::size(kPadKeys) - 2);

  pad.Unplug();
  fd::Frame();
  EXPECT_EQ(HeldPadKeys(), std::vector<int>{KV_VK_UP}) << "the keyboard still holds Up";
  fd::KeyUp(KV_VK_UP);

  pad.Plug();
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  fd::Frame();
  EXPECT_EQ(HeldPadKeys(), std::vector<int>{KV_VK_BACK});
}

// The pad in the player's hands comes loose mid-flight: the level pauses.
TEST_F(Controller, UnpluggingThePadInFlightPauses) {
  Play(STATE_LEVEL1);
  pad.Unplug();
  fd::Frame();
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE);
  pad.Plug();  // for TearDown
}

// Beside a mapped pad, which must not take the bare one's input for its own.
TEST(PadKind, TheLastDeviceAndThePadsLayoutFollowTheHandInUse) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  fd::Press('W');
  EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_KEYBOARD);
  const struct {
    Uint16 vendor, product;
    KVPadKind kind;
  } pads[] = {
      {0x054c, 0x09cc, KV_PADKIND_PLAYSTATION},  // a DualShock 4
      {0x045e, 0x02ea, KV_PADKIND_XBOX},         // an Xbox One pad
      {0x057e, 0x2009, KV_PADKIND_NINTENDO},     // a Switch Pro pad
      {0, 0, KV_PADKIND_OTHER},
  };
  for (const auto& p : pads) {
    VirtualPad pad;
    pad.Plug(true, p.vendor, p.product);
    EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_KEYBOARD) << "plugging in is no use of it";
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_PAD);
    EXPECT_EQ(KVInputPadKind(), p.kind) << std::hex << p.vendor << ":" << p.product;
    fd::TouchDown(1, 600, 400);
    fd::TouchUp(1, 600, 400);
    EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_TOUCH);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);  // within the dead zone: a resting hand
    EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_TOUCH);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_PAD);
    fd::Press('W');
    EXPECT_EQ(KVInputLastDevice(), KV_DEVICE_KEYBOARD);
    pad.Unplug();
  }
  fd::Frame();
}

// The tour's banner names the skip button as the pad in hand labels it: its face's colour is
// in the banner (lower right of the view). Kept as tour_pad_<layout>.png.
TEST(PadKind, TheToursBannerShowsThePadsOwnButton) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const struct {
    Uint16 vendor, product;
    const char* name;
    bool (*face)(uint32_t);
  } pads[] = {
      {0x054c, 0x09cc, "playstation",
       [](uint32_t c) { return fd::Red(c) > 180 && fd::Green(c) < 140 && fd::Blue(c) > 120; }},
      {0x045e, 0x02ea, "xbox",
       [](uint32_t c) { return fd::Blue(c) > 180 && fd::Red(c) < 90 && fd::Green(c) < 150; }},
  };
  for (const auto& p : pads) {
    VirtualPad pad;
    pad.Plug(true, p.vendor, p.product);
    level::Enter(STATE_LEVEL1);
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);  // no key of its own
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    fd::Frames(3);
    level::SaveFrame(std::string("tour_pad_") + p.name + ".png");
    int face = 0;
    for (int y = 640; y < 684; ++y)
      for (int x = 665; x < 1215; ++x) face += p.face(fd::Pixel(x, y));
    EXPECT_GT(face, 40) << p.name;
    pad.Unplug();
  }
}

// How to play shows the pad's own picture, kept as howto_pad_playstation.png: its skip button's
// pink face where the keys' picture has the Space key.
TEST(PadKind, HowToPlayShowsThePadInHand) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  VirtualPad pad;
  pad.Plug(true, 0x054c, 0x09cc);
  menu::Enter(STATE_HOW_TO_PLAY);
  auto pink = [] {
    int n = 0;
    for (int y = 610; y < 645; ++y)
      for (int x = 380; x < 440; ++x) {
        const uint32_t c = fd::Pixel(x, y);
        n += fd::Red(c) > 180 && fd::Green(c) < 140 && fd::Blue(c) > 120;
      }
    return n;
  };
  fd::Frame();
  EXPECT_EQ(pink(), 0) << "the keys' picture until the pad is used";
  pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  fd::Frames(2);
  EXPECT_GT(pink(), 40);
  level::SaveFrame("howto_pad_playstation.png");
  pad.Unplug();
}

TEST_F(Controller, APadWithoutMappingIsIgnored) {
  VirtualPad bare;
  bare.Plug(false);
  Play(STATE_LEVEL1);
  for (Sint16 v : {(Sint16)-32768, (Sint16)32767}) {
    bare.Axis(0, v);
    bare.Axis(1, v);
    bare.Button(0, true);
    fd::Frame();
    EXPECT_TRUE(HeldPadKeys().empty()) << v;
  }
  bare.Unplug();
}

TEST_F(Controller, AStartsLevelOneFromLevelSelect) {
  menu::Enter(STATE_LEVEL_SELECT);
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_SELECT);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  fd::Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  for (int i = 0; i < 10 && gStateCurrent != STATE_LEVEL1; ++i) fd::Frame();
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
}

TEST_F(Controller, TheTriggersHoldTheBeamInLevelTwo) {
  gLevelsUnlocked = 2;
  Play(STATE_LEVEL2);
  for (const auto& [trigger, button] : {std::pair<int, int>{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1},
                                        std::pair<int, int>{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 2}}) {
    pad.Axis(trigger, 32767);
    fd::Frame();
    EXPECT_TRUE(KVInputCheckTriggered((unsigned char)button)) << button;
    for (int i = 0; i < 20; ++i) {
      fd::Frame();
      ASSERT_TRUE(KVInputCheckCurr((unsigned char)button)) << button << " let go in frame " << i;
    }
    pad.Axis(trigger, kTriggerRest);
    fd::Frame();
    EXPECT_TRUE(KVInputCheckReleased((unsigned char)button)) << button;
  }
  gLevelsUnlocked = 1;
}

}  // namespace
