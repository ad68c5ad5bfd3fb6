// The three layouts: every object loaded, shown by the opening overview and clear of the start,
// the key card and the pod; and one pilot, driven by the player's keys, pointer and beam along
// a route written here for each level, flown at three skills: a fast scripted pilot, and people
// held to 65 and to 50 units per axis who see the ship 0.2 s late. Each level must be won with
// the stars and the share of the oxygen the table below asks; level 3's cannons must hit a
// parked ship and spare a moving one, and every shot heard must be a bullet in view. A layout
// change that blocks a route, puts a hazard on it or makes it too long fails here. Each flight
// prints what it used.
//
// With FARVANE_RECORD_REPLAYS set to a folder, each flight that ends leaves its replay there
// as <flight>.rpl: how tests/replays/ is recorded (tests/replays/README.md).
//
// With FARVANE_PILOT_PICTURES set (and a display: the test then opens a window), each flight
// also keeps pictures of the opening overview and of every few seconds of play in the run
// folder, for a person to look at. Otherwise the flights run headless: no window, no drawing.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "Assist.h"
#include "CustomLevel.h"
#include "DailyFlight.h"
#include "EditorCheck.h"
#include "EditorDoc.h"
#include "Enemies.h"
#include "KVSystem.h"
#include "Raycast.h"
#include "Replay.h"
#include "RunCode.h"
#include "RunCommand.h"
#include "level_helpers.h"

namespace {

struct Waypoint {
  float x, y;
  float radius;  // counted as reached when the ship's centre is this close
  // When set: on the way here, push the crate standing at (crateX, crateY) ahead of the ship
  // with the beam, no faster than the beam drives it, so as not to run into it.
  bool push = false;
  float crateX = 0.0f, crateY = 0.0f;
};

// How a pilot flies. The scripted one reacts at once and brakes with room to spare; people
// see the ship 0.2 s late; a clumsy newcomer also brakes too late, so he overshoots.
struct Pilot {
  float cruise;    // top speed per axis
  int lateFrames;  // the ship's state the pilot acts on is this many frames old
  float braking;   // fraction of the speed that still stops in time
};
const Pilot kFast = {115.0f, 0, 0.7f};  // under the 120 cap, so the controller keeps authority
const Pilot kHuman65 = {65.0f, 12, 0.7f};
const Pilot kHuman50 = {50.0f, 12, 0.7f};
const Pilot kClumsy = {120.0f, 12, 1.15f};

const float kAccel = 60.0f;       // one unit per second of speed per frame at 60 frames a second
const float kPushCruise = 65.0f;  // the beam drives a crate at 70 per axis at most

// Speed along one axis toward the waypoint that still comes to rest in time (with the
// pilot's margin): at the waypoint itself, or `onward` beyond it when the way goes on there.
float DesiredSpeed(float distance, float onward, float cruise, float braking) {
  const float stop = std::fabs(distance) + onward;
  const float v = std::min(cruise, braking * std::sqrt(2.0f * kAccel * stop));
  return distance < 0.0f ? -v : v;
}

// How far an axis goes on past a waypoint in the direction it comes from.
float Onward(float distance, float next) { return distance * next > 0.0f ? std::fabs(next) : 0.0f; }

// Holds at most one key of an axis: `plus` when the velocity must grow, `minus` when it must
// shrink, none when it is close enough.
class Axis {
 public:
  Axis(int plus, int minus) : plus_(plus), minus_(minus) {}
  void Drive(float error) { Hold(error > 1.0f ? plus_ : error < -1.0f ? minus_ : 0); }
  void Release() { Hold(0); }

 private:
  void Hold(int key) {
    if (key == held_) return;
    if (held_) fd::KeyUp(held_);
    if (key) fd::KeyDown(key);
    held_ = key;
  }
  int plus_, minus_;
  int held_ = 0;
};

bool WantPictures() { return std::getenv("FARVANE_PILOT_PICTURES") != nullptr; }

// The flights look at no pixels: unless pictures are wanted, the level is not drawn meanwhile.
struct NoDrawing {
  StateFunction kept = StateDraw;
  NoDrawing() {
    if (!WantPictures()) StateDraw = [] {};
  }
  ~NoDrawing() { StateDraw = kept; }
};

bool TankTaken(const LevelView& view) {
  for (int i = 0; i < view.staticSlots; ++i) {
    const ObjectInstance& o = view.staticPool[i];
    if (o.pObj && o.pObj->type == TYPE_OXYGEN_TANK && !o.active) return true;
  }
  return false;
}

// The movable crate whose box holds a point, or null.
ObjectInstance* CrateAt(float x, float y) {
  const LevelView v = CurrentLevelView();
  for (int i = 1; i < v.dynamicSlots; ++i) {
    ObjectInstance& o = v.dynamicPool[i];
    if (o.active && std::fabs(o.pos.x - x) <= o.scale.x / 2 && std::fabs(o.pos.y - y) <= o.scale.y / 2)
      return &o;
  }
  return nullptr;
}

struct Box {
  float x0, y0, x1, y1;
};
Box BoxOf(const ObjectInstance& o) {
  return {o.pos.x - o.scale.x / 2, o.pos.y - o.scale.y / 2, o.pos.x + o.scale.x / 2,
          o.pos.y + o.scale.y / 2};
}
Box Around(KVVec2 p, float half) { return {p.x - half, p.y - half, p.x + half, p.y + half}; }
bool Overlap(const Box& a, const Box& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}
bool Within(const Box& b, KVVec2 centre, float halfW, float halfH) {
  return std::fabs(b.x0 - centre.x) < halfW && std::fabs(b.x1 - centre.x) < halfW &&
         std::fabs(b.y0 - centre.y) < halfH && std::fabs(b.y1 - centre.y) < halfH;
}
bool InView(KVVec2 p) {
  return p.x >= gKVWinMinX && p.x <= gKVWinMaxX && p.y >= gKVWinMinY && p.y <= gKVWinMaxY;
}

// Whether the oxygen bar or the key-card slot under the ship covers the box.
bool UnderTheBar(const Box& b) {
  return Overlap(b, BoxOf(hudPool[HUD_OXYGEN_BAR_BG])) ||
         Overlap(b, BoxOf(hudPool[HUD_KEY_CARD_ICON]));
}

struct Flight {
  bool escaped = false;
  int frames = 0;
  int injuries = 0;
  float oxygenUsed = 0.0f;  // fraction of the capacity
  size_t reached = 0;       // waypoints reached
  int cratesPushed = 0;     // crates the beam moved well away from their place
  int stars = 0;            // as the result screen will count them
  int shotsHeard = 0;       // cannon shots during play
  int shotsSeen = 0;        // bullets that came to be inside the view
  int closeShots = 0;       // bullets that passed within 80 units of the ship's centre
  int hiddenFrames = 0;     // frames with the bar or slot over an object and not see-through
};

struct Options {
  int delayFrames = 0;  // before the pilot starts, the level runs this long untouched
  int parkAfter = -1;   // after reaching this waypoint, come to rest and stay there
  int parkFrames = 0;   // for at most this long
  bool flyOn = false;   // then fly on along the route instead of stopping
  // The assist's game speed, in percent. The pilot is held to real time: his cruise and his
  // reaction are per second of real time, so in the game's own units he cruises faster.
  int gameSpeed = 100;
};

// Enters the level, lets its tour run out (Space held) and flies the route; stops at the
// escape, at the loss, when the oxygen would have run out, or when parked long enough.
Flight Fly(int state, const std::vector<Waypoint>& route, const std::string& name,
           const Pilot& pilot, const Options& options = {}) {
  if (const char* folder = std::getenv("FARVANE_RECORD_REPLAYS")) {
    ReplayRecordTo((std::string(folder) + "/" + name + ".rpl").c_str());
  }
  level::Enter(state);
  if (WantPictures()) {
    fd::Frames(30);
    level::SaveFrame(name + "_overview.png");
  }
  level::SkipTour();
  const NoDrawing quiet;

  Axis x('D', 'A'), y('W', 'S');
  Flight f;
  gAssist.speed = options.gameSpeed;
  const float pace = (float)options.gameSpeed / 100.0f;
  const int limit = (int)(CurrentLevel()->oxygen * 60.0f / pace) + 120;
  int wasAlert = alertActive;
  std::vector<KVVec2> seenPos, seenVel;  // what the pilot has seen, oldest first
  ObjectInstance* crate = nullptr;       // being pushed
  KVVec2 crateFrom = {0.0f, 0.0f};
  size_t pushLeg = route.size();         // the leg the crate is pushed on
  int parked = -1;                       // frames parked so far
  bool wasBullet[ENEMY_SLOTS] = {}, cameClose[ENEMY_SLOTS] = {};
  fd::Frames(options.delayFrames);
  const int plays = AudioGetPlayCount(gSoundEnemy);
  while (!escaped && !outOfOxygen && f.frames < limit && parked < options.parkFrames) {
    if (options.flyOn && parked + 1 >= options.parkFrames) parked = -1;
    const LevelView v = CurrentLevelView();
    const ObjectInstance* ship = v.player;
    seenPos.push_back(ship->pos);
    seenVel.push_back(ship->vel);
    const size_t seen = seenPos.size() > (size_t)pilot.lateFrames
                            ? seenPos.size() - 1 - (size_t)pilot.lateFrames : 0;
    const KVVec2 pos = seenPos[seen], vel = seenVel[seen];
    float cruise = pilot.cruise / pace;
    KVVec2 target = pos;  // parked: where the ship is
    KVVec2 onward = {0.0f, 0.0f};
    if (parked >= 0) ++parked;
    // A waypoint on the key card counts as reached once the card is taken.
    auto arrived = [&](const Waypoint& w) {
      return std::hypot(w.x - pos.x, w.y - pos.y) < w.radius ||
             (hasKeyCard && w.x == v.keyCard->pos.x && w.y == v.keyCard->pos.y);
    };
    while (parked < 0 && f.reached < route.size() && arrived(route[f.reached])) {
      if (crate) {
        const float moved = std::hypot(crate->pos.x - crateFrom.x, crate->pos.y - crateFrom.y);
        f.cratesPushed += moved > 100.0f;
        crate = nullptr;
        fd::KeyUp(KV_VK_DOWN);
        fd::MouseMove(1000, 360);
      }
      if ((int)f.reached == options.parkAfter) parked = 0;
      ++f.reached;
    }
    if (parked < 0 && f.reached < route.size()) {
      const Waypoint& w = route[f.reached];
      if (w.push && pushLeg != f.reached) {
        pushLeg = f.reached;
        crate = CrateAt(w.crateX, w.crateY);
        if (crate) {
          crateFrom = crate->pos;
          fd::KeyDown(KV_VK_DOWN);
        }
      }
      if (crate) {
        level::AimAt(crate->pos.x - ship->pos.x, crate->pos.y - ship->pos.y);
        cruise = std::min(cruise, kPushCruise / pace);
      }
      target = KVVec2{w.x, w.y};
      // Where the way goes on the same way, there is no need to brake.
      if (f.reached + 1 < route.size() && (int)f.reached != options.parkAfter) {
        const Waypoint& n = route[f.reached + 1];
        onward = KVVec2{Onward(w.x - pos.x, n.x - w.x), Onward(w.y - pos.y, n.y - w.y)};
      }
    }
    x.Drive(DesiredSpeed(target.x - pos.x, onward.x, cruise, pilot.braking) - vel.x);
    y.Drive(DesiredSpeed(target.y - pos.y, onward.y, cruise, pilot.braking) - vel.y);

    if (WantPictures() && f.frames % 240 == 120) {
      level::SaveFrame(name + "_play_" + std::to_string(f.frames / 60) + "s.png");
    } else {
      fd::Frame();
    }
    ++f.frames;
    f.injuries += alertActive && !wasAlert;
    wasAlert = alertActive;

    // What the player sees of the cannons: each new bullet, where it starts, and how near it
    // comes.
    const LevelView after = CurrentLevelView();
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
      const ObjectInstance& e = enemyPool[i];
      const bool bullet = e.active && e.pObj == &enemyArchetypes[ENEMY_BULLET];
      if (bullet && !wasBullet[i]) {
        f.shotsSeen += InView(e.pos);
        cameClose[i] = false;
      }
      if (bullet && !cameClose[i] &&
          std::hypot(e.pos.x - after.player->pos.x, e.pos.y - after.player->pos.y) < 80.0f) {
        cameClose[i] = true;
        ++f.closeShots;
      }
      wasBullet[i] = bullet;
    }
    // Whatever of the level lies under the bar or the slot shows through them.
    const HudUnder under[] = {{after.staticPool, after.staticSlots},
                              {after.dynamicPool, after.dynamicSlots},
                              {enemyPool, ENEMY_SLOTS}};
    bool covered = false;
    for (const HudUnder& pool : under)
      for (int i = 0; i < pool.count; ++i) {
        const ObjectInstance& o = pool.pool[i];
        covered |= o.active && &o != after.player && UnderTheBar(BoxOf(o));
      }
    f.hiddenFrames += covered && !HudOverAnything(after.player, under, 3);
  }
  EXPECT_EQ(f.hiddenFrames, 0) << name << ": frames with an object hidden under the bar or slot";
  x.Release();
  y.Release();
  fd::ReleaseAll();
  gAssist.speed = 100;
  ReplayRecordTo("");
  f.escaped = escaped != 0;
  f.oxygenUsed = std::min(oxygenUsed, oxygenCapacity) / oxygenCapacity;
  f.stars = f.escaped ? 1 + !barBlink + !itemsUsed : 0;
  f.shotsHeard = AudioGetPlayCount(gSoundEnemy) - plays;
  std::printf("%s: %s after %.1f s of play, %.0f %% of the oxygen used, %d stars, %d hits\n",
              name.c_str(), f.escaped ? "escaped" : "did not escape", f.frames / 60.0f,
              100.0f * f.oxygenUsed, f.stars, f.injuries);
  return f;
}

// Records of a level file: the lines after its first '#' that hold anything.
int RecordsIn(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (!file) return -1;
  int c, records = 0;
  bool header = true, blank = true;
  while ((c = std::fgetc(file)) != EOF) {
    if (header) {
      header = c != '#';
    } else if (c == '\n') {
      records += !blank;
      blank = true;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      blank = false;
    }
  }
  std::fclose(file);
  return records + !blank;
}

int ActiveIn(const ObjectInstance* pool, int slots) {
  int active = 0;
  for (int i = 0; i < slots; ++i) active += pool[i].active;
  return active;
}

class Layouts : public ::testing::TestWithParam<int> {};

TEST_P(Layouts, AreLoadedShownAndLeaveTheWayClear) {
  level::Enter(GetParam());
  const LevelDef* L = CurrentLevel();
  const LevelView view = CurrentLevelView();

  // A header past 256 characters or a broken record would silently drop objects.
  EXPECT_EQ(ActiveIn(view.staticPool, view.staticSlots) - 2, RecordsIn(L->staticFile));
  if (L->dynamicFile) {
    EXPECT_EQ(ActiveIn(view.dynamicPool, view.dynamicSlots) - 1, RecordsIn(L->dynamicFile));
  }
  if (L->hasEnemies) {
    // The rest of the 32 slots are the cannons' bullets.
    EXPECT_LE(RecordsIn("Data/Level3Enemy.txt"), ENEMY_SLOTS - 20);
  }

  std::vector<const ObjectInstance*> objects;
  for (int i = 0; i < view.staticSlots; ++i) {
    const ObjectInstance* o = &view.staticPool[i];
    if (o->active && o != view.keyCard && o != view.escapePod) objects.push_back(o);
  }
  for (int i = 1; i < view.dynamicSlots; ++i) {
    if (view.dynamicPool[i].active) objects.push_back(&view.dynamicPool[i]);
  }
  for (int i = 0; i < ENEMY_SLOTS; ++i) {
    if (enemyPool[i].active) objects.push_back(&enemyPool[i]);
  }
  const Box start = Around(view.player->pos, 40.0f);
  const Box key = Around(view.keyCard->pos, 45.0f);
  const Box podCentre = Around(view.escapePod->pos, 20.0f);
  int tutorials = 0;
  for (const ObjectInstance* o : objects) {
    const Box b = BoxOf(*o);
    SCOPED_TRACE(::testing::Message() << "type " << o->pObj->type << " at (" << o->pos.x << ", "
                                      << o->pos.y << ")");
    // The overview draws the world at 0.3 around its centre.
    EXPECT_TRUE(Within(b, L->overviewCentre, 640.0f / 0.3f, 360.0f / 0.3f));
    EXPECT_FALSE(Overlap(b, start));
    EXPECT_FALSE(Overlap(b, key));
    EXPECT_FALSE(Overlap(b, podCentre));
    if (o->pObj == &view.archetypes[TYPE_TUTORIAL]) {
      ++tutorials;
      EXPECT_TRUE(Within(b, view.player->pos, 640.0f, 360.0f)) << "not in view at the start";
    }
  }
  // A level with a tutorial picture shows it.
  EXPECT_EQ(tutorials > 0, view.archetypes[TYPE_TUTORIAL].pMesh != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, Layouts,
                         ::testing::Values(STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "level" + std::to_string(info.param - STATE_LEVEL1 + 1);
                         });

// The routes: radius 10 at the pod (its centre must enter the ship's box), 20 to 30 at the key
// card (reached once it is taken), more at the corners the ship only has to round.
const std::vector<Waypoint>& RouteOf(int state) {
  static const std::vector<Waypoint> routes[] = {
      // Level 1: along the corridor to the key card, then down and along to the pod.
      {{1200, 300, 20}, {525, -225, 10}},
      // Level 2: push the crates down the tunnel ahead, take the card, come out, drop down
      // and round to the pod from its right.
      {{620, 500, 40},
       {1000, 500, 20, true, 825, 500},
       {870, 500, 30},
       {870, 250, 40},
       {1060, -520, 40},
       {750, -750, 10}},
      // Level 3: out along the upper lane, down through the key card round the wall's end,
      // back along the lower lane to the pod.
      {{1500, -100, 80}, {1960, -110, 30}, {2150, -300, 30}, {1900, -550, 60}, {50, -550, 10}},
  };
  return routes[state - STATE_LEVEL1];
}

std::string Name(int state, const char* pilot) {
  return "level" + std::to_string(state - STATE_LEVEL1 + 1) + "_" + pilot;
}

// Checks every winning flight shares: the route flown, its pushes done.
void ExpectFlown(const Flight& f, int state) {
  const std::vector<Waypoint>& route = RouteOf(state);
  ASSERT_TRUE(f.escaped) << "stuck before waypoint " << f.reached << " of " << route.size()
                         << " after " << f.frames / 60.0f << " s";
  const long pushes =
      std::count_if(route.begin(), route.end(), [](const Waypoint& w) { return w.push; });
  EXPECT_EQ(f.cratesPushed, pushes);
  EXPECT_FALSE(TankTaken(CurrentLevelView()));
}

struct PilotCase {
  const char* name;
  int state;
  Pilot pilot;
  int stars;       // at least
  int injuries;    // at most
};

void PrintTo(const PilotCase& c, std::ostream* os) { *os << Name(c.state, c.name); }

class Pilots : public ::testing::TestWithParam<PilotCase> {};

TEST_P(Pilots, WinTheLevel) {
  const PilotCase& c = GetParam();
  const Flight f = Fly(c.state, RouteOf(c.state), Name(c.state, c.name), c.pilot);
  RecordProperty("seconds", std::to_string(f.frames / 60.0f));
  RecordProperty("oxygen_used_percent", std::to_string(100.0f * f.oxygenUsed));
  ExpectFlown(f, c.state);
  EXPECT_GE(f.stars, c.stars);
  EXPECT_LE(f.injuries, c.injuries);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Pilots,
    ::testing::Values(
        // Fast and flawless: three stars everywhere, never hurt.
        PilotCase{"fast", STATE_LEVEL1, kFast, 3, 0},
        PilotCase{"fast", STATE_LEVEL2, kFast, 3, 0},
        PilotCase{"fast", STATE_LEVEL3, kFast, 3, 0},
        // A careful newcomer at 50 per axis: three stars in level 1. In level 2 the key card
        // lies 1000 units from the start and the pod 1250 from the card, along the longer
        // axis each: at 50 that alone takes 45 s, 82 % of its 55 s, past the time star; it is
        // won.
        PilotCase{"at50", STATE_LEVEL1, kHuman50, 3, 0},
        PilotCase{"at50", STATE_LEVEL2, kHuman50, 2, 0}),
    [](const ::testing::TestParamInfo<PilotCase>& info) {
      return Name(info.param.state, info.param.name);
    });

// A slower hand (50 units per axis per second of real time, seeing the ship 0.2 s late) wins
// levels 2 and 3 with three stars at a game speed of 70 %. Prints the highest speed at which
// each still gives three stars.
TEST(SlowHand, WinsLevelsTwoAndThreeWithThreeStarsAtSeventyPercentGameSpeed) {
  for (int state : {STATE_LEVEL2, STATE_LEVEL3}) {
    SCOPED_TRACE(Name(state, "at50_speed70"));
    Options slower;
    slower.gameSpeed = 70;
    const Flight f = Fly(state, RouteOf(state), Name(state, "at50_speed70"), kHuman50, slower);
    ExpectFlown(f, state);
    EXPECT_EQ(f.stars, 3);
    int highest = 0;
    for (int speed = 100; speed >= 50 && !highest; speed -= 10) {
      Options at;
      at.gameSpeed = speed;
      const Flight g = Fly(state, RouteOf(state),
                           Name(state, ("at50_speed" + std::to_string(speed)).c_str()), kHuman50, at);
      if (g.escaped && g.stars == 3) highest = speed;
    }
    std::printf("level %d: a slow hand at 50 per axis keeps three stars up to a game speed of %d %%\n",
                state - STATE_LEVEL1 + 1, highest);
  }
}

// A shipped level exported, read back as `farvane --level` reads the file, plays as the
// shipped one: the same pilots fly it to the same stars, in the same frames, hit as often.
TEST(ExportedLevels, AreWonByThePilotsAsTheShippedOnesAre) {
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    CustomLevel exported, level;
    ASSERT_TRUE(ExportShippedLevel(state, &exported));
    static char text[CUSTOM_FILE_LIMIT];
    const size_t size = CustomLevelText(&exported, text, sizeof text);
    ASSERT_TRUE(ReadCustomLevelText(text, size, "export", &level));
    for (const auto& pilot : {std::make_pair("fast", kFast), std::make_pair("at65", kHuman65)}) {
      SCOPED_TRACE(Name(state, pilot.first));
      const Flight shipped = Fly(state, RouteOf(state), Name(state, pilot.first), pilot.second);
      CustomLevelPlay(&level);
      const Flight custom = Fly(STATE_LEVEL_CUSTOM, RouteOf(state),
                                Name(state, pilot.first) + "_exported", pilot.second);
      EXPECT_TRUE(custom.escaped);
      EXPECT_EQ(custom.stars, shipped.stars);
      EXPECT_EQ(custom.frames, shipped.frames);
      EXPECT_EQ(custom.injuries, shipped.injuries);
      EXPECT_EQ(custom.cratesPushed, shipped.cratesPushed);
    }
  }
}

// A level built with the editor's own changes, flown as its Fly button flies it: a corridor
// of strips with a rock and a crate beside it, won by the pilots with three stars.
TEST(EditorLevel, BuiltInTheEditorIsWonByThePilots) {
  CustomLevel blank;
  CustomLevelBlank(&blank);  // start (0, 0), key card (600, 0), pod (1200, 0)
  EditorDocOpen(&blank);
  for (float x : {300.0f, 900.0f}) {
    for (float y : {160.0f, -160.0f}) ASSERT_TRUE(EditorPlace(CUSTOM_STRIP, KVVec2{x, y}));
  }
  ASSERT_TRUE(EditorPlace(CUSTOM_FIXED, KVVec2{600.0f, 350.0f}));
  ASSERT_TRUE(EditorPlace(CUSTOM_CRATE, KVVec2{600.0f, -350.0f}));
  ASSERT_TRUE(EditorSetOxygen(40.0f));
  const EditorChecks& checks = EditorCheck();
  ASSERT_TRUE(checks.startClear && checks.keyCardReached && checks.podReached);
  const std::vector<Waypoint> route = {{600, 0, 20}, {1200, 0, 10}};
  for (const auto& pilot : {std::make_pair("fast", kFast), std::make_pair("at65", kHuman65)}) {
    CustomLevelPlay(EditorLevel(), true, EditorLevel()->start);
    const Flight f = Fly(STATE_LEVEL_CUSTOM, route, std::string("editor_") + pilot.first, pilot.second);
    EXPECT_TRUE(f.escaped) << pilot.first;
    EXPECT_EQ(f.stars, 3) << pilot.first;
    EXPECT_EQ(f.injuries, 0) << pilot.first;
    // The checks' estimate of the oxygen the way needs is near what a careful pilot takes.
    if (pilot.second.cruise == kHuman65.cruise) {
      EXPECT_NEAR(f.frames / 60.0f, checks.routeSeconds, 0.25f * checks.routeSeconds);
    }
  }
}

// A person at 65 per axis wins every level with three stars, using a larger share of the
// oxygen from level to level, and never so much that one mistake loses it.
TEST(HumanPilot, AtSixtyFiveWinsEveryLevelWithThreeStarsAndTheShareRises) {
  const float most[] = {0.60f, 0.80f, 0.85f};
  float share[3];
  for (int n = 0; n < 3; ++n) {
    const int state = STATE_LEVEL1 + n;
    SCOPED_TRACE(Name(state, "at65"));
    const Flight f = Fly(state, RouteOf(state), Name(state, "at65"), kHuman65);
    ExpectFlown(f, state);
    EXPECT_EQ(f.stars, 3);
    EXPECT_LE(f.oxygenUsed, most[n]);
    share[n] = f.oxygenUsed;
  }
  EXPECT_LT(share[0], share[1]);
  EXPECT_LT(share[1], share[2]);
}

// Level 3's cannons fire in volleys every three seconds. Flown at 65 per axis from eight
// starts spread over that cycle, the moving ship meets the volleys at every moment of it: it
// is hit at most once a flight, and every shot it hears is a bullet that starts in view.
TEST(LevelThreeCannons, SpareAShipThatKeepsMovingAndFireOnlyWhereTheShotIsSeen) {
  int shots = 0, close = 0, hits = 0;
  for (int k = 0; k < 8; ++k) {
    const int delay = k * 180 / 8;
    SCOPED_TRACE(::testing::Message() << "starting " << delay << " frames late");
    const Flight f = Fly(STATE_LEVEL3, RouteOf(STATE_LEVEL3), "level3_late" + std::to_string(delay),
                         kHuman65, Options{delay});
    EXPECT_TRUE(f.escaped);
    EXPECT_LE(f.injuries, 1);
    EXPECT_GT(f.shotsHeard, 0) << "the cannons guard the way";
    EXPECT_EQ(f.shotsSeen, f.shotsHeard);
    shots += f.shotsHeard;
    close += f.closeShots;
    hits += f.injuries;
  }
  std::printf("level 3 at 65: %d shots, %d within 80 units of the ship, %d hits in 8 flights\n",
              shots, close, hits);
  EXPECT_GE(2 * close, shots) << "the cannons' fire crosses the way";
}

// A careless player who stops at the key card, under the cannon beyond it, is hit.
// The waypoint of level 3's route on its key card.
int KeyCardWaypoint() {
  const std::vector<Waypoint>& route = RouteOf(STATE_LEVEL3);
  const KVVec2 key = LevelDefOf(STATE_LEVEL3)->keyCard;
  const auto card = std::find_if(route.begin(), route.end(),
                                 [&](const Waypoint& w) { return w.x == key.x && w.y == key.y; });
  EXPECT_NE(card, route.end());
  return (int)(card - route.begin());
}

TEST(LevelThreeCannons, HitAShipThatParksByTheKeyCard) {
  const std::vector<Waypoint>& route = RouteOf(STATE_LEVEL3);
  Options parked;
  parked.parkAfter = KeyCardWaypoint();
  parked.parkFrames = 6 * 60;  // two volleys
  const Flight f = Fly(STATE_LEVEL3, route, "level3_parked", kHuman65, parked);
  EXPECT_TRUE(hasKeyCard);
  EXPECT_GE(f.injuries, 1);
}

// Hit there once, a ship that flies on still escapes.
TEST(LevelThreeCannons, HitWhileParkedByTheKeyCardTheShipStillEscapes) {
  const std::vector<Waypoint>& route = RouteOf(STATE_LEVEL3);
  Options parked;
  parked.parkAfter = KeyCardWaypoint();
  parked.parkFrames = 4 * 60;
  parked.flyOn = true;
  const Flight f = Fly(STATE_LEVEL3, route, "level3_hit", kHuman65, parked);
  EXPECT_TRUE(f.escaped);
  EXPECT_GE(f.injuries, 1);
}

// A pilot who stops at the first corner loses level 1 when the oxygen runs out.
TEST(ParkedPilot, LosesLevelOneWhenTheOxygenRunsOut) {
  Options parked;
  parked.parkAfter = 0;
  parked.parkFrames = 1 << 30;
  const Flight f = Fly(STATE_LEVEL1, RouteOf(STATE_LEVEL1), "level1_parked", kFast, parked);
  EXPECT_FALSE(f.escaped);
  EXPECT_TRUE(outOfOxygen);
}

// Flying toward the way point's arrow with W and D held, as a newcomer does at the start of
// level 1, meets no strip for the first eight seconds.
TEST(FirstFlight, WAndDTowardTheArrowMeetNoStripForEightSeconds) {
  level::EnterAndPlay(STATE_LEVEL1);
  const NoDrawing quiet;
  fd::KeyDown('W');
  fd::KeyDown('D');
  int hurtFrames = 0;
  for (int i = 0; i < 8 * 60; ++i) {
    fd::Frame();
    hurtFrames += hurt;
  }
  fd::ReleaseAll();
  EXPECT_EQ(hurtFrames, 0);
}

// A newcomer: sees the ship 0.2 s late, brakes too late and overshoots, and flies into the
// first strip on his way. Level 1 still lets him win, with at least the escape and no-items
// stars.
TEST(ClumsyPilot, StillWinsLevelOneWithTwoStars) {
  std::vector<Waypoint> route = {{650, 135, 15}};  // into the strip below the corridor
  const std::vector<Waypoint>& way = RouteOf(STATE_LEVEL1);
  route.insert(route.end(), way.begin(), way.end());
  const Flight f = Fly(STATE_LEVEL1, route, "level1_clumsy", kClumsy);
  ASSERT_TRUE(f.escaped) << "stuck before waypoint " << f.reached << " of " << route.size();
  EXPECT_GE(f.injuries, 1);
  EXPECT_GE(f.stars, 2);
}

// A year of flights of the day, from 2027-01-01 (FARVANE_DAILY_DAYS sets how many): each
// passes the editor's checks and is won at 65 per axis with three stars along the way its
// pieces leave open. Prints the spread of the oxygen used. With FARVANE_RECORD_REPLAYS set,
// the first three days' runs, and the first day's with a cannon's lane, are left there as run
// codes (daily_<date>.code).
TEST(DailyFlights, AYearOfThemPassTheChecksAndAreWonAtSixtyFiveWithThreeStars) {
  const char* days = std::getenv("FARVANE_DAILY_DAYS");
  const int count = days ? std::atoi(days) : 365;
  // A year of flying looks at no pixels: a small window keeps each frame's clear cheap.
  SDL_Window* window = (SDL_Window*)KVSysGetWindowHandle();
  if (!WantPictures()) SDL_SetWindowSize(window, 128, 72);
  fd::Frames(3);
  static DailyFlight flight;
  std::vector<float> used;
  int date = 20270101, retried = 0;
  bool laneKept = false;
  for (int n = 0; n < count; ++n, date = DailyNextDate(date)) {
    char when[11];
    DailyDateText(date, when);
    SCOPED_TRACE(when);
    ASSERT_TRUE(DailyFlightMake(date, &flight));
    retried += flight.seed > 0;
    const EditorChecks checks = EditorCheckLevel(flight.level);
    ASSERT_TRUE(checks.startClear && checks.keyCardReached && checks.podReached);
    EXPECT_GE(flight.level.oxygen, checks.routeSeconds * 1.3f);
    std::vector<Waypoint> route;
    for (int i = 0; i < flight.wayCount; ++i)
      route.push_back({flight.way[i].x, flight.way[i].y, flight.way[i].radius});
    CustomLevelPlay(&flight.level);
    const Flight f = Fly(STATE_LEVEL_CUSTOM, route, std::string("daily_") + when, kHuman65);
    ASSERT_TRUE(f.escaped) << "stuck before waypoint " << f.reached << " of " << route.size();
    EXPECT_EQ(f.stars, 3);
    EXPECT_EQ(f.injuries, 0);
    used.push_back(f.oxygenUsed);
    const char* folder = std::getenv("FARVANE_RECORD_REPLAYS");
    const bool lane = std::count(flight.kinds, flight.kinds + flight.pieces, (int)DAILY_CANNON) > 0;
    if (folder && (n < 3 || (lane && !laneKept))) {
      laneKept |= lane;
      static char code[1 << 16];
      ASSERT_TRUE(MakeRunCode(ReplayLast(), RunLevel{RUN_DAILY, RUN_ASSIST_NONE, date, nullptr, 0},
                              code, sizeof code));
      FILE* file = std::fopen((std::string(folder) + "/daily_" + when + ".code").c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fprintf(file, "%s\n", code);
      std::fclose(file);
    }
  }
  SDL_SetWindowSize(window, 1280, 720);
  fd::Frames(3);
  std::sort(used.begin(), used.end());
  std::printf("%d flights of the day (%d on a later seed of their date): oxygen used %.0f %% "
              "to %.0f %%, median %.0f %%\n",
              count, retried, 100 * used.front(), 100 * used.back(), 100 * used[used.size() / 2]);
}

}  // namespace

namespace {

// The cannon's lane of the flights of the day, over the first days that have one: the cannon
// fires across the way as the ship passes and spares it while it moves on, and the run, flown
// after others, verifies as its code; stopped in the lane under the opening of the shield, the
// ship is hit. Prints the shots that passed near it.
TEST(DailyFlights, ACannonsLaneSparesAMovingShipAndHitsOneThatStopsInIt) {
  static DailyFlight flight;
  int found = 0, shots = 0, close = 0;
  for (int date = DAILY_CANNON_FROM, n = 0; n < 90 && found < 4; ++n, date = DailyNextDate(date)) {
    ASSERT_TRUE(DailyFlightMake(date, &flight));
    const CustomLevel& level = flight.level;
    const LevelRecord* cannon = nullptr;
    for (int i = 0; i < level.count[CUSTOM_ENEMIES]; ++i) {
      if (level.records[CUSTOM_ENEMIES][i].type == CUSTOM_CANNON) cannon = &level.records[CUSTOM_ENEMIES][i];
    }
    if (!cannon) continue;
    ++found;
    char when[11];
    DailyDateText(date, when);
    SCOPED_TRACE(when);
    // The way, and the same with a stop in the lane straight across from the cannon: the
    // first point past it is at the lane's height.
    std::vector<Waypoint> way, stopping;
    int stop = -1;
    for (int i = 0; i < flight.wayCount; ++i) {
      const DailyWaypoint& w = flight.way[i];
      if (stop < 0 && w.x > cannon->x) {
        stop = (int)stopping.size();
        stopping.push_back({cannon->x, w.y, 20.0f});
      }
      way.push_back({w.x, w.y, w.radius});
      stopping.push_back(way.back());
    }
    CustomLevelPlay(&level);
    const Flight moving = Fly(STATE_LEVEL_CUSTOM, way, std::string("daily_cannon_") + when, kHuman65);
    EXPECT_TRUE(moving.escaped);
    EXPECT_EQ(moving.injuries, 0);
    // Flown after other flights, the run verifies as its code does in a game just started.
    static char code[1 << 16];
    static Replay run;
    RunLevel named;
    ASSERT_TRUE(MakeRunCode(ReplayLast(), RunLevel{RUN_DAILY, RUN_ASSIST_NONE, date, nullptr, 0},
                            code, sizeof code));
    ASSERT_EQ(ReadRunCode(code, &run, &named), nullptr);
    fd::GoToState(STATE_MAIN_MENU);
    ASSERT_TRUE(RunLevelSetUp(named));
    EXPECT_EQ(RunVerify(run), 0);
    shots += moving.shotsHeard;
    close += moving.closeShots;
    Options parked;
    parked.parkAfter = stop;
    parked.parkFrames = 6 * 60;  // two volleys
    const Flight still = Fly(STATE_LEVEL_CUSTOM, stopping, std::string("daily_cannon_parked_") + when,
                             kHuman65, parked);
    EXPECT_GE(still.injuries, 1) << "a ship that stops in the lane";
  }
  EXPECT_EQ(found, 4);
  std::printf("cannon lanes of %d days at 65: %d shots, %d within 80 units of the moving ship, no hits\n",
              found, shots, close);
  EXPECT_GT(close, 0) << "the cannon's fire crosses the way";
}

}  // namespace
