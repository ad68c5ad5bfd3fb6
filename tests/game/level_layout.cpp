// What the three layouts are for, computed from the objects each level loads: the shortest
// sensible way (start, key card, pod) costs more oxygen from level to level and always leaves
// three stars within reach; level 1 has a way well clear of its strips; level 2's crates stand on
// the way and going round them costs far more; level 3's cannons guard the way, its enemy ships
// stand by it and its tank is a choice; the way reads in the opening overview, and the tour's
// skip picture hides nothing that matters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Enemies.h"
#include "RouteSearch.h"
#include "level_play.h"

namespace {

using route::Point;

// Half the ship's box, facing any way, rounded up: how far a centre keeps from an obstacle.
const float kShip = 25.0f;
// Clear of a strip by this much, one knock-back (80 units/s) cannot carry the ship to another.
const float kStripClearance = 90.0f;
// The ship's box reaches this far from its centre at most (facing up or down, 70 wide).
const float kShipReach = 40.0f;
const float kCannonReach = 600.0f;
// Oxygen used as a fraction of the supply, from which the bar blinks and the time star is gone.
const float kTimeStarLimit = 0.8f;

struct Layout {
  const LevelDef* level;
  Point key, pod;
  std::vector<const ObjectInstance*> solids;  // obstacles, strips, the tutorial picture
  std::vector<const ObjectInstance*> strips, crates, tanks, ships, cannons;

  explicit Layout(int state) {
    level::Enter(state);
    level = CurrentLevel();
    const LevelView v = CurrentLevelView();
    key = {v.keyCard->pos.x, v.keyCard->pos.y};
    pod = {v.escapePod->pos.x, v.escapePod->pos.y};
    for (int i = 0; i < v.staticSlots; ++i) {
      const ObjectInstance* o = &v.staticPool[i];
      if (!o->active || o == v.keyCard || o == v.escapePod) continue;
      if (o->pObj->type == TYPE_OXYGEN_TANK) {
        tanks.push_back(o);
        continue;
      }
      solids.push_back(o);
      if (o->pObj->type == TYPE_ELECTRIC_STRIP) strips.push_back(o);
    }
    for (int i = 1; i < v.dynamicSlots; ++i)
      if (v.dynamicPool[i].active) crates.push_back(&v.dynamicPool[i]);
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
      const ObjectInstance* e = &enemyPool[i];
      if (!e->active) continue;
      if (e->pObj == &enemyArchetypes[ENEMY_SHIP]) ships.push_back(e);
      if (e->pObj == &enemyArchetypes[ENEMY_CANNON]) cannons.push_back(e);
    }
  }

  // Everything that stops the ship, grown by its size; crates only when `withCrates`.
  route::World World(bool withCrates = true, float stripMargin = kShip) const {
    route::World w;
    for (const ObjectInstance* o : solids) {
      const bool strip = o->pObj->type == TYPE_ELECTRIC_STRIP;
      w.AddBox(o->pos.x, o->pos.y, o->scale.x, o->scale.y, strip ? stripMargin : kShip);
    }
    if (withCrates)
      for (const ObjectInstance* o : crates) w.AddBox(o->pos.x, o->pos.y, o->scale.x, o->scale.y, kShip);
    for (const ObjectInstance* o : ships) w.AddBox(o->pos.x, o->pos.y, o->scale.x, o->scale.y, kShip);
    for (const ObjectInstance* o : cannons) w.AddBox(o->pos.x, o->pos.y, o->scale.x, o->scale.y, kShip);
    return w;
  }

  // Seconds of oxygen for start, key card, pod; the corners of the way in `path`.
  float Escape(const route::World& w, std::vector<Point>* path = nullptr) const {
    return Through(w, {}, path);
  }
  // The same by way of a stop (a tank) before or after the key card, whichever is shorter.
  float Through(const route::World& w, std::vector<Point> stops, std::vector<Point>* path) const {
    float best = route::kNone;
    for (int order = 0; order < (stops.empty() ? 1 : 2); ++order) {
      std::vector<Point> way = {{0.0f, 0.0f}, key, pod};
      if (!stops.empty()) way.insert(way.begin() + 1 + order, stops[0]);
      float seconds = 0.0f;
      std::vector<Point> corners, leg;
      for (size_t i = 0; i + 1 < way.size(); ++i) {
        seconds += route::Shortest(w, way[i], way[i + 1], &leg) + route::kLegOverhead;
        corners.insert(corners.end(), leg.begin() + (corners.empty() || leg.empty() ? 0 : 1), leg.end());
      }
      if (seconds < best) {
        best = seconds;
        if (path) *path = corners;
      }
    }
    return best;
  }
  float Fraction(float seconds) const { return seconds / level->oxygen; }
};

float DistanceToPath(const ObjectInstance& o, const std::vector<Point>& path) {
  float best = route::kNone;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // The box's nearest point to the segment, sampled finely enough for a check.
    for (int s = 0; s <= 50; ++s) {
      const float t = s / 50.0f;
      const Point p = {path[i].x + t * (path[i + 1].x - path[i].x), path[i].y + t * (path[i + 1].y - path[i].y)};
      best = std::min(best, route::DistanceToBox(p, o.pos.x, o.pos.y, o.scale.x, o.scale.y));
    }
  }
  return best;
}

std::string Describe(const std::vector<Point>& path) {
  std::string s;
  for (const Point& p : path) s += "(" + std::to_string((int)p.x) + ", " + std::to_string((int)p.y) + ") ";
  return s;
}

// At top speed; the pilots (level_pilot.cpp) hold the levels to what people at human speeds
// use, which keeps level 3 under half of its supply here.
TEST(LevelLayout, OxygenRisesFromLevelToLevelAndThreeStarsStayWithinReach) {
  float fraction[3];
  for (int n = 0; n < 3; ++n) {
    const Layout l(STATE_LEVEL1 + n);
    std::vector<Point> path;
    // Level 2's crates can be moved out of the way, so its shortest way goes through them.
    const float seconds = l.Escape(l.World(n != 1), &path);
    fraction[n] = l.Fraction(seconds);
    std::printf("level %d: shortest way %.1f s, %.0f %% of the oxygen: %s\n", n + 1, seconds,
                100.0f * fraction[n], Describe(path).c_str());
    EXPECT_LT(fraction[n], 0.7f) << "level " << n + 1;
  }
  EXPECT_LE(fraction[0], 0.5f);
  EXPECT_GT(fraction[1], fraction[0]);
  EXPECT_GT(fraction[2], fraction[1]);
}

TEST(LevelLayout, LevelOneHasAWayWellClearOfEveryStrip) {
  const Layout l(STATE_LEVEL1);
  ASSERT_FALSE(l.strips.empty()) << "level 1 teaches the strips";
  std::vector<Point> path;
  const float seconds = l.Escape(l.World(true, kStripClearance + kShipReach), &path);
  std::printf("level 1: way %g units clear of the strips %.1f s, %.0f %% of the oxygen\n",
              kStripClearance, seconds, 100.0f * l.Fraction(seconds));
  EXPECT_LE(l.Fraction(seconds), 0.5f) << Describe(path);
}

TEST(LevelLayout, LevelTwoCratesStandOnTheWayAndGoingRoundCostsAQuarterMore) {
  const Layout l(STATE_LEVEL2);
  std::vector<Point> through, around;
  const float cleared = l.Escape(l.World(false), &through);
  const float roundThem = l.Escape(l.World(true), &around);
  std::printf("level 2: crates moved %.1f s, round them %.1f s (%.2f times)\n", cleared,
              roundThem, roundThem / cleared);
  EXPECT_GE(roundThem, 1.25f * cleared) << Describe(around);
  // The crates on the way: the cleared way passes where they stand.
  int onTheWay = 0;
  for (const ObjectInstance* c : l.crates) onTheWay += DistanceToPath(*c, through) < kShip;
  EXPECT_GE(onTheWay, 2) << Describe(through);
}

TEST(LevelLayout, LevelThreeCannonsGuardTheWayShipsStandOnItAndTheTankIsAChoice) {
  const Layout l(STATE_LEVEL3);
  ASSERT_FALSE(l.cannons.empty());
  ASSERT_FALSE(l.ships.empty());
  const route::World w = l.World();
  std::vector<Point> path;
  const float shortest = l.Escape(w, &path);

  route::World safe = w;
  for (const ObjectInstance* c : l.cannons) safe.discs.push_back({c->pos.x, c->pos.y, kCannonReach});
  const float outOfReach = l.Escape(safe);
  std::printf("level 3: out of every cannon's reach %.1f s (%.0f %% of the oxygen)\n", outOfReach,
              100.0f * l.Fraction(outOfReach));
  EXPECT_GT(l.Fraction(outOfReach), kTimeStarLimit);

  // Each enemy ship stands by a shortest way (a way within 200 units of it costs at most a
  // second more; the level's lanes are equally short) and near another solid thing: the gap
  // it leaves there is what the player must fly through.
  std::vector<const ObjectInstance*> others = l.solids;
  others.insert(others.end(), l.cannons.begin(), l.cannons.end());
  others.insert(others.end(), l.ships.begin(), l.ships.end());
  for (const ObjectInstance* s : l.ships) {
    SCOPED_TRACE(::testing::Message() << "the ship at (" << s->pos.x << ", " << s->pos.y << ")");
    float byShip = route::kNone;
    for (int i = 0; i < 16; ++i) {
      const float a = 2.0f * 3.14159265f * (float)i / 16.0f;
      const Point by = {s->pos.x + 200.0f * std::cos(a), s->pos.y + 200.0f * std::sin(a)};
      byShip = std::min(byShip, l.Through(w, {by}, nullptr));
    }
    // Through() counts a stop at the point; flying by it needs none.
    EXPECT_LE(byShip - route::kLegOverhead, shortest + 1.0f) << Describe(path);
    float gap = route::kNone;
    for (const ObjectInstance* o : others) {
      if (o == s) continue;
      gap = std::min(gap, std::max(std::fabs(o->pos.x - s->pos.x) - (o->scale.x + s->scale.x) / 2,
                                   std::fabs(o->pos.y - s->pos.y) - (o->scale.y + s->scale.y) / 2));
    }
    EXPECT_LT(gap, 300.0f);
  }

  ASSERT_FALSE(l.tanks.empty());
  for (const ObjectInstance* t : l.tanks) {
    SCOPED_TRACE(::testing::Message() << "tank at (" << t->pos.x << ", " << t->pos.y << ")");
    const float viaTank = l.Through(w, {{t->pos.x, t->pos.y}}, nullptr);
    std::printf("level 3: by the tank %.1f s, %.1f s of it refilled\n", viaTank, viaTank - 10.0f);
    // Off the way, so taking it is a decision; nearer than its 10 s of oxygen, so it pays.
    EXPECT_GT(viaTank - shortest, 2.0f);
    EXPECT_LT(viaTank - shortest, 10.0f);
    for (const ObjectInstance* c : l.cannons)
      EXPECT_GT(std::hypot(t->pos.x - c->pos.x, t->pos.y - c->pos.y), kCannonReach);
  }
}

bool Overlap(const ObjectInstance& a, const ObjectInstance& b) {
  return std::fabs(a.pos.x - b.pos.x) < (a.scale.x + b.scale.x) / 2 &&
         std::fabs(a.pos.y - b.pos.y) < (a.scale.y + b.scale.y) / 2;
}

TEST(LevelLayout, TheWayReadsInTheOverviewAndNothingHidesUnderTheBarAtTheStart) {
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    SCOPED_TRACE(::testing::Message() << "level " << state - STATE_LEVEL1 + 1);
    const Layout l(state);
    std::vector<Point> path;
    l.Escape(l.World(state != STATE_LEVEL2), &path);
    ASSERT_FALSE(path.empty());
    // The overview draws the world at 0.3 around its centre.
    const KVVec2 c = l.level->overviewCentre;
    for (const Point& p : path) {
      EXPECT_LT(std::fabs(p.x - c.x), 640.0f / 0.3f) << Describe(path);
      EXPECT_LT(std::fabs(p.y - c.y), 360.0f / 0.3f) << Describe(path);
    }

    // The HUD takes its place under the ship on the first frame of play.
    level::FastPlay(state);
    const ObjectInstance& bar = hudPool[HUD_OXYGEN_BAR_BG];
    const ObjectInstance& icon = hudPool[HUD_KEY_CARD_ICON];
    const LevelView v = CurrentLevelView();
    std::vector<const ObjectInstance*> all;
    for (int i = 0; i < v.staticSlots; ++i) all.push_back(&v.staticPool[i]);
    for (int i = 1; i < v.dynamicSlots; ++i) all.push_back(&v.dynamicPool[i]);
    for (int i = 0; i < ENEMY_SLOTS; ++i)
      if (enemyPool[i].pObj != &enemyArchetypes[ENEMY_BULLET]) all.push_back(&enemyPool[i]);
    for (const ObjectInstance* o : all) {
      if (!o->active) continue;
      EXPECT_FALSE(Overlap(*o, bar) || Overlap(*o, icon))
          << "type " << o->pObj->type << " at (" << o->pos.x << ", " << o->pos.y << ")";
    }
  }
}

// The tour's skip picture, 550 x 43, stays 300 right of and 300 below the camera: in the
// overview (the world drawn at 0.3 around its centre) and while the camera holds on the ship,
// the key card and the pod, it must leave what matters in view.
TEST(LevelLayout, TheTourSkipPictureHidesNothingThatMatters) {
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    SCOPED_TRACE(::testing::Message() << "level " << state - STATE_LEVEL1 + 1);
    const Layout l(state);
    std::vector<const ObjectInstance*> matters = l.strips;
    for (const auto* group : {&l.crates, &l.tanks, &l.ships, &l.cannons})
      matters.insert(matters.end(), group->begin(), group->end());
    const LevelView v = CurrentLevelView();
    for (const ObjectInstance* o : l.solids)
      if (o->pObj == &v.archetypes[TYPE_TUTORIAL]) matters.push_back(o);
    matters.push_back(v.keyCard);
    ObjectInstance podMark = *v.escapePod;  // the mark the ship must reach, at the pod's centre
    podMark.scale = KVVec2{40.0f, 40.0f};
    matters.push_back(&podMark);

    struct View {
      const char* name;
      KVVec2 camera;
      float zoom;
    } views[] = {{"overview", l.level->overviewCentre, 0.3f},
                 {"on the ship", {0.0f, 0.0f}, 1.0f},
                 {"on the key card", {l.key.x, l.key.y}, 1.0f},
                 {"on the pod", {l.pod.x, l.pod.y}, 1.0f}};
    for (const View& view : views) {
      for (const ObjectInstance* o : matters) {
        // Where the object shows, as an offset from the middle of the view.
        const float x = (o->pos.x - view.camera.x) * view.zoom;
        const float y = (o->pos.y - view.camera.y) * view.zoom;
        const float hw = o->scale.x * view.zoom / 2, hh = o->scale.y * view.zoom / 2;
        EXPECT_FALSE(std::fabs(x - 300.0f) < 275.0f + hw && std::fabs(y + 300.0f) < 21.5f + hh)
            << view.name << ": type " << o->pObj->type << " at (" << o->pos.x << ", " << o->pos.y
            << ")";
      }
    }
  }
}

}  // namespace
