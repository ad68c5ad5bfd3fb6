// The tractor beam as a player meets it: into level 2 by keys, past the tour, the left mouse
// button held with the pointer ahead of the ship. Full screen 1920 x 1080 (window
// units x 1.5); screenshots are kept in the run folder.
#include <gtest/gtest.h>

#include <string>

#include "e2e.h"

namespace {

// Screen pixel of a world position, the camera on the ship at the origin.
std::string At(double x, double y) {
  return std::to_string((int)((x + 640) * 1.5)) + " " + std::to_string((int)((360 - y) * 1.5));
}

// Pixels that differ between two shots along the ship's axis, from 40 to 180 units ahead:
// where the beam lies and nothing else moves.
int BeamPixels(const e2e::Screenshot& a, const e2e::Screenshot& b) {
  int n = 0;
  for (int y = (int)((360 - 3) * 1.5); y <= (int)((360 + 3) * 1.5); ++y)
    for (int x = (int)((640 + 40) * 1.5); x < (int)((640 + 180) * 1.5); ++x)
      n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

TEST(Beam, HoldingTheLeftButtonDrawsTheBeamAheadOfTheShipUntilReleased) {
  e2e::Game game;
  ASSERT_TRUE(e2e::StartAtMainMenu(&game)) << e2e::Output(&game);
  e2e::Run("xdotool mousemove " + At(560, 330));  // off every button, so the keys drive
  e2e::Sleep(0.3);
  for (const char* key : {"Down", "Return", "1", "Down", "Down"}) {
    e2e::Key(key);
    e2e::Sleep(0.5);
    // The cheat unlocks every level; level 2 cannot be chosen before it is seen.
    if (key[0] == '1') {
      ASSERT_TRUE(e2e::Printed(&game, "CHEAT ENABLED")) << game.output;
    }
  }
  e2e::Screenshot levels, overview, play;
  ASSERT_TRUE(e2e::Capture("e2e_beam_level_select.png", &levels));
  e2e::Key("Return");
  // Space held through the tour, whose overview always runs its three seconds.
  e2e::PlayPastTheTour(&game, levels, "e2e_beam_", &overview, &play);
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);

  // Aimed where the first layout put a crate; the layouts keep changing, so only the beam
  // itself is looked for.
  e2e::Run("xdotool mousemove " + At(250, 0));
  e2e::Sleep(0.5);
  e2e::Screenshot before, held, after;
  ASSERT_TRUE(e2e::Capture("e2e_beam_before.png", &before));
  e2e::Run("xdotool mousedown 1");
  e2e::WaitForScreen("e2e_beam_held.png", &held,
                     [&](const e2e::Screenshot& s) { return BeamPixels(before, s) > 500; });
  e2e::Run("xdotool mouseup 1");
  e2e::WaitForScreen("e2e_beam_released.png", &after,
                     [&](const e2e::Screenshot& s) { return BeamPixels(before, s) < 50; });

  EXPECT_GT(BeamPixels(before, held), 500) << "no beam in front of the ship";
  EXPECT_LT(BeamPixels(before, after), 50) << "the beam stayed after the release";
  kill(game.pid, SIGTERM);
  e2e::Wait(&game, 5.0);
}

}  // namespace
