// Run codes read back as written, whatever the steps hold, and every damaged, cut or hostile
// code refused with its line; SHARE on the result screen and a raced run flying as the ghost; the flight of the day the same for a date every time, its dates
// read and counted on across months, years and leap days.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Assist.h"
#include "Controls.h"
#include "CustomLevel.h"
#include "DailyFlight.h"
#include "RunCode.h"
#include "Hud.h"
#include "Replay.h"
#include "Result.h"
#include "RunCommand.h"
#include "RunShare.h"
#include "ShareCode.h"
#include "level_helpers.h"

namespace {

Replay sRun, sBack;
char sCode[1 << 20];

const RunLevel kShipped = {RUN_SHIPPED, RUN_ASSIST_NONE, 0, nullptr, 0};

// A run whose steps hold what play can give: held actions changing now and then, a press and
// a release within one step (no held action shows them), the pointer still, creeping and
// jumping to the ends of its range.
void MakeRun(int steps) {
  sRun = Replay{};
  sRun.level = 2;
  sRun.end = REPLAY_WON;
  sRun.levelHash = 0x12345678u;
  sRun.seed = 0xDEADBEEFu;
  sRun.stateHash = 0xCAFEF00Du;
  sRun.steps = steps;
  uint16_t held = 0;
  for (int i = 0; i < steps; ++i) {
    ReplayStep& s = sRun.step[i];
    const uint16_t before = held;
    if (i % 97 == 0) held = (uint16_t)((held + 5 * i) & ((1u << ACTION_COUNT) - 1));
    s.held = held;
    s.triggered = held & ~before;
    s.released = before & ~held;
    if (i % 300 == 7) {
      s.triggered |= 1u << ACTION_PULL;
      s.released |= 1u << ACTION_PULL;
    }
    s.pointerX = (int16_t)(i < 100 ? 640 : i % 500 == 0 ? -32768 : 640 + i % 37);
    s.pointerY = (int16_t)(i % 1000 == 1 ? 32767 : 360 - i % 11);
  }
}

void ExpectSameSteps(const Replay& a, const Replay& b) {
  ASSERT_EQ(a.steps, b.steps);
  for (int i = 0; i < a.steps; ++i) {
    const ReplayStep &x = a.step[i], &y = b.step[i];
    ASSERT_TRUE(x.held == y.held && x.triggered == y.triggered && x.released == y.released &&
                x.pointerX == y.pointerX && x.pointerY == y.pointerY)
        << "step " << i + 1;
  }
}

TEST(RunCode, ReadsBackAsWrittenForEachKindOfLevel) {
  MakeRun(REPLAY_MOST_STEPS);
  static const char kLevelText[] = "version 1\nname x\noxygen 30\nkeycard 1 2\npod 3 4\n#\n";
  const RunLevel levels[] = {kShipped,
                             {RUN_CUSTOM, RUN_ASSIST_NONE, 0, kLevelText, sizeof kLevelText - 1},
                             {RUN_DAILY, RUN_ASSIST_NONE, 20280229, nullptr, 0}};
  for (const RunLevel& level : levels) {
    SCOPED_TRACE(level.kind);
    sRun.level = level.kind == RUN_SHIPPED ? 2 : 4;
    ASSERT_TRUE(MakeRunCode(sRun, level, sCode, sizeof sCode));
    for (const char* c = sCode; *c; ++c) ASSERT_TRUE(isalnum((unsigned char)*c) || *c == '-' || *c == '_');
    RunLevel read;
    ASSERT_EQ(ReadRunCode(sCode, &sBack, &read), nullptr);
    EXPECT_TRUE(sBack.endOnly);
    EXPECT_EQ(read.kind, level.kind);
    EXPECT_EQ(read.assist, RUN_ASSIST_NONE);
    EXPECT_EQ(read.date, level.date);
    EXPECT_EQ(std::string(read.text ? read.text : "", read.size),
              std::string(level.text ? level.text : "", level.size));
    EXPECT_EQ(sBack.level, sRun.level);
    EXPECT_EQ(sBack.end, sRun.end);
    EXPECT_EQ(sBack.levelHash, sRun.levelHash);
    EXPECT_EQ(sBack.seed, sRun.seed);
    EXPECT_EQ(sBack.stateHash, sRun.stateHash);
    ExpectSameSteps(sRun, sBack);
  }
  // An empty run too.
  MakeRun(0);
  ASSERT_TRUE(MakeRunCode(sRun, kShipped, sCode, sizeof sCode));
  RunLevel read;
  ASSERT_EQ(ReadRunCode(sCode, &sBack, &read), nullptr);
  EXPECT_EQ(sBack.steps, 0);
  // Too small a buffer is refused, not overrun.
  MakeRun(600);
  char small[16];
  EXPECT_FALSE(MakeRunCode(sRun, kShipped, small, sizeof small));
}

// The payload of a code, packed as codes are, for codes no game writes.
struct Payload {
  std::string b;
  Payload& U8(unsigned v) { b += (char)v; return *this; }
  Payload& U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) U8(v >> (8 * k) & 0xFF);
    return *this;
  }
  Payload& Var(uint32_t v) {
    for (; v >= 0x80; v >>= 7) U8((v & 0x7F) | 0x80);
    return U8(v);
  }
  // kind, assist, level, level hash, seed, end, steps, state hash
  Payload& Header(unsigned kind, unsigned assist, unsigned level, uint32_t steps, unsigned end = 1) {
    return U8(kind).U8(assist).U8(level).U32(1).U32(2).U8(end).Var(steps).U32(3);
  }
  // One step of nothing held, pressed or released, the pointer still.
  Payload& OneQuietStep() { return Var(1).Var(0).Var(1).Var(0).Var(1).Var(0).U8(0).U8(0); }
  std::string Code(unsigned version = RUN_CODE_TAG) const {
    static char code[1 << 16];
    EXPECT_TRUE(PackCode(version, b.data(), b.size(), code, sizeof code));
    return code;
  }
};

TEST(RunCode, DamagedCutAndHostileCodesAreRefusedWithTheirLine) {
  MakeRun(3000);
  ASSERT_TRUE(MakeRunCode(sRun, kShipped, sCode, sizeof sCode));
  const std::string good = sCode;
  std::string flipped = good;
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  const std::string huge(RunCodeLimit() + 10, 'A');
  const struct {
    std::string code;
    const char* line;
  } kCases[] = {
      {"", "the run code is empty"},
      {good.substr(0, good.size() - 6), "the run code is damaged"},
      {good.substr(0, 1), "the run code is damaged"},
      {flipped, "the run code is damaged"},
      {good + "!", "the run code is damaged"},
      {huge, "the run code is too large"},
      {Payload().Header(1, 0, 1, 1).OneQuietStep().Code(0x87),
       "the run code is of version 7; this game reads version 1"},
      {Payload().Header(9, 0, 1, 1).OneQuietStep().Code(),
       "the run code names no kind of level this game has"},
      {Payload().Header(1, ASSIST_CODES, 1, 1).OneQuietStep().Code(),
       "the run code was flown with an assist this game does not have"},
      {Payload().Header(1, 0, 4, 1).OneQuietStep().Code(), "the run code names no level of this game"},
      {Payload().Header(2, 0, 1, 1).OneQuietStep().Code(), "the run code names no level of this game"},
      {Payload().Header(1, 0, 1, 1, 9).OneQuietStep().Code(), "the run code is damaged"},
      {Payload().Header(1, 0, 1, REPLAY_MOST_STEPS + 1).Code(),
       "the run code is damaged: it is longer than any attempt"},
      {Payload().Header(1, 0, 1, 1).OneQuietStep().U8(0).Code(),
       "the run code is damaged: bytes follow its end"},
      {Payload().Header(1, 0, 1, 1).Code(), "the run code is damaged"},  // no steps at all
      {Payload().Header(1, 0, 1, 2).OneQuietStep().Code(), "the run code is damaged"},  // one short
      // A run of no length, a run past the last step, an action no game has.
      {Payload().Header(1, 0, 1, 1).Var(0).Var(0).Code(), "the run code is damaged"},
      {Payload().Header(1, 0, 1, 1).Var(2).Var(0).Code(), "the run code is damaged"},
      {Payload().Header(1, 0, 1, 1).Var(1).Var(1u << ACTION_COUNT).Code(), "the run code is damaged"},
      // A pointer moved past its range, a number of more than five bytes.
      {Payload().Header(1, 0, 1, 1).Var(1).Var(0).Var(1).Var(0).Var(1).Var(0).Var(70000).U8(0).Code(),
       "the run code is damaged"},
      {Payload().Header(1, 0, 1, 1).Var(1).Var(0).Var(1).Var(0).Var(1).Var(0).U8(0xFF).U8(0xFF)
           .U8(0xFF).U8(0xFF).U8(0xFF).U8(0x01).Code(),
       "the run code is damaged"},
      // A custom level longer than the code, or than any level; a date that never was.
      {Payload().Header(2, 0, 4, 1).Var(500).U8('v').Code(), "the run code is damaged"},
      {Payload().Header(2, 0, 4, 1).Var(CUSTOM_FILE_LIMIT + 1).Code(), "the run code is damaged"},
      {Payload().Header(3, 0, 4, 1).U32(20270229).OneQuietStep().Code(),
       "the run code names no date of a flight of the day"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code.substr(0, 60));
    RunLevel level;
    const char* line = ReadRunCode(c.code.c_str(), &sBack, &level);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line), c.line);
  }
  // A share code is no run code, nor the other way round.
  static char share[SHARE_CODE_LIMIT];
  ASSERT_TRUE(MakeShareCode("version 1\n", 10, share));
  RunLevel level;
  EXPECT_STREQ(ReadRunCode(share, &sBack, &level), "the code is a share code, not a run code");
  const char* error = nullptr;
  static char bytes[CUSTOM_FILE_LIMIT + 1];
  EXPECT_EQ(ReadShareCode(good.c_str(), bytes, &error), 0u);
  EXPECT_STREQ(error, "the code is a run code, not a share code");
}

TEST(DailyDates, AreReadAndCountedOnAcrossMonthsYearsAndLeapDays) {
  const struct {
    const char* text;
    int date;  // 0: refused
  } kDates[] = {{"2027-01-05", 20270105}, {"2028-02-29", 20280229}, {"2000-02-29", 20000229},
                {"2100-02-29", 0},        {"2027-02-29", 0},        {"2027-13-01", 0},
                {"2027-04-31", 0},        {"2027-1-05", 0},         {"2027-01-05x", 0},
                {"27-01-05xx", 0},        {"", 0},                  {"1969-12-31", 0}};
  for (const auto& d : kDates) {
    int date = -1;
    EXPECT_EQ(DailyParseDate(d.text, &date), d.date != 0) << d.text;
    if (d.date) {
      EXPECT_EQ(date, d.date) << d.text;
    }
  }
  const int kNext[][2] = {{20270131, 20270201}, {20271231, 20280101}, {20280228, 20280229},
                          {20280229, 20280301}, {20270228, 20270301}, {21000228, 21000301}};
  for (const auto& n : kNext) EXPECT_EQ(DailyNextDate(n[0]), n[1]) << n[0];
  char text[11];
  DailyDateText(20270105, text);
  EXPECT_STREQ(text, "2027-01-05");
  EXPECT_TRUE(DailyValidDate(DailyToday()));
}

std::string LevelText(const CustomLevel& level) {
  static char text[CUSTOM_FILE_LIMIT];
  return std::string(text, CustomLevelText(&level, text, sizeof text));
}

TEST(DailyFlight, IsTheSameLevelForADateEveryTimeAndAnotherTheNextDay) {
  static DailyFlight a, b;
  ASSERT_TRUE(DailyFlightMake(20270105, &a));
  const std::string first = LevelText(a.level);
  ASSERT_TRUE(DailyFlightMake(20270106, &b));
  EXPECT_NE(LevelText(b.level), first);
  ASSERT_TRUE(DailyFlightMake(20270105, &b));
  EXPECT_EQ(LevelText(b.level), first);
  EXPECT_STREQ(a.level.name, "Flight of 2027-01-05");
  // Its text reads back to the same level, so that it travels as custom levels do.
  CustomLevel read;
  ASSERT_TRUE(ReadCustomLevelText(first.data(), first.size(), "daily", &read));
  EXPECT_EQ(LevelText(read), first);
  EXPECT_FALSE(DailyFlightMake(20270229, &a));
}

// Over a year the pieces all come up, a day has four or five of them, and the key card lies
// on the way.
TEST(DailyFlight, AYearUsesEveryPiece) {
  static DailyFlight f;
  int seen[DAILY_PIECES] = {};
  int date = 20270101;
  for (int n = 0; n < 365; ++n, date = DailyNextDate(date)) {
    ASSERT_TRUE(DailyFlightMake(date, &f)) << date;
    ASSERT_GE(f.pieces, 4);
    ASSERT_LE(f.pieces, 5);
    for (int i = 0; i < f.pieces; ++i) {
      ++seen[f.kinds[i]];
      // The days offered before the cannon's lane came stay the levels they were.
      EXPECT_TRUE(f.kinds[i] != DAILY_CANNON || date >= DAILY_CANNON_FROM) << date;
    }
    bool cardOnTheWay = false;
    for (int i = 0; i < f.wayCount; ++i)
      cardOnTheWay |= f.way[i].x == f.level.keyCard.x && f.way[i].y == f.level.keyCard.y;
    EXPECT_TRUE(cardOnTheWay) << date;
  }
  for (int kind = 0; kind < DAILY_PIECES; ++kind) EXPECT_GT(seen[kind], 100) << kind;
}

std::string sClipboard;
int FakeClipboard(const char* text) {
  sClipboard = text;
  return 0;
}

// Level 1, a flight of the day or another custom level, flown a moment and lost.
void LoseAt(int state) {
  level::EnterAndPlay(state);
  fd::KeyDown('D');
  fd::Frames(30);
  fd::ReleaseAll();
  oxygenUsed = oxygenCapacity;
  fd::Frames(12, 0.25);  // past the result screen's wait
}

// C on the result screen: the attempt's code to the clipboard, shown, and the same run read
// back, naming its level as it was played; the next result screen shows nothing shared, and
// its SHARE button shares too. A run flown from the editor (no tour, and a start of the
// editor's) is not shared.
TEST(Share, TheResultScreensShareCopiesTheAttemptsCode) {
  RunShareSetClipboard(FakeClipboard);
  ResultSetShare(ResultShare{RunShareLast, RunShareForget, RunShareDraw, RunWatchLine});
  static CustomLevel custom;
  CustomLevelBlank(&custom);
  const struct {
    const char* name;
    int state;
    int kind;  // 0: refused
  } kCases[] = {{"level 1", STATE_LEVEL1, RUN_SHIPPED},
                {"flight of the day", STATE_LEVEL_CUSTOM, RUN_DAILY},
                {"custom level", STATE_LEVEL_CUSTOM, RUN_CUSTOM},
                {"flown from the editor", STATE_LEVEL_CUSTOM, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.kind == RUN_DAILY) {
      ASSERT_TRUE(RunPlayDaily(20270105));
    }
    if (c.kind == RUN_CUSTOM) CustomLevelPlay(&custom);
    if (c.kind == 0) CustomLevelPlay(&custom, true, KVVec2{0.0f, 100.0f});
    LoseAt(c.state);
    ASSERT_TRUE(CurrentResultView().interactive);
    EXPECT_STREQ(RunShareMessage(), "");
    sClipboard.clear();
    fd::Press('C');
    if (c.kind == 0) {
      EXPECT_STREQ(RunShareMessage(), "A run flown from the editor is not shared");
      EXPECT_EQ(sClipboard, "");
      continue;
    }
    EXPECT_STREQ(RunShareMessage(), "Run code copied to the clipboard");
    if (c.kind == RUN_SHIPPED) level::SaveFrame("run_share_result.png");
    EXPECT_EQ(sClipboard, RunShareText());
    RunLevel level;
    ASSERT_EQ(ReadRunCode(sClipboard.c_str(), &sBack, &level), nullptr);
    EXPECT_EQ(level.kind, c.kind);
    if (c.kind == RUN_DAILY) {
      EXPECT_EQ(level.date, 20270105);
    }
    EXPECT_EQ(sBack.level, c.state == STATE_LEVEL1 ? 1 : 4);
    EXPECT_EQ(sBack.levelHash, ReplayLast().levelHash);
    EXPECT_EQ(sBack.stateHash, ReplayLast().stateHash);
    ExpectSameSteps(ReplayLast(), sBack);
  }
  // Its button beside the watch buttons does what C does.
  LoseAt(STATE_LEVEL1);
  EXPECT_STREQ(RunShareMessage(), "");
  ASSERT_TRUE(CurrentResultView().pool[RESULT_SLOT_SHARE].active);
  level::PointAt(205.0f, -200.0f);
  level::Click();
  EXPECT_STREQ(RunShareMessage(), "Run code copied to the clipboard");
  RunShareSetClipboard(nullptr);
  ResultSetShare(ResultShare{});
}

// A run raced takes the best's place: the next attempt's ghost flies where the run's ship was,
// step for step from the end of the tour.
TEST(Race, ARacedRunFliesAsTheGhost) {
  sRun = Replay{};
  sRun.level = 1;
  sRun.end = REPLAY_WON;
  sRun.levelHash = LevelFilesHash(LevelDefOf(STATE_LEVEL1));
  sRun.steps = 400;
  for (int i = 0; i < sRun.steps; ++i) {
    sRun.step[i].shipX = -100.0f + (float)i;
    sRun.step[i].shipY = 7.0f;
  }
  ReplayCheck check = {};
  check.firstPlay = 10;
  check.summary = AttemptSummary{true, 6.5f, 20.0f, 3, -1.0f};
  ReplayRace(sRun, check);
  level::EnterAndPlay(STATE_LEVEL1);
  KVVec2 ghost, later;
  float dir;
  ASSERT_TRUE(ReplayGhost(&ghost, &dir));
  EXPECT_EQ(ghost.y, 7.0f);
  EXPECT_GE(ghost.x, -100.0f + (float)check.firstPlay);
  const int before = ReplayStepsRun();
  fd::Frames(20);
  ASSERT_TRUE(ReplayGhost(&later, &dir));
  EXPECT_EQ(later.x - ghost.x, (float)(ReplayStepsRun() - before));
  EXPECT_EQ(ReplayBestAttempt().stars, 3);
  EXPECT_FLOAT_EQ(ReplayBestAttempt().seconds, 6.5f);
}

}  // namespace
