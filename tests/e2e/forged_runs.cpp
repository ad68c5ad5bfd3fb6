// Runs that cannot be vouched for, given to the built game from outside: --verify refuses a
// golden run's header alone (no steps), one with its end or steps taken away, and one cut
// after any of its steps with the header made to match; --record refuses, before any play,
// a file that is there and a folder it cannot write, each with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_launch.h"

namespace {

const size_t kHeader = 44, kStep = 22;

std::vector<unsigned char> Golden(const char* name) {
  std::ifstream in(std::string(FARVANE_SOURCE_DIR) + "/tests/replays/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void Put32(std::vector<unsigned char>* bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = (unsigned char)(v >> (8 * i));
}

uint32_t Get32(const std::vector<unsigned char>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | bytes[at + i];
  return v;
}

// The state hash of step `n`'s digest (FNV-1a of its three words), as a forger would set it.
uint32_t DigestHashOf(const std::vector<unsigned char>& bytes, int n) {
  uint32_t h = 2166136261u;
  const size_t at = kHeader + (size_t)(n - 1) * kStep + 10;
  for (size_t i = 0; i < 12; ++i) h = (h ^ bytes[at + i]) * 16777619u;
  return h;
}

// Runs the game with `args` from `dir`; its status and output.
int Command(const std::string& dir, const std::vector<std::string>& args, std::string* out) {
  e2e::Game game;
  if (!e2e::StartIn(&game, dir, FARVANE_EXE, args)) return -1;
  const int status = e2e::Wait(&game, 60.0);
  *out = game.output;
  return status;
}

int Lines(const std::string& s) { return (int)std::count(s.begin(), s.end(), '\n'); }

TEST(ForgedRuns, VerifyRefusesARunWithoutItsStepsOrItsEnd) {
  e2e::TempDir dir;
  const std::vector<unsigned char> golden = Golden("level1_fast.rpl");
  ASSERT_GT(golden.size(), kHeader + 10 * kStep);
  const int steps = (int)Get32(golden, 36);
  ASSERT_EQ(golden.size(), kHeader + (size_t)steps * kStep);

  // Cut after step n, the count and the state hash made the cut file's own.
  auto cutAfter = [&](int n) {
    std::vector<unsigned char> b(golden.begin(), golden.begin() + (long)(kHeader + n * kStep));
    Put32(&b, 36, (uint32_t)n);
    Put32(&b, 40, DigestHashOf(golden, n));
    return b;
  };
  std::vector<unsigned char> header(golden.begin(), golden.begin() + kHeader);
  Put32(&header, 36, 0);
  std::vector<unsigned char> unended = golden;
  unended[27] = 0;
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    int status;
    std::string says;
  } cases[] = {
      {"the header alone, 0 steps", header, 2, "the replay holds no steps"},
      {"the end taken away", unended, 2, "the replay is damaged: its attempt never ended"},
      {"cut after its first step", cutAfter(1), 1, "replay differs at step 1 of 1"},
      {"cut a step before its end", cutAfter(steps - 1), 1,
       "replay differs at step " + std::to_string(steps - 1) + " of " +
           std::to_string(steps - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.path + "/forged.rpl";
    std::remove(file.c_str());
    std::ofstream(file, std::ios::binary)
        .write((const char*)c.bytes.data(), (std::streamsize)c.bytes.size());
    std::string out;
    EXPECT_EQ(Command(FARVANE_RUN_DIR, {"--verify", file}, &out), c.status) << out;
    // Refused as read, before the game starts (which prints its versions); or as simulated.
    if (c.status == 2) {
      EXPECT_EQ(Lines(out), 1) << out;
    }
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("verified"), std::string::npos) << out;
  }
  // The whole run still verifies.
  std::string out;
  EXPECT_EQ(Command(FARVANE_RUN_DIR,
                    {"--verify", std::string(FARVANE_SOURCE_DIR) + "/tests/replays/level1_fast.rpl"},
                    &out),
            0)
      << out;
}

TEST(ForgedRuns, RecordRefusesAFileThatIsThereAndAFolderItCannotWriteBeforeAnyPlay) {
  e2e::TempDir dir;
  std::ofstream(dir.path + "/notes.txt") << "the player's own notes\n";
  std::ofstream(dir.path + "/plain") << "a file, not a folder\n";
  const struct {
    const char* name;
    std::string file;
    std::string says;
  } cases[] = {
      {"a file that is there", dir.path + "/notes.txt",
       "notes.txt exists; --record writes only new files"},
      {"a folder that is not there", dir.path + "/none/run.rpl",
       "the folder does not exist; --record cannot write there"},
      {"a file for a folder", dir.path + "/plain/run.rpl",
       "the folder does not exist; --record cannot write there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    // Refused at once: no window is opened, so no display is needed for the answer.
    EXPECT_EQ(Command(dir.path, {"--record", c.file}, &out), 2) << out;
    EXPECT_EQ(Lines(out), 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  std::ifstream notes(dir.path + "/notes.txt");
  std::string kept((std::istreambuf_iterator<char>(notes)), {});
  EXPECT_EQ(kept, "the player's own notes\n");
}

}  // namespace
