// The menus as a player meets them: keys and mouse from outside through xdotool, on the full
// screen 1920 x 1080 test display (window units x 1.5). Screenshots are kept in the run folder.
#include <gtest/gtest.h>

#include <string>

#include "e2e.h"

namespace {

const char kCheatLine[] = "CHEAT ENABLED: UNLOCK ALL LEVEL!\n";

// Held long enough for the game to sample it in one of its frames.
void Tap(const char* key) {
  e2e::Key(key);
  e2e::Sleep(0.2);
}

using e2e::ScreenX;
using e2e::ScreenY;

void PointAt(double x, double y) {
  e2e::Run("xdotool mousemove " + std::to_string(ScreenX(x)) + " " + std::to_string(ScreenY(y)));
  e2e::Sleep(0.2);
}

void ClickAtScreen(int x, int y) {
  e2e::Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  e2e::Sleep(0.2);
  e2e::Run("xdotool mousedown 1; sleep 0.3; xdotool mouseup 1");
  e2e::Sleep(0.3);
}

void ClickAt(double x, double y) { ClickAtScreen(ScreenX(x), ScreenY(y)); }

// Sum of the colour channels over a world rectangle, sampled every few pixels.
long Brightness(const e2e::Screenshot& s, double cx, double cy, double w, double h) {
  long sum = 0;
  for (int y = ScreenY(cy + h / 2); y < ScreenY(cy - h / 2); y += 3)
    for (int x = ScreenX(cx - w / 2); x < ScreenX(cx + w / 2); x += 3) {
      const unsigned c = s.Pixel(x, y);
      sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
    }
  return sum;
}

int Differing(const e2e::Screenshot& a, const e2e::Screenshot& b, double cx, double cy, double w,
              double h) {
  int n = 0;
  for (int y = ScreenY(cy + h / 2); y < ScreenY(cy - h / 2); y += 3)
    for (int x = ScreenX(cx - w / 2); x < ScreenX(cx + w / 2); x += 3) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

struct Shot : e2e::Screenshot {
  explicit Shot(const std::string& name) {
    EXPECT_TRUE(e2e::Capture("e2e_menus_" + name + ".png", this)) << name;
  }
  // The screen a step leads to: shots until `seen` holds, however slowly the game answers.
  template <typename Seen>
  Shot(const std::string& name, Seen seen) {
    e2e::WaitForScreen("e2e_menus_" + name + ".png", this, seen);
  }
};

using Seen = const e2e::Screenshot&;

TEST(Menus, KeysToOptionsMuteAndFullScreenMouseToLevelSelectQuitDialogEscape) {
  e2e::Game game;
  // Off every button, so the keys drive.
  ASSERT_TRUE(e2e::StartAtMainMenu(&game, ScreenX(560), ScreenY(330))) << e2e::Output(&game);

  Shot menu("main");
  ASSERT_EQ(menu.width, 1920);
  EXPECT_GT(menu.Lit(ScreenX(-500), ScreenY(310), ScreenX(500), ScreenY(190)), 5000)
      << "the title is not on screen";

  // By keys: Down three times selects Options, which lights up and grows.
  Tap("Down");
  Tap("Down");
  Tap("Down");
  Shot chosen("main_options_selected",
              [&](Seen s) { return Differing(menu, s, 0, -80, 372, 70) > 200; });
  EXPECT_GT(Differing(menu, chosen, 0, -80, 372, 70), 200) << "Options did not light up";
  EXPECT_EQ(Differing(menu, chosen, 0, 100, 201, 58), 0) << "Start changed";

  Tap("Return");
  Shot options("options", [&](Seen s) { return Differing(chosen, s, 0, 265, 559, 106) > 500; });
  EXPECT_GT(Differing(chosen, options, 0, 265, 559, 106), 500) << "no options heading";

  // Down three times (Remember progress, full screen, mute), Enter: mute. The mute box changes
  // to ticked.
  Tap("Down");
  Tap("Down");
  Tap("Down");
  Tap("Return");
  Shot muted("options_muted",
             [&](Seen s) { return Differing(options, s, 250, -75, 100, 100) > 100; });
  EXPECT_GT(Differing(options, muted, 250, -75, 100, 100), 100) << "the mute box did not change";
  EXPECT_EQ(Differing(options, muted, 250, 35, 100, 100), 0) << "the full-screen box changed";

  // Up, Enter: windowed. The picture shrinks to 1280 x 720 in the middle of the screen.
  Tap("Up");
  Tap("Return");
  Shot windowed("options_windowed", [&](Seen s) {
    return Differing(muted, s, 0, 0, 1200, 650) > 5000 && s.Lit(0, 0, 300, 160) == 0;
  });
  EXPECT_GT(Differing(muted, windowed, 0, 0, 1200, 650), 5000) << "the window did not change size";
  EXPECT_EQ(windowed.Lit(0, 0, 300, 160), 0) << "the game still covers the corner";
  EXPECT_GT(windowed.Lit(330, 190, 1590, 890), 100000) << "no window in the middle";

  // The mouse brings full screen back (the window is unscaled, at (320, 180) on the screen),
  // then clears mute on its box. Stars under the pointer fade before the pictures are taken.
  ClickAtScreen(320 + 640 - 100, 180 + 360 - 35);
  PointAt(0, -200);
  Shot full("options_full_screen_again", [&](Seen s) {
    return Differing(options, s, 0, 265, 559, 106) == 0 &&
           Differing(muted, s, 250, 35, 100, 100) == 0 &&
           Differing(muted, s, 250, -75, 100, 100) == 0;
  });
  EXPECT_EQ(Differing(options, full, 0, 265, 559, 106), 0) << "not back to full screen";
  EXPECT_EQ(Differing(muted, full, 250, 35, 100, 100), 0) << "full-screen box not ticked again";
  EXPECT_EQ(Differing(muted, full, 250, -75, 100, 100), 0) << "mute box lost its tick";
  ClickAt(250, -75);
  PointAt(0, -200);
  Shot unmuted("options_unmuted",
               [&](Seen s) { return Differing(options, s, 250, -75, 100, 100) == 0; });
  EXPECT_EQ(Differing(options, unmuted, 250, -75, 100, 100), 0) << "the mute box is still ticked";

  // Escape leads back.
  Tap("Escape");
  Shot back("main_again", [](Seen s) {
    return s.Lit(ScreenX(-500), ScreenY(310), ScreenX(500), ScreenY(190)) > 5000;
  });
  EXPECT_GT(back.Lit(ScreenX(-500), ScreenY(310), ScreenX(500), ScreenY(190)), 5000);

  // By mouse to level select; the cheat prints its line and lights every level.
  ClickAt(0, 100);
  Shot levels("level_select", [&](Seen s) { return Differing(back, s, 0, 200, 338, 136) > 500; });
  EXPECT_GT(Differing(back, levels, 0, 200, 338, 136), 500) << "no level buttons";
  EXPECT_EQ(e2e::Output(&game).find(kCheatLine), std::string::npos);
  Tap("1");
  Shot unlocked("level_select_unlocked", [&](Seen s) {
    return e2e::Output(&game).find(kCheatLine) != std::string::npos &&
           Brightness(s, 0, -200, 300, 100) > Brightness(levels, 0, -200, 300, 100) * 3 / 2;
  });
  EXPECT_NE(e2e::Output(&game).find(kCheatLine), std::string::npos) << game.output;
  EXPECT_GT(Brightness(unlocked, 0, -200, 300, 100), Brightness(levels, 0, -200, 300, 100) * 3 / 2)
      << "Level 3 did not light up";

  // Back by mouse; then Quit by keys opens the dialog over the darkened menu.
  ClickAt(-500, -310);
  PointAt(560, 330);
  Tap("Up");  // from nothing to Start, then around to Quit
  Tap("Up");
  Tap("Return");
  Shot dialog("quit_dialog", [&](Seen s) {
    return Brightness(s, -500, 250, 200, 100) < Brightness(back, -500, 250, 200, 100) / 5 + 100 &&
           s.Lit(ScreenX(-243), ScreenY(187), ScreenX(243), ScreenY(113)) > 2000;
  });
  EXPECT_LT(Brightness(dialog, -500, 250, 200, 100), Brightness(back, -500, 250, 200, 100) / 5 + 100)
      << "the menu is not darkened";
  EXPECT_GT(dialog.Lit(ScreenX(-243), ScreenY(187), ScreenX(243), ScreenY(113)), 2000)
      << "no quit question";

  // Escape closes the dialog only; Escape on the menu then ends the program with status 0.
  Tap("Escape");
  Shot closed("quit_dialog_closed",
              [&](Seen s) { return Differing(back, s, 0, 0, 1280, 720) < 3000; });
  ASSERT_TRUE(e2e::Running(&game));
  EXPECT_LT(Differing(back, closed, 0, 0, 1280, 720), 3000) << "the dialog did not close";
  EXPECT_EQ(e2e::HoldUntilEnded(&game, "Escape"), 0) << game.output;
}

TEST(Menus, HowToPlayCreditsAndYesInTheQuitDialogByMouse) {
  e2e::Game game;
  ASSERT_TRUE(e2e::StartAtMainMenu(&game)) << e2e::Output(&game);
  Shot menu("main_start");

  ClickAt(0, 10);
  Shot help("how_to_play", [&](Seen s) { return Differing(menu, s, 0, 0, 1280, 720) > 20000; });
  EXPECT_GT(Differing(menu, help, 0, 0, 1280, 720), 20000) << "no instructions picture";
  Tap("BackSpace");

  ClickAt(0, -170);
  e2e::Sleep(1.0);
  Shot credits("credits");
  e2e::Sleep(1.0);
  Shot later("credits_later");
  EXPECT_GT(Differing(credits, later, 0, 0, 700, 700), 1000) << "the roll does not move";
  ClickAt(-500, -310);

  ClickAt(0, -260);
  ClickAt(-200, -50);
  EXPECT_EQ(e2e::Wait(&game, 10.0), 0) << game.output;
}

}  // namespace
