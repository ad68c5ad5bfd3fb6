// The game started from folders other than its own finds its files, or says where it looked.
#include <gtest/gtest.h>

#include "e2e_launch.h"

TEST(Anywhere, FromTheRepositoryRootTheMainMenuHasItsPictures) {
  e2e::Game game;
  ASSERT_TRUE(e2e::StartIn(&game, FARVANE_SOURCE_DIR, FARVANE_EXE));
  ASSERT_TRUE(e2e::ReachMainMenu(&game)) << e2e::Output(&game);
  e2e::Screenshot menu;
  ASSERT_TRUE(e2e::Capture("e2e_anywhere_menu.png", &menu));
  e2e::ExpectTitle(menu);
  EXPECT_EQ(e2e::HoldUntilEnded(&game, "Escape"), 0);
  EXPECT_EQ(game.output.find("Cannot"), std::string::npos) << game.output;
  EXPECT_EQ(game.output.find("No \"Art Asset\""), std::string::npos) << game.output;
}

TEST(Anywhere, WithoutItsFilesOneLineSaysWhereItLookedAndTheGameRuns) {
  e2e::TempDir alone, elsewhere;
  const std::string exe = alone.path + "/farvane";
  ASSERT_EQ(e2e::Run("cp '" FARVANE_EXE "' '" + exe + "'"), 0);
  e2e::Game game;
  ASSERT_TRUE(e2e::StartIn(&game, elsewhere.path, exe));
  // Without its pictures the menu shows no title to wait for: Escape until the game ends.
  ASSERT_TRUE(e2e::WaitForWindow(&game, 10.0)) << e2e::Output(&game);
  EXPECT_EQ(e2e::EscapeUntilEnded(&game, 30.0), 0);
  const std::string line = "No \"Art Asset\" folder in " + elsewhere.path + ", " + alone.path +
                           ", " + alone.path + "/../share/farvane: the game runs without its files.\n";
  EXPECT_EQ(game.output.rfind(line, 0), 0u) << game.output;
}
