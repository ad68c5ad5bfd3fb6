// The level-file reader on small files of the test's own, against an archetype array where
// some entries are built and some are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "GameObject.h"
#include "LevelFile.h"

namespace {

// Feeds short texts through LoadInstanceFile and checks which pool slots fill and what is printed.
// Each case goes through the fixture's Read, which writes the text to a temporary file, loads it
// with stdout captured and returns the number of active slots. The tests then look at the slots
// and at the captured text. The pool, the stream and the archetypes are shared by the cases of one
// test, so a loop over cases has to zero the pool and close the previous stream before it calls
// Read again.
enum { kArchetypes = 20, kUnbuilt = 12, kCapacity = 64 };

// GoogleTest builds a new fixture for each test, so the arrays start zeroed there: all slots free
// and no archetype built.
struct Reader : testing::Test {
  GameObject archetypes[kArchetypes] = {};
  ObjectInstance pool[kCapacity] = {};
  FILE* file = nullptr;
  std::string printed;

  // Entry 0 stays unbuilt too, which the skipped record "0 10 10 0 0" relies on; the test that
  // needs it builds it itself.
  void SetUp() override {
    // Everything a level might build, except entry 12 and 16 upward.
    for (int type = 1; type < 16; ++type) {
      // The 4.0f for type 4 comes back as the frameCount of 4 that the strip test expects.
      if (type != kUnbuilt) CreateMesh(type, archetypes, type == 4 ? 4.0f : 1.0f, nullptr, 0xFFFFFFFF);
    }
  }
  // Closes only the last stream, as Read overwrites the pointer without closing what it held.
  void TearDown() override {
    if (file) fclose(file);
    FreeArchetypes(archetypes, kArchetypes);
  }

  // Reads `text` into the pool; returns how many slots are active afterwards.
  int Read(const std::string& text, int capacity = kCapacity) {
    file = tmpfile();
    // Written by length rather than as a C string, so that a text with zero bytes in it arrives
    // whole.
    fwrite(text.data(), 1, text.size(), file);
    // Writing leaves the position at the end; without going back the loader would find nothing to
    // read.
    rewind(file);
    testing::internal::CaptureStdout();
    LoadInstanceFile(file, "Data/Test.txt", archetypes, kArchetypes, pool, capacity);
    printed = testing::internal::GetCapturedStdout();
    return Active();
  }
  // Counts over the whole pool, not just the capacity given to Read, so an object placed past a
  // smaller capacity would show up in the count.
  int Active() const {
    int n = 0;
    for (const ObjectInstance& o : pool) n += o.active;
    return n;
  }
  // The archetype's index, by pointer difference; it means something only for a slot that has been
  // filled, since a zeroed slot has a null pObj.
  int TypeOf(int slot) const { return (int)(pool[slot].pObj - archetypes); }
};

TEST_F(Reader, EachRecordPlacesOneObjectWithOrWithoutALineEndAfterTheLast) {
  // The second record mixes a tab, an exponent (2e2 is 200) and a blank line between its numbers:
  // any white space separates them, and a record need not sit on one line.
  const char* records = "A test level: two records.\n#\n7 100 50 -30 40.5\n"
                        "9\t2e2 1.5\n\n  1000 -2000";
  for (const char* ending : {"", "\n", "\r\n", "   \n\n"}) {
    SCOPED_TRACE(testing::Message() << "ending \"" << ending << "\"");
    // Without this the objects of the previous ending would still be active, and the second pass
    // would count 4 instead of 2.
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    ASSERT_EQ(Read(std::string(records) + ending), 2);
    EXPECT_EQ(TypeOf(0), 7);
    EXPECT_FLOAT_EQ(pool[0].scale.x, 100);
    EXPECT_FLOAT_EQ(pool[0].scale.y, 50);
    EXPECT_FLOAT_EQ(pool[0].pos.x, -30);
    EXPECT_FLOAT_EQ(pool[0].pos.y, 40.5);
    EXPECT_FLOAT_EQ(pool[0].vel.x, 0);
    EXPECT_FLOAT_EQ(pool[0].vel.y, 0);
    EXPECT_FLOAT_EQ(pool[0].dir, 0);
    EXPECT_EQ(TypeOf(1), 9);
    EXPECT_FLOAT_EQ(pool[1].scale.x, 200);
    EXPECT_FLOAT_EQ(pool[1].scale.y, 1.5);
    EXPECT_FLOAT_EQ(pool[1].pos.x, 1000);
    EXPECT_FLOAT_EQ(pool[1].pos.y, -2000);
    EXPECT_EQ(printed, "");
  }
}

TEST_F(Reader, TheHeaderEndsAtTheFirstHashWithinTheFirst256Characters) {
  const std::string record = " 7 10 20 30 40";
  const std::string noHash = "Data/Test.txt: no '#' in the first 256 characters, which are "
                             "skipped as the header\n";
  const std::string notNumbers = "is not five numbers; it and the rest of the file are skipped";
  struct Case {
    std::string text;
    int objects;
    std::string printed;  // what it says first
    // How many lines are printed in all. With 256 x's before the record it is 2: one for the
    // missing '#', one for the late '#' that is read as record 2.
    int lines;
  } cases[] = {
      {"only a header #", 0, "", 0},
      {"only a header # \n\n", 0, "", 0},
      {"no hash at all, so nothing", 0, noHash, 1},
      {"", 0, "", 0},
      {"#" + record, 1, "", 0},
      {"level # one # two" + record, 0, "Data/Test.txt: record 1 " + notNumbers, 1},
      {std::string(255, 'x') + "#" + record, 1, "", 0},
      // The first 256 characters are dropped and reading starts right after them; the late
      // '#' and the 257th 'x' are records that are no numbers.
      {std::string(256, 'x') + record + " # far too late", 1, noHash, 2},
      {std::string(257, 'x') + "#" + record, 0, noHash, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    EXPECT_EQ(Read(c.text), c.objects);
    if (c.objects) {
      EXPECT_FLOAT_EQ(pool[0].pos.y, 40);
    }
    // Compares only the start of the output. An empty expectation matches anything here, so it is
    // the line count below that proves silence.
    EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.lines) << printed;
  }
}

TEST_F(Reader, TypesFiveAndSixPickAtRandomWithinTheirRangesSevenIsFixed) {
  std::string text = "#";
  for (int i = 0; i < 30; ++i) text += " 5 10 10 0 0 6 10 10 0 0 7 10 10 0 0";
  ASSERT_EQ(Read(text), 64);  // 90 records, the rest dropped
  std::set<int> statics, movables;
  // The records repeat 5, 6, 7, so slots 0 to 62 hold 21 whole triples; slot 63 holds one more
  // type 5 and is left out.
  for (int slot = 0; slot < 63; slot += 3) {
    statics.insert(TypeOf(slot));
    movables.insert(TypeOf(slot + 1));
    EXPECT_EQ(TypeOf(slot + 2), 7);
    EXPECT_EQ(pool[slot + 1].pObj->type, TypeOf(slot + 1)) << "the instance's own type";
  }
  EXPECT_GE(*statics.begin(), 5);
  EXPECT_LE(*statics.rbegin(), 9);
  EXPECT_GT(statics.size(), 2u) << "not drawn anew for each record";
  // Equality asks for both values to turn up among the 21 draws, and for no others.
  EXPECT_EQ(movables, (std::set<int>{10, 11}));
}

TEST_F(Reader, StripsGetMassFifteenBounceFullyAndAnimateOthersGoByTheirSize) {
  ASSERT_EQ(Read("#4 300 40 0 0\n4 300 40 0 0\n4 300 40 0 0\n7 100 50 0 0\n10 80 80 0 0"), 5);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_FLOAT_EQ(pool[slot].mass, 15);
    EXPECT_FLOAT_EQ(pool[slot].restitution, 1);
    EXPECT_FLOAT_EQ(pool[slot].frameCount, 4);
    // An offset on a frame boundary is a multiple of a quarter: 0.75 gives 3, while 0.3 would give
    // 1.2 and fail.
    const float quarters = pool[slot].frameOffset * 4;
    EXPECT_FLOAT_EQ(quarters, std::floor(quarters)) << pool[slot].frameOffset;
    EXPECT_LT(pool[slot].frameOffset, 1);
  }
  // Mass is the area over 1000: 100 x 50 gives 5, and 80 x 80 below gives 6.4. A strip of 300 x 40
  // would get 12 that way, but has its fixed 15.
  EXPECT_FLOAT_EQ(pool[3].mass, 5);
  EXPECT_FLOAT_EQ(pool[3].restitution, 0.5);
  EXPECT_FLOAT_EQ(pool[3].frameCount, 1);
  EXPECT_FLOAT_EQ(pool[3].frameOffset, 0);
  EXPECT_FLOAT_EQ(pool[4].mass, 6.4f);
}

TEST_F(Reader, ARecordThatCannotBeReadWholeEndsTheReadingWithOneLine) {
  struct Case {
    std::string text;
    int objects;
  } cases[] = {
      {"# 7 1 1 0 0  7 1 1 abc 0  7 1 1 0 0", 1},
      {"# 7 1 1 0 0  seven 1 1 0 0  7 1 1 0 0", 1},
      {"# 7 1 1 0 0  7 1 1 0,5 0  7 1 1 0 0", 1},  // no decimal comma
      {"# 7 1 1 0 0\n7,1,1,0,0\n7,1,1,0,0\n", 1},
      {"# 7 1 1 0 0  7 1 1", 1},
      {"# 7 1 1 0 0  5 1", 1},
      {"# 7 1 1 0 0  7 1 1 0 0 #", 2},
      {"# 7 1 1 0 0  99999999999 1 1 0 0", 1},  // too large for a type
      {"# 7 1 1 0 0  7 1 1 0 " + std::string(100, '9'), 1},
      {"# 7 1 1 0 0  " + std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    EXPECT_EQ(Read(c.text), c.objects);
    // The records before the bad one are all good and placed, so its number is one more than the
    // objects. In most cases a good record follows it, and would raise the count if reading went
    // on.
    const int record = c.objects + 1;
    EXPECT_EQ(printed, "Data/Test.txt: record " + std::to_string(record) +
                           " is not five numbers; it and the rest of the file are skipped\n");
  }
}

TEST_F(Reader, RecordsPastTheFreeSlotsAreDroppedWithALineEachAndTheFileIsReadToItsEnd) {
  const KVVec2 size = {1, 1};
  // Takes slot 0 beforehand, so a capacity of 3 leaves room for two of the four records.
  ASSERT_TRUE(CreateInstance(2, &size, nullptr, nullptr, 0, archetypes, pool, 3, 1, 0.5f, 1));
  ASSERT_EQ(Read("#\n7 1 1 1 0\n8 1 1 2 0\n9 1 1 3 0\n7 1 1 4 0\n", 3), 3);
  EXPECT_EQ(TypeOf(0), 2);
  EXPECT_EQ(TypeOf(1), 7);
  EXPECT_EQ(TypeOf(2), 8);
  EXPECT_FLOAT_EQ(pool[2].pos.x, 2);
  // The slot just past the capacity must stay untouched, although the array goes on.
  EXPECT_EQ(pool[3].active, 0);
  EXPECT_EQ(printed,
            "Data/Test.txt: record 3 skipped: no free slot\n"
            "Data/Test.txt: record 4 skipped: no free slot\n");
  // The loader leaves the stream open, and the dropped records have still been consumed.
  EXPECT_EQ(fgetc(file), EOF);
}

// Of 100000 records 64 find a slot. The next 20, records 65 to 84, get a line each, and the last
// line counts the other 100000 - 84 = 99916.
TEST_F(Reader, PastTwentyLinesOneMoreCountsTheRest) {
  std::string text = "#";
  for (int i = 0; i < 100000; ++i) text += " 7 1 1 0 0";
  EXPECT_EQ(Read(text), kCapacity);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 21) << printed.substr(0, 400);
  EXPECT_NE(printed.find("Data/Test.txt: record 84 skipped: no free slot\n"), std::string::npos);
  EXPECT_NE(printed.find("Data/Test.txt: 99916 more records lost\n"), std::string::npos);
}

// On Linux fopen can open a directory for reading, so a null check on its result alone would not
// tell one from a file. The paths are relative: the test has to run from the folder that holds
// Data.
TEST(LevelFileOpen, ADirectoryInPlaceOfTheFileIsMissing) {
  EXPECT_EQ(OpenInstanceFile("Data"), nullptr);
  EXPECT_EQ(OpenInstanceFile("Data/NoSuchLevel.txt"), nullptr);
  FILE* file = OpenInstanceFile("Data/Level1InstanceStatic.txt");
  EXPECT_NE(file, nullptr);
  if (file) fclose(file);
}

TEST_F(Reader, ARecordNamingNoBuiltArchetypeOrWithUnusableNumbersIsSkippedWithOneLine) {
  struct Case {
    const char* record;
  } cases[] = {
      {"-1 10 10 0 0"},  {"20 10 10 0 0"},  {"1000000 10 10 0 0"}, {"12 10 10 0 0"},
      {"16 10 10 0 0"},  {"0 10 10 0 0"},   {"7 0 10 0 0"},        {"7 10 -5 0 0"},
      {"7 nan 10 0 0"},  {"7 10 10 inf 0"}, {"7 10 10 0 -inf"},    {"7 infinity 10 0 0"},
      {"7 10 10 nan 0"}, {"4 1e39 40 0 0"},
      // Sizes and places a level cannot use: a mass of zero or infinity, or far beyond it.
      {"7 1e30 1e30 0 0"}, {"10 1e-30 1e-30 0 0"}, {"7 0.5 10 0 0"}, {"7 10 10001 0 0"},
      {"7 10 10 100001 0"}, {"7 10 10 0 -1e30"}, {"4 1e-45 40 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    // The bad record is the second; reading goes on after it.
    EXPECT_EQ(Read(std::string("#7 1 1 0 0\n") + c.record + "\n8 2 2 5 5\n"), 2);
    // The record after the bad one lands in slot 1, so a skipped record uses up no slot, though it
    // still counts in the numbering.
    EXPECT_EQ(TypeOf(1), 8);
    EXPECT_FLOAT_EQ(pool[1].pos.x, 5);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    // A search with rfind from position 0 can match only at the start, so this checks that the
    // line begins with the file's name.
    EXPECT_EQ(printed.rfind("Data/Test.txt", 0), 0u) << printed;
    EXPECT_NE(printed.find("record 2"), std::string::npos) << printed;
  }
}

// Each kind of level file with the same extreme records in the types it holds: only the
// usable record of each kind is made, and every object made has a finite, positive mass.
TEST_F(Reader, ExtremeRecordsInEachKindOfFileAreSkipped) {
  CreateMesh(0, archetypes, 2.0f, nullptr, 0xFFFFFFFF);  // the enemy file's ship
  struct Kind {
    const char* name;
    // The dynamic kind repeats type 6 so that each kind yields 2 x 8 = 16 bad records, few enough
    // for each to get a line of its own before the rest are merely counted.
    int types[2];  // as written in such a file
  } kinds[] = {{"static", {4, 5}}, {"dynamic", {6, 6}}, {"enemy", {0, 1}}};
  const char* extremes[] = {"1e30 1e30 0 0", "1e-30 1e-30 0 0", "0.5 80 0 0",   "80 10001 0 0",
                            "80 80 1e30 0",  "80 80 0 -100001", "inf 80 0 0",   "80 80 nan 0"};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    std::string text = "#\n";
    for (int type : k.types) {
      for (const char* e : extremes) text += std::to_string(type) + " " + e + "\n";
    }
    text += std::to_string(k.types[1]) + " 80 40 100 -100\n";
    ASSERT_EQ(Read(text), 1);
    EXPECT_FLOAT_EQ(pool[0].pos.x, 100);
    EXPECT_TRUE(std::isfinite(pool[0].mass) && pool[0].mass > 0) << pool[0].mass;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 16) << printed;
  }
}

// Calls the loader directly, since Read always makes a stream; file stays null and TearDown has
// nothing to close.
TEST_F(Reader, NoStreamReadsNothing) {
  testing::internal::CaptureStdout();
  LoadInstanceFile(nullptr, "Data/Test.txt", archetypes, kArchetypes, pool, kCapacity);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(Active(), 0);
}

}  // namespace
