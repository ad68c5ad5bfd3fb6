// The storage of a screen made from a slot table: its archetypes, its pool and its stars, with
// the slot table over them and the target its buttons send stars to.
#pragma once

#include "GameObject.h"
#include "MenuButtons.h"
#include "Particles.h"
#include "SlotTable.h"

template <int kArchetypes, int kSlots, int kStars>
struct ScreenStorage {
  // The star archetype is made among the screen's own.
  ScreenStorage() : ScreenStorage(archetypes) {}
  // The star archetype is made in an array of its own (an overlay over a level, whose own
  // archetype numbers reach the star's).
  template <int N>
  explicit ScreenStorage(GameObject (&starArchetypes)[N])
      : table{archetypes, kArchetypes, pool, kSlots, stars, kStars, starArchetypes, N} {}

  GameObject archetypes[kArchetypes];
  ObjectInstance pool[kSlots];
  Particle stars[kStars];
  unsigned starCursor = 0;
  MenuStars starTarget = {stars, &starCursor, kStars, 0.0f, 0.0f};
  const SlotTable table;
};
