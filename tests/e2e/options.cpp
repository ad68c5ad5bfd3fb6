// The command line: help, version, a window instead of full screen, the replay options' files
// that cannot be used, and what is not an option.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "e2e_launch.h"

namespace {

// The tests below compare this text byte for byte with what the program prints, so a new option or
// a changed space in the help must be made here too. It stands alone for --help with status 0, and
// follows a one-line error when the arguments themselves are refused with status 2.
const char kUsage[] =
    "Usage: farvane [option]\n"
    "  --windowed  start in a 1280 x 720 window instead of full screen\n"
    "  --record FILE  write each finished attempt's replay to FILE, then FILE.2, ...\n"
    "  --replay FILE  open the game watching the replay in FILE\n"
    "  --verify FILE  check the replay in FILE without a window: exit 0 when it ends as\n"
    "                 recorded, 1 naming the first step that differs, 2 when unusable\n"
    "  --version   print the engine's version and exit\n"
    "  --help      print this help and exit\n"
    "  --export-level N FILE  write shipped level N (1 to 3) as a custom level file\n"
    "  --level FILE           play a custom level file\n"
    "  --level-code CODE      play the level of a share code\n"
    "  --share-code FILE      print the share code of a level file\n"
    "  --from-code CODE FILE  write the level file of a share code\n"
    "  --run-code FILE        print the run code of the replay in FILE\n"
    "  --watch-code CODE      open the game watching the run of a run code, then race it\n"
    "  --race-code CODE       fly the level of a run code with its run as the ghost\n"
    "  --verify-code CODE     check a run code's run without a window, as --verify does\n"
    "  --daily [YYYY-MM-DD]   fly the flight of the day (UTC), or of the date given\n";

// A golden run with its level files' hash changed: a replay of other level files.
std::string ReplayOfOtherLevelFiles(const e2e::TempDir& dir) {
  // The golden replay is only read; the changed copy goes into the caller's temporary directory.
  const std::string from = std::string(FARVANE_SOURCE_DIR) + "/tests/replays/level1_fast.rpl";
  const std::string to = dir.path + "/other.rpl";
  FILE* in = fopen(from.c_str(), "rb");
  std::vector<unsigned char> bytes(1 << 20);
  // Shrinks the 1 MiB buffer to the bytes really read. A file that did not open leaves it empty,
  // which fails the size check below without ending the function, as EXPECT does not return.
  bytes.resize(in ? fread(bytes.data(), 1, bytes.size(), in) : 0);
  if (in) fclose(in);
  EXPECT_GT(bytes.size(), 44u) << from;
  // XOR with 0xFF flips all eight bits, so the byte differs from the recorded one whatever it was:
  // 0x3A becomes 0xC5. The guard keeps the index in range when the read came up short.
  if (bytes.size() > 28) bytes[28] ^= 0xFF;  // the hash of the level's files starts there
  FILE* out = fopen(to.c_str(), "wb");
  if (out) {
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
  }
  return to;
}

TEST(Options, AnswerAndExitWithoutAWindow) {
  e2e::TempDir dir;
  const std::string other = ReplayOfOtherLevelFiles(dir);
  // One command line with its exact exit status and its whole output. The args may not be empty,
  // since args[0] labels a failure.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
  } cases[] = {
      {{"--help"}, 0, kUsage},
      {{"--version"}, 0, "Quorvex version: 3.05\n\n"},
      {{"--windowed", "--version"}, 0, "Quorvex version: 3.05\n\n"},
      {{"--bogus"}, 2, std::string("farvane: unknown option '--bogus'\n") + kUsage},
      {{"level1"}, 2, std::string("farvane: unknown option 'level1'\n") + kUsage},
      {{"--help", "-x"}, 0, kUsage},
      {{"-windowed"}, 2, std::string("farvane: unknown option '-windowed'\n") + kUsage},
      {{"--verify"}, 2, std::string("farvane: --verify needs FILE\n") + kUsage},
      {{"--export-level", "1"}, 2, std::string("farvane: --export-level needs N FILE\n") + kUsage},
      {{"--replay", "/nowhere.rpl"}, 2, "farvane: /nowhere.rpl: the replay cannot be read\n"},
      {{"--verify", "Data/Level1InstanceStatic.txt"}, 2,
       "farvane: Data/Level1InstanceStatic.txt: not a Farvane replay\n"},
      {{"--verify", other}, 2, "farvane: the replay is of other level 1 files than this game's\n"},
      {{"--replay", other}, 2, "farvane: the replay is of other level 1 files than this game's\n"},
      {{"--export-level", "4", "x"}, 2,
       std::string("farvane: --export-level: '4' is no level; the levels are 1, 2 and 3\n") + kUsage},
      {{"--level"}, 2, std::string("farvane: --level needs FILE\n") + kUsage},
      {{"--level", "a", "--level-code", "b"}, 2,
       std::string("farvane: --level-code: one level option at a time\n") + kUsage},
  };
  for (const Case& c : cases) {
    // A new Game for each case, so that no output of an earlier run is compared.
    e2e::Game game;
    // Runs in the game's run folder, against which the relative Data/ path in the table is
    // resolved. A failed start ends the test, while a wrong status or text lets the other cases go
    // on.
    ASSERT_TRUE(e2e::StartIn(&game, FARVANE_RUN_DIR, FARVANE_EXE, c.args));
    EXPECT_EQ(e2e::Wait(&game, 10.0), c.status) << c.args[0];
    EXPECT_EQ(game.output, c.output) << c.args[0];
  }
}

TEST(Options, WindowedStartsInThe1280By720Window) {
  e2e::Game game;
  ASSERT_TRUE(e2e::StartIn(&game, FARVANE_RUN_DIR, FARVANE_EXE, {"--windowed"}));
  // The search below does not wait for a window by itself, so the window has to be there first.
  ASSERT_TRUE(e2e::WaitForWindow(&game, 10.0)) << e2e::Output(&game);
  // xdotool chains the two commands: getwindowgeometry reports on the window that the search
  // found. The anchors keep out longer titles that contain the name.
  FILE* p = popen("xdotool search --name '^Farvane$' getwindowgeometry", "r");
  ASSERT_NE(p, nullptr);
  char text[512] = {};
  // Reading one byte less than the zeroed buffer holds keeps text terminated for the failure
  // message.
  const size_t n = fread(text, 1, sizeof text - 1, p);
  pclose(p);
  EXPECT_NE(std::string(text, n).find("Geometry: 1280x720"), std::string::npos) << text;
  e2e::Screenshot shot;
  ASSERT_TRUE(e2e::Capture("e2e_options_windowed.png", &shot));
  // A 1280 x 720 window centred on 1920 x 1080 starts at (320, 180), so this 300 x 160 corner
  // stays dark with 20 pixels to spare; a full-screen game would cover it.
  EXPECT_EQ(shot.Lit(0, 0, 300, 160), 0) << "the game covers the screen's corner";
  EXPECT_EQ(e2e::EscapeUntilEnded(&game, 30.0), 0) << game.output;
}

}  // namespace
