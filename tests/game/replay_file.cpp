// The replay file: what is written reads back the same, and a damaged, cut or hostile file is
// refused with its one line.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ReplayFile.h"

namespace {

// Builds one small valid replay in memory, encodes it, and checks that decoding returns the same
// fields, accepts the older layout, and answers spoiled bytes with a line of text instead of
// nullptr. ThreeSteps refills sReplay on each call and returns its encoding, so a test can alter
// its own bytes and still compare against sReplay. Decoding goes into sRead, which the tests
// share, so its fields mean something only after a decode that returned nullptr.
Replay sReplay, sRead;

// A won level 2 of three steps.
std::vector<uint8_t> ThreeSteps() {
  sReplay.level = 2;
  sReplay.end = REPLAY_WON;
  sReplay.levelHash = 0x12345678u;
  sReplay.seed = 0xCAFEF00Du;
  sReplay.steps = 3;
  for (int i = 0; i < 3; ++i) {
    // The steps differ in nearly every field, so a swapped or shifted one shows: held is 1, 2, 4,
    // only the first step triggers, only the last releases, and pointerX runs -5, -4, -3 to prove
    // the sign survives.
    sReplay.step[i] = ReplayStep{(uint16_t)(1 << i), (uint16_t)(i == 0), (uint16_t)(i == 2),
                                 (int16_t)(-5 + i), (int16_t)(719 - i),
                                 StateDigest{1u + i, 2u + i, 0xFFFFFFFFu - i},
                                 (uint8_t)(i == 1 ? 3 : 0), 0, 0, 0};
  }
  // Must come after the loop: the header's hash has to match the digest of the last step, or
  // decoding refuses the file.
  sReplay.stateHash = DigestHash(sReplay.step[2].after);
  // Its second step had oxygen use at 75 % and harmless strips, and it was flown slower.
  sReplay.assist = 6 * 4 + 3;
  // 45 header bytes and three steps of 23 make 114.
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
  EXPECT_EQ(sRead.assist, sReplay.assist);
  // Stops here on a wrong count, before the loop compares steps that were never read.
  ASSERT_EQ(sRead.steps, 3);
  for (int i = 0; i < 3; ++i) {
    const ReplayStep &a = sReplay.step[i], &b = sRead.step[i];
    EXPECT_EQ(b.held, a.held);
    EXPECT_EQ(b.triggered, a.triggered);
    EXPECT_EQ(b.released, a.released);
    EXPECT_EQ(b.pointerX, a.pointerX);
    EXPECT_EQ(b.pointerY, a.pointerY);
    EXPECT_EQ(memcmp(&b.after, &a.after, sizeof a.after), 0);
    EXPECT_EQ(b.assist, a.assist);
  }
}

// A file of the first format, which has no assist bytes, reads as a run without help.
TEST(ReplayFile, ReadsTheFirstFormatAsARunWithoutHelp) {
  const std::vector<uint8_t> now = ThreeSteps();
  // Keeps header bytes 0 to 43 and so drops the assist byte at 44, which the first format lacks.
  std::vector<uint8_t> old(now.begin(), now.begin() + 44);
  old[8] = 1;
  for (int i = 0; i < 3; ++i) {
    const auto step = now.begin() + REPLAY_HEADER_BYTES + i * REPLAY_STEP_BYTES;
    // Copies 22 of each step's 23 bytes, leaving out the assist at its end; the whole file comes
    // to 44 + 3 * 22 = 110 bytes.
    old.insert(old.end(), step, step + 22);
  }
  ASSERT_EQ(old.size(), ReplayFileSize(3, 1));
  ASSERT_EQ(ReplayDecode(old.data(), old.size(), &sRead), nullptr);
  EXPECT_EQ(sRead.assist, 0);
  EXPECT_EQ(sRead.step[1].assist, 0);
  // 719 - 2: the last step reads right only if the decoder advances 22 bytes a step and starts at
  // 44.
  EXPECT_EQ(sRead.step[2].pointerY, 717);
}

// One way to spoil a valid file, by a single changed byte or a cut, and the exact line expected
// for it.
struct Damage {
  const char* name;
  size_t at;        // byte changed, or where the file is cut when `cut`
  uint8_t value;
  bool cut;
  const char* line;
};

TEST(ReplayFile, RefusesADamagedCutOrForeignFileWithOneLine) {
  // Header: magic 0-7, format 8-9, version 10-25, level 26, end 27, level hash 28, seed 32,
  // steps 36-39, state hash 40, assist 44; steps from 45, 23 bytes each, their assist last.
  const size_t step = REPLAY_STEP_BYTES, first = REPLAY_HEADER_BYTES;
  // Only one thing is wrong at a time, so the expected lines also fix the order of the checks.
  // Setting byte 39 to 0x7F makes the step count 0x7F000003, which must be refused as too long
  // before it is compared with the bytes present; a count of 0 is reported as no steps although 69
  // step bytes still follow. The last step's cut is at 45 + 46 + 21 = 112, two bytes short.
  const Damage cases[] = {
      {"empty", 0, 0, true, "not a Farvane replay"},
      {"another file", 0, 'G', false, "not a Farvane replay"},
      {"header cut", 30, 0, true, "the replay is cut short"},
      {"format 3", 8, 3, false, "replay format 3; this game reads formats 1 and 2"},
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
      {"last step cut", first + 2 * step + 21, 0, true, "the replay is cut short"},
      {"an action beyond the last", first + step + 1, 0x80, false,
       "the replay is damaged: step 2 holds no action known"},
      {"an assist unknown", 44, 36, false, "the replay is damaged: its assist is unknown"},
      {"help the header hides", 44, 0, false,
       "the replay is damaged: step 2 has help its header does not name"},
      {"a step's help beyond the header's", first + 3 * step - 1, 5, false,
       "the replay is damaged: step 3 has help its header does not name"},
      {"a step's assist unknown", first + step - 1, 200, false,
       "the replay is damaged: step 1 has help its header does not name"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // Encoded afresh for each case, so no damage carries over to the next.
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
  // Sizes 0 to 113; the whole file is left out because it is valid.
  for (size_t size = 0; size < whole.size(); ++size) {
    // Exactly `size` bytes on the heap: reading one more is caught by the sanitizers' builds.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)size);
    EXPECT_NE(ReplayDecode(cut.data(), cut.size(), &sRead), nullptr) << size << " bytes";
  }
}

}  // namespace
