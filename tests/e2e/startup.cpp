// The built game, started as a player would: banner, the two logos, the main menu, Escape.
#include <gtest/gtest.h>

#include "support.h"

TEST(Startup, LogosThenMainMenuThenEscapeEndsCleanly) {
  e2e::Game game;
  ASSERT_TRUE(e2e::Start(&game));
  ASSERT_TRUE(e2e::WaitForWindow(&game, 10.0)) << e2e::Output(&game);
  const auto shown = std::chrono::steady_clock::now();
  auto sleepUntil = [&](double seconds) {
    std::this_thread::sleep_until(shown + std::chrono::duration<double>(seconds));
  };
  sleepUntil(0.6);
  EXPECT_EQ(e2e::Output(&game).rfind("Quorvex version: 3.05\n\nGraphics: OpenGL\n", 0), 0u)
      << game.output;

  // Full screen on the 1920 x 1080 test screen: the logos sit in the middle.
  e2e::Screenshot first, second;
  ASSERT_TRUE(e2e::Capture("e2e_logo1.png", &first));
  EXPECT_EQ(first.width, 1920);
  EXPECT_GT(first.Lit(510, 390, 1410, 690), 2000) << "the first logo is not on screen";
  EXPECT_EQ(first.Lit(0, 0, 400, 300), 0) << "the splash draws nothing but its logo";

  sleepUntil(2.7);
  ASSERT_TRUE(e2e::Capture("e2e_logo2.png", &second));
  EXPECT_GT(second.Lit(510, 350, 1410, 730), 2000) << "the second logo is not on screen";
  int differing = 0;
  for (int y = 350; y < 730; y += 4)
    for (int x = 510; x < 1410; x += 4) differing += first.Pixel(x, y) != second.Pixel(x, y);
  EXPECT_GT(differing, 500) << "the second logo looks like the first";

  // Past four seconds the main menu runs; Escape there, and only there, ends the program.
  sleepUntil(5.0);
  ASSERT_TRUE(e2e::Running(&game));
  e2e::Key("Escape");
  EXPECT_EQ(e2e::Wait(&game, 10.0), 0) << game.output;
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
