// Prompts for the hand in use: a rebound key's own cap in the level's panel and on both help
// pages, and a pad's own pictures by its maker's layout, through the real loop and pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "Controls.h"
#include "ControlsPage.h"
#include "Pause.h"
#include "Prompts.h"
#include "TutorialPanel.h"
#include "level_helpers.h"
#include "menu_helpers.h"
#include "virtual_pad.h"

namespace {

// How many pixels inside the cap centred at (x, y) (window units) disagree with frame `frame`
// of the caps' picture: its inside only, where the cap is opaque.
int CapMismatches(const Picture& caps, int frame, float x, float y) {
  const int size = caps.height;
  const float left = x - (float)size / 2, top = y - (float)size / 2;
  int bad = 0;
  for (int py = (int)top + 5; py < (int)top + size - 5; ++py)
    for (int px = (int)left + 5; px < (int)left + size - 5; ++px)
      if (!ShowsTexel(caps, left - (float)(frame * size), top, px, py)) ++bad;
  return bad;
}

struct Prompts : testing::Test {
  void TearDown() override {
    ResetBindings();
    fd::ReleaseAll();
    fd::Frame();
  }
};

// Thrust up on I, pull on P: the level's flight panel (riding the view's lower left through
// the tour), How to play and the pause's help page show I and P where W and Up were.
TEST_F(Prompts, AReboundKeyShowsItsOwnCapInThePanelAndBothHelpPages) {
  shot::UseWindowedMode();
  Picture caps30, caps38, caps46;
  ASSERT_TRUE(LoadPicture("Art Asset/Menu/Prompts/Keys30.png", &caps30));
  ASSERT_TRUE(LoadPicture("Art Asset/Menu/Prompts/Keys38.png", &caps38));
  ASSERT_TRUE(LoadPicture("Art Asset/Menu/Prompts/Keys46.png", &caps46));
  ASSERT_TRUE(BindAction(ACTION_UP, 'I'));
  ASSERT_TRUE(BindAction(ACTION_PULL, 'P'));
  const int i = PromptKeyFrame('I'), w = PromptKeyFrame('W'), p = PromptKeyFrame('P');
  const int up = PromptKeyFrame(KV_VK_UP);

  // The panel's top left at (20, 415): its cap of thrust up 109 and 103 pixels in.
  level::Enter(STATE_LEVEL1);
  fd::Frames(2);
  level::SaveFrame("prompts_rebound_panel.png");
  EXPECT_EQ(TutorialPanelPicture(), nullptr) << "the level's own keys picture";
  EXPECT_LE(CapMismatches(caps46, i, 129, 518), 10);
  EXPECT_GT(CapMismatches(caps46, w, 129, 518), 40) << "the check tells I from W";

  struct Page {
    const char* name;
    float upY, pullY;
  };
  for (const Page& page : {Page{"howto", 183, 200}, Page{"pause_help", 252, 269}}) {
    if (std::string(page.name) == "howto") {
      menu::Enter(STATE_HOW_TO_PLAY);
    } else {
      level::EnterAndPlay(STATE_LEVEL1);
      ASSERT_NO_FATAL_FAILURE(level::OpenPauseHelp());
    }
    level::SaveFrame(std::string("prompts_rebound_") + page.name + ".png");
    EXPECT_LE(CapMismatches(caps30, i, 101, page.upY), 10) << page.name;
    EXPECT_GT(CapMismatches(caps30, w, 101, page.upY), 40) << page.name;
    EXPECT_LE(CapMismatches(caps38, p, 532, page.pullY), 10) << page.name;
    EXPECT_GT(CapMismatches(caps38, up, 532, page.pullY), 40) << page.name;
  }
}

// A pad in hand: the panels show its sticks and, in level 2, its triggers as its maker prints
// them; the pause's help shows its picture; no key cap is drawn over them.
TEST_F(Prompts, ThePanelsAndThePausesHelpShowThePadInHand) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const struct {
    Uint16 vendor, product;
    const char* beam;
    int help;
  } pads[] = {
      {0x054c, 0x09cc, "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_PlayStation.png",
       PAUSE_HELP_PAD + 1},
      {0x057e, 0x2009, "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_Nintendo.png",
       PAUSE_HELP_PAD + 2},
      {0, 0, "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_Xbox.png", PAUSE_HELP_PAD},
  };
  gLevelsUnlocked = 3;
  for (const auto& pad : pads) {
    VirtualPad hand;
    hand.Plug(true, pad.vendor, pad.product);
    auto press = [&hand](int button) {
      hand.Button(button, true);
      fd::Frame();
      hand.Button(button, false);
      fd::Frame();
    };
    level::Enter(STATE_LEVEL1);
    fd::Frame();
    EXPECT_EQ(TutorialPanelPicture(), nullptr) << "the keys' panel until the pad is used";
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);  // no key of its own
    ASSERT_NE(TutorialPanelPicture(), nullptr);
    EXPECT_STREQ(TutorialPanelPicture(), "Art Asset/Level/InGameTutorial/Tutorial_Pad.png");

    level::Enter(STATE_LEVEL2);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    ASSERT_NE(TutorialPanelPicture(), nullptr);
    EXPECT_STREQ(TutorialPanelPicture(), pad.beam);
    if (pad.vendor == 0x054c) level::SaveFrame("prompts_pad_playstation_panel.png");

    level::SkipTour();
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(CurrentPauseView().page, PAUSE_HELP_PAGE);
    fd::Frame();
    EXPECT_EQ(CurrentPauseView().pool[PAUSE_HELP].pObj->type, pad.help);
    hand.Unplug();
  }
  fd::Press('Q');
  EXPECT_EQ(TutorialPanelPicture(), nullptr) << "a key brings the keys' panel back";
}

// The controls page with a pad in hand: beside each row's key, the pad's own control for it in
// its maker's names (a PlayStation pad: L2 pushes, OPTIONS pauses); a key hides them again.
TEST_F(Prompts, TheControlsPageShowsThePadsOwnControlBesideEachKey) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  VirtualPad hand;
  hand.Plug(true, 0x054c, 0x09cc);
  ASSERT_NO_FATAL_FAILURE(menu::OpenControlsPage());
  const ControlsPageView page = CurrentControlsPage();
  EXPECT_EQ(page.pool[CONTROLS_SLOT_PAD].active, 0) << "no pad used yet";
  hand.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  fd::Frame();
  hand.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  fd::Frame();
  // The rows: thrust up, left, down, right, pull, push, pause, restart; PlayStation's frames
  // come second.
  for (int row = 0; row < CONTROLS_REBOUND; ++row) {
    const ObjectInstance& control = page.pool[CONTROLS_SLOT_PAD + row];
    EXPECT_EQ(control.active, 1) << row;
    EXPECT_FLOAT_EQ(control.frameOffset, (float)(PROMPT_PAD_CONTROLS + row) / PROMPT_PAD_FRAMES)
        << row;
  }
  level::SaveFrame("prompts_controls_pad.png");
  fd::Press('Q');
  EXPECT_EQ(page.pool[CONTROLS_SLOT_PAD].active, 0) << "the keys in hand again";
  fd::Press(KV_VK_ESCAPE);
  hand.Unplug();
}

}  // namespace
