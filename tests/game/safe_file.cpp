// The one way the game writes and reads its files: a write leaves the old file or the new one
// whole (a write refused by the system part way, a process killed at any moment), never
// follows a link, never replaces what a new file must not, and leaves no temporary file
// behind; a read takes only a plain file of at most its size, and never waits on a FIFO.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SafeFile.h"
#include "e2e_launch.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Names in the folder, hidden ones too: a temporary file left behind shows here.
int Entries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  int n = 0;
  while (const dirent* e = readdir(dir)) n += e->d_name[0] != '.' || e->d_name[1] > '.';
  closedir(dir);
  return n;
}

const char* Write(const std::string& path, const std::string& text, FileWriteMode mode) {
  return WriteFileSafely(path.c_str(), text.data(), text.size(), mode);
}

TEST(SafeFile, WritesNewFilesAndReplacesOnlyPlainOnes) {
  e2e::TempDir dir;
  const std::string d = dir.path;
  Put(d + "/old", "old");
  Put(d + "/outside", "outside");
  ASSERT_EQ(symlink((d + "/outside").c_str(), (d + "/link").c_str()), 0);
  ASSERT_EQ(symlink((d + "/nowhere").c_str(), (d + "/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((d + "/folder").c_str(), 0755), 0);
  const struct {
    const char* name;
    std::string path;
    FileWriteMode mode;
    const char* why;  // null: written
  } cases[] = {
      {"a new file", d + "/new", FILE_NEW_ONLY, nullptr},
      {"a new file onto one that is there", d + "/old", FILE_NEW_ONLY, kFileTaken},
      {"a new file onto a broken link", d + "/dangling", FILE_NEW_ONLY, kFileTaken},
      {"replacing a plain file", d + "/old", FILE_REPLACE, nullptr},
      {"replacing an absent file makes it", d + "/made", FILE_REPLACE, nullptr},
      {"replacing through a link", d + "/link", FILE_REPLACE, "it is a link, not a plain file"},
      {"replacing a FIFO", d + "/fifo", FILE_REPLACE, "it is not a plain file"},
      {"replacing a folder", d + "/folder", FILE_REPLACE, "it is not a plain file"},
      {"into a folder that is not there", d + "/none/file", FILE_NEW_ONLY,
       "the folder does not exist"},
      {"a path ending in a slash", d + "/", FILE_NEW_ONLY, "it names no file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only plain files are looked into: opening the FIFO to look would wait for a writer.
    struct stat st;
    const bool plain = lstat(c.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const std::string before = plain ? Contents(c.path) : "";
    const char* why = Write(c.path, "written", c.mode);
    if (c.why) {
      EXPECT_STREQ(why, c.why);
      if (plain) {
        EXPECT_EQ(Contents(c.path), before);
      }
    } else {
      EXPECT_EQ(why, nullptr) << why;
      EXPECT_EQ(Contents(c.path), "written");
    }
  }
  EXPECT_EQ(Contents(d + "/outside"), "outside") << "written through the link";
  EXPECT_FALSE(PathTaken((d + "/nowhere").c_str())) << "made the broken link's target";
  // old, outside, link, dangling, fifo, folder, new, made: nothing else.
  EXPECT_EQ(Entries(d), 8);
}

TEST(SafeFile, AWriteRefusedPartWayLeavesTheOldFileWhole) {
  e2e::TempDir dir;
  const std::string path = dir.path + "/level.level";
  const std::string old(3000, 'o'), bigger(20000, 'n');
  Put(path, old);
  // The system refuses bytes past 4,096, as a full disk would.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const char* why = Write(path, bigger, FILE_REPLACE);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_NE(why, nullptr);
  EXPECT_EQ(Contents(path), old);
  EXPECT_EQ(Entries(dir.path), 1) << "a temporary file was left";
}

TEST(SafeFile, AProcessKilledWhileWritingLeavesTheOldFileOrTheNew) {
  e2e::TempDir dir;
  const std::string path = dir.path + "/run.rpl";
  const std::string old(1 << 20, 'o'), now(1 << 20, 'n');
  Put(path, old);
  for (int delay = 0; delay < 4000; delay += 200) {
    SCOPED_TRACE(delay);
    const pid_t child = fork();
    if (child == 0) {
      for (;;) Write(path, now, FILE_REPLACE);
    }
    usleep((useconds_t)delay);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string found = Contents(path);
    EXPECT_TRUE(found == old || found == now) << found.size() << " bytes";
  }
}

TEST(SafeFile, ReadsOnlyAPlainFileOfAtMostItsSize) {
  e2e::TempDir dir;
  const std::string d = dir.path;
  Put(d + "/small", "12345");
  Put(d + "/large", std::string(100, 'x'));
  ASSERT_EQ(symlink((d + "/small").c_str(), (d + "/link").c_str()), 0);
  ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0644), 0);
  const struct {
    const char* name;
    std::string path;
    const char* why;
  } cases[] = {
      {"a plain file", d + "/small", nullptr},
      {"larger than the format's size", d + "/large", "is too large"},
      {"a link", d + "/link", "is a link, not a plain file"},
      {"a FIFO, without waiting for a writer", d + "/fifo", "is not a plain file"},
      {"a folder", d, "is not a plain file"},
      {"nothing", d + "/none", "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char bytes[64];
    size_t size = 0;
    const char* why = ReadFileSafely(c.path.c_str(), bytes, sizeof bytes, &size);
    if (c.why) {
      EXPECT_STREQ(why, c.why);
    } else {
      ASSERT_EQ(why, nullptr) << why;
      EXPECT_EQ(std::string(bytes, size), "12345");
    }
  }
  EXPECT_EQ(FolderWritable(d.c_str()), nullptr);
  EXPECT_STREQ(FolderWritable((d + "/none").c_str()), "the folder does not exist");
  EXPECT_EQ(Entries(d), 4) << "the folder's check left its file";
}

}  // namespace
