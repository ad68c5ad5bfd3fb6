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

enum { kArchetypes = 20, kUnbuilt = 12, kCapacity = 64 };

struct Reader : testing::Test {
  GameObject archetypes[kArchetypes] = {};
  ObjectInstance pool[kCapacity] = {};
  FILE* file = nullptr;
  std::string printed;

  void SetUp() override {
    // Everything a level might build, except entry 12 and 16 upward.
    for (int type = 1; type < 16; ++type) {
      if (type != kUnbuilt) CreateMesh(type, archetypes, type == 4 ? 4.0f : 1.0f, nullptr, 0xFFFFFFFF);
    }
  }
  void TearDown() override {
    if (file) fclose(file);
    FreeArchetypes(archetypes, kArchetypes);
  }

  // Reads `text` into the pool; returns how many slots are active afterwards.
  int Read(const std::string& text, int capacity = kCapacity) {
    file = tmpfile();
    fwrite(text.data(), 1, text.size(), file);
    rewind(file);
    testing::internal::CaptureStdout();
    LoadInstanceFile(file, "Data/Test.txt", archetypes, kArchetypes, pool, capacity);
    printed = testing::internal::GetCapturedStdout();
    return Active();
  }
  int Active() const {
    int n = 0;
    for (const ObjectInstance& o : pool) n += o.active;
    return n;
  }
  int TypeOf(int slot) const { return (int)(pool[slot].pObj - archetypes); }
};

TEST_F(Reader, EachRecordPlacesOneObjectWithOrWithoutALineEndAfterTheLast) {
  const char* records = "A test level: two records.\n#\n7 100 50 -30 40.5\n"
                        "9\t2e2 0.5\n\n  1000 -2000";
  for (const char* ending : {"", "\n", "\r\n", "   \n\n"}) {
    SCOPED_TRACE(testing::Message() << "ending \"" << ending << "\"");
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
    EXPECT_FLOAT_EQ(pool[1].scale.y, 0.5);
    EXPECT_FLOAT_EQ(pool[1].pos.x, 1000);
    EXPECT_FLOAT_EQ(pool[1].pos.y, -2000);
    EXPECT_EQ(printed, "");
  }
}

TEST_F(Reader, TheHeaderEndsAtTheFirstHashWithinTheFirst256Characters) {
  const std::string record = " 7 10 20 30 40";
  struct Case {
    std::string text;
    int objects;
  } cases[] = {
      {"only a header #", 0},
      {"only a header # \n\n", 0},
      {"no hash at all, so nothing", 0},
      {"", 0},
      {"#" + record, 1},
      {"level # one # two" + record, 0},  // the second '#' is no number
      {std::string(255, 'x') + "#" + record, 1},
      // The first 256 characters are dropped and reading starts right after them.
      {std::string(256, 'x') + record + " # far too late", 1},
      {std::string(257, 'x') + "#" + record, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    EXPECT_EQ(Read(c.text), c.objects);
    if (c.objects) {
      EXPECT_FLOAT_EQ(pool[0].pos.y, 40);
    }
    EXPECT_EQ(printed, "");
  }
}

TEST_F(Reader, TypesFiveAndSixPickAtRandomWithinTheirRangesSevenIsFixed) {
  std::string text = "#";
  for (int i = 0; i < 30; ++i) text += " 5 10 10 0 0 6 10 10 0 0 7 10 10 0 0";
  ASSERT_EQ(Read(text), 64);  // 90 records, the rest dropped
  std::set<int> statics, movables;
  for (int slot = 0; slot < 63; slot += 3) {
    statics.insert(TypeOf(slot));
    movables.insert(TypeOf(slot + 1));
    EXPECT_EQ(TypeOf(slot + 2), 7);
    EXPECT_EQ(pool[slot + 1].pObj->type, TypeOf(slot + 1)) << "the instance's own type";
  }
  EXPECT_GE(*statics.begin(), 5);
  EXPECT_LE(*statics.rbegin(), 9);
  EXPECT_GT(statics.size(), 2u) << "not drawn anew for each record";
  EXPECT_EQ(movables, (std::set<int>{10, 11}));
}

TEST_F(Reader, StripsGetMassFifteenBounceFullyAndAnimateOthersGoByTheirSize) {
  ASSERT_EQ(Read("#4 300 40 0 0\n4 300 40 0 0\n4 300 40 0 0\n7 100 50 0 0\n10 80 80 0 0"), 5);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_FLOAT_EQ(pool[slot].mass, 15);
    EXPECT_FLOAT_EQ(pool[slot].restitution, 1);
    EXPECT_FLOAT_EQ(pool[slot].frameCount, 4);
    const float quarters = pool[slot].frameOffset * 4;
    EXPECT_FLOAT_EQ(quarters, std::floor(quarters)) << pool[slot].frameOffset;
    EXPECT_LT(pool[slot].frameOffset, 1);
  }
  EXPECT_FLOAT_EQ(pool[3].mass, 5);
  EXPECT_FLOAT_EQ(pool[3].restitution, 0.5);
  EXPECT_FLOAT_EQ(pool[3].frameCount, 1);
  EXPECT_FLOAT_EQ(pool[3].frameOffset, 0);
  EXPECT_FLOAT_EQ(pool[4].mass, 6.4f);
}

TEST_F(Reader, ARecordThatCannotBeReadWholeEndsTheReading) {
  struct Case {
    const char* text;
    int objects;
  } cases[] = {
      {"# 7 1 1 0 0  7 1 1 abc 0  7 1 1 0 0", 1},
      {"# 7 1 1 0 0  seven 1 1 0 0  7 1 1 0 0", 1},
      {"# 7 1 1 0 0  7 1 1 0,5 0  7 1 1 0 0", 1},  // no decimal comma
      {"# 7 1 1 0 0  7 1 1", 1},
      {"# 7 1 1 0 0  5 1", 1},
      {"# 7 1 1 0 0  7 1 1 0 0 #", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    EXPECT_EQ(Read(c.text), c.objects);
    EXPECT_EQ(printed, "");
  }
}

TEST_F(Reader, RecordsPastTheFreeSlotsAreDroppedQuietlyAndTheFileIsReadToItsEnd) {
  const KVVec2 size = {1, 1};
  ASSERT_TRUE(CreateInstance(2, &size, nullptr, nullptr, 0, archetypes, pool, 3, 1, 0.5f, 1));
  ASSERT_EQ(Read("#\n7 1 1 1 0\n8 1 1 2 0\n9 1 1 3 0\n7 1 1 4 0\n", 3), 3);
  EXPECT_EQ(TypeOf(0), 2);
  EXPECT_EQ(TypeOf(1), 7);
  EXPECT_EQ(TypeOf(2), 8);
  EXPECT_FLOAT_EQ(pool[2].pos.x, 2);
  EXPECT_EQ(pool[3].active, 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(fgetc(file), EOF);
}

TEST_F(Reader, ARecordNamingNoBuiltArchetypeOrWithUnusableNumbersIsSkippedWithOneLine) {
  struct Case {
    const char* record;
  } cases[] = {
      {"-1 10 10 0 0"},  {"20 10 10 0 0"},  {"1000000 10 10 0 0"}, {"12 10 10 0 0"},
      {"16 10 10 0 0"},  {"0 10 10 0 0"},   {"7 0 10 0 0"},        {"7 10 -5 0 0"},
      {"7 nan 10 0 0"},  {"7 10 10 inf 0"}, {"7 10 10 0 -inf"},    {"7 infinity 10 0 0"},
      {"7 10 10 nan 0"}, {"4 1e39 40 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    memset(pool, 0, sizeof pool);
    if (file) fclose(file);
    // The bad record is the second; reading goes on after it.
    EXPECT_EQ(Read(std::string("#7 1 1 0 0\n") + c.record + "\n8 2 2 5 5\n"), 2);
    EXPECT_EQ(TypeOf(1), 8);
    EXPECT_FLOAT_EQ(pool[1].pos.x, 5);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(printed.rfind("Data/Test.txt", 0), 0u) << printed;
    EXPECT_NE(printed.find("record 2"), std::string::npos) << printed;
  }
}

TEST_F(Reader, NoStreamReadsNothing) {
  testing::internal::CaptureStdout();
  LoadInstanceFile(nullptr, "Data/Test.txt", archetypes, kArchetypes, pool, kCapacity);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(Active(), 0);
}

}  // namespace
