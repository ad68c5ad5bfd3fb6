/*
 * Hashes the level's state into three running values, so that a mismatch tells which part
 * diverged. Each Mix folds one value into the hash so far, which makes the order of the calls part
 * of the result: moving, adding or dropping one gives digests that no longer match those already
 * recorded.
 */
#include "LevelDigest.h"

#include "Contacts.h"
#include "Enemies.h"
#include "Hud.h"
#include "LevelTable.h"
#include "Raycast.h"

namespace {

// Hashes the raw bytes, so a type with padding would bring in bytes that no assignment sets.
template <class T>
void Mix(uint32_t* h, const T& value) {
  *h = HashBytes(*h, &value, sizeof value);
}

void MixPool(uint32_t* h, const ObjectInstance* pool, int slots) {
  for (int i = 0; i < slots; ++i) {
    const ObjectInstance& o = pool[i];
    Mix(h, o.active);
    // An empty slot counts by its flag alone; what an earlier object left in it cannot alter the
    // digest.
    if (!o.active) continue;
    // The type stands in for pObj, whose address may differ from run to run.
    Mix(h, o.pObj ? o.pObj->type : -1);
    Mix(h, o.scale);
    Mix(h, o.pos);
    Mix(h, o.vel);
    Mix(h, o.dir);
    Mix(h, o.mass);
  }
}

}  // namespace

StateDigest LevelDigest(const ObjectInstance* ship, const ObjectInstance* staticPool,
                        int staticSlots, const ObjectInstance* dynamicPool, int dynamicSlots,
                        int introActive, KVVec2 camera) {
  StateDigest d = {HASH_START, HASH_START, HASH_START};
  if (ship) {
    Mix(&d.ship, ship->active);
    Mix(&d.ship, ship->pos);
    Mix(&d.ship, ship->vel);
    Mix(&d.ship, ship->dir);
  }
  Mix(&d.ship, hurt);
  Mix(&d.ship, hurtTimer);

  MixPool(&d.world, staticPool, staticSlots);
  MixPool(&d.world, dynamicPool, dynamicSlots);
  const LevelDef* level = CurrentLevel();
  if (level && level->hasEnemies) MixPool(&d.world, enemyPool, ENEMY_SLOTS);
  if (level && level->hasBeam) {
    Mix(&d.world, beamMode);
    Mix(&d.world, beamLength);
  }

  Mix(&d.rules, oxygenCapacity);
  Mix(&d.rules, oxygenUsed);
  Mix(&d.rules, outOfOxygen);
  Mix(&d.rules, barBlink);
  Mix(&d.rules, hasKeyCard);
  Mix(&d.rules, escaped);
  Mix(&d.rules, itemsUsed);
  if (level && level->hasEnemies) Mix(&d.rules, fireTimer);
  Mix(&d.rules, introActive);
  // Two floats, as the records have always mixed them.
  const float view[2] = {camera.x, camera.y};
  Mix(&d.rules, view);
  return d;
}

