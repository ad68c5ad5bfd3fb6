// The level skeleton as the game-state manager runs it: entry from another screen, replay
// through the restart state, leaving; missing level files and bad records in them.
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Tour.h"
#include "level_helpers.h"

namespace {

// What a level must hold right after entry or a restart. The tests loop over one row per level, so
// a change to a level's start values, positions or pool size has to be made here as well.
struct Row {
  int state;
  // Null for a level that has no movable objects to read; the first test then swaps no second file
  // and skips the checks on dynamic slot 1.
  const char* staticFile;
  const char* dynamicFile;
  KVVec2 keyCard, pod;
  float oxygen;
  // The whole pool, including the slots of the key card and the pod: 65 slots leave 63 for records
  // from the file.
  int staticSlots;
};
const Row kRows[] = {
    {STATE_LEVEL1, "Data/Level1InstanceStatic.txt", nullptr, {1200, 300}, {525, -225}, 55, 65},
    {STATE_LEVEL2, "Data/Level2InstanceStatic.txt", "Data/Level2InstanceDynamic.txt",
     {1000, 500}, {750, -750}, 55, 64},
    {STATE_LEVEL3, "Data/Level3InstanceStatic.txt", "Data/Level3InstanceDynamic.txt",
     {2150, -300}, {50, -550}, 90, 65},
};

// Adds up the flags themselves, so it relies on active being 0 or 1. The objects the level places
// itself are counted too: callers subtract 2 in the static pool (card and pod) and 1 in the
// dynamic pool (ship) to get the file's objects.
int ActiveIn(const ObjectInstance* pool, int slots) {
  int n = 0;
  for (int i = 0; i < slots; ++i) n += pool[i].active;
  return n;
}

// Enters the level from the level-select screen, so its Load runs; returns what it printed.
std::string EnterFresh(int state) {
  fd::GoToState(STATE_LEVEL_SELECT);
  // Capture starts after the move to level select, so nothing printed while leaving the previous
  // level gets into the returned text.
  testing::internal::CaptureStdout();
  level::Enter(state);
  return testing::internal::GetCapturedStdout();
}

TEST(LevelEntry, PlayerKeyCardAndPodComeFirstThenTheFileObjectsInFileOrder) {
  // A record is five numbers: type, width, height, x, y. The title before the # must not be taken
  // for one, or the record numbers and slots checked below would shift.
  std::string records = "A test layout\n#\n7 100 50 10 20\n4 300 40 -10 -20\n";
  for (int i = 0; i < 70; ++i) records += "8 10 10 0 0\n";  // more than any pool holds
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.staticFile);
    level::SwappedFile staticFile(row.staticFile, records.c_str());
    // Held by pointer because it is made only for some rows and must outlive the if: a local
    // object in there would be gone before EnterFresh loads the level.
    std::unique_ptr<level::SwappedFile> dynamicFile;
    if (row.dynamicFile) {
      dynamicFile.reset(new level::SwappedFile(row.dynamicFile, "#\n10 80 80 400 0\n"));
    }
    const std::string printed = EnterFresh(row.state);
    const LevelView v = CurrentLevelView();
    ASSERT_EQ(gStateCurrent, row.state);
    ASSERT_EQ(v.staticSlots, row.staticSlots);
    // Each record past the pool's free slots (the key card and the pod take two) gets a line.
    const int records = 72, free = v.staticSlots - 2;
    std::string lost;
    // With 65 slots 63 are free, so records 64 to 72 give nine lines; with 64 slots 62 are free,
    // so records 63 to 72 give ten.
    for (int r = free + 1; r <= records; ++r) {
      lost += std::string(row.staticFile) + ": record " + std::to_string(r) +
              " skipped: no free slot\n";
    }
    // An exact match, so a line about the dynamic file or about a record that did fit would fail
    // here too.
    EXPECT_EQ(printed, lost);

    const ObjectInstance& ship = v.dynamicPool[0];
    // Compares addresses: the view's player must be slot 0 itself, not merely an object that looks
    // like the ship.
    EXPECT_EQ(v.player, &ship);
    EXPECT_EQ(ship.pObj->type, TYPE_PLAYER);
    EXPECT_FLOAT_EQ(ship.pos.x, 0);
    EXPECT_FLOAT_EQ(ship.pos.y, 0);
    EXPECT_FLOAT_EQ(ship.scale.x, 50);
    EXPECT_FLOAT_EQ(ship.scale.y, 80);
    EXPECT_FLOAT_EQ(ship.mass, 4);

    const ObjectInstance& card = v.staticPool[0];
    EXPECT_EQ(v.keyCard, &card);
    EXPECT_EQ(card.pObj->type, TYPE_KEYCARD);
    EXPECT_FLOAT_EQ(card.pos.x, row.keyCard.x);
    EXPECT_FLOAT_EQ(card.pos.y, row.keyCard.y);
    EXPECT_FLOAT_EQ(card.scale.x, 50);

    // The pod counts as reached only at its middle: its box shrinks 150 on every side.
    const ObjectInstance& pod = v.staticPool[1];
    EXPECT_EQ(v.escapePod, &pod);
    EXPECT_EQ(pod.pObj->type, TYPE_ESCAPE_POD);
    EXPECT_FLOAT_EQ(pod.scale.x, 300);
    // Half of 300 less the 150 leaves nothing, so both edges meet at the centre: in level 1 the
    // smallest and largest x are both 525.
    EXPECT_FLOAT_EQ(pod.aabbMin.x, row.pod.x);
    EXPECT_FLOAT_EQ(pod.aabbMax.x, row.pod.x);
    EXPECT_FLOAT_EQ(pod.aabbMin.y, row.pod.y);
    EXPECT_FLOAT_EQ(pod.aabbMax.y, row.pod.y);

    // The file objects follow, their boxes already made; the excess is dropped.
    ASSERT_TRUE(v.staticPool[2].active);
    EXPECT_EQ(v.staticPool[2].pObj->type, 7);
    // From the record 7 100 50 10 20: the left edge is 10 - 100 / 2 = -40 and the top edge is 20 +
    // 50 / 2 = 45.
    EXPECT_FLOAT_EQ(v.staticPool[2].aabbMin.x, -40);
    EXPECT_FLOAT_EQ(v.staticPool[2].aabbMax.y, 45);
    EXPECT_EQ(v.staticPool[3].pObj->type, TYPE_ELECTRIC_STRIP);
    // The first of the seventy filler records: types 7, 4, 8 in the file must fill slots 2, 3, 4
    // in that order.
    EXPECT_EQ(v.staticPool[4].pObj->type, 8);
    EXPECT_EQ(ActiveIn(v.staticPool, v.staticSlots), row.staticSlots);
    if (row.dynamicFile) {
      ASSERT_TRUE(v.dynamicPool[1].active);
      EXPECT_EQ(v.dynamicPool[1].pObj->type, 10);
      EXPECT_FLOAT_EQ(v.dynamicPool[1].pos.x, 400);
      EXPECT_EQ(ActiveIn(v.dynamicPool, v.dynamicSlots), 2);
    }

    EXPECT_TRUE(v.introActive);
    EXPECT_FLOAT_EQ(oxygenCapacity, row.oxygen);
    EXPECT_FLOAT_EQ(oxygenUsed, 0);
    EXPECT_FALSE(hasKeyCard);
    EXPECT_FALSE(escaped);
  }
  fd::GoToState(STATE_LEVEL_SELECT);
}

// Takes away one file at a time. The exact match on the output also shows that a level with two
// files still reads the other one without complaint.
TEST(LevelEntry, AMissingFilePrintsItsLineAndTheLevelStillStartsAndFlies) {
  struct Case {
    int state;
    const char* file;
    const char* line;
    bool directory;  // in place of the file: as good as missing
  } cases[] = {
      {STATE_LEVEL1, "Data/Level1InstanceStatic.txt", "no level 1 instance static file loaded\n",
       false},
      {STATE_LEVEL2, "Data/Level2InstanceStatic.txt", "no level 2 instance static file loaded\n",
       false},
      {STATE_LEVEL2, "Data/Level2InstanceDynamic.txt",
       "no level 2 instance dynamic file loaded\n", true},
      {STATE_LEVEL3, "Data/Level3InstanceStatic.txt", "no level 3 instance static file loaded\n",
       true},
      {STATE_LEVEL3, "Data/Level3InstanceDynamic.txt",
       "no level 3 instance dynamic file loaded\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << (c.directory ? " as a directory" : ""));
    const bool isStatic = std::string(c.file).find("Static") != std::string::npos;
    // Null text leaves nothing at the path, which the directory case needs: mkdir fails if the
    // name is already taken.
    level::SwappedFile missing(c.file, nullptr);
    if (c.directory) {
      ASSERT_EQ(mkdir(c.file, 0755), 0);
    }
    EXPECT_EQ(EnterFresh(c.state), c.line);
    const LevelView v = CurrentLevelView();
    ASSERT_EQ(gStateCurrent, c.state);
    EXPECT_TRUE(v.player->active);
    EXPECT_TRUE(v.keyCard->active);
    EXPECT_TRUE(v.escapePod->active);
    // Only the pool fed by the missing file must be empty of file objects; what the level places
    // itself stays.
    EXPECT_EQ(isStatic ? ActiveIn(v.staticPool, v.staticSlots) - 2
                       : ActiveIn(v.dynamicPool, v.dynamicSlots) - 1,
              0);

    // A replay reads nothing either and says nothing more.
    testing::internal::CaptureStdout();
    level::Enter(c.state);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    level::SkipTour(0.5);
    fd::KeyDown('D');
    fd::Frames(10);
    fd::KeyUp('D');
    // The ship starts at x = 0, so a positive x can only come from the flight to the right.
    EXPECT_GT(CurrentLevelView().player->pos.x, 0);
  }
  fd::GoToState(STATE_LEVEL_SELECT);
}

// Records are split by count, not by line: the level 3 text holds four on one line. In the level 2
// text the first record has a negative type and the third differs from the second only in its zero
// width, so just the second is built.
TEST(LevelEntry, RecordsOfObjectsTheLevelDoesNotBuildAreSkippedWithALineEach) {
  struct Case {
    int state;
    const char* file;
    const char* text;
    std::vector<int> skipped;  // record numbers
    // How many records do become objects, not counting the ship, card and pod.
    int read;
  } cases[] = {
      // Level 1 has no movable objects, tanks or oxygen stars; it has its tutorial picture.
      {STATE_LEVEL1, "Data/Level1InstanceStatic.txt",
       "#\n10 80 80 0 0\n13 48 72 0 0\n6 80 80 0 0\n16 480 270 0 500\n", {1, 2, 3}, 1},
      {STATE_LEVEL3, "Data/Level3InstanceStatic.txt", "#16 1 1 0 0 20 1 1 0 0 21 1 1 0 0 7 1 1 0 0",
       {1, 2, 3}, 1},
      {STATE_LEVEL2, "Data/Level2InstanceDynamic.txt", "#-3 80 80 0 0 6 80 80 0 0 6 0 80 0 0", {1, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    level::SwappedFile swapped(c.file, c.text);
    const std::string printed = EnterFresh(c.state);
    const LevelView v = CurrentLevelView();
    const bool isStatic = std::string(c.file).find("Static") != std::string::npos;
    EXPECT_EQ(isStatic ? ActiveIn(v.staticPool, v.staticSlots) - 2
                       : ActiveIn(v.dynamicPool, v.dynamicSlots) - 1,
              c.read);
    // The search resumes where the last line ended, so the messages must come in record order and
    // one line cannot answer for two records.
    size_t at = 0;
    for (int record : c.skipped) {
      SCOPED_TRACE(record);
      const size_t line = printed.find(c.file, at);
      ASSERT_NE(line, std::string::npos) << printed;
      const size_t end = printed.find('\n', line);
      // The number is matched as plain text, and "record 1" is also found in "record 10"; keep
      // these texts below ten records.
      EXPECT_NE(printed.substr(line, end - line).find("record " + std::to_string(record)),
                std::string::npos)
          << printed;
      at = end;
    }
    // One line per skipped record and no more: a record that was built must stay silent.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), (long)c.skipped.size()) << printed;
  }
  fd::GoToState(STATE_LEVEL_SELECT);
}

TEST(LevelReplay, RestartRebuildsTheLevelAsAtFirstEntryAndShowsTheTourAgain) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.staticFile);
    EnterFresh(row.state);
    const LevelView v = CurrentLevelView();
    // Counted at first entry rather than listed in the table, so editing a level's layout does not
    // break this test.
    const int files = ActiveIn(v.staticPool, v.staticSlots);
    const int movables = ActiveIn(v.dynamicPool, v.dynamicSlots);
    level::SkipTour(0.5);

    // Cheat, take the card, fly a little and win: everything Init sets is changed.
    fd::Press('2');
    ASSERT_FLOAT_EQ(oxygenCapacity, 10000);
    level::ClearLayout();
    // Contact is noticed while a frame runs, so each placing is followed by one frame before its
    // flag is checked. The pod's box is a single point, so the ship is put exactly on it.
    level::PlaceAt(v.player, row.keyCard.x, row.keyCard.y);
    fd::Frame();
    ASSERT_TRUE(hasKeyCard);
    level::PlaceAt(v.player, row.pod.x, row.pod.y);
    fd::Frame();
    ASSERT_TRUE(escaped);

    // The second round restarts a level that was neither played nor won. Its counts must still
    // match: a restart that added objects without clearing the old ones would show up as growing
    // numbers.
    for (int replay = 0; replay < 2; ++replay) {
      SCOPED_TRACE(replay);
      // One frame must carry the manager through the restart state and back, so the current state
      // is the level again and never seen here as STATE_RESTART.
      gStateNext = STATE_RESTART;
      fd::Frame();
      ASSERT_EQ(gStateCurrent, row.state);
      const LevelView r = CurrentLevelView();
      EXPECT_EQ(ActiveIn(r.staticPool, r.staticSlots), files);
      EXPECT_EQ(ActiveIn(r.dynamicPool, r.dynamicSlots), movables);
      EXPECT_TRUE(r.keyCard->active);
      EXPECT_FLOAT_EQ(r.keyCard->pos.x, row.keyCard.x);
      EXPECT_FALSE(hasKeyCard);
      EXPECT_FALSE(escaped);
      EXPECT_FLOAT_EQ(oxygenCapacity, row.oxygen);
      EXPECT_FLOAT_EQ(oxygenUsed, 0);
      EXPECT_FLOAT_EQ(hudPool[HUD_KEY_CARD_ICON].frameOffset, 0);
      EXPECT_FLOAT_EQ(r.player->pos.x, 0);
      EXPECT_FLOAT_EQ(r.player->vel.x, 0);
      EXPECT_TRUE(r.introActive);
      // The frame above went into the restart; the tour's view is checked after one more.
      fd::Frame();
      EXPECT_FLOAT_EQ(CurrentLevelView().tourMatrix.m[0][0], 0.3f) << "no overview";
      EXPECT_TRUE(skipButton.active);
    }
  }
  fd::GoToState(STATE_LEVEL_SELECT);
}

TEST(LevelExit, LeavingEmptiesEveryPoolAndComingBackReadsTheFilesAgain) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.staticFile);
    EnterFresh(row.state);
    level::SkipTour(0.5);
    fd::KeyDown('W');
    fd::Frames(3);
    fd::KeyUp('W');
    // Taken before leaving, as there is no current level afterwards. The pool pointers are read
    // again once the level is left, so the pools' memory must outlast it.
    const LevelView v = CurrentLevelView();
    const int files = ActiveIn(v.staticPool, v.staticSlots);

    fd::GoToState(STATE_LEVEL_SELECT);
    EXPECT_EQ(ActiveIn(v.staticPool, v.staticSlots), 0);
    EXPECT_EQ(ActiveIn(v.dynamicPool, v.dynamicSlots), 0);
    EXPECT_EQ(ActiveIn(hudPool, HUD_SLOTS), 0);
    EXPECT_FALSE(skipButton.active);
    EXPECT_EQ(CurrentLevel(), nullptr);

    // Silence means that each file was found and that no record was skipped; the count below then
    // shows that the objects came back.
    EXPECT_EQ(EnterFresh(row.state), "");
    EXPECT_EQ(ActiveIn(v.staticPool, v.staticSlots), files);
  }
  fd::GoToState(STATE_LEVEL_SELECT);
}

}  // namespace
