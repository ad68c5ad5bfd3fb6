// Run codes from outside: each golden run turned into a code by --run-code and checked by
// --verify-code ends with the same state hash as its file; a run with one input changed is
// told not to verify; damaged, cut and hostile codes, bad dates and missing files each give
// one line and status 2; --watch-code opens the game watching the run, --race-code racing it;
// --daily opens a date's flight. Prints each golden run's code size and what a minute of it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"
#include "e2e_launch.h"

namespace {

const std::string kReplays = std::string(FARVANE_SOURCE_DIR) + "/tests/replays/";

int Command(const std::vector<std::string>& args, std::string* out, double seconds = 120.0) {
  e2e::Game game;
  if (!e2e::StartIn(&game, FARVANE_RUN_DIR, FARVANE_EXE, args)) return -1;
  const int status = e2e::Wait(&game, seconds);
  *out = game.output;
  return status;
}

// The verdict line of a check: "replay verified: ..." or "replay differs ...".
std::string Verdict(const std::string& out) {
  const size_t at = out.find("replay ");
  return at == std::string::npos ? out : out.substr(at, out.find('\n', at) - at);
}

std::string CodeOf(const std::string& file) {
  std::string code;
  EXPECT_EQ(Command({"--run-code", file}, &code), 0) << code;
  EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 1) << code;
  return code.substr(0, code.find('\n'));
}

TEST(RunCodes, EachGoldenRunAsACodeVerifiesWithTheStateHashOfItsFile) {
  for (const char* name : {"level1_fast", "level1_parked", "level2_fast", "level3_hit"}) {
    SCOPED_TRACE(name);
    const std::string file = kReplays + name + ".rpl";
    const std::string code = CodeOf(file);
    std::string fromFile, fromCode;
    ASSERT_EQ(Command({"--verify", file}, &fromFile), 0) << fromFile;
    ASSERT_EQ(Command({"--verify-code", code}, &fromCode), 0) << fromCode;
    EXPECT_EQ(Verdict(fromCode), Verdict(fromFile));
    // The steps the check names give the run's length: 60 a second.
    int steps = 0;
    sscanf(Verdict(fromFile).c_str(), "replay verified: level %*d %*s at step %d", &steps);
    std::printf("%s: %zu characters of code for %.1f s, %.0f a minute\n", name, code.size(),
                steps / 60.0, code.size() * 3600.0 / (steps ? steps : 1));
  }
}

// The first step of level1_fast with the right thrust held, without it: a code of that run
// flies elsewhere, and says so.
TEST(RunCodes, ARunWithOneInputChangedDoesNotVerify) {
  std::ifstream in(kReplays + "level1_fast.rpl", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t header = 44, stepBytes = 22, right = 1u << 3;
  size_t at = header;
  while (at + stepBytes <= bytes.size() && !(bytes[at] & right)) at += stepBytes;
  ASSERT_LT(at, bytes.size());
  bytes[at] = (char)(bytes[at] & ~right);
  e2e::TempDir dir;
  const std::string changed = dir.path + "/changed.rpl";
  std::ofstream(changed, std::ios::binary) << bytes;
  const std::string code = CodeOf(changed);
  std::string out;
  EXPECT_EQ(Command({"--verify-code", code}, &out), 1) << out;
  EXPECT_NE(out.find("replay differs"), std::string::npos) << out;
  EXPECT_NE(out.find("The run does not verify against these level files: not shown as verified"),
            std::string::npos)
      << out;
}

TEST(RunCodes, TheFlightsOfTheDayKeptAsCodesVerify) {
  for (const char* date : {"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-07"}) {
    SCOPED_TRACE(date);
    std::ifstream in(kReplays + "daily_" + date + ".code");
    std::string code, out;
    std::getline(in, code);
    ASSERT_EQ(Command({"--verify-code", code}, &out), 0) << out;
    EXPECT_NE(out.find("replay verified: the custom level won"), std::string::npos) << out;
  }
}

TEST(RunCodes, BadCodesDatesAndFilesGiveOneLineAndStatusTwo) {
  const std::string good = CodeOf(kReplays + "level1_fast.rpl");
  std::string flipped = good;
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  const struct {
    std::vector<std::string> args;
    std::string line;
  } kCases[] = {
      {{"--verify-code", ""}, "farvane: the run code is empty\n"},
      {{"--verify-code", good.substr(0, good.size() / 2)}, "farvane: the run code is damaged\n"},
      {{"--verify-code", flipped}, "farvane: the run code is damaged\n"},
      {{"--watch-code", "not a code at all!"}, "farvane: the run code is damaged\n"},
      {{"--verify-code", std::string(4000, 'A')},
       "farvane: the run code is of version 0; this game reads version 1\n"},
      {{"--verify-code"}, "farvane: --verify-code needs CODE\n"},
      {{"--run-code", "/nowhere/at/all.rpl"}, "farvane: /nowhere/at/all.rpl: the replay cannot be read\n"},
      {{"--daily", "2027-02-30"}, "farvane: --daily: '2027-02-30' is no date; give it as YYYY-MM-DD\n"},
      {{"--daily", "2027-01-05", "--watch-code", good}, "farvane: --watch-code: one run option at a time\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : ""));
    std::string out;
    EXPECT_EQ(Command(c.args, &out, 20.0), 2);
    // The usage may follow a line about the command line itself; the line comes first.
    EXPECT_EQ(out.substr(0, c.line.size()), c.line);
    if (c.args[0] != "--verify-code" || c.args.size() > 1) {
      EXPECT_EQ(out, c.line);
    }
  }
}

// --watch-code and --race-code open the window on the run's level after checking it,
// --daily on the date's flight, and --level-code on the screen that says its maker's clear,
// checked first; each shows its picture within the limit.
TEST(RunCodes, WatchCodeAndDailyOpenTheGameOnTheirLevels) {
  const std::string code = CodeOf(kReplays + "level1_fast.rpl");
  std::string cleared;
  std::getline(std::ifstream(kReplays + "maker_cleared.code"), cleared);
  const struct {
    std::vector<std::string> args;
    const char* shot;
    const char* printed;
  } kCases[] = {{{"--watch-code", code}, "e2e_run_code_watching.png", "replay verified: level 1 won"},
                {{"--race-code", code}, "e2e_race_code.png", "replay verified: level 1 won"},
                {{"--daily", "2027-01-03"}, "e2e_daily_overview.png", nullptr},
                {{"--level-code", cleared}, "e2e_level_code_cleared.png",
                 "cleared by its maker in 4.8 s, 3 stars"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shot);
    e2e::Game game;
    ASSERT_TRUE(e2e::StartIn(&game, FARVANE_RUN_DIR, FARVANE_EXE, c.args) &&
                e2e::WaitForWindow(&game, 30.0))
        << e2e::Output(&game);
    if (c.printed) {
      EXPECT_TRUE(e2e::Printed(&game, c.printed)) << e2e::Output(&game);
    }
    e2e::Screenshot shot;
    // The level's stars and objects, not the splash's black: many lit pixels.
    EXPECT_TRUE(e2e::WaitForScreen(c.shot, &shot, [&](const e2e::Screenshot& s) {
      return !e2e::Running(&game) || s.Lit(0, 0, s.width, s.height) > 200000;
    }, 60.0));
    EXPECT_TRUE(e2e::Running(&game)) << e2e::Output(&game);
    e2e::Run("kill " + std::to_string(game.pid));
    e2e::Wait(&game, 30.0);
  }
}

}  // namespace
