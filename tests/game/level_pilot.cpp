// The three layouts: every object loaded, shown by the opening overview and clear of the start,
// the key card and the pod; and scripted pilots, each level flown by the player's keys (and in
// level 2 the beam) along a route written here to a three-star win, and a clumsy newcomer who
// still wins level 1. A layout change that blocks a route, puts a hazard on it or makes it too
// long for the oxygen fails here. Each flight prints the oxygen it used.
//
// With FARVANE_PILOT_PICTURES set, each flight also keeps pictures of the opening overview
// and of every few seconds of play in the run folder, for a person to look at.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "Enemies.h"
#include "Raycast.h"
#include "level_helpers.h"

namespace {

struct Waypoint {
  float x, y;
  float radius;  // counted as reached when the ship's centre is this close
  // When not zero: once there, come to rest and push the crate at this offset from the ship
  // with the beam until it has gone from its place.
  float pushX = 0.0f, pushY = 0.0f;
};

struct Flight {
  bool escaped = false;
  int frames = 0;
  int injuries = 0;
  float oxygenLeft = 0.0f;  // fraction of the capacity
  size_t reached = 0;       // waypoints reached
  int cratesPushed = 0;     // crates the beam moved from their place
  int stars = 0;            // as the result screen will count them
};

// How a pilot flies: the scripted one reacts at once and brakes with room to spare; a
// newcomer sees the ship late and brakes late, so he overshoots.
struct Style {
  int lateFrames;   // the ship's state the pilot acts on is this many frames old
  float braking;    // fraction of the speed that still stops in time
  float cruise;     // top speed per axis
};
const Style kScripted = {0, 0.7f, 115.0f};  // under the 120 cap, so the controller keeps authority
const Style kClumsy = {12, 1.15f, 120.0f};  // 0.2 s late

const float kAccel = 60.0f;  // one unit per second of speed per frame at 60 frames a second

// Speed along one axis that still comes to rest at the waypoint (with the style's margin).
float DesiredSpeed(float distance, const Style& s) {
  const float v = std::min(s.cruise, s.braking * std::sqrt(2.0f * kAccel * std::fabs(distance)));
  return distance < 0.0f ? -v : v;
}

// Holds at most one key of an axis: `plus` when the velocity must grow, `minus` when it must
// shrink, none when it is close enough.
class Axis {
 public:
  Axis(int plus, int minus) : plus_(plus), minus_(minus) {}
  void Drive(float error) {
    Hold(error > 1.0f ? plus_ : error < -1.0f ? minus_ : 0);
  }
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

// Enters the level, lets its tour run out (Space held) and flies the route; stops at the
// escape, at the loss, or when the oxygen would have run out.
Flight Fly(int state, const std::vector<Waypoint>& route, const std::string& name,
           const Style& style = kScripted) {
  level::Enter(state);
  if (WantPictures()) {
    fd::Frames(30);
    level::SaveFrame(name + "_overview.png");
  }
  level::SkipTour();

  Axis x('D', 'A'), y('W', 'S');
  Flight f;
  const int limit = (int)(CurrentLevel()->oxygen * 60.0f) + 120;
  int wasAlert = alertActive;
  std::vector<KVVec2> seenPos, seenVel;  // what the pilot has seen, oldest first
  ObjectInstance* crate = nullptr;       // being pushed
  KVVec2 crateFrom = {0.0f, 0.0f};
  bool resting = false;                  // at a push waypoint, braking before the push
  while (!escaped && !outOfOxygen && f.frames < limit) {
    const ObjectInstance* ship = CurrentLevelView().player;
    seenPos.push_back(ship->pos);
    seenVel.push_back(ship->vel);
    const size_t seen = seenPos.size() > (size_t)style.lateFrames
                            ? seenPos.size() - 1 - (size_t)style.lateFrames : 0;
    const KVVec2 pos = seenPos[seen], vel = seenVel[seen];
    if (crate) {
      // Push until the crate has left its place by more than its own size and a ship.
      if (std::hypot(crate->pos.x - crateFrom.x, crate->pos.y - crateFrom.y) > 150.0f) {
        fd::KeyUp(KV_VK_DOWN);
        fd::MouseMove(1000, 360);
        ++f.cratesPushed;
        crate = nullptr;
        ++f.reached;
      }
    } else if (f.reached < route.size()) {
      const Waypoint& w = route[f.reached];
      const float dx = w.x - pos.x, dy = w.y - pos.y;
      const bool push = w.pushX != 0.0f || w.pushY != 0.0f;
      if (std::hypot(dx, dy) < w.radius) resting = push;
      if (resting && std::hypot(vel.x, vel.y) < 15.0f) {
        resting = false;
        x.Release();
        y.Release();
        crate = CrateAt(ship->pos.x + w.pushX, ship->pos.y + w.pushY);
        if (!crate) {
          ++f.reached;  // the way is clear already
          continue;
        }
        crateFrom = crate->pos;
        level::AimAt(w.pushX, w.pushY);
        fd::KeyDown(KV_VK_DOWN);
      } else if (!resting && std::hypot(dx, dy) < w.radius) {
        ++f.reached;
        continue;
      } else if (!crate) {
        x.Drive(DesiredSpeed(dx, style) - vel.x);
        y.Drive(DesiredSpeed(dy, style) - vel.y);
      }
    }
    if (WantPictures() && f.frames % 240 == 120) {
      level::SaveFrame(name + "_play_" + std::to_string(f.frames / 60) + "s.png");
    } else {
      fd::Frame();
    }
    ++f.frames;
    f.injuries += alertActive && !wasAlert;
    wasAlert = alertActive;
  }
  x.Release();
  y.Release();
  fd::ReleaseAll();
  f.escaped = escaped != 0;
  f.oxygenLeft = (oxygenCapacity - oxygenUsed) / oxygenCapacity;
  f.stars = f.escaped ? 1 + !barBlink + !itemsUsed : 0;
  std::printf("%s: %s after %.1f s of play, %.0f %% of the oxygen used, %d stars\n", name.c_str(),
              f.escaped ? "escaped" : "did not escape", f.frames / 60.0f,
              100.0f * (1.0f - f.oxygenLeft), f.stars);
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

int ActiveIn(const ObjectInstance* pool, int slots) {
  int active = 0;
  for (int i = 0; i < slots; ++i) active += pool[i].active;
  return active;
}

struct PilotCase {
  const char* name;
  int state;
  std::vector<Waypoint> route;
};

void PrintTo(const PilotCase& c, std::ostream* os) { *os << c.name; }

class LevelPilot : public ::testing::TestWithParam<PilotCase> {};

TEST_P(LevelPilot, FliesTheRouteToAThreeStarWin) {
  const PilotCase& c = GetParam();
  const Flight f = Fly(c.state, c.route, c.name);
  RecordProperty("seconds", std::to_string(f.frames / 60.0f));
  RecordProperty("oxygen_left_percent", std::to_string(100.0f * f.oxygenLeft));

  ASSERT_TRUE(f.escaped) << "stuck before waypoint " << f.reached << " of " << c.route.size()
                         << " after " << f.frames / 60.0f << " s";
  // Where the route pushes crates, the beam did move them.
  const long pushes = std::count_if(c.route.begin(), c.route.end(), [](const Waypoint& w) {
    return w.pushX != 0.0f || w.pushY != 0.0f;
  });
  EXPECT_EQ(f.cratesPushed, pushes);
  // Three stars: the bar not blinking (no late injury, oxygen above the alarm) and no tank.
  EXPECT_EQ(f.injuries, 0);
  EXPECT_FALSE(barBlink);
  EXPECT_GT(f.oxygenLeft, 0.2f);
  EXPECT_EQ(itemsUsed, 0);
  EXPECT_FALSE(TankTaken(CurrentLevelView()));
}

TEST_P(LevelPilot, LayoutIsLoadedShownAndLeavesTheWayClear) {
  const PilotCase& c = GetParam();
  level::Enter(c.state);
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

// The routes: radius 10 at the pod (its centre must enter the ship's box), 20 to 40 at the key
// card (the ship's box and the card's meet 45 units apart on each axis).
const std::vector<Waypoint> kLevel1Route = {
    {1140, 190, 40}, {1200, 300, 20}, {1140, 190, 40}, {525, -225, 10}};

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPilot,
    ::testing::Values(
        // Right under the alcove's left rock, up to the key card below the alcove's strip,
        // back out and down the wide way to the pod.
        PilotCase{"level1", STATE_LEVEL1, kLevel1Route},
        // Under the vault: push its door's crate up and in, in for the key card, out the same
        // door, push the gate's crate down through the fence, on to the pod.
        PilotCase{"level2", STATE_LEVEL2,
                  {{1000, -30, 30, 0, 210},
                   {1000, 500, 20},
                   {1000, 20, 30},
                   {880, -230, 30, 0, -230},
                   {880, -600, 40},
                   {750, -750, 10}}},
        // Past the enemy ship by the start, under the middle block, over the next enemy ship
        // and down across the lower lane past the third and the cannon, under the shaft, up to
        // the key card, back down and along the lower lane to the pod.
        PilotCase{"level3", STATE_LEVEL3,
                  {{400, -460, 50},
                   {1150, -560, 50},
                   {1800, -985, 40},
                   {2150, -990, 50},
                   {2150, -300, 40},
                   {2150, -990, 50},
                   {1800, -985, 40},
                   {1150, -560, 50},
                   {50, -550, 10}}}),
    [](const ::testing::TestParamInfo<PilotCase>& info) { return std::string(info.param.name); });

// A newcomer: sees the ship 0.2 s late, brakes too late and overshoots, and flies into the
// first strip on his way. Level 1 still lets him win, with the escape and no-items stars.
TEST(ClumsyPilot, StillWinsLevelOneWithTwoStars) {
  std::vector<Waypoint> route = {{500, 290, 15}};  // into the strip above the start
  route.insert(route.end(), kLevel1Route.begin(), kLevel1Route.end());
  const Flight f = Fly(STATE_LEVEL1, route, "level1_clumsy", kClumsy);
  ASSERT_TRUE(f.escaped) << "stuck before waypoint " << f.reached << " of " << route.size();
  EXPECT_GE(f.injuries, 1);
  EXPECT_GE(f.stars, 2);
}

}  // namespace
