// A run of level 1 played by keys from outside, recorded with --record: --verify finds it ends
// exactly as recorded, and with one input of the file changed names the step where it differs.
// The attempt ends as the oxygen runs out, so this takes a minute. And --replay of a golden run
// opens the game watching it, until a key ends it on the result screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e.h"
#include "e2e_launch.h"

namespace {

int Verify(const std::string& file, std::string* output) {
  e2e::Game check;
  if (!e2e::StartIn(&check, FARVANE_RUN_DIR, FARVANE_EXE, {"--verify", file})) return -1;
  const int status = e2e::Wait(&check, 120.0);
  *output = check.output;
  return status;
}

long SizeOf(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 ? (long)s.st_size : -1;
}

TEST(RecordAndVerify, ARunPlayedByKeysVerifiesAndOneChangedInputIsNamed) {
  e2e::TempDir dir;
  const std::string file = dir.path + "/run.rpl";
  e2e::Game game;
  ASSERT_TRUE(e2e::StartIn(&game, FARVANE_RUN_DIR, FARVANE_EXE, {"--record", file}) &&
              e2e::ReachMainMenu(&game))
      << e2e::Output(&game);
  e2e::Run("xdotool mousemove 1800 45");
  e2e::Screenshot menu, levels, overview, play;
  ASSERT_TRUE(e2e::Capture("e2e_record_menu.png", &menu));
  e2e::Key("Down");
  e2e::Key("Return");
  e2e::WaitForScreen("e2e_record_level_select.png", &levels, [&](const e2e::Screenshot& s) {
    return e2e::ScreenChanges(menu, s) > 5000;
  });
  e2e::Key("Return");
  e2e::PlayPastTheTour(&game, levels, "e2e_record_", &overview, &play);

  // Some flying: thrust right and up, the pointer swinging the ship round.
  e2e::Run(e2e::FocusCommand() + "xdotool keydown d");
  e2e::Run("xdotool mousemove 1500 300");
  e2e::Sleep(0.6);
  e2e::Run("xdotool keyup d keydown w");
  e2e::Run("xdotool mousemove 400 900");
  e2e::Sleep(0.4);
  e2e::Run("xdotool keyup w");

  // The oxygen runs out (under a minute); the attempt's replay is written as it ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (SizeOf(file) <= 0 && e2e::Running(&game) && std::chrono::steady_clock::now() < deadline)
    e2e::Sleep(0.5);
  ASSERT_GT(SizeOf(file), 0) << "no replay written\n" << e2e::Output(&game);
  e2e::Run("kill " + std::to_string(game.pid));
  e2e::Wait(&game, 30.0);

  std::string output;
  EXPECT_EQ(Verify(file, &output), 0) << output;
  EXPECT_NE(output.find("replay verified: level 1 lost"), std::string::npos) << output;

  // The first step with the right thrust held, without it.
  FILE* in = fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::vector<unsigned char> bytes(4 << 20);
  bytes.resize(fread(bytes.data(), 1, bytes.size(), in));
  fclose(in);
  const size_t header = 45, stepBytes = 23, right = 1u << 3;
  int step = 0;
  for (size_t at = header; at + stepBytes <= bytes.size() && !step; at += stepBytes) {
    if (bytes[at] & right) {
      bytes[at] &= (unsigned char)~right;
      step = (int)((at - header) / stepBytes) + 1;
    }
  }
  ASSERT_GT(step, 0) << "the recorded run never thrusts right";
  const std::string changed = dir.path + "/changed.rpl";
  FILE* out = fopen(changed.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
  EXPECT_EQ(Verify(changed, &output), 1) << output;
  EXPECT_NE(output.find("replay differs at step " + std::to_string(step) + " of"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("the ship"), std::string::npos) << output;
}

TEST(ReplayOption, OpensWatchingTheRunAndAKeyEndsItOnTheResultScreen) {
  const std::string file = std::string(FARVANE_SOURCE_DIR) + "/tests/replays/level1_fast.rpl";
  e2e::Game game;
  ASSERT_TRUE(e2e::StartIn(&game, FARVANE_RUN_DIR, FARVANE_EXE, {"--replay", file}) &&
              e2e::WaitForWindow(&game, 10.0))
      << e2e::Output(&game);
  // Past the tour: the recorded flight with its HUD, the oxygen bar under the ship, and the
  // line saying it is a replay at the top.
  e2e::Screenshot watching, result;
  e2e::WaitForScreen("e2e_replay_watching.png", &watching, [&](const e2e::Screenshot& s) {
    return !e2e::Running(&game) ||
           s.Lit(e2e::ScreenX(-210), e2e::ScreenY(-297), e2e::ScreenX(20), e2e::ScreenY(-303)) >
               2500;
  }, 60.0);
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);
  EXPECT_GT(watching.Lit(e2e::ScreenX(-220), e2e::ScreenY(345), e2e::ScreenX(220),
                         e2e::ScreenY(322)),
            800)
      << "no replay line at the top";
  e2e::Key("k");
  // The level won as recorded: the result screen's panel covers the view.
  EXPECT_TRUE(e2e::WaitForScreen("e2e_replay_result.png", &result, [&](const e2e::Screenshot& s) {
    return e2e::ScreenChanges(watching, s) > 20000;
  }));
  e2e::Run("kill " + std::to_string(game.pid));
  e2e::Wait(&game, 30.0);
}

}  // namespace
