// The level editor: reached from the level select by pointer and keys; a level built with the
// pointer (strips, a crate, the key card and pod dragged into place), flown at once and left
// with Escape back to the editor as it was; undo and redo; the share code through the
// clipboard; the live checks; the pools never exceeded; undo kept in fixed memory. Pictures
// of the editor are kept in the run folder (editor_*.png) for a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>

#include "CustomLevel.h"
#include "Editor.h"
#include "EditorCheck.h"
#include "EditorDoc.h"
#include "SavedLevels.h"
#include "ShareCode.h"
#include "level_helpers.h"

namespace {

// A clipboard of the test's own, as the entry point's would be.
std::string gClipboard;
int SetClip(const char* text) {
  gClipboard = text;
  return 0;
}
char* GetClip() { return strdup(gClipboard.c_str()); }

// Window units (origin at the centre, y up) to the frame driver's (origin top left).
void PointAt(KVVec2 p) { fd::MouseMove((int)(640.0f + p.x), (int)(360.0f - p.y)); }
void ClickAt(KVVec2 p) {
  PointAt(p);
  fd::Frame();
  fd::Press(KV_VK_LBUTTON);
}
void ClickWorld(KVVec2 w) { ClickAt(EditorWindowAt(w)); }
// A left drag in world units, in a few steps.
void DragWorld(KVVec2 from, KVVec2 to) {
  PointAt(EditorWindowAt(from));
  fd::Frame();
  fd::KeyDown(KV_VK_LBUTTON);
  fd::Frame();
  for (int i = 1; i <= 4; ++i) {
    PointAt(EditorWindowAt(KVVec2{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}));
    fd::Frame();
  }
  fd::KeyUp(KV_VK_LBUTTON);
  fd::Frame();
}
void Chord(int modifier, int key) {
  fd::KeyDown(modifier);
  fd::Press(key);
  fd::KeyUp(modifier);
  fd::Frame();
}
int PaletteIndex(int type) {
  for (int i = 0; i < EDITOR_PALETTE; ++i) {
    if (kEditorPalette[i] == type) return i;
  }
  return -1;
}

struct Editor : testing::Test {
  static void SetUpTestSuite() { EditorSetClipboard(EditorClipboard{SetClip, GetClip, free}); }
  void SetUp() override {
    fd::ReleaseAll();
    fd::GoToState(STATE_EDITOR);
    ASSERT_EQ(gStateCurrent, STATE_EDITOR);
    Chord(KV_VK_CONTROL, 'N');
  }
};

TEST_F(Editor, IsReachedFromTheLevelSelectByPointerAndByKeysAndLeftByEscape) {
  fd::GoToState(STATE_LEVEL_SELECT);
  PointAt(KVVec2{500.0f, -310.0f});
  fd::Frame();
  fd::Press(KV_VK_LBUTTON);
  EXPECT_EQ(gStateCurrent, STATE_EDITOR);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL_SELECT);
  PointAt(KVVec2{0.0f, 0.0f});  // the pointer rests: the keys count
  fd::Frame();
  fd::Frame();
  fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_EDITOR);
}

TEST_F(Editor, BuildFlyComeBackUndoRedoAndShareByCode) {
  // A level by the pointer: two strips, a rock and a crate, the card and the pod dragged.
  ClickAt(EditorPaletteAt(PaletteIndex(CUSTOM_STRIP)));
  EXPECT_EQ(EditorView().brush, PaletteIndex(CUSTOM_STRIP));
  ClickWorld(KVVec2{300, 200});
  ClickWorld(KVVec2{300, -200});
  ClickAt(EditorPaletteAt(PaletteIndex(CUSTOM_FIXED)));
  ClickWorld(KVVec2{900, 250});
  ClickAt(EditorPaletteAt(PaletteIndex(CUSTOM_CRATE)));
  ClickWorld(KVVec2{600, -250});
  ClickAt(EditorPaletteAt(PaletteIndex(-1)));  // Select: clicks pick, not place
  const CustomLevel& L = *EditorLevel();
  EXPECT_EQ(L.count[CUSTOM_STATIC], 3);
  EXPECT_EQ(L.count[CUSTOM_DYNAMIC], 1);
  EXPECT_EQ(L.records[CUSTOM_STATIC][1].y, -200.0f);  // on the grid
  DragWorld(L.keyCard, KVVec2{L.keyCard.x, L.keyCard.y + 100});
  DragWorld(L.escapePod, KVVec2{L.escapePod.x + 200, L.escapePod.y});
  EXPECT_EQ(L.keyCard.y, 100.0f);
  EXPECT_EQ(L.escapePod.x, 1400.0f);
  const EditorChecks& checks = EditorCheck();
  EXPECT_TRUE(checks.startClear);
  EXPECT_TRUE(checks.keyCardReached);
  EXPECT_TRUE(checks.podReached);
  EXPECT_GT(checks.routeSeconds, 1400.0f / 65.0f);
  const KVVec2 centre = EditorView().centre;
  level::SaveFrame("editor_built.png");

  // Fly it now: no tour, the objects as built; Escape comes back to the editor as it was.
  ClickAt(EditorButtonAt(EDITOR_FLY));
  fd::Frame();
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  EXPECT_FALSE(CurrentLevelView().introActive);
  EXPECT_EQ(CurrentLevelView().keyCard->pos.y, 100.0f);
  fd::Frames(30);
  level::SaveFrame("editor_flying.png");
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(gStateCurrent, STATE_EDITOR);
  EXPECT_EQ(EditorView().centre.x, centre.x);
  EXPECT_EQ(L.count[CUSTOM_STATIC], 3);

  // Undo the pod's move and the card's, redo one.
  ClickAt(EditorButtonAt(EDITOR_UNDO));
  EXPECT_EQ(L.escapePod.x, 1200.0f);
  Chord(KV_VK_CONTROL, 'Z');
  EXPECT_EQ(L.keyCard.y, 0.0f);
  Chord(KV_VK_CONTROL, 'Y');
  EXPECT_EQ(L.keyCard.y, 100.0f);
  EXPECT_EQ(L.escapePod.x, 1200.0f);

  // Share asks for a win first: the level flies as its code will play it, with its tour, and
  // Escape comes back with nothing shared.
  static char text[CUSTOM_FILE_LIMIT];
  const std::string built(text, CustomLevelText(&L, text, sizeof text));
  gClipboard.clear();
  ClickAt(EditorButtonAt(EDITOR_COPY_CODE));
  fd::Frame();
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  EXPECT_TRUE(CurrentLevelView().introActive);
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(gStateCurrent, STATE_EDITOR);
  EXPECT_STREQ(EditorView().message, "Win the level before sharing it: fly it now, then Share again");
  EXPECT_TRUE(gClipboard.empty());
  level::SaveFrame("editor_code.png");

  // A new level; a code of the level, without its maker's clear, back from the clipboard: what
  // its clear says comes first, and Escape leads back to the level opened in the editor.
  static char code[SHARE_CODE_LIMIT];
  ASSERT_TRUE(MakeShareCode(built.data(), built.size(), code));
  gClipboard = code;
  ClickAt(EditorButtonAt(EDITOR_NEW));
  EXPECT_EQ(L.count[CUSTOM_STATIC], 0);
  ClickAt(EditorButtonAt(EDITOR_PASTE_CODE));
  fd::Frame();
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CODE);
  fd::Press(KV_VK_ESCAPE);
  ASSERT_EQ(gStateCurrent, STATE_EDITOR);
  EXPECT_EQ(std::string(text, CustomLevelText(&L, text, sizeof text)), built);
  EXPECT_STREQ(EditorView().message, "Opened the level of the code");

  // A damaged code opens nothing and says why.
  gClipboard = "#level=AQ%%";
  ClickAt(EditorButtonAt(EDITOR_PASTE_CODE));
  EXPECT_EQ(std::string(EditorView().message), "Not opened: the share code is damaged");
  EXPECT_EQ(L.count[CUSTOM_STATIC], 3);
}

// Saved only when asked, into the data folder; the level select lists the file and plays it;
// Open brings it back into the editor.
TEST_F(Editor, SavesWhenAskedTheLevelSelectListsAndPlaysItOpenReadsIt) {
  char data[] = "/tmp/farvane_editor_test_XXXXXX";
  ASSERT_NE(mkdtemp(data), nullptr);
  setenv("XDG_DATA_HOME", data, 1);
  const std::string file = std::string(data) + "/farvane/levels/New_level.level";
  static CustomLevel level;
  ASSERT_TRUE(EditorPlace(CUSTOM_TANK, KVVec2{300, 300}));
  fd::Frames(5);
  EXPECT_EQ(fopen(file.c_str(), "r"), nullptr) << "saved without being asked";
  Chord(KV_VK_CONTROL, 'S');
  FILE* saved = fopen(file.c_str(), "r");
  ASSERT_NE(saved, nullptr) << EditorView().message;
  fclose(saved);

  // The list's first line, right of the buttons.
  fd::GoToState(STATE_LEVEL_SELECT);
  level::SaveFrame("editor_level_select_saved.png");
  ClickAt(KVVec2{450, 220 - 30 + 6});
  fd::Frame();
  ASSERT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
  EXPECT_TRUE(CurrentLevelView().introActive);
  EXPECT_EQ(CustomLevelPlayed()->count[CUSTOM_STATIC], 1);

  fd::GoToState(STATE_EDITOR);
  Chord(KV_VK_CONTROL, 'N');
  EXPECT_EQ(EditorLevel()->count[CUSTOM_STATIC], 0);
  Chord(KV_VK_CONTROL, 'O');
  EXPECT_EQ(EditorLevel()->count[CUSTOM_STATIC], 1);
  // Another new level saved takes a name of its own; saved again, it keeps it.
  Chord(KV_VK_CONTROL, 'N');
  Chord(KV_VK_CONTROL, 'S');
  Chord(KV_VK_CONTROL, 'S');
  EXPECT_STREQ(EditorLevel()->name, "New level 2");
  char names[4][SAVED_NAME_SIZE];
  ASSERT_EQ(SavedLevelNames(names, 4), 2);
  EXPECT_STREQ(names[1], "New_level_2.level");
  ASSERT_TRUE(ReadSavedLevel(names[0], &level));
  EXPECT_EQ(level.count[CUSTOM_STATIC], 1) << "the first was written over";
  EXPECT_EQ(std::system((std::string("rm -rf ") + data).c_str()), 0);
  unsetenv("XDG_DATA_HOME");
}

// The saved levels' folder of a test: XDG_DATA_HOME set to a new folder, put back after.
struct SavedFolder {
  std::string data, levels;
  SavedFolder() {
    char pattern[] = "/tmp/farvane_saved_XXXXXX";
    data = mkdtemp(pattern) ? pattern : "/nonexistent";
    levels = data + "/farvane/levels";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(std::system(("mkdir -p " + levels).c_str()), 0);
  }
  ~SavedFolder() {
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(std::system(("rm -rf " + data).c_str()), 0);
  }
  // A level file of that name holding a level of that name with `tanks` oxygen tanks.
  void Put(const std::string& file, const char* name, int tanks) const {
    static CustomLevel level;
    CustomLevelBlank(&level);
    snprintf(level.name, sizeof level.name, "%s", name);
    for (int i = 0; i < tanks; ++i) {
      CustomLevelAdd(&level, LevelRecord{CUSTOM_TANK, 50, 50, 200.0f * (float)i, 300});
    }
    static char text[CUSTOM_FILE_LIMIT];
    const size_t n = CustomLevelText(&level, text, sizeof text);
    FILE* out = fopen((levels + "/" + file).c_str(), "w");
    fwrite(text, 1, n, out);
    fclose(out);
  }
  std::string Read(const std::string& path) const {
    std::string text;
    FILE* in = fopen(path.c_str(), "r");
    if (!in) return "(none)";
    for (int c; (c = fgetc(in)) != EOF;) text += (char)c;
    fclose(in);
    return text;
  }
};

// Ctrl+O until the message says that file was opened; false when it never comes round.
bool OpenUntil(const std::string& file) {
  for (int i = 0; i < 200; ++i) {
    Chord(KV_VK_CONTROL, 'O');
    if (std::string(EditorView().message).rfind("Opened " + file + " (", 0) == 0) return true;
  }
  return false;
}

// A level opened is saved to its own file, even where another file has its level's name.
TEST_F(Editor, SavingAnOpenedLevelWritesTheFileItCameFromAndNoOther) {
  SavedFolder saved;
  saved.Put("Level_1.level", "Level 1", 0);
  saved.Put("mine.level", "Level 1", 1);
  const std::string other = saved.Read(saved.levels + "/Level_1.level");
  ASSERT_TRUE(OpenUntil("mine.level")) << EditorView().message;
  ASSERT_TRUE(EditorPlace(CUSTOM_TANK, KVVec2{900, 900}));
  Chord(KV_VK_CONTROL, 'S');
  EXPECT_EQ(std::string(EditorView().message), "Saved " + saved.levels + "/mine.level");
  EXPECT_EQ(saved.Read(saved.levels + "/Level_1.level"), other) << "the other level was written";
  static CustomLevel level;
  ASSERT_TRUE(ReadSavedLevel("mine.level", &level));
  EXPECT_EQ(level.count[CUSTOM_STATIC], 2);
}

// Links and FIFOs planted in the folder: opening passes over them at once, saving never
// writes through one, and nothing outside the folder changes.
TEST_F(Editor, LinksAndFifosInTheFolderDoNothingOutsideIt) {
  SavedFolder saved;
  saved.Put("../outside.level", "Outside", 2);
  const std::string outside = saved.Read(saved.levels + "/../outside.level");
  ASSERT_EQ(symlink((saved.levels + "/../outside.level").c_str(),
                    (saved.levels + "/a_link.level").c_str()), 0);
  ASSERT_EQ(mkfifo((saved.levels + "/b_fifo.level").c_str(), 0644), 0);
  saved.Put("c.level", "C", 0);
  // The name a new level saves to, planted as a link to where nothing is yet.
  ASSERT_EQ(symlink((saved.data + "/victim").c_str(), (saved.levels + "/New_level.level").c_str()),
            0);
  std::string said;
  for (int i = 0; i < 4; ++i) {
    Chord(KV_VK_CONTROL, 'O');
    said += std::string(EditorView().message) + "\n";
  }
  EXPECT_NE(said.find("Could not open a_link.level\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Could not open b_fifo.level\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Opened c.level ("), std::string::npos) << said;
  Chord(KV_VK_CONTROL, 'N');
  Chord(KV_VK_CONTROL, 'S');
  EXPECT_EQ(std::string(EditorView().message), "Saved " + saved.levels + "/New_level_2.level");
  EXPECT_EQ(saved.Read(saved.data + "/victim"), "(none)");
  EXPECT_EQ(saved.Read(saved.levels + "/../outside.level"), outside);
}

// 120 saved levels: the editor opens each in turn, and the level select's pages reach the
// last, in the order a person counts.
TEST_F(Editor, AHundredAndTwentySavedLevelsAreAllReachable) {
  SavedFolder saved;
  for (int i = 1; i <= 120; ++i) {
    const std::string name = "Level " + std::to_string(i);
    saved.Put("Level_" + std::to_string(i) + ".level", name.c_str(), 0);
  }
  std::string opened;
  int distinct = 0;
  for (int i = 0; i < 120; ++i) {
    Chord(KV_VK_CONTROL, 'O');
    const std::string line = EditorView().message;
    ASSERT_EQ(line.rfind("Opened Level_", 0), 0u) << line;
    if (opened.find("|" + line.substr(7, line.find(' ', 7) - 7) + "|") == std::string::npos) {
      ++distinct;
      opened += "|" + line.substr(7, line.find(' ', 7) - 7) + "|";
    }
    EXPECT_NE(line.find(" of 120)"), std::string::npos) << line;
  }
  EXPECT_EQ(distinct, 120);

  fd::GoToState(STATE_LEVEL_SELECT);
  level::SaveFrame("editor_level_select_pages.png");
  // The last line of each page, then the first page again (Right turns past the last).
  for (int page = 1; page <= 13; ++page) {
    SCOPED_TRACE(page);
    ClickAt(KVVec2{450, 220.0f - 30.0f * (page <= 12 ? 10.0f : 1.0f) + 6.0f});
    fd::Frame();
    ASSERT_EQ(gStateCurrent, STATE_LEVEL_CUSTOM);
    EXPECT_EQ(std::string(CustomLevelPlayed()->name),
              "Level " + std::to_string(page <= 12 ? page * 10 : 1));
    fd::GoToState(STATE_LEVEL_SELECT);
    PointAt(KVVec2{0, 0});
    fd::Frame();
    fd::Press(KV_VK_RIGHT);
  }
  if (HasFailure()) level::SaveFrame("editor_level_select_pages_failed.png");
}

// With no folder of the player's the editor says it cannot save; a save that fails says so
// and keeps the level open and unsaved; a folder's path however long is taken whole.
TEST_F(Editor, ASaveThatCannotBeMadeIsSaidAndTheLevelStaysOpen) {
  const std::string home = getenv("HOME") ? getenv("HOME") : "";
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  ASSERT_TRUE(EditorPlace(CUSTOM_TANK, KVVec2{300, 300}));
  Chord(KV_VK_CONTROL, 'S');
  EXPECT_STREQ(EditorView().message, kNoSavedLevelFolder);
  setenv("HOME", home.c_str(), 1);

  SavedFolder saved;
  // A file where the folder should be.
  const std::string blocked = saved.data + "/blocked";
  FILE* f = fopen(blocked.c_str(), "w");
  fclose(f);
  setenv("XDG_DATA_HOME", blocked.c_str(), 1);
  Chord(KV_VK_CONTROL, 'S');
  EXPECT_EQ(std::string(EditorView().message),
            "Could not save " + blocked + "/farvane/levels: its folder cannot be made");
  EXPECT_EQ(EditorLevel()->count[CUSTOM_STATIC], 1) << "the level was not kept open";

  // Over 1,024 characters of folder, kept whole.
  std::string deep = saved.data;
  for (int i = 0; i < 12; ++i) deep += "/" + std::string(100, (char)('a' + i));
  setenv("XDG_DATA_HOME", deep.c_str(), 1);
  Chord(KV_VK_CONTROL, 'S');
  const std::string file = deep + "/farvane/levels/New_level.level";
  EXPECT_EQ(std::string(EditorView().message), "Saved " + file);
  EXPECT_NE(saved.Read(file), "(none)");
}

TEST_F(Editor, HelpOverlayListsTheControls) {
  fd::Press(KV_VK_F1);
  EXPECT_TRUE(EditorView().helpOpen);
  level::SaveFrame("editor_help.png");
  fd::Press(KV_VK_ESCAPE);
  EXPECT_FALSE(EditorView().helpOpen);
  EXPECT_EQ(gStateCurrent, STATE_EDITOR);
}

TEST_F(Editor, ACopyOfALevelZoomedOutToTheWhole) {
  gLevelsUnlocked = 3;
  Chord(KV_VK_CONTROL, '3');
  gLevelsUnlocked = 1;
  EXPECT_EQ(EditorLevel()->count[CUSTOM_ENEMIES], 7);
  const EditorChecks& c = EditorCheck();
  EXPECT_TRUE(c.startClear && c.keyCardReached && c.podReached);
  level::SaveFrame("editor_level3.png");
  // Locked levels are not copied.
  Chord(KV_VK_CONTROL, '2');
  EXPECT_EQ(EditorLevel()->count[CUSTOM_ENEMIES], 7);
}

// Select several, move, duplicate, copy and paste, delete; the pools are never exceeded.
TEST(EditorDoc, SelectionMovesCopiesAndDeletesWithinThePools) {
  CustomLevel blank;
  CustomLevelBlank(&blank);
  EditorDocOpen(&blank);
  ASSERT_TRUE(EditorPlace(CUSTOM_STRIP, KVVec2{0, 300}));
  ASSERT_TRUE(EditorPlace(CUSTOM_CRATE, KVVec2{100, 300}));
  EditorSelectBox(KVVec2{-200, 200}, KVVec2{200, 400});
  EXPECT_EQ(EditorSelectedCount(), 2);
  ASSERT_TRUE(EditorMoveSelection(KVVec2{50, 0}));
  EXPECT_EQ(EditorLevel()->records[CUSTOM_STATIC][0].x, 50.0f);
  EXPECT_EQ(EditorLevel()->records[CUSTOM_DYNAMIC][0].x, 150.0f);
  ASSERT_TRUE(EditorDuplicateSelection(KVVec2{0, 100}));
  EXPECT_EQ(EditorLevel()->count[CUSTOM_STATIC], 2);
  EXPECT_EQ(EditorLevel()->records[CUSTOM_DYNAMIC][1].y, 400.0f);
  EXPECT_EQ(EditorCopySelection(), 2);
  ASSERT_TRUE(EditorPaste(KVVec2{1000, 1000}));
  EXPECT_EQ(EditorLevel()->count[CUSTOM_DYNAMIC], 3);
  ASSERT_TRUE(EditorResizeSelection(100, 0));  // the strip resizes, the crate does not
  EXPECT_EQ(EditorLevel()->records[CUSTOM_STATIC][2].w, 400.0f);
  EXPECT_EQ(EditorLevel()->records[CUSTOM_DYNAMIC][2].w, 80.0f);
  ASSERT_TRUE(EditorDeleteSelection());
  EXPECT_EQ(EditorLevel()->count[CUSTOM_STATIC], 2);
  EXPECT_EQ(EditorSelectedCount(), 0);

  // Enemies only when the level has them; no pool past its slots, by placing or pasting.
  EXPECT_FALSE(EditorPlace(CUSTOM_CANNON, KVVec2{0, 0}));
  int placed = 0;
  while (EditorPlace(CUSTOM_CRATE, KVVec2{(float)placed * 100, -500})) ++placed;
  EXPECT_EQ(EditorLevel()->count[CUSTOM_DYNAMIC], CUSTOM_DYNAMIC_RECORDS);
  EditorSelectAll();
  EXPECT_GT(EditorCopySelection(), 0);
  EXPECT_FALSE(EditorPaste(KVVec2{0, 0}));
  EXPECT_FALSE(EditorDuplicateSelection(KVVec2{10, 10}));
  EXPECT_EQ(EditorLevel()->count[CUSTOM_DYNAMIC], CUSTOM_DYNAMIC_RECORDS);
}

// Undo goes back 127 steps of 200 in fixed memory and redo forward again; a new change
// drops what redo could reach.
TEST(EditorDoc, UndoAndRedoKeepTheLastStepsInFixedMemory) {
  CustomLevel blank;
  CustomLevelBlank(&blank);
  EditorDocOpen(&blank);
  for (int i = 1; i <= 200; ++i) ASSERT_TRUE(EditorSetOxygen(10.0f + (float)i));
  EXPECT_EQ(EditorDocUndoCount(), EDITOR_UNDO_STEPS - 1);
  int undone = 0;
  while (EditorDocUndo()) ++undone;
  EXPECT_GE(undone, 100);
  EXPECT_EQ(EditorLevel()->oxygen, 10.0f + 200.0f - (float)undone);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(EditorDocRedo());
  EXPECT_EQ(EditorLevel()->oxygen, 10.0f + 200.0f - (float)undone + 10.0f);
  EditorToggleBeam();
  EXPECT_EQ(EditorDocRedoCount(), 0);
  EXPECT_TRUE(EditorDocUndo());
  EXPECT_EQ(EditorLevel()->oxygen, 10.0f + 200.0f - (float)undone + 10.0f);
}

// The checks: a start inside a rock, a key card walled in, a pod out of reach, and the
// oxygen a direct route takes.
TEST(EditorDoc, ChecksFindABlockedStartAWalledCardAndTheRouteTime) {
  CustomLevel blank;
  CustomLevelBlank(&blank);  // start (0, 0), card (600, 0), pod (1200, 0)
  EditorDocOpen(&blank);
  EditorChecks c = EditorCheck();
  EXPECT_TRUE(c.startClear && c.keyCardReached && c.podReached);
  EXPECT_NEAR(c.routeSeconds, 1200.0f / 65.0f, 1.5f);

  EditorPlace(CUSTOM_FIXED, KVVec2{0, 0});
  EXPECT_FALSE(EditorCheck().startClear);
  EditorDocUndo();
  // A box of strips round the key card.
  for (KVVec2 p : {KVVec2{600, 150}, KVVec2{600, -150}}) EditorPlace(CUSTOM_STRIP, p);
  for (KVVec2 p : {KVVec2{450, 0}, KVVec2{750, 0}}) {
    EditorPlace(CUSTOM_STRIP, p);
    EditorResizeSelection(-260, 260);  // 40 x 300, upright
  }
  c = EditorCheck();
  EXPECT_TRUE(c.startClear);
  EXPECT_FALSE(c.keyCardReached);
  EXPECT_FALSE(c.podReached);
  EXPECT_EQ(c.used[CUSTOM_STATIC], 4);
}

}  // namespace
