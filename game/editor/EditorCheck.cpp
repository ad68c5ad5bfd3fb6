// The editor's live checks: the start clear, a way for the ship from the start to the key card
// and on to the pod, and the oxygen that way needs.
#include "EditorCheck.h"

#include "RouteGrid.h"

// Crates are pushed aside and tanks and the key card taken, so only fixed things and enemies
// block the way.
static bool Blocks(int type) {
  return type == CUSTOM_STRIP || type == CUSTOM_TUTORIAL || type == CUSTOM_ENEMY_SHIP ||
         type == CUSTOM_CANNON || (CustomPoolOf(type) == CUSTOM_STATIC && type != CUSTOM_TANK);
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

  // The grid covers every object and marker.
  static RouteGrid grid;
  KVVec2 min, max, a, b;
  EditorLevelBoundsOf(L, &min, &max);
  RouteBegin(&grid, min, max);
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
      if (Blocks(r.type)) RouteBlockBox(&grid, a, b);
    }
  }
  const float toCard = RouteSeconds(grid, L.start, L.keyCard);
  const float toPod = toCard < 0 ? -1.0f : RouteSeconds(grid, L.keyCard, L.escapePod);
  checks.keyCardReached = toCard >= 0;
  checks.podReached = toPod >= 0;
  checks.routeSeconds = checks.podReached ? toCard + toPod : 0.0f;
  return checks;
}
