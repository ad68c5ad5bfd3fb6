// What the three layouts are for, computed from the objects each level loads: the shortest
// sensible way (start, key card, pod) costs more oxygen from level to level and always leaves
// three stars within reach; level 1 has a way well clear of its strips; level 2's crates stand on
// the way and going round them costs far more; level 3's cannons guard the way, its enemy ships
// stand by it and its tank is a choice; the way reads in the opening overview, and the tour's
// skip picture hides nothing that matters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "Enemies.h"
#include "RouteGrid.h"
#include "level_play.h"

namespace {

// Clear of a strip by this much, one knock-back (80 units/s) cannot carry the ship to another.
const float kStripClearance = 90.0f;
// The ship's box reaches this far from its centre at most (facing up or down, 70 wide).
const float kShipReach = 40.0f;
const float kCannonReach = 600.0f;
// Oxygen used as a fraction of the supply, from which the bar blinks and the time star is gone.
const float kTimeStarLimit = 0.8f;
// The ways below are flown at the model's careful pace, which pilots at that pace take up to
// 8 % longer than (level_pilot.cpp): with a tenth more a careful player still keeps the time
// star. Level 1 teaches, so there a careful player may take a third longer and keep it.
const float kCarefulMargin = 1.1f;
const float kLevelOneMargin = 4.0f / 3.0f;
// The keys push each axis up to this speed (Ship.cpp).
const float kTopSpeed = 120.0f;
const float kNone = std::numeric_limits<float>::infinity();

struct Disc {
  KVVec2 centre;
  float radius;
};

using Path = std::vector<KVVec2>;

struct Layout {
  const LevelDef* level;
  KVVec2 start, key, pod;
  std::vector<const ObjectInstance*> solids;  // obstacles, strips, the tutorial picture
  std::vector<const ObjectInstance*> strips, crates, tanks, ships, cannons;

  explicit Layout(int state) {
    level::Enter(state);
    level = CurrentLevel();
    const LevelView v = CurrentLevelView();
    start = level->start;
    key = v.keyCard->pos;
    pod = v.escapePod->pos;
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

  // The grid with everything that stops the ship, crates only when `withCrates`, strips kept
  // `stripMargin` from the ship's centre, and the discs closed too.
  RouteGrid World(bool withCrates = true, float stripMargin = kRouteShipHalf,
                  const std::vector<Disc>& discs = {}) const {
    std::vector<const ObjectInstance*> blocks = solids;
    if (withCrates) blocks.insert(blocks.end(), crates.begin(), crates.end());
    blocks.insert(blocks.end(), ships.begin(), ships.end());
    blocks.insert(blocks.end(), cannons.begin(), cannons.end());
    KVVec2 min = start, max = start;
    auto cover = [&](KVVec2 c, float hw, float hh) {
      min = KVVec2{std::min(min.x, c.x - hw), std::min(min.y, c.y - hh)};
      max = KVVec2{std::max(max.x, c.x + hw), std::max(max.y, c.y + hh)};
    };
    cover(key, 0, 0);
    cover(pod, kPodSize.x / 2, kPodSize.y / 2);
    const std::vector<const ObjectInstance*>* groups[] = {&blocks, &tanks, &crates};
    for (const auto* group : groups)
      for (const ObjectInstance* o : *group) cover(o->pos, o->scale.x / 2, o->scale.y / 2);
    for (const Disc& d : discs) cover(d.centre, d.radius, d.radius);
    RouteGrid g;
    RouteBegin(&g, min, max);
    for (const ObjectInstance* o : blocks) {
      const bool strip = o->pObj->type == TYPE_ELECTRIC_STRIP;
      RouteBlockBox(&g, KVVec2{o->pos.x - o->scale.x / 2, o->pos.y - o->scale.y / 2},
                    KVVec2{o->pos.x + o->scale.x / 2, o->pos.y + o->scale.y / 2},
                    strip ? stripMargin : kRouteShipHalf);
    }
    for (const Disc& d : discs) RouteBlockDisc(&g, d.centre, d.radius);
    return g;
  }

  // Seconds of oxygen for start, key card, pod; the corners of the way in `path`.
  float Escape(const RouteGrid& g, Path* path = nullptr) const { return Through(g, {}, path); }
  // The same by way of a stop (a tank) before or after the key card, whichever is shorter.
  float Through(const RouteGrid& g, std::vector<KVVec2> stops, Path* path) const {
    static RouteWay leg;
    float best = kNone;
    for (int order = 0; order < (stops.empty() ? 1 : 2); ++order) {
      std::vector<KVVec2> way = {start, key, pod};
      if (!stops.empty()) way.insert(way.begin() + 1 + order, stops[0]);
      float seconds = 0.0f;
      Path corners;
      for (size_t i = 0; i + 1 < way.size(); ++i) {
        const float s = RouteSeconds(g, way[i], way[i + 1], &leg);
        seconds += s < 0.0f ? kNone : s;
        corners.insert(corners.end(), leg.corner + (corners.empty() || !leg.corners ? 0 : 1),
                       leg.corner + leg.corners);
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

// Distance from a point to a box's nearest edge (0 inside).
float DistanceToBox(KVVec2 p, const ObjectInstance& o) {
  const float dx = std::max(std::fabs(p.x - o.pos.x) - o.scale.x / 2, 0.0f);
  const float dy = std::max(std::fabs(p.y - o.pos.y) - o.scale.y / 2, 0.0f);
  return std::hypot(dx, dy);
}

float DistanceToPath(const ObjectInstance& o, const Path& path) {
  float best = kNone;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // The box's nearest point to the segment, sampled finely enough for a check.
    for (int s = 0; s <= 50; ++s) {
      const float t = s / 50.0f;
      const KVVec2 p = {path[i].x + t * (path[i + 1].x - path[i].x),
                        path[i].y + t * (path[i + 1].y - path[i].y)};
      best = std::min(best, DistanceToBox(p, o));
    }
  }
  return best;
}

std::string Describe(const Path& path) {
  std::string s;
  for (const KVVec2& p : path) s += "(" + std::to_string((int)p.x) + ", " + std::to_string((int)p.y) + ") ";
  return s;
}

// The route model on small grids: the pace per axis, obstacles kept the ship's half-width
// away, discs, corners that keep clear, and no way out of a closed box.
TEST(RouteGrid, FindsTheWaysAShipCanFly) {
  struct Case {
    const char* name;
    std::vector<std::pair<KVVec2, KVVec2>> boxes;
    std::vector<Disc> discs;
    KVVec2 to;
    float least, most;  // seconds; negative: no way
  } cases[] = {
      {"open", {}, {}, {1300, 0}, 19.5f, 20.5f},
      {"a diagonal as fast as a straight", {}, {}, {1300, 1300}, 19.5f, 20.5f},
      // Up past the wall's end and down again: 2 x 1025 units at 65.
      {"round a wall", {{{600, -1000}, {640, 1000}}}, {}, {1300, 0}, 30.5f, 33.5f},
      {"round a disc", {}, {{{650, 0}, 600.0f}}, {1300, 0}, 22.0f, 30.0f},
      {"closed in",
       {{{1000, -300}, {1600, -260}}, {{1000, 260}, {1600, 300}}, {{1000, -300}, {1040, 300}},
        {{1560, -300}, {1600, 300}}},
       {},
       {1300, 0},
       -1.0f,
       -1.0f},
  };
  static RouteGrid g;
  static RouteWay way;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteBegin(&g, KVVec2{-100, -1300}, KVVec2{1700, 1400});
    for (const auto& b : c.boxes) RouteBlockBox(&g, b.first, b.second);
    for (const Disc& d : c.discs) RouteBlockDisc(&g, d.centre, d.radius);
    const float seconds = RouteSeconds(g, KVVec2{0, 0}, c.to, &way);
    EXPECT_EQ(way.seconds, seconds);
    if (c.least < 0) {
      EXPECT_LT(seconds, 0.0f);
      EXPECT_EQ(way.corners, 0);
      continue;
    }
    EXPECT_GE(seconds, c.least);
    EXPECT_LE(seconds, c.most);
    ASSERT_GE(way.corners, 2);
    EXPECT_EQ(way.corner[0].x, 0.0f);
    EXPECT_EQ(way.corner[way.corners - 1].x, c.to.x);
    const Path path(way.corner, way.corner + way.corners);
    for (const auto& b : c.boxes) {
      ObjectInstance o{};
      o.pos = KVVec2{(b.first.x + b.second.x) / 2, (b.first.y + b.second.y) / 2};
      o.scale = KVVec2{b.second.x - b.first.x, b.second.y - b.first.y};
      EXPECT_GT(DistanceToPath(o, path), kRouteShipHalf - 10.0f) << Describe(path);
    }
    for (const Disc& d : c.discs) {
      ObjectInstance o{};
      o.pos = d.centre;
      EXPECT_GT(DistanceToPath(o, path), d.radius - 20.0f) << Describe(path);
    }
  }
}

// At a careful player's pace, the pace the editor's oxygen check gives.
TEST(LevelLayout, OxygenRisesFromLevelToLevelAndThreeStarsStayWithinReach) {
  float fraction[3];
  for (int n = 0; n < 3; ++n) {
    const Layout l(STATE_LEVEL1 + n);
    Path path;
    // Level 2's crates can be moved out of the way, so its shortest way goes through them.
    const float seconds = l.Escape(l.World(n != 1), &path);
    fraction[n] = l.Fraction(seconds);
    std::printf("level %d: shortest way %.1f s, %.0f %% of the oxygen: %s\n", n + 1, seconds,
                100.0f * fraction[n], Describe(path).c_str());
    EXPECT_LT(fraction[n] * kCarefulMargin, kTimeStarLimit) << "level " << n + 1;
  }
  EXPECT_LT(fraction[0] * kLevelOneMargin, kTimeStarLimit);
  EXPECT_GT(fraction[1], fraction[0]);
  EXPECT_GT(fraction[2], fraction[1]);
}

TEST(LevelLayout, LevelOneHasAWayWellClearOfEveryStrip) {
  const Layout l(STATE_LEVEL1);
  ASSERT_FALSE(l.strips.empty()) << "level 1 teaches the strips";
  Path path;
  const float seconds = l.Escape(l.World(true, kStripClearance + kShipReach), &path);
  std::printf("level 1: way %g units clear of the strips %.1f s, %.0f %% of the oxygen\n",
              kStripClearance, seconds, 100.0f * l.Fraction(seconds));
  EXPECT_LT(l.Fraction(seconds) * kLevelOneMargin, kTimeStarLimit) << Describe(path);
}

TEST(LevelLayout, LevelTwoCratesStandOnTheWayAndGoingRoundCostsAQuarterMore) {
  const Layout l(STATE_LEVEL2);
  Path through, around;
  const float cleared = l.Escape(l.World(false), &through);
  const float roundThem = l.Escape(l.World(true), &around);
  std::printf("level 2: crates moved %.1f s, round them %.1f s (%.2f times)\n", cleared,
              roundThem, roundThem / cleared);
  EXPECT_GE(roundThem, 1.25f * cleared) << Describe(around);
  // The crates on the way: the cleared way passes where they stand.
  int onTheWay = 0;
  for (const ObjectInstance* c : l.crates) onTheWay += DistanceToPath(*c, through) < kRouteShipHalf;
  EXPECT_GE(onTheWay, 2) << Describe(through);
}

TEST(LevelLayout, LevelThreeCannonsGuardTheWayShipsStandOnItAndTheTankIsAChoice) {
  const Layout l(STATE_LEVEL3);
  ASSERT_FALSE(l.cannons.empty());
  ASSERT_FALSE(l.ships.empty());
  const RouteGrid w = l.World();
  Path path;
  const float shortest = l.Escape(w, &path);

  std::vector<Disc> reach;
  for (const ObjectInstance* c : l.cannons) reach.push_back({c->pos, kCannonReach});
  const float outOfReach = l.Escape(l.World(true, kRouteShipHalf, reach));
  std::printf("level 3: out of every cannon's reach %.1f s (%.0f %% of the oxygen)\n", outOfReach,
              100.0f * l.Fraction(outOfReach));
  EXPECT_GT(l.Fraction(outOfReach), kTimeStarLimit);

  // Each enemy ship stands by a shortest way (a way within 200 units of it costs at most 120
  // units of flight more; the level's lanes are equally short) and near another solid thing:
  // the gap it leaves there is what the player must fly through.
  std::vector<const ObjectInstance*> others = l.solids;
  others.insert(others.end(), l.cannons.begin(), l.cannons.end());
  others.insert(others.end(), l.ships.begin(), l.ships.end());
  for (const ObjectInstance* s : l.ships) {
    SCOPED_TRACE(::testing::Message() << "the ship at (" << s->pos.x << ", " << s->pos.y << ")");
    float byShip = kNone;
    for (int i = 0; i < 16; ++i) {
      const float a = 2.0f * 3.14159265f * (float)i / 16.0f;
      const KVVec2 by = {s->pos.x + 200.0f * std::cos(a), s->pos.y + 200.0f * std::sin(a)};
      byShip = std::min(byShip, l.Through(w, {by}, nullptr));
    }
    EXPECT_LE(byShip, shortest + 120.0f / kRoutePace) << Describe(path);
    float gap = kNone;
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
    const float viaTank = l.Through(w, {t->pos}, nullptr);
    std::printf("level 3: by the tank %.1f s, %.1f s more than the shortest way\n", viaTank,
                viaTank - shortest);
    // Off the way, so taking it is a decision; and at top speed the detour takes less than
    // the tank's 10 s of oxygen, so a quick player gains by it.
    const float detour = viaTank - shortest;
    EXPECT_GT(detour, 2.0f);
    EXPECT_LT(detour * kRoutePace / kTopSpeed, 10.0f);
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
    Path path;
    l.Escape(l.World(state != STATE_LEVEL2), &path);
    ASSERT_FALSE(path.empty());
    // The overview draws the world at 0.3 around its centre.
    const KVVec2 c = l.level->overviewCentre;
    for (const KVVec2& p : path) {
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
                 {"on the key card", l.key, 1.0f},
                 {"on the pod", l.pod, 1.0f}};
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
