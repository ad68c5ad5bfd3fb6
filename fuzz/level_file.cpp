// Any bytes as a level file, read into a pool as a level's Init does, against archetypes of
// which only some were built (as in a level where the file names an object of another).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "GameObject.h"
#include "LevelFile.h"

enum { kArchetypes = 21, kCapacity = 64 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static KVGfxVertexList mesh;  // never drawn: the reader only asks whether one was built
  GameObject archetypes[kArchetypes];
  memset(archetypes, 0, sizeof(archetypes));
  // Level 1 builds neither the second movable picture (11) nor level 3's tutorial (16).
  for (int type = 1; type < kArchetypes; ++type) {
    if (type != 11 && type != 16) archetypes[type].pMesh = &mesh;
  }

  static ObjectInstance pool[kCapacity];
  memset(pool, 0, sizeof(pool));
  pool[0].active = 1;  // the player, made before the file is read

  FILE* file = fmemopen((void*)data, size, "r");
  if (!file) return 0;
  LoadInstanceFile(file, "fuzz", archetypes, kArchetypes, pool, kCapacity);
  fclose(file);
  UpdateInstanceBounds(pool, kCapacity);
  return 0;
}
