// A screen's objects built from two tables: the archetypes it makes at Load and the slots
// it fills at Init (archetype, size, position). Every menu screen, the HUD, the pause overlay
// and the result screen are one of these; a level keeps its own pools.
#pragma once

#include "GameObject.h"
#include "Particles.h"

// One archetype: its index, the frames across its picture, the picture (null: flat colour).
struct ArchetypeDef {
  int type;
  float frames;
  const char* picture;
  unsigned color = 0xFFFFFFFF;
};

// One slot: made from archetype `type`, w x h at (x, y).
struct SlotDef {
  int type;
  float w, h, x, y;
  float frames = 1.0f;
};

enum { STAR_TYPE = 12 };

struct SlotTable {
  GameObject* archetypes;
  int archetypeCount;
  ObjectInstance* pool;
  int slots;
  // The screen's stars, or null. Their archetype (index 12, the menu star) is made in
  // starArchetypes, which is either `archetypes` or an array of its own.
  Particle* stars;
  int starCount;
  GameObject* starArchetypes;
  int starArchetypeCount;
};

// Zero-fills the archetypes and the pool, then makes each archetype in table order and the
// star last.
void SlotTableLoad(const SlotTable* t, const ArchetypeDef* defs, int count);
// Empties the pool, fills the star pool with invisible stars, then the slots in table order
// (no mass, no bounce, as screens are never collided).
void SlotTableInit(const SlotTable* t, const SlotDef* slots, int count);
// Every slot and star inactive.
void SlotTableFree(const SlotTable* t);
void SlotTableUnload(const SlotTable* t);

// The same two for a whole table, counted by the compiler.
template <int N>
void SlotTableLoad(const SlotTable* t, const ArchetypeDef (&defs)[N]) {
  SlotTableLoad(t, defs, N);
}
template <int N>
void SlotTableInit(const SlotTable* t, const SlotDef (&slots)[N]) {
  SlotTableInit(t, slots, N);
}
