// The level editor as a player meets it: the main menu and the level select by keys, the
// EDITOR button by the pointer; two strips and a crate placed from the palette, the key card
// and the pod dragged; the level flown with F5 and left with Escape back to the editor as it
// was; undo and redo; sharing, which flies the unbeaten level first. Screenshots are kept in the run folder (e2e_editor_*).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e.h"

namespace {

using e2e::ScreenX;
using e2e::ScreenY;

// A fresh editor shows the blank level centred on (600, 0) at half size: world units to
// window units.
double WindowX(double worldX) { return (worldX - 600.0) * 0.5; }
double WindowY(double worldY) { return worldY * 0.5; }

void MoveTo(double x, double y) {
  e2e::Run("xdotool mousemove " + std::to_string(ScreenX(x)) + " " + std::to_string(ScreenY(y)) +
           "; sleep 0.2");
}

// A press and release held long enough for a busy frame to see both.
void ClickAt(double x, double y) {
  MoveTo(x, y);
  e2e::Run(e2e::FocusCommand() + "xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.2");
}

void DragWorld(double fromX, double fromY, double toX, double toY) {
  MoveTo(WindowX(fromX), WindowY(fromY));
  e2e::Run(e2e::FocusCommand() + "xdotool mousedown 1; sleep 0.3");
  for (int i = 1; i <= 4; ++i) {
    MoveTo(WindowX(fromX + (toX - fromX) * i / 4), WindowY(fromY + (toY - fromY) * i / 4));
  }
  e2e::Run("sleep 0.3; xdotool mouseup 1; sleep 0.3");
}

// The world's part of the screen, between the palette and the bars.
int WorldChanges(const e2e::Screenshot& a, const e2e::Screenshot& b) {
  int n = 0;
  for (int y = ScreenY(300); y < ScreenY(-200); y += 3)
    for (int x = ScreenX(-480); x < ScreenX(630); x += 3) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

// A new screen that differs from `before` in the world by more (or, `same`, by less) than a
// few pixels.
bool Await(const std::string& name, e2e::Screenshot* shot, const e2e::Screenshot& before,
           bool same) {
  return e2e::WaitForScreen("e2e_editor_" + name + ".png", shot, [&](const e2e::Screenshot& s) {
    return same ? WorldChanges(before, s) < 100 : WorldChanges(before, s) > 400;
  });
}

void Chord(const char* keys) {
  e2e::Run(e2e::FocusCommand() + "xdotool keydown " + keys + "; sleep 0.3; xdotool keyup " + keys +
           "; sleep 0.3");
}

TEST(Editor, BuildFlyComeBackUndoRedoAndShareOnlyAfterAWin) {
  char data[] = "/tmp/farvane_e2e_editor_XXXXXX";
  ASSERT_NE(mkdtemp(data), nullptr);
  e2e::Game game;
  ASSERT_TRUE(e2e::Start(&game, {std::string("XDG_DATA_HOME=") + data}));
  ASSERT_TRUE(e2e::WaitForWindow(&game, 10.0));
  e2e::Run("xdotool mousemove 1900 1000");
  ASSERT_TRUE(e2e::ReachMainMenu(&game)) << e2e::Output(&game);

  e2e::Screenshot menu, levels, blank;
  ASSERT_TRUE(e2e::Capture("e2e_editor_menu.png", &menu));
  e2e::Key("Down");
  e2e::Key("Return");
  ASSERT_TRUE(e2e::WaitForScreen("e2e_editor_level_select.png", &levels, [&](const e2e::Screenshot& s) {
    return e2e::ScreenChanges(menu, s) > 2000;
  }));
  // The EDITOR button, bottom right.
  ClickAt(500, -310);
  ASSERT_TRUE(e2e::WaitForScreen("e2e_editor_blank.png", &blank, [&](const e2e::Screenshot& s) {
    return e2e::ScreenChanges(levels, s) > 2000 &&
           s.Lit(ScreenX(-620), ScreenY(320), ScreenX(-340), ScreenY(-240)) > 20000;  // palette
  }));

  // Two strips, then a crate, then Select; the key card up and the pod right.
  ClickAt(-600, 270);
  ClickAt(WindowX(300), WindowY(200));
  ClickAt(WindowX(300), WindowY(-200));
  ClickAt(-528, 126);
  ClickAt(WindowX(600), WindowY(-250));
  ClickAt(-600, -162);  // Select
  DragWorld(600, 0, 600, 100);
  DragWorld(1200, 0, 1400, 0);
  ClickAt(WindowX(900), WindowY(-400));  // on nothing: the selection and its outline go
  MoveTo(600, 330);  // off the level, the toolbar and the palette
  e2e::Screenshot built;
  ASSERT_TRUE(Await("built", &built, blank, false));
  e2e::Sleep(0.5);
  ASSERT_TRUE(e2e::Capture("e2e_editor_built.png", &built));

  // F5 flies: the oxygen bar of play; Escape comes back to the editor as it was.
  Chord("F5");
  e2e::Screenshot flying, back;
  ASSERT_TRUE(e2e::WaitForScreen("e2e_editor_flying.png", &flying, [](const e2e::Screenshot& s) {
    return s.Lit(ScreenX(-210), ScreenY(-297), ScreenX(20), ScreenY(-303)) > 2500;
  })) << "no flight";
  e2e::Key("Escape");
  ASSERT_TRUE(Await("back", &back, built, true)) << "not back as it was";

  // Undo twice takes the pod and the card back; redo twice brings them again.
  e2e::Screenshot undone, redone;
  Chord("ctrl+z");
  Chord("ctrl+z");
  ASSERT_TRUE(Await("undone", &undone, built, false));
  Chord("ctrl+y");
  Chord("ctrl+y");
  ASSERT_TRUE(Await("redone", &redone, built, true));

  // Share asks for a win first: the level flies with its tour; Escape comes back as it was.
  e2e::Screenshot touring, reopened;
  Chord("ctrl+k");
  ASSERT_TRUE(Await("share_flies", &touring, built, false)) << "no flight before sharing";
  e2e::Key("Escape");
  ASSERT_TRUE(Await("share_back", &reopened, built, true)) << "not back as it was";

  // Escape leaves the editor for the level select; Back, and Escape on the main menu, end it.
  e2e::Screenshot left;
  e2e::Key("Escape");
  ASSERT_TRUE(Await("left", &left, reopened, false));
  ClickAt(-500, -310);
  EXPECT_EQ(e2e::EscapeUntilEnded(&game, 30.0), 0) << e2e::Output(&game);
  EXPECT_EQ(e2e::Run(std::string("rmdir ") + data), 0) << "the editor saved without being asked";
}

}  // namespace
