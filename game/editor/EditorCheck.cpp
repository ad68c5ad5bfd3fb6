// The editor's live checks: the start clear, a way for the ship from the start to the key card
// and on to the pod, and the oxygen that way needs.
#include "EditorCheck.h"

#include <cmath>
#include <cstring>

// The way is looked for on a grid over the level, at most this many cells a side; a cell is
// open when the ship centred there touches no obstacle. Crates are pushed aside and tanks and
// the key card taken, so only fixed things and enemies block.
enum { kGridSide = 200 };
static unsigned char sBlocked[kGridSide][kGridSide];
static int sCost[kGridSide][kGridSide];  // cells from the start, -1 when not reached
// Half the ship's width: its box turning is 40 x 40 sideways, 70 x 10 up.
static const float kShipHalf = kShipSize.x * 0.5f;
static const float kPace = 65.0f;      // a careful player's speed per axis, units a second

namespace {
struct Grid {
  KVVec2 origin;
  float cell;
  int CellX(float x) const { return (int)KVClamp(floorf((x - origin.x) / cell), 0, kGridSide - 1); }
  int CellY(float y) const { return (int)KVClamp(floorf((y - origin.y) / cell), 0, kGridSide - 1); }
};
}  // namespace

static bool Blocks(int type) {
  return type == CUSTOM_STRIP || type == CUSTOM_TUTORIAL || type == CUSTOM_ENEMY_SHIP ||
         type == CUSTOM_CANNON || (CustomPoolOf(type) == CUSTOM_STATIC && type != CUSTOM_TANK);
}

// The length of the shortest way between two points in cells, moving to any of the eight
// neighbours; -1 when there is none. The ship's speed is capped per axis, so a diagonal cell
// costs as long as a straight one: the count is the time the way takes.
static int Way(const Grid& g, KVVec2 from, KVVec2 to) {
  static int queue[kGridSide * kGridSide];
  const int fx = g.CellX(from.x), fy = g.CellY(from.y), tx = g.CellX(to.x), ty = g.CellY(to.y);
  for (auto& row : sCost)
    for (int& c : row) c = -1;
  sCost[fy][fx] = 0;
  int head = 0, tail = 0;
  queue[tail++] = fy * kGridSide + fx;
  while (head < tail && sCost[ty][tx] < 0) {
    const int x = queue[head] % kGridSide, y = queue[head] / kGridSide;
    ++head;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kGridSide || ny >= kGridSide) continue;
        if (sBlocked[ny][nx] || sCost[ny][nx] >= 0) continue;
        sCost[ny][nx] = sCost[y][x] + 1;
        queue[tail++] = ny * kGridSide + nx;
      }
    }
  }
  return sCost[ty][tx];
}

const EditorChecks& EditorCheck() {
  static EditorChecks checks;
  static unsigned checked = 0;
  static bool ever = false;
  if (ever && checked == EditorDocRevision()) return checks;
  ever = true;
  checked = EditorDocRevision();
  checks = EditorCheckLevel(gEditorDoc.level);
  return checks;
}

EditorChecks EditorCheckLevel(const CustomLevel& L) {
  EditorChecks checks;
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) checks.used[pool] = L.count[pool];

  // The grid covers every object and marker with a margin.
  KVVec2 min, max, a, b;
  EditorLevelBoundsOf(L, &min, &max);
  const float margin = 200.0f;
  Grid g;
  g.cell = fmaxf(20.0f, fmaxf(max.x - min.x, max.y - min.y) + 2 * margin) / kGridSide;
  g.origin = KVVec2{min.x - margin, min.y - margin};

  memset(sBlocked, 0, sizeof sBlocked);
  checks.startClear = true;
  KVVec2 shipMin, shipMax;
  EditorMarkerBoxOf(L, MARKER_START, &shipMin, &shipMax);
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    if (pool == CUSTOM_ENEMIES && !L.hasEnemies) continue;
    for (int i = 0; i < L.count[pool]; ++i) {
      const LevelRecord& r = L.records[pool][i];
      EditorRecordBox(r, &a, &b);
      if (a.x < shipMax.x && b.x > shipMin.x && a.y < shipMax.y && b.y > shipMin.y) {
        checks.startClear = false;
      }
      if (!Blocks(r.type)) continue;
      // Every cell whose centre puts the ship's box over the object.
      const int x0 = g.CellX(a.x - kShipHalf), x1 = g.CellX(b.x + kShipHalf);
      const int y0 = g.CellY(a.y - kShipHalf), y1 = g.CellY(b.y + kShipHalf);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const float cx = g.origin.x + (x + 0.5f) * g.cell, cy = g.origin.y + (y + 0.5f) * g.cell;
          if (cx > a.x - kShipHalf && cx < b.x + kShipHalf && cy > a.y - kShipHalf &&
              cy < b.y + kShipHalf) {
            sBlocked[y][x] = 1;
          }
        }
      }
    }
  }
  const int toCard = Way(g, L.start, L.keyCard);
  const int toPod = toCard < 0 ? -1 : Way(g, L.keyCard, L.escapePod);
  checks.keyCardReached = toCard >= 0;
  checks.podReached = toPod >= 0;
  checks.routeSeconds = checks.podReached ? (float)(toCard + toPod) * g.cell / kPace : 0.0f;
  return checks;
}
