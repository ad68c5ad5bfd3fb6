// What a program hands the engine at start: what its pad buttons mean, where a stick aims the
// cursor, and font files of its own; and what the engine does before it hands anything.
#include <gtest/gtest.h>

#include <string>

#include "KVGraphics.h"
#include "KVInput.h"
#include "virtual_pad.h"

namespace {

// The key table and the aim ring belong to the engine and outlive a test, so TearDown puts both
// back. SetUp lets one update see the plugged pad before a test moves it.
struct ProgramChoices : testing::Test {
  VirtualPad pad;
  void SetUp() override {
    pad.PlugAtRest();
    KVInputUpdate();
  }
  void TearDown() override {
    pad.Unplug();
    KVInputPlatformClearKeys();
    KVInputUpdate();
    KVInputSetPadButtonKeys(kDefaultKeys);
    KVInputSetAimRing(0.5f, 0.5f, 0.35f);
  }
  // The key a button holds: the one key down while it is.
  int KeyOf(int button, bool trigger = false) {
    // With `trigger` set, `button` is an axis number and a full pull stands for the press.
    if (trigger) pad.Axis(button, 32767);
    else pad.Button(button, true);
    KVInputUpdate();
    int held = 0;
    // Zero means no key is down and -1 more than one: a second key finds `held` set and turns it
    // to -1, which still counts as set for a third.
    for (int k = 1; k < 256; ++k)
      if (KVInputCheckCurr((unsigned char)k)) held = held ? -1 : k;
    if (trigger) pad.Axis(button, kTriggerRest);
    else pad.Button(button, false);
    // The release needs an update of its own, or the next KeyOf could still find this key down.
    KVInputUpdate();
    return held;
  }
  static const unsigned char kDefaultKeys[KV_PAD_BUTTON_COUNT];
};

// Indexed by the KV_PAD_ values, with 0 for a button that holds no key. TearDown installs this
// table, so it has to agree with the engine's own defaults or results would depend on test order.
const unsigned char ProgramChoices::kDefaultKeys[KV_PAD_BUTTON_COUNT] = {
    KV_VK_RETURN, KV_VK_ESCAPE, KV_VK_SPACE, 0, 0, 0, KV_VK_ESCAPE, 0, 0, 0, 0,
    KV_VK_UP, KV_VK_DOWN, KV_VK_LEFT, KV_VK_RIGHT, KV_VK_RBUTTON, KV_VK_LBUTTON};

TEST_F(ProgramChoices, PadButtonsHoldTheDefaultKeysUntilTheProgramGivesItsOwn) {
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_A), KV_VK_RETURN);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_B), KV_VK_ESCAPE);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_Y), 0);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true), KV_VK_LBUTTON);

  unsigned char keys[KV_PAD_BUTTON_COUNT] = {};
  keys[KV_PAD_B] = KV_VK_BACK;
  keys[KV_PAD_Y] = 'Y';
  keys[KV_PAD_LEFT_SHOULDER] = KV_VK_TAB;
  keys[KV_PAD_RIGHT_TRIGGER] = KV_VK_SPACE;
  KVInputSetPadButtonKeys(keys);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_A), 0) << "a button the table leaves out holds nothing";
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_B), KV_VK_BACK);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_Y), 'Y');
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), KV_VK_TAB);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true), KV_VK_SPACE);
  EXPECT_EQ(KeyOf(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true), 0);
}

struct AimCase {
  float centreX, centreY, radius;
  Sint16 x, y;            // the right stick
  int cursorX, cursorY;   // window pixels, -1 for "where it was"
};

TEST_F(ProgramChoices, TheRightStickPlacesTheCursorOnTheProgramsAimRing) {
  int w = 0, h = 0;
  SDL_GetWindowSize((SDL_Window*)KVSysGetWindowHandle(), &w, &h);
  ASSERT_GT(h, 0);
  // The radius is a share of the window's height on both axes. In a 1280 by 720 window the first
  // row gives x = 640 + 252 = 892, y = 360, and the second x = 320, y = 540 - 144 = 396.
  const AimCase cases[] = {
      {0.5f, 0.5f, 0.35f, 32767, 0, w / 2 + (int)(0.35f * (float)h), h / 2},  // the default
      {0.25f, 0.75f, 0.2f, 0, -32767, (int)(0.25f * (float)w), (int)(0.75f * (float)h) - (int)(0.2f * (float)h)},
      {0.25f, 0.75f, 0.0f, 32767, 0, -1, -1},  // no ring: the stick leaves the cursor alone
  };
  for (const AimCase& c : cases) {
    KVInputSetAimRing(c.centreX, c.centreY, c.radius);
    // A known place off the ring, so that a stick that leaves the cursor alone shows as 7, 9.
    KVInputPlatformSetCursor(7, 9);
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0, SDL_CONTROLLER_AXIS_RIGHTY, 0);
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, c.x, SDL_CONTROLLER_AXIS_RIGHTY, c.y);
    KVInputUpdate();
    int x = 0, y = 0;
    KVInputGetCursorPosition(&x, &y);
    SCOPED_TRACE(testing::Message() << "ring " << c.centreX << ", " << c.centreY << " radius " << c.radius);
    EXPECT_NEAR(x, c.cursorX < 0 ? 7 : c.cursorX, 1);
    EXPECT_NEAR(y, c.cursorY < 0 ? 9 : c.cursorY, 1);
  }
}

TEST(ProgramFonts, AFaceTheProgramListsIsReadFromItsFileAndOthersFromTheSystem) {
  const KVGfxFontFile files[] = {{"Own Face", false, "/nonexistent/own-face.ttf"}};
  KVGfxSetFontFiles(files, 1);
  // A failed load reports on stdout, so the text tells which file was tried; the system face must
  // add nothing to it.
  testing::internal::CaptureStdout();
  const int own = KVGfxCreateFont("own face", 16, true, false);  // any case, the other weight
  const int system = KVGfxCreateFont("DejaVu Sans", 16, false, false);
  const std::string printed = testing::internal::GetCapturedStdout();
  KVGfxDestroyFont(system);
  KVGfxDestroyFont(own);
  KVGfxSetFontFiles(nullptr, 0);
  EXPECT_EQ(printed, "Cannot load font own face from /nonexistent/own-face.ttf\n");
}

}  // namespace
