// Shortest ways through a level's layout, for the layout checks: a visibility graph over the
// corners of boxes (obstacles grown by the ship's size or a safety margin) and points around
// discs (a cannon's reach), searched with Dijkstra. Lengths are in ship-seconds: the keys push
// each axis on its own up to 120 units a second, so a straight leg takes
// max(|dx|, |dy|) / 120 at full speed, diagonals included.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace route {

const float kTopSpeed = 120.0f;
// Starting from rest and stopping again costs about a second each at 60 units/s/s.
const float kLegOverhead = 2.0f;
const float kNone = std::numeric_limits<float>::infinity();

struct Point {
  float x, y;
};
struct Rect {
  float x0, y0, x1, y1;
};
struct Disc {
  float x, y, r;
};

struct World {
  std::vector<Rect> rects;
  std::vector<Disc> discs;

  // A box of centre c and size w x h, grown by `margin` on every side.
  void AddBox(float cx, float cy, float w, float h, float margin) {
    rects.push_back({cx - w / 2 - margin, cy - h / 2 - margin, cx + w / 2 + margin,
                     cy + h / 2 + margin});
  }
};

inline bool Inside(const Rect& r, Point p) {
  return p.x > r.x0 && p.x < r.x1 && p.y > r.y0 && p.y < r.y1;
}

// Whether the segment passes through the box's inside (running along an edge does not count).
inline bool Crosses(const Rect& r, Point a, Point b) {
  const float eps = 0.01f;
  float t0 = 0.0f, t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float lo[2] = {r.x0 + eps - a.x, r.y0 + eps - a.y};
  const float hi[2] = {r.x1 - eps - a.x, r.y1 - eps - a.y};
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(d[k]) < 1e-6f) {
      if (lo[k] > 0.0f || hi[k] < 0.0f) return false;
      continue;
    }
    float ta = lo[k] / d[k], tb = hi[k] / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

inline float DistanceToSegment(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Distance from a point to a box's nearest edge (0 inside).
inline float DistanceToBox(Point p, float cx, float cy, float w, float h) {
  const float dx = std::max(std::fabs(p.x - cx) - w / 2, 0.0f);
  const float dy = std::max(std::fabs(p.y - cy) - h / 2, 0.0f);
  return std::hypot(dx, dy);
}

inline float Length(Point a, Point b) { return std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)); }

inline bool Free(const World& w, Point p) {
  for (const Rect& r : w.rects)
    if (Inside(r, p)) return false;
  for (const Disc& d : w.discs)
    if (std::hypot(p.x - d.x, p.y - d.y) < d.r - 0.01f) return false;
  return true;
}

inline bool Visible(const World& w, Point a, Point b) {
  for (const Rect& r : w.rects)
    if (Crosses(r, a, b)) return false;
  for (const Disc& d : w.discs)
    if (DistanceToSegment({d.x, d.y}, a, b) < d.r - 0.01f) return false;
  return true;
}

// The shortest way from `from` to `to` in ship-seconds at top speed (kNone when there is none);
// `path` receives its corners.
inline float Shortest(const World& w, Point from, Point to, std::vector<Point>* path = nullptr) {
  std::vector<Point> nodes = {from, to};
  if (!Free(w, from) || !Free(w, to)) return kNone;
  for (const Rect& r : w.rects) {
    const float o = 0.5f;
    for (Point p : {Point{r.x0 - o, r.y0 - o}, Point{r.x1 + o, r.y0 - o}, Point{r.x0 - o, r.y1 + o},
                    Point{r.x1 + o, r.y1 + o}})
      if (Free(w, p)) nodes.push_back(p);
  }
  // Polygons around the discs; their edges clear the disc.
  const int sides = 32;
  for (const Disc& d : w.discs) {
    const float r = d.r / std::cos(3.14159265f / sides) + 0.5f;
    for (int i = 0; i < sides; ++i) {
      const float a = 2.0f * 3.14159265f * (float)i / sides;
      const Point p = {d.x + r * std::cos(a), d.y + r * std::sin(a)};
      if (Free(w, p)) nodes.push_back(p);
    }
  }
  const size_t n = nodes.size();
  std::vector<float> dist(n, kNone);
  std::vector<size_t> prev(n, n);
  std::vector<bool> done(n, false);
  using Entry = std::pair<float, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  dist[0] = 0.0f;
  open.push({0.0f, 0});
  while (!open.empty()) {
    const size_t i = open.top().second;
    open.pop();
    if (done[i]) continue;
    done[i] = true;
    if (i == 1) break;
    for (size_t j = 0; j < n; ++j) {
      if (done[j]) continue;
      const float d = dist[i] + Length(nodes[i], nodes[j]);
      if (d < dist[j] && Visible(w, nodes[i], nodes[j])) {
        dist[j] = d;
        prev[j] = i;
        open.push({d, j});
      }
    }
  }
  if (path) {
    path->clear();
    for (size_t i = 1; i < n && dist[1] < kNone; i = prev[i]) {
      path->insert(path->begin(), nodes[i]);
      if (i == 0) break;
    }
  }
  return dist[1] / kTopSpeed;
}

}  // namespace route
