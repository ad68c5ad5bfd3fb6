#include "DailyFlight.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "EditorCheck.h"
#include "RuleRandom.h"

namespace {

// Oxygen: the checks' route at a careful pace, half again, and ten seconds of slack.
const float kOxygenShare = 1.5f, kOxygenSlack = 10.0f;
// What the checks must find the oxygen to give over the route.
const float kOxygenMargin = 1.3f;
const int kSeedsMost = 64;

struct Builder {
  DailyFlight* f;
  float x;      // where the next piece begins
  float laneY;  // the height the way runs at
  float len = 0.0f;  // of the piece being built
  bool ok = true;

  // A whole number from lo to hi, from the rules' stream. Each draw is a statement of its own:
  // the order in which a call's arguments, or an operator's operands, are worked out differs
  // from one compiler to the next, and the flight must not.
  int Pick(int lo, int hi) { return lo + RuleRand() % (hi - lo + 1); }
  float Side() { return RuleRand() % 2 ? 1.0f : -1.0f; }

  void Add(int type, float w, float h, float px, float py) {
    ok = ok && CustomLevelAdd(&f->level, LevelRecord{type, w, h, px, py});
  }
  void Way(float px, float py, float radius) {
    if (f->wayCount < DAILY_WAY_MOST) f->way[f->wayCount++] = DailyWaypoint{px, py, radius};
  }

  // Strips above and below the way: keep to the middle.
  void Strips() {
    const float half = (float)Pick(150, 200);
    const int n = Pick(2, 3);
    const float w = len / (float)n - 40.0f;
    for (int i = 0; i < n; ++i) {
      const float cx = x + 20.0f + w / 2 + (float)i * (w + 40.0f);
      Add(CUSTOM_STRIP, w, 30.0f, cx, laneY + half);
      Add(CUSTOM_STRIP, w, 30.0f, cx, laneY - half);
    }
  }
  // Crates beside the way, which drift when touched.
  void Crates() {
    const float side = Side();
    const int n = Pick(2, 4);
    for (int i = 0; i < n; ++i) {
      const float cx = x + 120.0f + (float)i * 150.0f + (float)Pick(0, 40);
      Add(CUSTOM_CRATE, 80.0f, 80.0f, cx, laneY + side * (float)Pick(230, 320));
    }
  }
  // A tank out of the way: more oxygen for a detour, a star less.
  void Tank() {
    const float side = Side();
    const float cx = x + (float)Pick(250, 450), cy = laneY + side * (float)Pick(300, 380);
    Add(CUSTOM_TANK, 48.0f, 72.0f, cx, cy);
    Add(CUSTOM_FIXED, 160.0f, 160.0f, cx + 140.0f, cy + side * 60.0f);
  }
  // A wall across with one gap: steer through it; the way goes on at the gap's height.
  void Gate() {
    const float wall = x + len / 2;
    const float towards = Side();
    const float gapY = laneY + towards * (float)Pick(120, 240);
    const float gapHalf = (float)Pick(110, 140);
    for (int k = 0; k < 3; ++k) {
      const float off = gapHalf + 80.0f + 160.0f * (float)k;
      Add(CUSTOM_FIXED, 160.0f, 160.0f, wall, gapY + off);
      Add(CUSTOM_FIXED, 160.0f, 160.0f, wall, gapY - off);
    }
    Way(wall - 220.0f, gapY, 30.0f);
    Way(wall + 220.0f, gapY, 30.0f);
    laneY = gapY;
  }
  // Two enemy ships hanging either side of the way: pass between them without a touch.
  void Enemies() {
    const float cx = x + (float)Pick(250, 450);
    const float half = (float)Pick(200, 260);
    Add(CUSTOM_ENEMY_SHIP, 96.0f, 96.0f, cx, laneY + half);
    Add(CUSTOM_ENEMY_SHIP, 96.0f, 96.0f, cx, laneY - half);
    f->level.hasEnemies = true;
  }
  // A cannon off the way behind a shield of rocks with one opening. It turns to the ship and
  // fires wherever the ship is, but only a shot through the opening reaches the way, and a
  // ship that keeps moving through the lane there is past before the shot arrives (it flies
  // 300 units a second): a ship that stops in the lane is hit, as in level 3.
  void Cannon() {
    len = (float)Pick(22, 24) * 40.0f;  // the shield, and the cannon's reach along the way
    const float side = Side();
    const float cx = x + len / 2;
    // Within the view's half height of the way, so that it fires while the ship passes.
    const float cy = laneY + side * (float)Pick(360, 390);
    const float gapHalf = (float)Pick(50, 60);
    Add(CUSTOM_CANNON, 80.0f, 80.0f, cx, cy);
    for (int k = 0; k < 2; ++k) {
      const float off = gapHalf + 80.0f + 160.0f * (float)k;
      Add(CUSTOM_FIXED, 160.0f, 160.0f, cx - off, cy - side * 160.0f);
      Add(CUSTOM_FIXED, 160.0f, 160.0f, cx + off, cy - side * 160.0f);
    }
    f->level.hasEnemies = true;
  }
  // Rocks scattered off the way.
  void Rocks() {
    const int n = Pick(2, 4);
    for (int i = 0; i < n; ++i) {
      const float cx = x + 100.0f + (float)i * (len - 200.0f) / (float)n;
      const float along = (float)Pick(0, 60);
      const float side = Side();
      const float off = (float)Pick(200, 320);
      Add(CUSTOM_FIXED, 160.0f, 160.0f, cx + along, laneY + side * off);
    }
  }

  void Piece(int kind) {
    len = (float)Pick(14, 20) * 40.0f;
    switch (kind) {
      case DAILY_STRIPS: Strips(); break;
      case DAILY_CRATES: Crates(); break;
      case DAILY_TANK: Tank(); break;
      case DAILY_GATE: Gate(); break;
      case DAILY_ENEMIES: Enemies(); break;
      case DAILY_CANNON: Cannon(); break;
      default: Rocks(); break;
    }
    x += len;
  }
};

int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int CivilFromDays(int z) {
  z += 719468;
  const int era = z / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return (yoe + era * 400 + (m <= 2)) * 10000 + m * 100 + d;
}

// One candidate of the date's seed: start, a few pieces with the key card after the middle
// one, then the pod.
bool Compose(int date, int seed, DailyFlight* f) {
  memset(f, 0, sizeof *f);
  f->date = date;
  f->seed = seed;
  CustomLevelBlank(&f->level);
  char when[11];
  DailyDateText(date, when);
  snprintf(f->level.name, sizeof f->level.name, "Flight of %s", when);
  RuleRandSeed((unsigned)DaysFromCivil(date / 10000, date / 100 % 100, date % 100) * 2654435761u +
               (unsigned)seed * 40503u);
  Builder b{f, 300.0f, 0.0f};
  f->level.start = KVVec2{0.0f, 0.0f};
  f->pieces = b.Pick(4, 5);
  const int cardAfter = f->pieces / 2;
  const int kinds = date >= DAILY_CANNON_FROM ? DAILY_PIECES : DAILY_CANNON;
  for (int i = 0; i < f->pieces; ++i) {
    // No piece twice in a row; the first one is never a wall, so the start stays open.
    int kind;
    do kind = b.Pick(0, kinds - 1);
    while ((i > 0 && kind == f->kinds[i - 1]) || (i == 0 && kind == DAILY_GATE));
    f->kinds[i] = kind;
    // Each piece is entered on the way, so that a straight leg never cuts the last one's corner.
    if (i > 0 && i != cardAfter) b.Way(b.x, b.laneY, 40.0f);
    b.Piece(kind);
    if (i + 1 == cardAfter) {
      f->level.keyCard = KVVec2{b.x, b.laneY};
      b.Way(b.x, b.laneY, 20.0f);
    }
  }
  f->level.escapePod = KVVec2{b.x + 200.0f, b.laneY};
  b.Way(b.x + 200.0f, b.laneY, 10.0f);
  f->level.overview = KVVec2{(b.x + 200.0f) / 2, 0.0f};
  const EditorChecks checks = EditorCheckLevel(f->level);
  f->routeSeconds = checks.routeSeconds;
  f->level.oxygen = (float)(int)(checks.routeSeconds * kOxygenShare + kOxygenSlack + 1.0f);
  return b.ok && checks.startClear && checks.keyCardReached && checks.podReached &&
         f->level.oxygen >= checks.routeSeconds * kOxygenMargin;
}

}  // namespace

bool DailyValidDate(int date) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  return CivilFromDays(DaysFromCivil(y, m, d)) == date;
}

int DailyNextDate(int date) {
  return CivilFromDays(DaysFromCivil(date / 10000, date / 100 % 100, date % 100) + 1);
}

int DailyToday() {
  const time_t now = time(nullptr);
  return CivilFromDays((int)(now / 86400));
}

bool DailyParseDate(const char* text, int* date) {
  int y, m, d;
  char rest;
  if (strlen(text) != 10 || sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3 ||
      text[4] != '-' || text[7] != '-') {
    return false;
  }
  *date = y * 10000 + m * 100 + d;
  return DailyValidDate(*date);
}

void DailyDateText(int date, char* text) {
  const unsigned y = (unsigned)date / 10000 % 10000, m = (unsigned)date / 100 % 100,
                 d = (unsigned)date % 100;
  snprintf(text, 11, "%04u-%02u-%02u", y % 10000, m % 100, d % 100);
}

bool DailyFlightMake(int date, DailyFlight* flight) {
  if (!DailyValidDate(date)) return false;
  for (int seed = 0; seed < kSeedsMost; ++seed)
    if (Compose(date, seed, flight)) return true;
  return false;
}
