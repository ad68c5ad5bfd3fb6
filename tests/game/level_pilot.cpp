// The three layouts: every object loaded, shown by the opening overview and clear of the start,
// the key card and the pod; and scripted pilots, each level flown by the player's keys alone
// along a route written here to a three-star win. A layout change that blocks a route, puts a
// hazard on it or makes it too long for the oxygen fails here.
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
#include "level_helpers.h"

namespace {

struct Waypoint {
  float x, y;
  float radius;  // counted as reached when the ship's centre is this close
};

struct Flight {
  bool escaped = false;
  int frames = 0;
  int injuries = 0;
  float oxygenLeft = 0.0f;  // fraction of the capacity
  size_t reached = 0;       // waypoints reached
};

const float kAccel = 60.0f;  // one unit per second of speed per frame at 60 frames a second
const float kCruise = 115.0f;  // under the 120 cap, so the controller keeps authority

// Speed along one axis that still comes to rest at the waypoint with some braking to spare.
float DesiredSpeed(float distance) {
  const float v = std::min(kCruise, 0.7f * std::sqrt(2.0f * kAccel * std::fabs(distance)));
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

// Enters the level, lets its tour run out (Space held) and flies the route; stops at the
// escape, at the loss, or when the oxygen would have run out.
Flight Fly(int state, const std::vector<Waypoint>& route, const std::string& name) {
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
  while (!escaped && !outOfOxygen && f.frames < limit) {
    const ObjectInstance* ship = CurrentLevelView().player;
    if (f.reached < route.size()) {
      const Waypoint& w = route[f.reached];
      const float dx = w.x - ship->pos.x, dy = w.y - ship->pos.y;
      if (std::hypot(dx, dy) < w.radius) {
        ++f.reached;
        continue;
      }
      x.Drive(DesiredSpeed(dx) - ship->vel.x);
      y.Drive(DesiredSpeed(dy) - ship->vel.y);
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
  f.escaped = escaped != 0;
  f.oxygenLeft = (oxygenCapacity - oxygenUsed) / oxygenCapacity;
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

// The routes: radius 10 at the pod (its centre must enter the ship's box), 20 at the key card.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPilot,
    ::testing::Values(
        // Along the lane under the strips, up into the key card's alcove, back down the lane
        // and down into the pod.
        PilotCase{"level1", STATE_LEVEL1,
                  {{1220, 0, 40}, {1200, 300, 20}, {1220, 0, 40}, {650, 0, 50}, {525, -225, 10}}},
        // Under the bay, in by its open bottom (not through the crates), then through the gap
        // of the strip fence to the pod.
        PilotCase{"level2", STATE_LEVEL2,
                  {{1000, 130, 40}, {1000, 500, 20}, {900, -250, 50}, {750, -750, 10}}},
        // The upper lane to the key card, straight down past it, the lower lane back: never
        // within 600 units of a cannon, the walls between.
        PilotCase{"level3", STATE_LEVEL3,
                  {{300, 380, 60},
                   {2150, 380, 60},
                   {2150, -300, 20},
                   {2150, -920, 60},
                   {300, -920, 60},
                   {50, -550, 10}}}),
    [](const ::testing::TestParamInfo<PilotCase>& info) { return std::string(info.param.name); });

}  // namespace
