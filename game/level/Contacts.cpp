#include "Contacts.h"

#include <cmath>

#include "Assist.h"
#include "Audio.h"
#include "GameState.h"
#include "Hud.h"
#include "KVCollision.h"
#include "KVFrameRateController.h"
#include "LevelTable.h"
#include "Ship.h"

int hasKeyCard = 0;
int escaped = 0;
int itemsUsed = 0;

Particle keyStarParticles[BURST_PARTICLES];
Particle oxygenGainParticles[BURST_PARTICLES];
// The burst fields keep their values from one level to the next.
KVVec2 burstPos = {0.0f, 0.0f};
static float burstTimer = 0.0f;
int keyBurstActive = 0;
int oxygenBurstActive = 0;
static unsigned burstCursor = 0;

static const float kStripKnockBack = 80.0f;

bool CollideRects(Contact* c) {
  ObjectInstance* a = c->a;
  ObjectInstance* b = c->b;
  c->normal = KVVec2{0.0f, 0.0f};
  if (a->aabbMax.x < b->aabbMin.x || b->aabbMax.x < a->aabbMin.x ||
      a->aabbMax.y < b->aabbMin.y || b->aabbMax.y < a->aabbMin.y) {
    return false;
  }

  // The side is chosen by the centres and by the overlap on each axis relative to a's size.
  KVVec2 nx, ny;
  float px, py;
  if (b->pos.x < a->pos.x) {
    nx = KVVec2{-1.0f, 0.0f};
    px = fabsf(a->aabbMin.x - b->aabbMax.x) / a->scale.x;
  } else {
    nx = KVVec2{1.0f, 0.0f};
    px = fabsf(a->aabbMax.x - b->aabbMin.x) / a->scale.x;
  }
  if (b->pos.y < a->pos.y) {
    ny = KVVec2{0.0f, -1.0f};
    py = fabsf(a->aabbMin.y - b->aabbMax.y) / a->scale.y;
  } else {
    ny = KVVec2{0.0f, 1.0f};
    py = fabsf(a->aabbMax.y - b->aabbMin.y) / a->scale.y;
  }

  if (b->pos.x != a->pos.x && b->pos.y == a->pos.y) {
    c->normal = nx;
    c->depth = px;
  } else if (b->pos.x != a->pos.x) {
    if (px < py) {
      c->normal = nx;
      c->depth = px;
    } else if (py < px) {
      c->normal = ny;
      c->depth = py;
    }
  } else if (b->pos.y != a->pos.y) {
    c->normal = ny;
    c->depth = py;
  }
  return true;
}

void ResolveCollision(Contact* c) {
  ObjectInstance* a = c->a;
  ObjectInstance* b = c->b;
  const float closing = KVVec2DotProduct(&b->vel, &c->normal);
  if (closing > 0.0f) return;

  // The push is small (depth is a fraction of a's size); the impulse does the separating.
  b->pos.x += c->normal.x * c->depth;
  b->pos.y += c->normal.y * c->depth;

  const float e = a->restitution < b->restitution ? a->restitution : b->restitution;
  float dvA, dvB;
  KVCalcImpulse(closing, e, a->mass, b->mass, &dvA, &dvB);
  a->vel.x -= dvA * c->normal.x;
  a->vel.y -= dvA * c->normal.y;
  b->vel.x += dvB * c->normal.x;
  b->vel.y += dvB * c->normal.y;
}

void ContactsReset() {
  hasKeyCard = 0;
  escaped = 0;
}

void ContactsResetItemsUsed() { itemsUsed = 0; }

void BurstsInit(GameObject* levelArchetypes, int keyStarType, bool hasTanks) {
  const KVVec2 size = {20.0f, 20.0f};
  if (hasTanks) {
    FillParticles(TYPE_BURST_1, &size, levelArchetypes, oxygenGainParticles, BURST_PARTICLES);
  }
  FillParticles(keyStarType, &size, levelArchetypes, keyStarParticles, BURST_PARTICLES);
}

void BurstsFree() {
  DeactivateParticles(keyStarParticles, BURST_PARTICLES);
  DeactivateParticles(oxygenGainParticles, BURST_PARTICLES);
}

// What the ship does to the object it touches.
static void ShipTouches(Contact* c) {
  ObjectInstance* object = c->a;
  ObjectInstance* ship = c->b;
  switch (object->pObj->type) {
    case TYPE_KEYCARD:
      burstPos = object->pos;
      object->active = 0;
      keyBurstActive = 1;
      hasKeyCard = 1;
      HudShowKeyCardHeld();
      AudioPlay(gSoundCard, 0.2f, false);
      break;
    case TYPE_ESCAPE_POD:
      // Never a bounce: without the key card the ship passes over it, and is told so.
      if (hasKeyCard) {
        escaped = 1;
      } else {
        HudKeyCardMissing();
      }
      break;
    case TYPE_OXYGEN_TANK:
      HudRefill();
      burstPos = object->pos;
      oxygenBurstActive = 1;
      object->active = 0;
      itemsUsed = 1;
      break;
    case TYPE_ELECTRIC_STRIP:
      // Thrown off along the contact axis; the other component stays.
      if (c->normal.x != 0.0f) ship->vel.x = c->normal.x * kStripKnockBack;
      if (c->normal.y != 0.0f) ship->vel.y = c->normal.y * kStripKnockBack;
      ResolveCollision(c);
      // With the assist's harmless strips they only push.
      if (AssistStripsHurt()) HudInjure();
      break;
    default:
      ResolveCollision(c);
      break;
  }
}

void LevelContacts(ObjectInstance* staticPool, int staticSlots, ObjectInstance* dynamicPool,
                   int dynamicSlots) {
  // Each pair is tested twice a frame, once each way; a later slot is still at last frame's
  // box until its own turn.
  for (int i = 0; i < dynamicSlots; ++i) {
    ObjectInstance* o = &dynamicPool[i];
    if (!o->active) continue;
    if (i == 0) {
      UpdateShipBox(o);
    } else {
      o->pos.x += o->vel.x * gDeltaTime;
      o->pos.y += o->vel.y * gDeltaTime;
      UpdateInstanceTransform(o);
      UpdateInstanceBounds(o, 1);
    }
    for (int j = 0; j < dynamicSlots; ++j) {
      if (j == i || !dynamicPool[j].active) continue;
      Contact c = {o, &dynamicPool[j], 0.0f, {0.0f, 0.0f}};
      if (CollideRects(&c)) ResolveCollision(&c);
    }
  }

  for (int i = 0; i < staticSlots; ++i) {
    ObjectInstance* s = &staticPool[i];
    if (!s->active) continue;
    for (int j = 0; j < dynamicSlots; ++j) {
      if (!dynamicPool[j].active) continue;
      Contact c = {s, &dynamicPool[j], 0.0f, {0.0f, 0.0f}};
      if (!CollideRects(&c)) continue;
      if (j == 0) {
        ShipTouches(&c);
      } else if (!IsPickupOrPod(s->pObj->type)) {
        ResolveCollision(&c);
      }
    }
    if (s->pObj->type == TYPE_ELECTRIC_STRIP) UpdateInstanceAnimation(s, gDeltaTime);
  }
}

static void EmitBurst(Particle* pool) {
  const float vx = KVRandFloat() * 100.0f - 50.0f;
  const float vy = KVRandFloat() * 100.0f - 50.0f;
  const float ox = KVRandFloat() * 10.0f - 5.0f;
  const float oy = KVRandFloat() * 10.0f - 5.0f;
  EmitParticles(pool, &burstCursor, BURST_PARTICLES, truncf(burstPos.x) + ox,
                truncf(burstPos.y) + oy, vx, vy);
}

void UpdateBursts(bool hasTanks) {
  // Both bursts share one second and one position: the newer pickup's.
  // Level 1 has no oxygen burst, whatever the level before left in the flag.
  const int oxygenBurst = hasTanks && oxygenBurstActive;
  if (keyBurstActive || oxygenBurst) burstTimer += gDeltaTime;
  if (burstTimer < 1.0f) {
    if (oxygenBurst) EmitBurst(oxygenGainParticles);
    if (keyBurstActive) EmitBurst(keyStarParticles);
  } else if (burstTimer > 1.0f) {
    keyBurstActive = 0;
    oxygenBurstActive = 0;
    burstTimer = 0.0f;
  }
  if (hasTanks) UpdateParticles(oxygenGainParticles, BURST_PARTICLES);
  UpdateParticles(keyStarParticles, BURST_PARTICLES);
}

void DrawBursts(bool hasTanks) {
  if (hasTanks) DrawParticles(oxygenGainParticles, BURST_PARTICLES);
  DrawParticles(keyStarParticles, BURST_PARTICLES);
}
