/*
 * Builds a screen from two tables and takes it down again: Load makes the meshes, Init places the
 * instances, Free switches them off and Unload releases the meshes. The archetypes last until
 * Unload, so Init can run again after Free, or after another Init, without a new Load.
 */
#include "SlotTable.h"

#include <cstring>

void SlotTableLoad(const SlotTable* t, const ArchetypeDef* defs, int count) {
  memset(t->archetypes, 0, sizeof(GameObject) * (size_t)t->archetypeCount);
  memset(t->pool, 0, sizeof(ObjectInstance) * (size_t)t->slots);
  if (t->stars && t->starArchetypes != t->archetypes) {
    memset(t->starArchetypes, 0, sizeof(GameObject) * (size_t)t->starArchetypeCount);
  }
  for (int i = 0; i < count; ++i) {
    CreateMesh(defs[i].type, t->archetypes, defs[i].frames, defs[i].picture, defs[i].color);
  }
  // STAR_TYPE is index 12, so starArchetypes needs at least 13 entries, however few the screen's
  // own table fills.
  if (t->stars) CreateMesh(STAR_TYPE, t->starArchetypes, 1, "Art Asset/Menu/Star.png", 0xFFFFFFFF);
}

void SlotTableInit(const SlotTable* t, const SlotDef* slots, int count) {
  // A page shown again without being freed (the controls page left and reopened) must get
  // every slot back where its table puts it, not in whichever slots were left inactive.
  DeactivateInstances(t->pool, t->slots);
  if (t->stars) {
    const KVVec2 starSize = {20.0f, 20.0f};
    FillParticles(STAR_TYPE, &starSize, t->starArchetypes, t->stars, t->starCount);
  }
  for (int i = 0; i < count; ++i) {
    const SlotDef& s = slots[i];
    const KVVec2 size = {s.w, s.h};
    const KVVec2 pos = {s.x, s.y};
    CreateInstance(s.type, &size, &pos, nullptr, 0.0f, t->archetypes, t->pool, t->slots, 0.0f,
                   0.0f, s.frames);
  }
}

void SlotTableFree(const SlotTable* t) {
  DeactivateInstances(t->pool, t->slots);
  if (t->stars) DeactivateParticles(t->stars, t->starCount);
}

void SlotTableUnload(const SlotTable* t) {
  FreeArchetypes(t->archetypes, t->archetypeCount);
  // Stars sharing the screen's array went with the call above; only a separate array is left to
  // free.
  if (t->stars && t->starArchetypes != t->archetypes) {
    FreeArchetypes(t->starArchetypes, t->starArchetypeCount);
  }
}
