// Where the game's files are looked for: the working directory, then beside the executable,
// then the installed data folder; an executable path that cannot be read leaves only the first.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "KVSystem.h"

namespace {

std::string Cwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

struct DataFolder : testing::Test {
  std::string root, start;
  void SetUp() override {
    start = Cwd();
    char pattern[] = "/tmp/farvane_data_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    for (const char* dir : {"/here", "/game", "/game/Art Asset", "/usr", "/usr/bin", "/usr/share",
                            "/usr/share/farvane", "/usr/share/farvane/Art Asset", "/empty"})
      ASSERT_EQ(mkdir((root + dir).c_str(), 0700), 0) << dir;
    ASSERT_EQ(chdir((root + "/here").c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(start.c_str()), 0);
    ASSERT_EQ(system(("rm -rf '" + root + "'").c_str()), 0);
  }
};

TEST_F(DataFolder, FirstFolderHoldingTheFilesWinsAndNoneFoundIsOneLine) {
  struct Case {
    std::string exe;     // relative to root; "-" for a path that could not be read
    std::string marker;
    int found;
    std::string ends;    // the working directory after, relative to root
    std::string line;    // printed, with {root} for the temporary folder
  } cases[] = {
      {"/game/farvane", "Art Asset", 1, "/game", ""},
      {"/usr/bin/farvane", "Art Asset", 1, "/usr/share/farvane", ""},
      {"/empty/farvane", "Art Asset", 0, "/here",
       "No \"Art Asset\" folder in {root}/here, {root}/empty, {root}/empty/../share/farvane: "
       "the game runs without its files.\n"},
      {"-", "Art Asset", 0, "/here",
       "No \"Art Asset\" folder in {root}/here: the game runs without its files.\n"},
      {"/game/farvane", "bin", 0, "/here",
       "No \"bin\" folder in {root}/here, {root}/game, {root}/game/../share/farvane: "
       "the game runs without its files.\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(chdir((root + "/here").c_str()), 0);
    const std::string exe = c.exe == "-" ? "" : root + c.exe;
    testing::internal::CaptureStdout();
    EXPECT_EQ(KVSysChangeToDataFolder(c.marker.c_str(), exe.c_str(), "../share/farvane"), c.found)
        << c.exe;
    std::string line = c.line;
    for (size_t at; (at = line.find("{root}")) != std::string::npos;) line.replace(at, 6, root);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line) << c.exe;
    EXPECT_EQ(Cwd(), root + c.ends) << c.exe;
  }
  // The working directory holding the files is never left, whatever the executable says.
  ASSERT_EQ(mkdir((root + "/here/Art Asset").c_str(), 0700), 0);
  EXPECT_EQ(KVSysChangeToDataFolder("Art Asset", (root + "/game/farvane").c_str(), "../share/farvane"), 1);
  EXPECT_EQ(Cwd(), root + "/here");
  EXPECT_EQ(KVSysChangeToDataFolder("Art Asset", nullptr, nullptr), 1);
}

TEST(ExecutablePath, IsThisProgram) {
  const std::string path = KVSysExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "test_data_folder");
}

}  // namespace
