// The replay file: what is written reads back the same, and a damaged, cut or hostile file is
// refused with its one line.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ReplayFile.h"

namespace {

Replay sReplay, sRead;

// A won level 2 of three steps.
std::vector<uint8_t> ThreeSteps() {
  sReplay.level = 2;
  sReplay.end = REPLAY_WON;
  sReplay.levelHash = 0x12345678u;
  sReplay.seed = 0xCAFEF00Du;
  sReplay.steps = 3;
  for (int i = 0; i < 3; ++i) {
    sReplay.step[i] = ReplayStep{(uint16_t)(1 << i), (uint16_t)(i == 0), (uint16_t)(i == 2),
                                 (int16_t)(-5 + i), (int16_t)(719 - i),
                                 StateDigest{1u + i, 2u + i, 0xFFFFFFFFu - i}, 0, 0, 0};
  }
  sReplay.stateHash = DigestHash(sReplay.step[2].after);
  std::vector<uint8_t> bytes(ReplayFileSize(3));
  EXPECT_EQ(ReplayEncode(sReplay, bytes.data()), bytes.size());
  return bytes;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
  const std::vector<uint8_t> bytes = ThreeSteps();
  ASSERT_EQ(ReplayDecode(bytes.data(), bytes.size(), &sRead), nullptr);
  EXPECT_EQ(sRead.level, 2);
  EXPECT_EQ(sRead.end, REPLAY_WON);
  EXPECT_EQ(sRead.levelHash, sReplay.levelHash);
  EXPECT_EQ(sRead.seed, sReplay.seed);
  EXPECT_EQ(sRead.stateHash, sReplay.stateHash);
  ASSERT_EQ(sRead.steps, 3);
  for (int i = 0; i < 3; ++i) {
    const ReplayStep &a = sReplay.step[i], &b = sRead.step[i];
    EXPECT_EQ(b.held, a.held);
    EXPECT_EQ(b.triggered, a.triggered);
    EXPECT_EQ(b.released, a.released);
    EXPECT_EQ(b.pointerX, a.pointerX);
    EXPECT_EQ(b.pointerY, a.pointerY);
    EXPECT_EQ(memcmp(&b.after, &a.after, sizeof a.after), 0);
  }
}

struct Damage {
  const char* name;
  size_t at;        // byte changed, or where the file is cut when `cut`
  uint8_t value;
  bool cut;
  const char* line;
};

TEST(ReplayFile, RefusesADamagedCutOrForeignFileWithOneLine) {
  // Header: magic 0-7, format 8-9, version 10-25, level 26, end 27, level hash 28, seed 32,
  // steps 36-39, state hash 40; steps from 44, 22 bytes each.
  const Damage cases[] = {
      {"empty", 0, 0, true, "not a Farvane replay"},
      {"another file", 0, 'G', false, "not a Farvane replay"},
      {"header cut", 30, 0, true, "the replay is cut short"},
      {"format 2", 8, 2, false, "replay format 2; this game reads format 1"},
      {"other game version", 14, '9', false,
       "the replay is of Farvane 1.0.9; this is Farvane 1.0.0"},
      {"hostile version text", 10, '\n', false,
       "the replay is of Farvane ?.0.0; this is Farvane 1.0.0"},
      {"bytes after the version", 20, 'x', false,
       "the replay is damaged: bytes follow its game version"},
      {"level 0", 26, 0, false, "the replay names no level of this game"},
      {"level 4", 26, 4, false, "the replay names no level of this game"},
      {"unknown end", 27, 9, false, "the replay is damaged: its end is unknown"},
      {"never ended", 27, REPLAY_UNFINISHED, false,
       "the replay is damaged: its attempt never ended"},
      {"cut off short of the longest attempt", 27, REPLAY_CUT, false,
       "the replay is damaged: it is cut off before the longest attempt"},
      {"no steps (the header alone)", 36, 0, false, "the replay holds no steps"},
      {"another state hash", 41, 0x5A, false,
       "the replay is damaged: its state hash is not its last step's"},
      {"steps beyond any attempt", 39, 0x7F, false,
       "the replay is damaged: it is longer than any attempt"},
      {"more steps than bytes", 36, 4, false, "the replay is cut short"},
      {"fewer steps than bytes", 36, 2, false, "the replay is damaged: bytes follow its end"},
      {"last step cut", 44 + 2 * 22 + 21, 0, true, "the replay is cut short"},
      {"an action beyond the last", 44 + 22 + 1, 0x80, false,
       "the replay is damaged: step 2 holds no action known"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = ThreeSteps();
    if (c.cut) {
      bytes.resize(c.at);
    } else {
      bytes[c.at] = c.value;
    }
    const char* line = ReplayDecode(bytes.data(), bytes.size(), &sRead);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, c.line);
  }
}

TEST(ReplayFile, EveryCutIsRefusedAndNothingIsReadPastTheEnd) {
  const std::vector<uint8_t> whole = ThreeSteps();
  for (size_t size = 0; size < whole.size(); ++size) {
    // Exactly `size` bytes on the heap: reading one more is caught by the sanitizers' builds.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)size);
    EXPECT_NE(ReplayDecode(cut.data(), cut.size(), &sRead), nullptr) << size << " bytes";
  }
}

}  // namespace
