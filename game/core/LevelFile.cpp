#include "LevelFile.h"

#include <cmath>

#include "KVFrameRateController.h"
#include "KVSystem.h"

enum { kHeaderLimit = 256, kStrip = 4, kRandomStatic = 5, kRandomMovable = 6 };

// Discards up to and including the first '#', at most 256 characters.
static void SkipHeader(FILE* stream) {
  for (int i = 0; i < kHeaderLimit; ++i) {
    const int c = fgetc(stream);
    if (c == EOF || c == '#') return;
  }
}

static bool IsUsable(float size, float position) {
  return std::isfinite(size) && size > 0.0f && std::isfinite(position);
}

void LoadInstanceFile(FILE* stream, const char* name, GameObject* archetypes, int archetypeCount,
                      ObjectInstance* pool, int capacity) {
  if (!stream) return;
  SkipHeader(stream);
  for (int record = 1;; ++record) {
    int type;
    if (fscanf(stream, "%d", &type) != 1) return;
    if (type == kRandomStatic) type = kRandomStatic + KVRand() % 5;
    else if (type == kRandomMovable) type = 10 + KVRand() % 2;
    float w, h, x, y;
    if (fscanf(stream, "%f %f %f %f", &w, &h, &x, &y) != 4) return;

    // The archetype array has no entry past its end, and an entry never built has no mesh.
    if (type < 0 || type >= archetypeCount || !archetypes[type].pMesh) {
      DebugPrintf("%s: record %d skipped: type %d is no object of this level\n", name, record,
                  type);
      continue;
    }
    if (!IsUsable(w, x) || !IsUsable(h, y)) {
      DebugPrintf("%s: record %d skipped: size or position is not a usable number\n", name,
                  record);
      continue;
    }
    const KVVec2 scale = {w, h};
    const KVVec2 pos = {x, y};
    if (type == kStrip) {
      CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool, capacity, 0.0f, 1.0f,
                     4.0f);
    } else {
      CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool, capacity, 1.0f, 0.5f,
                     1.0f);
    }
  }
}
