// The grid search behind every oxygen estimate: breadth first over the eight neighbours, in
// fixed memory, so the editor can run it after every change.
#include "RouteGrid.h"

#include <cmath>
#include <cstring>

enum { kSide = ROUTE_GRID_SIDE };
static int sCost[kSide][kSide];  // cells from the start, -1 when not reached
static int sQueue[kSide * kSide];

static int CellX(const RouteGrid& g, float x) {
  return (int)KVClamp(floorf((x - g.origin.x) / g.cell), 0, kSide - 1);
}
static int CellY(const RouteGrid& g, float y) {
  return (int)KVClamp(floorf((y - g.origin.y) / g.cell), 0, kSide - 1);
}
static KVVec2 Centre(const RouteGrid& g, int x, int y) {
  return KVVec2{g.origin.x + (x + 0.5f) * g.cell, g.origin.y + (y + 0.5f) * g.cell};
}

void RouteBegin(RouteGrid* g, KVVec2 min, KVVec2 max) {
  const float margin = 200.0f;
  g->cell = fmaxf(20.0f, fmaxf(max.x - min.x, max.y - min.y) + 2 * margin) / kSide;
  g->origin = KVVec2{min.x - margin, min.y - margin};
  memset(g->blocked, 0, sizeof g->blocked);
}

// Closes the cells over a..b whose centre `inside` says is covered.
template <class Inside>
static void Block(RouteGrid* g, KVVec2 a, KVVec2 b, Inside inside) {
  const int x0 = CellX(*g, a.x), x1 = CellX(*g, b.x), y0 = CellY(*g, a.y), y1 = CellY(*g, b.y);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (inside(Centre(*g, x, y))) g->blocked[y][x] = 1;
    }
  }
}

void RouteBlockBox(RouteGrid* g, KVVec2 min, KVVec2 max, float margin) {
  const KVVec2 a = {min.x - margin, min.y - margin}, b = {max.x + margin, max.y + margin};
  Block(g, a, b, [&](KVVec2 c) { return c.x > a.x && c.x < b.x && c.y > a.y && c.y < b.y; });
}

void RouteBlockDisc(RouteGrid* g, KVVec2 centre, float radius) {
  const KVVec2 a = {centre.x - radius, centre.y - radius};
  const KVVec2 b = {centre.x + radius, centre.y + radius};
  Block(g, a, b, [&](KVVec2 c) {
    return (c.x - centre.x) * (c.x - centre.x) + (c.y - centre.y) * (c.y - centre.y) <
           radius * radius;
  });
}

// The way back from the end, a step at a time to a neighbour one cell nearer the start; of
// those, the one nearest the start as the crow flies, so the way runs as straight as a player
// flies it. Only the cells where the direction turns are kept.
static void Trace(const RouteGrid& g, int fx, int fy, int tx, int ty, KVVec2 from, KVVec2 to,
                  RouteWay* way) {
  KVVec2 back[ROUTE_CORNERS];
  int n = 0, x = tx, y = ty, lastDx = 2, lastDy = 2;
  back[n++] = to;
  while (x != fx || y != fy) {
    int bx = x, by = y;
    float best = 1e30f;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
        if (sCost[ny][nx] != sCost[y][x] - 1) continue;
        const float d = (float)((nx - fx) * (nx - fx) + (ny - fy) * (ny - fy));
        if (d < best) {
          best = d;
          bx = nx;
          by = ny;
        }
      }
    }
    const int dx = bx - x, dy = by - y;
    if ((dx != lastDx || dy != lastDy) && lastDx != 2 && n < ROUTE_CORNERS - 1) {
      back[n++] = Centre(g, x, y);
    }
    lastDx = dx;
    lastDy = dy;
    x = bx;
    y = by;
  }
  back[n++] = from;
  way->corners = n;
  for (int i = 0; i < n; ++i) way->corner[i] = back[n - 1 - i];
}

float RouteSeconds(const RouteGrid& g, KVVec2 from, KVVec2 to, RouteWay* way) {
  const int fx = CellX(g, from.x), fy = CellY(g, from.y), tx = CellX(g, to.x), ty = CellY(g, to.y);
  for (auto& row : sCost)
    for (int& c : row) c = -1;
  sCost[fy][fx] = 0;
  int head = 0, tail = 0;
  sQueue[tail++] = fy * kSide + fx;
  while (head < tail && sCost[ty][tx] < 0) {
    const int x = sQueue[head] % kSide, y = sQueue[head] / kSide;
    ++head;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
        if (g.blocked[ny][nx] || sCost[ny][nx] >= 0) continue;
        sCost[ny][nx] = sCost[y][x] + 1;
        sQueue[tail++] = ny * kSide + nx;
      }
    }
  }
  const int cells = sCost[ty][tx];
  const float seconds = cells < 0 ? -1.0f : (float)cells * g.cell / kRoutePace;
  if (way) {
    way->seconds = seconds;
    way->corners = 0;
    if (cells >= 0) Trace(g, fx, fy, tx, ty, from, to, way);
  }
  return seconds;
}
