// Custom levels: the format read and written, the shipped levels exported and turned into
// share codes and back, the codes that must be refused, and a custom level played from its
// tour to the result screen, whose Replay plays it again and whose Continue leads to the
// main menu; its attempts kept in memory as a shipped level's, but never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CustomLevel.h"
#include "Enemies.h"
#include "Replay.h"
#include "Result.h"
#include "ShareCode.h"
#include "level_helpers.h"

namespace {

std::string Text(const CustomLevel& level) {
  static char text[CUSTOM_FILE_LIMIT];
  return std::string(text, CustomLevelText(&level, text, sizeof text));
}

// Reads `text`; what it printed goes to `printed`.
bool Read(const std::string& text, CustomLevel* level, std::string* printed = nullptr) {
  testing::internal::CaptureStdout();
  const bool read = ReadCustomLevelText(text.data(), text.size(), "test.level", level);
  const std::string out = testing::internal::GetCapturedStdout();
  if (printed) *printed = out;
  return read;
}

const char kHeader[] = "version 1\nname Test\noxygen 40\nkeycard 100 0\npod 300 0\n";

TEST(CustomLevelFormat, TheShippedLevelsExportToTextThatReadsBackToTheSameLevel) {
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    SCOPED_TRACE(state - STATE_LEVEL1 + 1);
    const LevelDef* L = LevelDefOf(state);
    CustomLevel exported, back;
    ASSERT_TRUE(ExportShippedLevel(state, &exported));
    EXPECT_EQ(exported.oxygen, L->oxygen);
    EXPECT_EQ(exported.keyCard.x, L->keyCard.x);
    EXPECT_EQ(exported.escapePod.y, L->escapePod.y);
    EXPECT_EQ(exported.hasBeam, L->hasBeam);
    EXPECT_EQ(exported.hasEnemies, L->hasEnemies);
    EXPECT_EQ(exported.count[CUSTOM_ENEMIES] > 0, L->hasEnemies);
    const std::string text = Text(exported);
    std::string printed;
    ASSERT_TRUE(Read(text, &back, &printed));
    EXPECT_EQ(printed, "");
    EXPECT_EQ(Text(back), text);
    for (int pool = 0; pool < CUSTOM_POOLS; ++pool) EXPECT_EQ(back.count[pool], exported.count[pool]);
  }
}

TEST(CustomLevelFormat, HeaderDefaultsAndNumbersThatKeepEveryBit) {
  CustomLevel level;
  ASSERT_TRUE(Read(std::string(kHeader) + "#\n4 300 40 0.1 -1e-3\n6 80 80 5 5\n20 96 96 1 1", &level));
  EXPECT_STREQ(level.name, "Test");
  EXPECT_EQ(level.start.x, 0.0f);
  EXPECT_FALSE(level.hasBeam);
  EXPECT_FALSE(level.hasEnemies);
  EXPECT_EQ(level.overview.x, (100.0f + 300.0f) / 3.0f);  // between start, card and pod
  EXPECT_EQ(level.count[CUSTOM_STATIC], 1);
  EXPECT_EQ(level.count[CUSTOM_DYNAMIC], 1);
  EXPECT_EQ(level.count[CUSTOM_ENEMIES], 0);  // a level without enemies has none
  CustomLevel back;
  ASSERT_TRUE(Read(Text(level), &back));
  EXPECT_EQ(back.records[CUSTOM_STATIC][0].x, 0.1f);
  EXPECT_EQ(back.records[CUSTOM_STATIC][0].y, -1e-3f);
  EXPECT_EQ(back.overview.x, level.overview.x);
}

// A header the level cannot be played without refuses it with one line.
TEST(CustomLevelFormat, AnUnusableHeaderRefusesTheLevelWithOneLine) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"version 2\noxygen 40\nkeycard 1 1\npod 2 2\n#", "format version 2; this game reads version 1"},
      {"version 1\noxygen 40\nkeycard 1 1\n#", "needs version, oxygen, keycard and pod"},
      {"oxygen 40\nkeycard 1 1\npod 2 2\n#", "needs version"},
      {"version 1\noxygen 0\nkeycard 1 1\npod 2 2\n#", "oxygen '0' cannot be used"},
      {"version 1\noxygen nan\nkeycard 1 1\npod 2 2\n#", "oxygen 'nan' cannot be used"},
      {"version 1\noxygen 40\nkeycard 1 1 1\npod 2 2\n#", "keycard '1 1 1' cannot be used"},
      {"version 1\noxygen 40\nkeycard 1 1\npod 2 200001\n#", "pod '2 200001' cannot be used"},
      {"version 1\noxygen 40\nbeam 2\nkeycard 1 1\npod 2 2\n#", "beam '2' cannot be used"},
      {"version 1\noxygen 40\nkeycard 1 1\npod 2 2\n", "no '#' in the first 512 characters"},
      {"", "it is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CustomLevel level;
    std::string printed;
    EXPECT_FALSE(Read(c.text, &level, &printed));
    EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
  std::string longHeader = std::string(kHeader) + "name " + std::string(520, 'x') + "\n#";
  CustomLevel level;
  EXPECT_FALSE(Read(longHeader, &level));
}

// Records follow the shipped files' rules: a line for each one lost, the rest read on; a
// pool's records beyond its slots are lost, the other pools still fill.
TEST(CustomLevelFormat, BadRecordsAndRecordsPastAPoolAreSkippedWithALineEach) {
  std::string text = std::string(kHeader) + "colour blue\n#\n";
  text += "12 10 10 0 0\n";       // the thrust particle is no object of a level file
  text += "5 0 10 0 0\n";         // no size
  text += "5 10 10 1e6 0\n";      // far away
  for (int i = 0; i < CUSTOM_DYNAMIC_RECORDS + 2; ++i) text += "6 80 80 0 0\n";
  text += "13 48 72 0 0\n";
  text += "4 300 40 x 0\n";       // not a number: the reading ends
  text += "4 300 40 0 0\n";
  CustomLevel level;
  std::string printed;
  ASSERT_TRUE(Read(text, &level, &printed));
  EXPECT_NE(printed.find("'colour' is not known"), std::string::npos);
  EXPECT_NE(printed.find("record 1 skipped: type 12"), std::string::npos);
  EXPECT_NE(printed.find("record 2 skipped: size 0 x 10"), std::string::npos);
  EXPECT_NE(printed.find("record 3 skipped: position"), std::string::npos);
  EXPECT_NE(printed.find("record 67 skipped: no free slot"), std::string::npos);
  EXPECT_NE(printed.find("record 70 is not five numbers"), std::string::npos);
  EXPECT_EQ(level.count[CUSTOM_DYNAMIC], CUSTOM_DYNAMIC_RECORDS);
  EXPECT_EQ(level.count[CUSTOM_STATIC], 1);  // the tank
}

TEST(ShareCodes, OfTheThreeExportsGiveBackTheSameBytes) {
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    CustomLevel level;
    ASSERT_TRUE(ExportShippedLevel(state, &level));
    const std::string text = Text(level);
    static char code[SHARE_CODE_LIMIT];
    ASSERT_TRUE(MakeShareCode(text.data(), text.size(), code));
    EXPECT_EQ(strspn(code, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              strlen(code));
    EXPECT_LT(strlen(code), text.size()) << "compressed";
    static char bytes[CUSTOM_FILE_LIMIT + 1];
    const char* error = nullptr;
    const size_t n = ReadShareCode(code, bytes, &error);
    ASSERT_EQ(n, text.size()) << error;
    EXPECT_EQ(std::string(bytes, n), text);
  }
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string s;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                 (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    for (size_t k = 0; k < 4 && k <= bytes.size() - i; ++k) s += a[v >> (18 - 6 * k) & 63];
  }
  return s;
}

// A code made of `text` compressed by the game, with the version byte replaced and the
// compressed bytes cut to `keep` (all when negative).
std::string CodeOf(const std::string& text, int version = SHARE_CODE_VERSION, int keep = -1) {
  static char code[SHARE_CODE_LIMIT];
  EXPECT_TRUE(MakeShareCode(text.data(), text.size(), code));
  // Decoded by hand, to edit the bytes.
  std::vector<unsigned char> raw;
  const std::string s = code;
  const std::string a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  unsigned v = 0;
  int bits = 0;
  for (char c : s) {
    v = v << 6 | (unsigned)a.find(c);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      raw.push_back((unsigned char)(v >> bits));
    }
  }
  raw[0] = (unsigned char)version;
  if (keep >= 0) raw.resize(1 + keep);
  return Base64(raw);
}

TEST(ShareCodes, DamagedTooLargeOrOfAnotherVersionAreRefusedWithOneLine) {
  const std::string level = std::string(kHeader) + "#\n4 300 40 0 0\n";
  const std::string huge(CUSTOM_FILE_LIMIT + 1, 'x');
  const struct {
    std::string code;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"A", "damaged"},                              // not even a byte
      {CodeOf(level).substr(0, 20) + "!", "damaged"},  // a letter outside the alphabet
      {CodeOf(level, SHARE_CODE_VERSION, 10), "damaged"},  // cut short
      {CodeOf(level, 2), "of version 2; this game reads version 1"},
      {CodeOf(level, 0), "of version 0"},
      {std::string(SHARE_CODE_LIMIT, 'A'), "too large"},
      {Base64({1, 0x78, 0x9c, 0x03, 0x00}), "damaged"},  // nothing inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.substr(0, 60));
    static char bytes[CUSTOM_FILE_LIMIT + 1];
    const char* error = nullptr;
    EXPECT_EQ(ReadShareCode(c.code.c_str(), bytes, &error), 0u);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find(c.says), std::string::npos) << error;
  }
  // Compressed, the largest file is small; undone, it would overflow: refused as too large.
  static char code[SHARE_CODE_LIMIT];
  EXPECT_FALSE(MakeShareCode(huge.data(), huge.size(), code));
}

// --level: the tour, play, the result; Replay plays the level again, Continue leads to the
// main menu.
TEST(CustomLevelPlay, OpensWithTheTourAndItsResultLeadsBackToTheMainMenu) {
  CustomLevel level;
  ASSERT_TRUE(Read(std::string(kHeader) +
                       "start 20 -10\nbeam 1\nenemies 1\n#\n4 300 40 200 200\n6 80 80 0 -300\n"
                       "21 80 80 -600 0\n20 96 96 600 -600\n",
                   &level));
  CustomLevelPlay(&level);
  level::Enter(STATE_LEVEL_CUSTOM);
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  LevelView v = CurrentLevelView();
  EXPECT_TRUE(v.introActive);
  EXPECT_EQ(v.player->pos.x, 20.0f);
  EXPECT_EQ(v.player->pos.y, -10.0f);
  EXPECT_EQ(v.keyCard->pos.x, 100.0f);
  int enemies = 0;
  for (const ObjectInstance& e : enemyPool) enemies += e.active;
  EXPECT_EQ(enemies, 2);
  int statics = 0, crates = 0;
  for (int i = 0; i < v.staticSlots; ++i) statics += v.staticPool[i].active;
  for (int i = 1; i < v.dynamicSlots; ++i) crates += v.dynamicPool[i].active;
  EXPECT_EQ(statics, 3);  // card, pod, strip
  EXPECT_EQ(crates, 1);

  level::SkipTour();
  EXPECT_FALSE(CurrentLevelView().introActive);
  // Escape pauses a level opened from the command line.
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  fd::Press(KV_VK_ESCAPE);

  // Win it at once: take the card and dock.
  hasKeyCard = 1;
  v = CurrentLevelView();
  v.player->pos = v.escapePod->pos;
  for (int i = 0; i < 600 && !CurrentResultView().interactive; ++i) fd::Frame(0.05);
  ASSERT_TRUE(CurrentResultView().interactive);
  fd::Press(KV_VK_LEFT);
  fd::Press(KV_VK_LEFT);
  ASSERT_EQ(CurrentResultView().selectedButton, RESULT_REPLAY);
  fd::Press(KV_VK_RETURN);
  fd::Frame();
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  EXPECT_TRUE(CurrentLevelView().introActive);

  level::SkipTour();
  hasKeyCard = 1;
  CurrentLevelView().player->pos = CurrentLevelView().escapePod->pos;
  for (int i = 0; i < 600 && !CurrentResultView().interactive; ++i) fd::Frame(0.05);
  fd::Press(KV_VK_RIGHT);
  ASSERT_EQ(CurrentResultView().selectedButton, RESULT_CONTINUE);
  fd::Press(KV_VK_RETURN);
  fd::Frame();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_EQ(gLevelsUnlocked, 1) << "a custom level unlocks nothing";
}

// Into the custom level, past the tour, and won at once: the card taken and the ship on the pod.
void WinCustomLevel(const CustomLevel& level) {
  CustomLevelPlay(&level);
  level::Enter(STATE_LEVEL_CUSTOM);
  level::SkipTour();
  hasKeyCard = 1;
  CurrentLevelView().player->pos = CurrentLevelView().escapePod->pos;
  for (int i = 0; i < 600 && !CurrentResultView().interactive; ++i) fd::Frame(0.05);
  ASSERT_TRUE(CurrentResultView().interactive);
}

TEST(CustomLevelPlay, AttemptsAreKeptForTheSameLevelOnlyAndNeverWritten) {
  CustomLevel level, other;
  ASSERT_TRUE(Read(std::string(kHeader) + "#\n4 300 40 200 200\n", &level));
  ASSERT_TRUE(Read(std::string(kHeader) + "#\n4 300 40 200 -200\n", &other));
  const std::string path = testing::TempDir() + "custom_attempt.rpl";
  std::remove(path.c_str());
  ReplayRecordTo(path.c_str());

  testing::internal::CaptureStdout();
  WinCustomLevel(level);
  WinCustomLevel(level);
  const std::string printed = testing::internal::GetCapturedStdout();
  ReplayRecordTo("");
  EXPECT_EQ(printed, "Replays of custom levels are not written: only the shipped levels verify\n")
      << "one line, however many attempts";
  FILE* written = fopen(path.c_str(), "rb");
  EXPECT_EQ(written, nullptr) << "--verify could not load it";
  if (written) fclose(written);
  EXPECT_TRUE(ReplayWatchable());
  EXPECT_TRUE(ReplayBestAttempt().known);

  // Another custom level shares the slot: the first one's best is no best of it.
  CustomLevelPlay(&other);
  level::Enter(STATE_LEVEL_CUSTOM);
  EXPECT_FALSE(ReplayBestAttempt().known);
}

}  // namespace
