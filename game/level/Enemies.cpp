// Level 3's enemies: ships hanging in place, cannons that turn to the ship and fire in
// volleys on one shared timer, and the bullets, all in one pool.
#include "Enemies.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Audio.h"
#include "Background.h"
#include "Contacts.h"
#include "GameState.h"
#include "Hud.h"
#include "KVSystem.h"
#include "LevelFile.h"
#include "LevelTable.h"
#include "Raycast.h"
#include "RuleMath.h"
#include "RuleRandom.h"

GameObject enemyArchetypes[ENEMY_ARCHETYPES];
ObjectInstance enemyPool[ENEMY_SLOTS];
float fireTimer = 0.0f;

static FILE* enemyFile;

static const float kVolleyPeriod = 3.0f;
static const float kFireRangeSquared = 600.0f * 600.0f;
static const float kBulletStep = 5.0f;  // units per frame, not scaled by the frame time
static const float kKnockBack = 60.0f;

void Enemy_Load() {
  memset(enemyArchetypes, 0, sizeof enemyArchetypes);
  memset(enemyPool, 0, sizeof enemyPool);
  CreateMesh(ENEMY_SHIP, enemyArchetypes, 2, "Art Asset/Level/Objects/EnemyShip.png", 0xFFFFFFFF);
  CreateMesh(ENEMY_CANNON, enemyArchetypes, 1, "Art Asset/Level/Objects/EnemyCannon.png",
             0xFFFFFFFF);
  CreateMesh(ENEMY_BULLET, enemyArchetypes, 1, "Art Asset/Level/Objects/EnemyBullet.png",
             0xFFFFFFFF);
  if (gStateCurrent == STATE_LEVEL_CUSTOM) {
    // A custom level holds its enemies.
  } else if (gStateCurrent == STATE_LEVEL3) {
    enemyFile = OpenInstanceFile(kLevelEnemyFile);
    if (!enemyFile) DebugPrintf("No level 3 enemy file loaded\n");
  } else {
    DebugPrintf("No enemy files loaded, check placement of Enemy_Load()\n");
  }
}

void EnemyInit() {
  const LevelDef* level = CurrentLevel();
  if (enemyFile) {
    rewind(enemyFile);
    LoadInstanceFile(enemyFile, kLevelEnemyFile, enemyArchetypes, ENEMY_ARCHETYPES, enemyPool,
                     ENEMY_SLOTS);
  } else if (level) {
    PlaceLevelRecords(level->enemyRecords.records, level->enemyRecords.count, "enemies",
                      enemyArchetypes, ENEMY_ARCHETYPES, enemyPool, ENEMY_SLOTS);
  }
  for (ObjectInstance& e : enemyPool) {
    if (!e.active || e.pObj->type != ENEMY_SHIP) continue;
    // Each ship starts at its own point of the cycle so that they do not blink in step.
    e.frameCount = 2.0f;
    e.animPeriod = 0.5f;
    e.animTimer = RuleRandFloat();
    e.frameOffset = (float)(RuleRand() % 2) * 0.5f;
  }
  UpdateInstanceBounds(enemyPool, ENEMY_SLOTS);
  fireTimer = 0.0f;
}

// The view is the 1280 x 720 picture centred on the camera.
static bool OutsideView(const KVVec2& p, const KVVec2& camera) {
  const float halfW = gScreenWidth * 0.5f, halfH = gScreenHeight * 0.5f;
  return p.x > camera.x + halfW || p.x < camera.x - halfW || p.y > camera.y + halfH ||
         p.y < camera.y - halfH;
}

// The unit vector from `from` to `to`, or false when the two points coincide and there is
// no direction at all.
static bool Direction(KVVec2* result, const KVVec2& from, const KVVec2& to) {
  KVVec2 d;
  KVVec2Sub(&d, &to, &from);
  const float length = KVVec2Length(&d);
  if (length < 0.00001f) return false;
  KVVec2Scale(result, &d, 1.0f / length);
  return true;
}

// A ship sitting on the cannon's centre gives no aim: nothing is fired and nothing heard.
// Nor does a cannon fire a bullet that would start out of sight (the view reaches 360 units
// up and down, the cannons 600): every shot the player hears is one the player can see.
static void Fire(const ObjectInstance* cannon, const ObjectInstance* player,
                 const KVVec2& camera) {
  KVVec2 aim;
  if (!Direction(&aim, cannon->pos, player->pos)) return;
  const KVVec2 muzzle = {cannon->pos.x + RuleCos(cannon->dir) * cannon->scale.x * 0.5f,
                         cannon->pos.y + RuleSin(cannon->dir) * cannon->scale.x * 0.5f};
  if (OutsideView(muzzle, camera)) return;
  const KVVec2 size = {10.0f, 10.0f};
  // A full pool drops the shot; the sound plays all the same.
  CreateInstance(ENEMY_BULLET, &size, &muzzle, &aim, 0.0f, enemyArchetypes, enemyPool,
                 ENEMY_SLOTS, 0.0f, 0.0f, 1.0f);
  AudioPlay(gSoundEnemy, 0.13f, false);
}

void EnemyUpdate(ObjectInstance* player, KVVec2 camera) {
  // Read once, so that every cannon in range fires in the same frame.
  const float t = fireTimer;
  for (ObjectInstance& e : enemyPool) {
    if (!e.active) continue;
    const int type = e.pObj->type;
    if (type == ENEMY_SHIP) UpdateInstanceAnimation(&e, gDeltaTime);
    if (type == ENEMY_BULLET) {
      // Gone for good once out of sight, even if it would have come back.
      if (OutsideView(e.pos, camera)) {
        e.active = 0;
        continue;
      }
      KVVec2ScaleAdd(&e.pos, &e.vel, &e.pos, kBulletStep);
    }
    UpdateInstanceBounds(&e, 1);
    if (type == ENEMY_CANNON) {
      e.dir = RuleAtan2(player->pos.y - e.pos.y, player->pos.x - e.pos.x);
      if (KVVec2SquareDistance(&player->pos, &e.pos) < kFireRangeSquared && t < 0.0f) {
        Fire(&e, player, camera);
      }
    }
    UpdateInstanceTransform(&e);
  }
  if (fireTimer < 0.0f) fireTimer = kVolleyPeriod;
  fireTimer -= gDeltaTime;
}

// Injury, knock-back away from the enemy, two seconds of oxygen and the red alert. An enemy
// centred exactly on the ship gives no direction to be knocked along: the rest still happens.
static void HitShip(ObjectInstance* ship, ObjectInstance* enemy) {
  KVVec2 away;
  if (Direction(&away, enemy->pos, ship->pos)) KVVec2Scale(&ship->vel, &away, kKnockBack);
  enemy->active = 0;
  HudInjure();
}

void EnemyContacts(ObjectInstance* player, ObjectInstance* dynamicPool, int dynamicSlots,
                   ObjectInstance* staticPool, int staticSlots) {
  for (ObjectInstance& e : enemyPool) {
    if (!e.active) continue;
    const int type = e.pObj->type;
    // While the ship blinks its slot is skipped, but a bullet in its last box still finds it
    // through the later slots.
    for (int j = 0; j < dynamicSlots; ++j) {
      ObjectInstance* o = &dynamicPool[j];
      if (!o->active) continue;
      if ((type == ENEMY_BULLET || j == 0) && BoxContains(player, e.pos)) {
        HitShip(player, &e);
        break;
      }
      if (type == ENEMY_BULLET && BoxContains(o, e.pos)) e.active = 0;
      if (type == ENEMY_SHIP) {
        Contact c = {&e, o, 0.0f, {0.0f, 0.0f}};
        if (CollideRects(&c)) ResolveCollision(&c);
      }
    }
    // Bullets stop at obstacles, and nothing stays inside one.
    for (int s = 0; s < staticSlots; ++s) {
      if (staticPool[s].active && BoxContains(&staticPool[s], e.pos)) e.active = 0;
    }
  }
}

void EnemyDraw(const KVMtx33* view) { DrawInstancesWithView(enemyPool, ENEMY_SLOTS, view); }

void EnemyFree() { DeactivateInstances(enemyPool, ENEMY_SLOTS); }

void EnemyUnload() {
  FreeArchetypes(enemyArchetypes, ENEMY_ARCHETYPES);
  if (enemyFile) fclose(enemyFile);
  enemyFile = nullptr;
}
