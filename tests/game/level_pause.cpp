// The pause overlay: Escape freezes the level in that frame, each page by keys and by pointer,
// the alarm and the beam sound, the settings shared with the options screen, the way out to
// the main menu, the overlay over a camera far from the origin, and a window closed in it.
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Controls.h"
#include "MenuButtons.h"
#include "Pause.h"
#include "Result.h"
#include "level_helpers.h"

namespace {

// The tests draw 1280 x 720 pictures: the shared machine renders them in software. The
// setting follows the window, so toggling it agrees with what the window does.
void Play(int state = STATE_LEVEL1) {
  shot::UseWindowedMode();
  gFullScreen = false;
  level::EnterAndPlay(state);
}

PausePage Page() { return CurrentPauseView().page; }
int Selection() { return CurrentPauseView().selection; }

using level::Click;
using level::PointAt;
using level::RestPointer;

TEST(PauseOpen, EscapeFreezesTheLevelAndResumesItInTheSameFrame) {
  Play();
  ObjectInstance* ship = CurrentLevelView().player;
  fd::KeyDown('D');
  fd::Frames(5);
  fd::KeyUp('D');
  fd::Frame();
  ASSERT_GT(ship->vel.x, 0.0f);
  // The beam's loop is sounding when the overlay opens.
  AudioPlay(gSoundRaycast, 0.1f, true);

  KVVec2 before = ship->pos;
  fd::KeyDown(KV_VK_ESCAPE);
  fd::Frame();
  EXPECT_EQ(ship->pos.x, before.x) << "the level moved in the opening frame";
  EXPECT_EQ(Page(), PAUSE_MAIN_PAGE);
  EXPECT_EQ(Selection(), PAUSE_NONE);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundRaycast), 0.0f) << "the beam's loop still sounds";
  const PauseView v = CurrentPauseView();
  for (int slot = 0; slot < PAUSE_SLOTS; ++slot) EXPECT_EQ(v.pool[slot].active, slot <= 5 || slot == PAUSE_SLOT_RESTART) << slot;
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frames(3);
  EXPECT_EQ(ship->pos.x, before.x);
  level::SaveFrame("pause_main.png");

  fd::KeyDown(KV_VK_ESCAPE);
  fd::Frame();
  EXPECT_EQ(Page(), PAUSE_CLOSED);
  EXPECT_GT(ship->pos.x, before.x) << "the level did not move in the resuming frame";
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frame();
  for (int slot = 0; slot < PAUSE_SLOTS; ++slot) EXPECT_EQ(v.pool[slot].active, 0) << slot;
}

// A press or a click let go again within one frame, as a quick tap is, still counts: Escape
// opens the overlay, a click on Resume game closes it.
TEST(PauseOpen, APressAndAClickShorterThanAFrameCount) {
  Play();
  fd::KeyDown(KV_VK_ESCAPE);
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frame();
  ASSERT_EQ(Page(), PAUSE_MAIN_PAGE);
  PointAt(0, 50);
  fd::KeyDown(KV_VK_LBUTTON);
  fd::KeyUp(KV_VK_LBUTTON);
  fd::Frame();
  EXPECT_EQ(Page(), PAUSE_CLOSED);
}

struct KeyStep {
  int key;
  PausePage page;
  int selection;
};

TEST(PausePages, EveryPageByKeys) {
  Play();
  RestPointer();
  fd::Press(KV_VK_ESCAPE);
  const int D = KV_VK_DOWN, U = KV_VK_UP, L = KV_VK_LEFT, R = KV_VK_RIGHT, E = KV_VK_RETURN;
  const KeyStep steps[] = {
      // Help: an arrow selects Back, Enter, Escape or Backspace leave it; every visit alike.
      {D, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {D, PAUSE_MAIN_PAGE, PAUSE_HOW_TO_PLAY},
      {E, PAUSE_HELP_PAGE, PAUSE_NONE}, {E, PAUSE_HELP_PAGE, PAUSE_NONE},
      {L, PAUSE_HELP_PAGE, PAUSE_BACK}, {E, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {D, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {D, PAUSE_MAIN_PAGE, PAUSE_HOW_TO_PLAY},
      {E, PAUSE_HELP_PAGE, PAUSE_NONE}, {U, PAUSE_HELP_PAGE, PAUSE_BACK},
      {KV_VK_BACK, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {D, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {D, PAUSE_MAIN_PAGE, PAUSE_HOW_TO_PLAY},
      {E, PAUSE_HELP_PAGE, PAUSE_NONE}, {KV_VK_ESCAPE, PAUSE_MAIN_PAGE, PAUSE_NONE},
      // Options: the rows cycle both ways; Enter on Back, Backspace, Escape leave it.
      {U, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {U, PAUSE_MAIN_PAGE, PAUSE_RESTART},
      {U, PAUSE_MAIN_PAGE, PAUSE_QUIT},
      {U, PAUSE_MAIN_PAGE, PAUSE_OPTIONS}, {E, PAUSE_OPTIONS_PAGE, PAUSE_NONE},
      {U, PAUSE_OPTIONS_PAGE, PAUSE_FULL_SCREEN}, {U, PAUSE_OPTIONS_PAGE, PAUSE_BACK},
      {D, PAUSE_OPTIONS_PAGE, PAUSE_FULL_SCREEN}, {D, PAUSE_OPTIONS_PAGE, PAUSE_MUTE},
      {D, PAUSE_OPTIONS_PAGE, PAUSE_MUSIC}, {D, PAUSE_OPTIONS_PAGE, PAUSE_EFFECTS},
      {D, PAUSE_OPTIONS_PAGE, PAUSE_BACK}, {E, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {U, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {U, PAUSE_MAIN_PAGE, PAUSE_RESTART},
      {U, PAUSE_MAIN_PAGE, PAUSE_QUIT},
      {U, PAUSE_MAIN_PAGE, PAUSE_OPTIONS}, {E, PAUSE_OPTIONS_PAGE, PAUSE_NONE},
      {KV_VK_BACK, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {U, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {U, PAUSE_MAIN_PAGE, PAUSE_RESTART},
      {U, PAUSE_MAIN_PAGE, PAUSE_QUIT},
      {U, PAUSE_MAIN_PAGE, PAUSE_OPTIONS}, {E, PAUSE_OPTIONS_PAGE, PAUSE_NONE},
      {KV_VK_ESCAPE, PAUSE_MAIN_PAGE, PAUSE_NONE},
      // Quit: Left and Right pick Yes and No; No and Escape lead back.
      {U, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {U, PAUSE_MAIN_PAGE, PAUSE_RESTART},
      {U, PAUSE_MAIN_PAGE, PAUSE_QUIT},
      {E, PAUSE_QUIT_PAGE, PAUSE_NONE}, {E, PAUSE_QUIT_PAGE, PAUSE_NONE},
      {L, PAUSE_QUIT_PAGE, PAUSE_YES}, {R, PAUSE_QUIT_PAGE, PAUSE_NO},
      {E, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {U, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {U, PAUSE_MAIN_PAGE, PAUSE_RESTART},
      {U, PAUSE_MAIN_PAGE, PAUSE_QUIT},
      {E, PAUSE_QUIT_PAGE, PAUSE_NONE}, {KV_VK_ESCAPE, PAUSE_MAIN_PAGE, PAUSE_NONE},
      // Resume by Enter.
      {D, PAUSE_MAIN_PAGE, PAUSE_RESUME}, {E, PAUSE_CLOSED, PAUSE_NONE},
  };
  int i = 0;
  for (const KeyStep& s : steps) {
    const int sounds = AudioGetPlayCount(gSoundMouse);
    fd::Press(s.key);
    ASSERT_EQ(Page(), s.page) << "step " << i;
    EXPECT_EQ(Selection(), s.selection) << "step " << i;
    // Moving the selection by key sounds each time.
    const bool moved = s.selection != PAUSE_NONE && s.key != KV_VK_RETURN;
    EXPECT_EQ(AudioGetPlayCount(gSoundMouse), sounds + (moved ? 1 : 0)) << "step " << i;
    ++i;
  }
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);

  // Escape on a sub-page does nothing in a pointer frame.
  fd::Press(KV_VK_ESCAPE);
  for (int i = 0; i < 3; ++i) fd::Press(KV_VK_UP);
  fd::Press(KV_VK_RETURN);
  ASSERT_EQ(Page(), PAUSE_QUIT_PAGE);
  level::AimAt(10, 10);
  fd::KeyDown(KV_VK_ESCAPE);
  fd::Frame();
  fd::KeyUp(KV_VK_ESCAPE);
  fd::Frame();
  EXPECT_EQ(Page(), PAUSE_QUIT_PAGE);
}

// RESTART, by pointer, by keys or by its key in flight, starts the attempt again from the
// tour, as the result screen's Replay does, with the ship back at its start.
TEST(PauseRestart, TheButtonAndTheKeyStartTheAttemptAgain) {
  struct Way {
    const char* name;
    std::function<void()> restart;
  } ways[] = {
      {"pointer", [] { fd::Press(KV_VK_ESCAPE); PointAt(0, -290); Click(); }},
      {"keys", [] {
         fd::Press(KV_VK_ESCAPE);
         fd::Press(KV_VK_UP);  // Resume, the first
         fd::Press(KV_VK_UP);  // Restart, the last
         fd::Press(KV_VK_RETURN);
       }},
      {"key in flight", [] { fd::Press('R'); }},
      {"rebound key", [] {
         ASSERT_TRUE(BindAction(ACTION_RESTART, 'T'));
         fd::Press('R');
         ASSERT_FALSE(CurrentLevelView().introActive) << "the old key still restarts";
         fd::Press('T');
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Play();
    ObjectInstance* ship = CurrentLevelView().player;
    const KVVec2 start = ship->pos;
    fd::KeyDown('D');
    fd::Frames(20);
    fd::KeyUp('D');
    ASSERT_NE(ship->pos.x, start.x);
    way.restart();
    EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
    EXPECT_EQ(Page(), PAUSE_CLOSED);
    EXPECT_TRUE(CurrentLevelView().introActive) << "no fresh attempt";
    EXPECT_EQ(CurrentLevelView().player->pos.x, start.x);
    EXPECT_EQ(CurrentLevelView().player->vel.x, 0.0f);
    ResetBindings();
  }
  level::SkipTour();
  fd::Press(KV_VK_ESCAPE);
  PointAt(0, -290);
  EXPECT_EQ(Selection(), PAUSE_RESTART);
  level::SaveFrame("pause_restart.png");
  fd::Press(KV_VK_ESCAPE);
}

struct PointerStep {
  float x, y;
  bool click;
  PausePage page;
  int selection;
};

TEST(PausePages, EveryPageByPointer) {
  Play();
  fd::Press(KV_VK_ESCAPE);
  const bool muted = gSoundMuted;
  const PointerStep steps[] = {
      {0, 50, false, PAUSE_MAIN_PAGE, PAUSE_RESUME},
      {0, -40, true, PAUSE_HELP_PAGE, PAUSE_NONE},
      {-500, -310, true, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {0, -130, true, PAUSE_OPTIONS_PAGE, PAUSE_NONE},
      // A row answers to its label and to its box.
      {250, 35, false, PAUSE_OPTIONS_PAGE, PAUSE_FULL_SCREEN},
      {-220, -75, true, PAUSE_OPTIONS_PAGE, PAUSE_MUTE},
      {250, -75, true, PAUSE_OPTIONS_PAGE, PAUSE_MUTE},
      {-500, -310, true, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {0, -210, true, PAUSE_QUIT_PAGE, PAUSE_NONE},
      {-200, -50, false, PAUSE_QUIT_PAGE, PAUSE_YES},
      {200, -50, true, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {400, 300, true, PAUSE_MAIN_PAGE, PAUSE_NONE},
      {0, 50, true, PAUSE_CLOSED, PAUSE_NONE},
  };
  int i = 0;
  for (const PointerStep& s : steps) {
    PointAt(s.x, s.y);
    if (s.click) Click();
    ASSERT_EQ(Page(), s.page) << "step " << i;
    EXPECT_EQ(Selection(), s.selection) << "step " << i;
    ++i;
  }
  EXPECT_EQ(gSoundMuted, muted) << "mute was ticked twice";
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
}

TEST(PauseSound, AlarmBackAtItsVolumeAfterEveryWayOfResuming) {
  Play();
  oxygenUsed = oxygenCapacity * 0.85f;
  fd::Frame();
  const int playing = AudioGetChannelVolume(gAlarmChannel);
  ASSERT_EQ(playing, 9) << "the alarm sounds at 0.07";
  const std::function<void()> resumes[] = {
      [] { fd::Press(KV_VK_ESCAPE); },
      [] {
        PointAt(0, 50);
        Click();
      },
      [] {
        RestPointer();
        fd::Press(KV_VK_DOWN);
        fd::Press(KV_VK_RETURN);
      },
  };
  int way = 0;
  for (const auto& resume : resumes) {
    fd::Press(KV_VK_ESCAPE);
    ASSERT_EQ(Page(), PAUSE_MAIN_PAGE);
    EXPECT_EQ(AudioGetChannelVolume(gAlarmChannel), 0) << way;
    resume();
    EXPECT_EQ(Page(), PAUSE_CLOSED) << way;
    EXPECT_EQ(AudioGetChannelVolume(gAlarmChannel), playing) << way;
    ++way;
  }
}

TEST(PauseSettings, MuteAndFullScreenAgreeWithTheOptionsScreen) {
  Play();
  const bool muted = gSoundMuted;
  fd::Press(KV_VK_ESCAPE);
  PointAt(0, -130);
  Click();
  ASSERT_EQ(Page(), PAUSE_OPTIONS_PAGE);
  const ObjectInstance* pool = CurrentPauseView().pool;
  EXPECT_EQ(pool[PAUSE_SLOT_MUTE_ON].active, muted);
  EXPECT_EQ(pool[PAUSE_SLOT_FULL_SCREEN_OFF].active, 1);

  PointAt(-220, -75);
  Click();
  EXPECT_NE(gSoundMuted, muted);
  EXPECT_EQ(AudioGetChannelVolume(gMusicChannel), gSoundMuted ? 0 : 6);
  EXPECT_EQ(pool[PAUSE_SLOT_MUTE_ON].active, gSoundMuted);
  EXPECT_EQ(pool[PAUSE_SLOT_MUTE_OFF].active, !gSoundMuted);
  PointAt(-100, 35);
  Click();
  EXPECT_TRUE(gFullScreen);
  EXPECT_TRUE(KVSysIsFullScreen());
  EXPECT_EQ(pool[PAUSE_SLOT_FULL_SCREEN_ON].active, 1);
  level::SaveFrame("pause_options.png");
  PointAt(-100, 35);  // the window now covers the screen: the same spot is elsewhere
  Click();
  EXPECT_FALSE(gFullScreen);
  EXPECT_FALSE(KVSysIsFullScreen());

  // Quit game, Yes: the main menu, whose options screen shows the same settings.
  fd::Press(KV_VK_BACK);
  PointAt(0, -210);
  Click();
  PointAt(-200, -50);
  Click();
  ASSERT_EQ(gStateCurrent, STATE_MAIN_MENU);
  fd::GoToState(STATE_OPTIONS);
  fd::Frame();
  EXPECT_EQ(OptionsView().pool[6].active, gSoundMuted) << "the options screen's mute box";
  EXPECT_EQ(OptionsView().pool[4].active, gFullScreen) << "the options screen's full-screen box";

  // Changed on the options screen (mute, its third row), shown by the overlay from the page's
  // first frame.
  RestPointer();
  for (int i = 0; i < 3; ++i) fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  ASSERT_EQ(gSoundMuted, muted);
  Play();
  fd::Press(KV_VK_ESCAPE);
  RestPointer();
  for (int i = 0; i < 4; ++i) fd::Press(KV_VK_UP);
  fd::KeyDown(KV_VK_RETURN);
  fd::Frame();
  fd::KeyUp(KV_VK_RETURN);
  ASSERT_EQ(Page(), PAUSE_OPTIONS_PAGE);
  EXPECT_EQ(pool[PAUSE_SLOT_MUTE_ON].active, muted);
  EXPECT_EQ(pool[PAUSE_SLOT_MUTE_OFF].active, !muted);
  EXPECT_EQ(gSoundMuted, muted);
}

TEST(PauseCamera, OverlayCentredAndPointerRightWithTheCameraFarAway) {
  Play();
  ObjectInstance* ship = CurrentLevelView().player;
  ship->pos = KVVec2{5000.7f, -3000.6f};
  fd::Frame();
  level::SaveFrame("pause_far_before.png");
  std::vector<uint32_t> before;
  for (int x = 400; x < 880; x += 4) before.push_back(shot::Pixel(x, 120));

  fd::Press(KV_VK_ESCAPE);
  PointAt(0, 50);
  EXPECT_EQ(Selection(), PAUSE_RESUME);
  const PauseView v = CurrentPauseView();
  EXPECT_FLOAT_EQ(v.pool[PAUSE_RESUME].transform.m[0][2], 5000.7f);
  EXPECT_FLOAT_EQ(v.pool[PAUSE_RESUME].transform.m[1][2], -3000.6f + 50.0f);
  // The stars are born at the pointer plus the camera cut to whole units.
  int near = 0;
  for (int i = 0; i < PAUSE_STARS; ++i) {
    const Particle& p = v.stars[i];
    if (p.life > 0.0f && std::fabs(p.pos.x - 5000.0f) <= 5.5f &&
        std::fabs(p.pos.y - (-3000.0f + 50.0f)) <= 5.5f) {
      ++near;
    }
  }
  EXPECT_EQ(near, 2);

  // The title shows at the top middle of the window.
  level::SaveFrame("pause_far.png");
  int changed = 0, i = 0;
  for (int x = 400; x < 880; x += 4) changed += shot::Pixel(x, 120) != before[(size_t)i++];
  EXPECT_GT(changed, (int)before.size() / 3) << "no title at the top of the window";
  PointAt(0, -210);
  Click();
  PointAt(-200, -50);
  Click();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
}

// The player looks away in flight: another window takes the focus, the window goes to the task
// bar, or it is hidden. The overlay opens by itself, held keys are let go, and the level stands
// still however long the absence; back, the player finds the overlay and resumes.
TEST(PauseLookAway, FocusLostMinimisedOrHiddenPausesFlightUntilThePlayerResumes) {
  const int events[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                        SDL_WINDOWEVENT_HIDDEN};
  for (int event : events) {
    SCOPED_TRACE(event);
    Play();
    ObjectInstance* ship = CurrentLevelView().player;
    fd::KeyDown('D');
    fd::Frames(5);
    const KVVec2 at = ship->pos;
    const float oxygen = oxygenUsed;

    fd::WindowEvent(event);
    fd::Frames(2);
    EXPECT_EQ(Page(), PAUSE_MAIN_PAGE);
    fd::Frames(20, 0.5);
    EXPECT_EQ(oxygenUsed, oxygen) << "oxygen ran while away";
    EXPECT_EQ(ship->pos.x, at.x) << "the ship flew on while away";
    EXPECT_FALSE(ActionHeld(ACTION_RIGHT)) << "a key stayed down";

    fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    fd::Frame(30.0);  // the whole absence measured by the first frame back
    fd::Frames(2);
    EXPECT_EQ(Page(), PAUSE_MAIN_PAGE) << "the overlay closed without the player";
    EXPECT_EQ(oxygenUsed, oxygen);
    fd::KeyUp('D');
    fd::Press(KV_VK_ESCAPE);
    EXPECT_EQ(Page(), PAUSE_CLOSED);
    EXPECT_GT(oxygenUsed, oxygen);
    EXPECT_LT(oxygenUsed, oxygen + 0.1f) << "the time away was run on return";
  }
}

// The tour is no flight: looking away stops it where it stands, without the overlay, and it
// goes on from there on return.
TEST(PauseLookAway, TheTourWaitsWithoutTheOverlay) {
  shot::UseWindowedMode();
  gFullScreen = false;
  level::Enter(STATE_LEVEL1);
  fd::Frames(10);
  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  fd::Frames(2);
  const KVMtx33 noticed = CurrentLevelView().tourMatrix;
  fd::Frames(40, 0.5);  // long enough for the whole tour
  EXPECT_EQ(Page(), PAUSE_CLOSED);
  ASSERT_TRUE(CurrentLevelView().introActive) << "the tour ran on while away";
  const KVMtx33 after = CurrentLevelView().tourMatrix;
  EXPECT_EQ(memcmp(&after, &noticed, sizeof noticed), 0);

  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  for (int i = 0; i < 400 && CurrentLevelView().introActive; ++i) fd::Frame(0.25);
  EXPECT_FALSE(CurrentLevelView().introActive) << "the tour never went on";
  EXPECT_EQ(Page(), PAUSE_CLOSED);
}

// The result screen is no flight either: away, it waits without the overlay over it.
TEST(PauseLookAway, TheResultScreenWaitsWithoutTheOverlay) {
  Play();
  oxygenUsed = oxygenCapacity + 1.0f;
  fd::Frames(3);
  ASSERT_TRUE(CurrentResultView().started);
  const float fade = CurrentResultView().fade;
  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  fd::Frames(2);
  const float noticed = CurrentResultView().fade;
  fd::Frames(10, 0.25);
  EXPECT_EQ(Page(), PAUSE_CLOSED);
  EXPECT_EQ(CurrentResultView().fade, noticed) << "the result screen ran on while away";
  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  fd::Frames(10, 0.25);
  EXPECT_EQ(Page(), PAUSE_CLOSED);
  EXPECT_NE(CurrentResultView().fade, fade) << "the result screen stands still";
}

// Last: it ends the game.
TEST(PauseWindowClose, EndsTheProgram) {
  Play();
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(Page(), PAUSE_MAIN_PAGE);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  KVSysUpdate();
  EXPECT_FALSE(fd::Frame());
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
}

}  // namespace
