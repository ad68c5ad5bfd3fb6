// How long a careful player takes to fly from one place of a level to another: the shortest
// way on a grid over the level, at a careful player's pace. The editor's oxygen check and the
// layout tests both ask it, so "how much oxygen" has one answer.
#pragma once

#include "KVMath.h"
#include "LevelTable.h"

// At most this many cells a side, and this many corners in a way.
enum { ROUTE_GRID_SIDE = 200, ROUTE_CORNERS = 256 };
// A careful player's speed per axis, units a second. The keys push each axis on its own, so a
// diagonal step takes as long as a straight one.
const float kRoutePace = 65.0f;
// How far the ship's centre keeps from an obstacle: half its width, as it turns.
const float kRouteShipHalf = kShipSize.x * 0.5f;

// A way found: its seconds at kRoutePace (negative when there is none) and its corners, from
// the start to the end.
struct RouteWay {
  float seconds;
  int corners;
  KVVec2 corner[ROUTE_CORNERS];
};

// The grid over a level: a cell is open while the ship centred there touches nothing.
struct RouteGrid {
  KVVec2 origin;
  float cell;
  unsigned char blocked[ROUTE_GRID_SIDE][ROUTE_GRID_SIDE];
};

// A grid over min..max, with a margin round it to fly in, every cell open.
void RouteBegin(RouteGrid* g, KVVec2 min, KVVec2 max);
// Closes every cell whose centre puts the ship's centre within `margin` of the box.
void RouteBlockBox(RouteGrid* g, KVVec2 min, KVVec2 max, float margin = kRouteShipHalf);
// Closes every cell whose centre lies within `radius` of `centre`.
void RouteBlockDisc(RouteGrid* g, KVVec2 centre, float radius);
// The shortest way from `from` to `to`; `way` (may be null) receives its corners too.
float RouteSeconds(const RouteGrid& g, KVVec2 from, KVVec2 to, RouteWay* way = nullptr);
