// The built game, started as a player would: banner, the two logos, the main menu, Escape.
#include <gtest/gtest.h>

#include "e2e.h"

TEST(Startup, LogosThenMainMenuThenEscapeEndsCleanly) {
  e2e::Game game;
  ASSERT_TRUE(e2e::Start(&game));
  ASSERT_TRUE(e2e::WaitForWindow(&game, 10.0)) << e2e::Output(&game);
  e2e::Printed(&game, "Graphics: OpenGL\n");
  EXPECT_EQ(e2e::Output(&game).rfind("Quorvex version: 3.05\n\nGraphics: OpenGL\n", 0), 0u)
      << game.output;

  // Full screen on the 1920 x 1080 test screen: the logos sit in the middle. Each is waited
  // for, however long the first frames take on a busy machine.
  e2e::Screenshot first, second, menu;
  e2e::WaitForScreen("e2e_logo1.png", &first,
                     [](const e2e::Screenshot& s) { return s.Lit(510, 390, 1410, 690) > 2000; });
  EXPECT_EQ(first.width, 1920);
  EXPECT_GT(first.Lit(510, 390, 1410, 690), 2000) << "the first logo is not on screen";
  EXPECT_EQ(first.Lit(0, 0, 400, 300), 0) << "the splash draws nothing but its logo";

  auto differing = [&](const e2e::Screenshot& s) {
    int n = 0;
    for (int y = 350; y < 730; y += 4)
      for (int x = 510; x < 1410; x += 4) n += first.Pixel(x, y) != s.Pixel(x, y);
    return n;
  };
  e2e::WaitForScreen("e2e_logo2.png", &second, [&](const e2e::Screenshot& s) {
    return s.Lit(510, 350, 1410, 730) > 2000 && differing(s) > 500;
  });
  EXPECT_GT(second.Lit(510, 350, 1410, 730), 2000) << "the second logo is not on screen";
  EXPECT_GT(differing(second), 500) << "the second logo looks like the first";

  // Then the main menu runs; Escape there, and only there, ends the program.
  using e2e::ScreenX;
  using e2e::ScreenY;
  e2e::WaitForScreen("e2e_startup_main_menu.png", &menu, [](const e2e::Screenshot& s) {
    return s.Lit(ScreenX(-500), ScreenY(310), ScreenX(500), ScreenY(190)) > 5000;
  });
  ASSERT_TRUE(e2e::Running(&game));
  EXPECT_EQ(e2e::HoldUntilEnded(&game, "Escape"), 0) << game.output;
}

TEST(Startup, RunsSilentWithoutAnAudioDevice) {
  e2e::Game game;
  ASSERT_TRUE(e2e::Start(&game, {"SDL_AUDIODRIVER=nosuchdriver"}));
  ASSERT_TRUE(e2e::WaitForWindow(&game, 10.0)) << e2e::Output(&game);
  EXPECT_EQ(e2e::EscapeUntilEnded(&game, 20.0), 0) << game.output;
  // Said once, and no sound complains on its own.
  const std::string silent = "): the game runs silent\n";
  const size_t first = game.output.find(silent);
  EXPECT_NE(first, std::string::npos) << game.output;
  EXPECT_EQ(game.output.find(silent, first + 1), std::string::npos) << game.output;
  EXPECT_EQ(game.output.find("Cannot load sound"), std::string::npos) << game.output;
}

TEST(Startup, NoDisplayIsOneClearLineAndStatusOne) {
  e2e::Game game;
  ASSERT_TRUE(e2e::Start(&game, {"DISPLAY", "WAYLAND_DISPLAY"}));
  EXPECT_EQ(e2e::Wait(&game, 10.0), 1);
  EXPECT_EQ(game.output,
            "Quorvex version: 3.05\n\n"
            "Farvane could not open its window: no display or no OpenGL 2.0 context.\n");
}
