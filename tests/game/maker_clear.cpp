// Levels shared with their maker's clear: the editor shares a level only after a win flown as
// its code plays it, the code opens the level on the screen that says whether its run verifies
// against it, with WATCH and RACE for a clear (opened as --level-code does, or pasted into the
// editor); a code whose run has a changed step, or a share code without a run, still opens, is
// not cleared and offers only FLY.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CustomLevel.h"
#include "Editor.h"
#include "EditorDoc.h"
#include "LevelCodeScreen.h"
#include "MakerClear.h"
#include "Result.h"
#include "Replay.h"
#include "RunCode.h"
#include "RunCommand.h"
#include "RunShare.h"
#include "ShareCode.h"
#include "level_helpers.h"

namespace {

// Won by holding D: the card and the pod lie straight right of the start.
const char kStraight[] =
    "version 1\nname Straight on\noxygen 30\nkeycard 150 0\npod 450 0\n#\n4 300 40 300 250\n";

CustomLevel sLevel;
std::string sText;
char sCode[1 << 17];
Replay sRun;

void ReadStraight() {
  ASSERT_TRUE(ReadCustomLevelText(kStraight, strlen(kStraight), "straight", &sLevel));
  char text[CUSTOM_FILE_LIMIT];
  sText.assign(text, CustomLevelText(&sLevel, text, sizeof text));
}

// Flies the level holding D until it ends, as --level plays it or from the editor.
void FlyStraight(bool fromEditor) {
  CustomLevelPlay(&sLevel, fromEditor, sLevel.start);
  level::EnterAndPlay(STATE_LEVEL_CUSTOM);
  fd::KeyDown('D');
  for (int i = 0; i < 1200 && ReplayLast().end == REPLAY_UNFINISHED; ++i) fd::Frame();
  fd::ReleaseAll();
}

// Opens a code as --level-code does: its level is the one to fly, and the screen before it
// checks its clear as it loads.
std::string Opened(const char* code) {
  static char bytes[CUSTOM_FILE_LIMIT + 1];
  const char* error = nullptr;
  const size_t n = ReadLevelCode(code, bytes, &error);
  EXPECT_NE(n, 0u) << error;
  EXPECT_EQ(std::string(bytes, n), sText);
  static CustomLevel opened;
  EXPECT_TRUE(ReadCustomLevelText(bytes, n, "the code", &opened));
  CustomLevelPlay(&opened);
  // Entered afresh: it checks the clear as it loads.
  if (gStateCurrent == STATE_LEVEL_CODE) fd::GoToState(STATE_MAIN_MENU);
  fd::GoToState(STATE_LEVEL_CODE);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_CODE);
  return MakerClearLine();
}

// The screen's WATCH and RACE (slots 1 and 2), shown for a clear only.
bool Offered() {
  const MenuScreenView view = LevelCodeView();
  EXPECT_EQ(view.pool[1].active, view.pool[2].active);
  return view.pool[1].active;
}

TEST(MakerClear, OnlyAWinFlownAsTheCodePlaysItIsShared) {
  ReadStraight();
  FlyStraight(true);
  ASSERT_EQ(ReplayLast().end, REPLAY_WON);
  EXPECT_FALSE(MakerWon(sText.data(), sText.size())) << "a win from the editor's Fly";
  CustomLevel other = sLevel;
  other.oxygen += 1.0f;
  char otherText[CUSTOM_FILE_LIMIT];
  const size_t otherSize = CustomLevelText(&other, otherText, sizeof otherText);
  FlyStraight(false);
  ASSERT_EQ(ReplayLast().end, REPLAY_WON);
  EXPECT_TRUE(MakerWon(sText.data(), sText.size()));
  EXPECT_FALSE(MakerWon(otherText, otherSize)) << "a win of the level before it was changed";
}

TEST(MakerClear, ACodeWithItsClearIsClearedAndAChangedOneIsNot) {
  ReadStraight();
  FlyStraight(false);
  ASSERT_TRUE(MakerWon(sText.data(), sText.size()));
  const AttemptSummary won = ReplayLastAttempt();
  ASSERT_EQ(won.stars, 3);
  ASSERT_TRUE(MakeClearedCode(sText.data(), sText.size(), sCode, sizeof sCode));
  const std::string code = sCode;
  char expected[80];
  snprintf(expected, sizeof expected, "cleared by its maker in %.1f s, 3 stars", won.seconds);
  EXPECT_EQ(Opened(code.c_str()), expected);
  EXPECT_TRUE(Offered());
  level::SaveFrame("maker_clear_screen.png");

  // One held action taken away at the step where the thrust starts.
  RunLevel level;
  ASSERT_EQ(ReadRunCode(code.c_str(), &sRun, &level), nullptr);
  int at = 0;
  while (at < sRun.steps && !sRun.step[at].held) ++at;
  ASSERT_LT(at, sRun.steps);
  for (int i = at; i < sRun.steps; ++i) sRun.step[i].held = 0, sRun.step[i].triggered = 0;
  static char changed[1 << 17];
  ASSERT_TRUE(MakeRunCode(sRun, level, changed, sizeof changed));
  EXPECT_EQ(Opened(changed), "not cleared by its maker");
  EXPECT_FALSE(Offered());
  level::SaveFrame("maker_clear_screen_not_cleared.png");

  static char plain[SHARE_CODE_LIMIT];
  ASSERT_TRUE(MakeShareCode(sText.data(), sText.size(), plain));
  EXPECT_EQ(Opened(plain), "not cleared by its maker");
  EXPECT_FALSE(Offered());
  // It still plays: Enter on FLY, selected from the start.
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
}

// WATCH plays the maker's run, saying it verified; RACE flies the level with it as the ghost;
// BACK leads where the level's Continue does.
TEST(MakerClear, WatchRaceAndBackFromTheScreen) {
  ResultSetShare(ResultShare{RunShareLast, RunShareForget, RunShareDraw, RunWatchLine});
  ReadStraight();
  FlyStraight(false);
  ASSERT_TRUE(MakeClearedCode(sText.data(), sText.size(), sCode, sizeof sCode));
  const std::string code = sCode;

  ASSERT_NE(Opened(code.c_str()).find("cleared by its maker in"), std::string::npos);
  for (int key : {KV_VK_DOWN, KV_VK_RETURN}) fd::Press(key);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  EXPECT_TRUE(ReplayPlaying());
  EXPECT_STREQ(RunWatchLine(), "Verified: it ends as recorded on these level files");
  // Past the tour, into its flight.
  for (int i = 0; i < 900 && CurrentLevelView().introActive; ++i) fd::Frame();
  fd::Frames(60);
  level::SaveFrame("maker_clear_watching.png");
  fd::Press(KV_VK_SPACE);  // skips to its end
  fd::Frames(5);

  Opened(code.c_str());
  for (int key : {KV_VK_DOWN, KV_VK_DOWN, KV_VK_RETURN}) fd::Press(key);
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  EXPECT_FALSE(ReplayPlaying());
  level::SkipTour();
  fd::Frames(10);
  KVVec2 ghost;
  float dir;
  EXPECT_TRUE(ReplayGhost(&ghost, &dir)) << "the maker's run flies beside the attempt";

  Opened(code.c_str());
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  ResultSetShare(ResultShare{});
}

// The editor's paste of such a code opens its level in the editor and shows the same screen
// first, BACK leading back to the editor with the level open.
char* PastedCode() { return strdup(sCode); }
TEST(MakerClear, TheEditorsPasteShowsTheClearFirst) {
  SetLevelCodeWays(LevelCodeWays{ReadLevelCode, MakerWon, MakeClearedCode});
  ReadStraight();
  FlyStraight(false);
  ASSERT_TRUE(MakeClearedCode(sText.data(), sText.size(), sCode, sizeof sCode));
  EditorSetClipboard(EditorClipboard{nullptr, PastedCode, free});
  fd::GoToState(STATE_EDITOR);
  // Ctrl+L.
  fd::KeyDown(KV_VK_CONTROL);
  fd::Press('L');
  fd::KeyUp(KV_VK_CONTROL);
  fd::Frame();
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CODE);
  EXPECT_NE(std::string(MakerClearLine()).find("cleared by its maker in"), std::string::npos);
  EXPECT_TRUE(Offered());
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_EDITOR);
  char text[CUSTOM_FILE_LIMIT];
  EXPECT_EQ(std::string(text, CustomLevelText(EditorLevel(), text, sizeof text)), sText);
  EditorSetClipboard(EditorClipboard{});
  SetLevelCodeWays(LevelCodeWays{ReadShareCode, nullptr, nullptr});
}

}  // namespace
