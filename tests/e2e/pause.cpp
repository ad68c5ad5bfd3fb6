// The pause overlay as a player meets it: into level 1 from the main menu, the tour skipped
// with Space, Escape, Options, mute, Back, resume, and out through Quit game and Yes; and a
// newcomer's retry: a bad start, Restart from the pause, the tour again, and level 1 won.
// Keys from outside through xdotool on the full screen 1920 x 1080 test display; the
// screenshots stay in the run folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

using e2e::ScreenX;
using e2e::ScreenY;

void Press(const char* key) {
  e2e::Key(key);
  e2e::Sleep(0.5);
}

struct Shot : e2e::Screenshot {
  Shot() = default;
  explicit Shot(const std::string& name) {
    EXPECT_TRUE(e2e::Capture("e2e_pause_" + name + ".png", this)) << name;
  }
  // The screen a step leads to: shots until `seen` holds, however slowly the game answers.
  template <typename Seen>
  Shot(const std::string& name, Seen seen) {
    e2e::WaitForScreen("e2e_pause_" + name + ".png", this,
                       [&](const e2e::Screenshot&) { return seen(*this); });
  }
};

// From the main menu by keys into level 1 and past its tour: Start, the level select, Enter.
// The pointer rests in a corner, over no button, so the keys drive every page.
void IntoLevelOne(e2e::Game* game, const std::string& prefix, Shot* play) {
  ASSERT_TRUE(e2e::StartAtMainMenu(game, 1900, 20)) << e2e::Output(game);
  Press("Down");    // Start
  Press("Return");  // level select
  Shot levels(prefix + "level_select");
  Press("Return");  // level 1
  Shot overview;
  e2e::PlayPastTheTour(game, levels, "e2e_pause_" + prefix, &overview, play);
  ASSERT_TRUE(e2e::Running(game)) << e2e::Output(game);
}

TEST(Pause, OptionsMuteResumeAndQuitToTheMainMenu) {
  e2e::Game game;
  Shot play;
  ASSERT_NO_FATAL_FAILURE(IntoLevelOne(&game, "", &play));
  ASSERT_EQ(play.width, 1920);

  // The overlay darkens the level; its title and four buttons stand in the middle.
  Press("Escape");
  Shot paused("paused", [&](const Shot& s) { return e2e::PauseOverlayOver(s, play); });
  EXPECT_GT(paused.LitAt(0, 240, 483, 106), 3000) << "no title";
  EXPECT_GT(paused.LitAt(0, 50, 434, 50), 2000) << "no Resume game";
  EXPECT_LT(paused.LitAt(-500, 0, 200, 400), play.LitAt(-500, 0, 200, 400) / 3 + 200)
      << "the level is not darkened";

  // Options (third on the page), then the mute row, Enter: its box changes.
  Press("Down");
  Press("Down");
  Press("Down");
  Press("Return");
  Shot options("options");
  Press("Down");
  Press("Down");
  Press("Return");
  // Points of the mute box that differ from the options page as first shown.
  auto boxChanges = [&](const e2e::Screenshot& s) {
    int changed = 0;
    for (int y = ScreenY(-22); y < ScreenY(-128); y += 2)
      for (int x = ScreenX(197); x < ScreenX(303); x += 2)
        changed += options.Pixel(x, y) != s.Pixel(x, y);
    return changed;
  };
  Shot muted("muted", [&](const Shot& s) { return boxChanges(s) > 100; });
  EXPECT_GT(boxChanges(muted), 100) << "the mute box did not change";

  // Back (Down from the mute row past music and effects), Enter: the main page; Escape
  // resumes the level.
  Press("Down");
  Press("Down");
  Press("Down");
  Press("Return");
  Shot main("main_again", [](const Shot& s) { return s.LitAt(0, 50, 434, 50) > 2000; });
  EXPECT_GT(main.LitAt(0, 50, 434, 50), 2000) << "not on the main page";
  Press("Escape");
  Shot resumed("resumed", [&](const Shot& s) {
    return s.LitAt(-500, 0, 200, 400) > paused.LitAt(-500, 0, 200, 400);
  });
  EXPECT_GT(resumed.LitAt(-500, 0, 200, 400), paused.LitAt(-500, 0, 200, 400))
      << "the level is still dark";

  // Escape again, Quit game (Up three times from nothing: Resume, Restart, Quit game), Enter,
  // Yes (Left), Enter: the main menu.
  Press("Escape");
  Press("Up");
  Press("Up");
  Press("Up");
  Press("Return");
  Shot quit("quit_page");
  Press("Left");
  Press("Return");
  Shot menu("main_menu", [](const Shot& s) { return s.LitAt(0, 250, 1009, 134) > 5000; });
  EXPECT_GT(menu.LitAt(0, 250, 1009, 134), 5000) << "no main menu title";
  ASSERT_TRUE(e2e::Running(&game));

  EXPECT_EQ(e2e::HoldUntilEnded(&game, "Escape"), 0) << game.output;
}

// Key presses along a timeline (seconds from its start), each sent when its time comes.
struct KeyEvent {
  double at;
  std::string command;  // "keydown d", "keyup d"
};

// One axis of a leg flown open loop: thrust until the speed limit (120 units/s, reached in two
// seconds at 60 units/s each second), cruise, then two seconds of the other key to rest; the
// leg covers 240 units and 120 more for each second of cruising.
void Axis(std::vector<KeyEvent>* events, double start, double distance, const char* ahead,
          const char* back) {
  const double cruise = (distance - 240.0) / 120.0;
  const double brake = start + 2.0 + cruise;
  events->push_back({start, std::string("keydown ") + ahead});
  events->push_back({brake, std::string("keyup ") + ahead});
  events->push_back({brake, std::string("keydown ") + back});
  events->push_back({brake + 2.0, std::string("keyup ") + back});
}

// One xdotool process plays the whole list with its own sleeps: starting a process per key
// lags by a tenth of a second or more on a loaded machine, enough to miss the key card.
void Play(std::vector<KeyEvent> events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.at < b.at; });
  e2e::Run(e2e::FocusCommand() + "true");
  std::string command = "xdotool";
  double now = 0.0;
  for (const KeyEvent& e : events) {
    if (e.at > now) {
      char pause[32];
      snprintf(pause, sizeof pause, " sleep %.3f", e.at - now);
      command += pause;
      now = e.at;
    }
    command += " " + e.command;
  }
  e2e::Run(command);
}

// Level 1 starts the ship at the origin, the key card at (1200, 300), the pod's centre at
// (525, -225): up and right to the card, then down and left into the pod, clear of the strips.
TEST(Pause, ANewcomerRestartsFromThePauseAndWinsLevelOne) {
  e2e::Game game;
  Shot play;
  ASSERT_NO_FATAL_FAILURE(IntoLevelOne(&game, "retry_", &play));

  // A bad start: off to the left, then Escape, Up twice (Resume, then Restart at the
  // bottom), Enter. The pointer right of the ship: it faces sideways, as the pod's docking
  // square wants.
  e2e::Run("xdotool mousemove 1800 540");
  Play({{0.0, "keydown a"}, {1.5, "keyup a"}});
  Press("Escape");
  Shot paused("retry_paused", [&](const Shot& s) { return e2e::PauseOverlayOver(s, play); });
  EXPECT_GT(paused.LitAt(0, -290, 264, 50), 1500) << "no Restart";
  Press("Up");
  Press("Up");
  Shot restart("retry_restart_selected");
  Press("Return");
  // The attempt again from its tour.
  Shot tour, again;
  e2e::PlayPastTheTour(&game, restart, "e2e_pause_retry_again_", &tour, &again);
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);

  std::vector<KeyEvent> flight;
  Axis(&flight, 0.0, 1200.0, "d", "a");
  Axis(&flight, 0.0, 300.0, "w", "s");
  const double leg = 12.5;  // the first leg's longer axis, and a moment at rest by the card
  Axis(&flight, leg, 675.0, "a", "d");
  Axis(&flight, leg, 525.0, "s", "w");
  Play(flight);
  // The result screen's win: its heading over the standing level.
  Shot won("retry_won", [&](const Shot& s) { return s.LitAt(0, 250, 850, 83) > 20000; });
  EXPECT_GT(won.LitAt(0, 250, 850, 83), 20000) << "level 1 was not won";
  ASSERT_TRUE(e2e::Running(&game));
  // The buttons answer after two seconds: Continue (Right from nothing), the level select
  // with level 1's stars; Back (Up from level 1), the main menu; and out.
  e2e::Sleep(2.5);
  Press("Right");
  Press("Return");
  Shot select("retry_level_select_stars",
              [&](const Shot& s) { return s.LitAt(-290, 215, 120, 40) > 1500; });
  EXPECT_GT(select.LitAt(-290, 215, 120, 40), 1500) << "no stars beside level 1";
  Press("Up");
  Press("Return");
  Shot menu("retry_main_menu", [](const Shot& s) { return s.LitAt(0, 250, 1009, 134) > 5000; });
  EXPECT_EQ(e2e::HoldUntilEnded(&game, "Escape"), 0) << game.output;
}

}  // namespace
