// The pause overlay as a player meets it: into level 1 from the main menu, the tour skipped
// with Space, Escape, Options, mute, Back, resume, and out through Quit game and Yes. Keys
// from outside through xdotool on the full screen 1920 x 1080 test display; the screenshots
// stay in the run folder.
#include <gtest/gtest.h>

#include <string>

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

TEST(Pause, OptionsMuteResumeAndQuitToTheMainMenu) {
  e2e::Game game;
  // The pointer rests in a corner, over no button, so the keys drive every page.
  ASSERT_TRUE(e2e::StartAtMainMenu(&game, 1900, 20)) << e2e::Output(&game);
  Press("Down");    // Start
  Press("Return");  // level select
  Shot levels("level_select");
  Press("Return");  // level 1
  Shot overview, play;
  e2e::PlayPastTheTour(&game, levels, "e2e_pause_", &overview, &play);
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);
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

}  // namespace
