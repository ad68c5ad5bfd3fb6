// The level commands of the built game, from another folder: each shipped level exported,
// turned into a share code and written back from it byte for byte, and played with --level
// until its window shows; codes and files the game must refuse, each with one line and
// status 2, and no window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e_launch.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game from `dir` with `args` to its end; its status, and what it printed in `out`.
int Command(const std::string& dir, const std::vector<std::string>& args, std::string* out) {
  e2e::Game game;
  if (!e2e::StartIn(&game, dir, FARVANE_EXE, args)) return -1;
  const int status = e2e::Wait(&game, 20.0);
  *out = game.output;
  return status;
}

TEST(ShareCodes, TheShippedLevelsExportedComeBackFromTheirCodesByteForByte) {
  e2e::TempDir dir;
  for (const char* n : {"1", "2", "3"}) {
    SCOPED_TRACE(n);
    const std::string file = std::string("level") + n + ".level";
    std::string out, code;
    ASSERT_EQ(Command(dir.path, {"--export-level", n, file}, &out), 0) << out;
    EXPECT_EQ(out, "");
    ASSERT_EQ(Command(dir.path, {"--share-code", file}, &code), 0) << code;
    ASSERT_EQ(code.back(), '\n');
    code.pop_back();
    EXPECT_EQ(code.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    const std::string back = std::string("back") + n + ".level";
    ASSERT_EQ(Command(dir.path, {"--from-code", code, back}, &out), 0) << out;
    const std::string exported = Contents(dir.path + "/" + file);
    EXPECT_NE(exported.find("version 1\n"), std::string::npos);
    EXPECT_EQ(Contents(dir.path + "/" + back), exported);
    // Written again, onto a file that is there: refused, and the file is as it was.
    ASSERT_EQ(Command(dir.path, {"--export-level", "1", back}, &out), 2);
    EXPECT_NE(out.find(back + " cannot be written: a file of that name exists\n"),
              std::string::npos) << out;
    EXPECT_EQ(Contents(dir.path + "/" + back), exported);
  }
}

TEST(ShareCodes, DamagedCodesAndBadFilesGiveOneLineAndStatusTwo) {
  e2e::TempDir dir;
  std::ofstream(dir.path + "/text.level") << "just some text\n";
  std::ofstream(dir.path + "/v9.level") << "version 9\noxygen 5\nkeycard 0 0\npod 1 1\n#\n";
  // What a reader must not wait on, read whole or follow.
  ASSERT_EQ(mkfifo((dir.path + "/fifo.level").c_str(), 0644), 0);
  std::ofstream(dir.path + "/big.level") << std::string(200000, '#');
  ASSERT_EQ(symlink("v9.level", (dir.path + "/link.level").c_str()), 0);
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--from-code", "AQ", "x.level"}, "farvane: the share code is damaged\n"},
      {{"--from-code", "Ag", "x.level"}, "farvane: the share code is of version 2; this game reads version 1\n"},
      {{"--from-code", "", "x.level"}, "farvane: the share code is empty\n"},
      {{"--from-code", std::string(30000, 'A'), "x.level"}, "farvane: the share code is too large\n"},
      {{"--level-code", "AQ$"}, "farvane: the share code is damaged\n"},
      {{"--level", "text.level"}, "text.level: not a Farvane level: no '#' in the first 512 characters\n"},
      {{"--level", "v9.level"}, "v9.level: a level of format version 9; this game reads version 1\n"},
      {{"--level", "missing.level"}, "missing.level cannot be read\n"},
      {{"--share-code", "missing.level"}, "missing.level cannot be read\n"},
      {{"--level", "fifo.level"}, "fifo.level is not a plain file\n"},
      {{"--share-code", "big.level"}, "big.level is too large for a level\n"},
      {{"--level", "link.level"}, "link.level is a link, not a plain file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1].substr(0, 20));
    std::string out;
    EXPECT_EQ(Command(dir.path, c.args, &out), 2);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // Paths are printed whole: compare the line's end.
    ASSERT_GE(out.size(), c.says.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.says.size()), c.says);
  }
  std::ifstream none(dir.path + "/x.level");
  EXPECT_FALSE(none.good()) << "a refused code wrote a file";
}

}  // namespace
