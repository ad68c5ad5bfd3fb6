#include "Particles.h"

#include <cmath>

#include "Background.h"
#include "GameState.h"
#include "KVFrameRateController.h"
#include "KVGraphics.h"

Particle* CreateParticle(int type, const KVVec2* scale, float dir, GameObject* archetypes,
                         Particle* pool, int capacity) {
  for (int i = 0; i < capacity; ++i) {
    Particle* p = &pool[i];
    if (p->active) continue;
    p->active = 1;
    p->pObj = &archetypes[type];
    p->scale = *scale;
    p->pos = KVVec2{0.0f, 0.0f};
    p->vel = KVVec2{0.0f, 0.0f};
    p->dir = dir;
    // No life left keeps the new particle undrawn and lets FindDeadSlot hand it out.
    p->life = 0.0f;
    p->transform = KVMtx33{{{scale->x, 0.0f, 0.0f}, {0.0f, scale->y, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    return p;
  }
  // Filling a pool that was never emptied starts it over.
  DeactivateParticles(pool, capacity);
  return nullptr;
}

void FillParticles(int type, const KVVec2* scale, GameObject* archetypes, Particle* pool,
                   int capacity) {
  // Starting from an empty pool, these calls take every slot and none reaches the branch that
  // empties a full one.
  for (int i = 0; i < capacity; ++i) CreateParticle(type, scale, 0.0f, archetypes, pool, capacity);
}

// From the cursor to the end, then from the start up to the cursor; slot 0 when all live.
static int FindDeadSlot(const Particle* pool, unsigned* cursor, int capacity) {
  // A cursor past the end becomes capacity: the first loop then does nothing and the second
  // searches the whole pool.
  const int start = *cursor < (unsigned)capacity ? (int)*cursor : capacity;
  int found = -1;
  for (int i = start; i < capacity && found < 0; ++i) {
    if (pool[i].life <= 0.0f) found = i;
  }
  for (int i = 0; i < start && found < 0; ++i) {
    if (pool[i].life <= 0.0f) found = i;
  }
  if (found < 0) found = 0;
  *cursor = (unsigned)found;
  return found;
}

void EmitParticles(Particle* pool, unsigned* cursor, int capacity, float x, float y, float vx,
                   float vy) {
  if (capacity <= 0) return;
  const bool still = std::fabs(vx) <= 0.00001f && std::fabs(vy) <= 0.00001f;
  for (int n = 0; n < 2; ++n) {
    Particle* p = &pool[FindDeadSlot(pool, cursor, capacity)];
    p->pos = KVVec2{x, y};
    // A star emitted after this frame's update is drawn here, not where its slot last was.
    p->transform.m[0][2] = x;
    p->transform.m[1][2] = y;
    if (!still) p->vel = KVVec2{vx, vy};
    p->life = 1.0f;
    p->active = 1;
  }
}

void UpdateParticles(Particle* pool, int count) {
  const float dt = gDeltaTime;
  for (int i = 0; i < count; ++i) {
    Particle* p = &pool[i];
    p->life -= dt;
    p->pos.x -= p->vel.x * dt;
    p->pos.y -= p->vel.y * dt;
    KVMtx33& m = p->transform;
    if (p->dir == 0.0f) {
      // Unturned, only the translation moves: the scale and the bottom row stay as
      // CreateParticle set them, and every slot, live or spent, comes here every frame.
      m.m[0][2] = p->pos.x;
      m.m[1][2] = p->pos.y;
    } else {
      const float c = (float)std::cos((double)p->dir), s = (float)std::sin((double)p->dir);
      m = KVMtx33{{{c * p->scale.x, -s * p->scale.y, p->pos.x},
                   {s * p->scale.x, c * p->scale.y, p->pos.y},
                   {0.0f, 0.0f, 1.0f}}};
    }
  }
}

void DrawParticles(const Particle* pool, int count) {
  for (int i = 0; i < count; ++i) {
    const Particle* p = &pool[i];
    // A spent particle would be drawn fully transparent: skipping it leaves the same picture
    // and spares a draw call for each of the hundreds of idle slots.
    if (!p->active || p->life <= 0.0f) continue;
    const int mode = p->pObj->pTex ? KV_RENDER_MODE_TEXTURE : KV_RENDER_MODE_COLOR;
    DrawQuad(p->pObj, mode, 0.0f, 1.0f, p->life, &p->transform);
  }
}

void DeactivateParticles(Particle* pool, int count) {
  // Life is left as it is, and emission into such a slot makes it active again.
  for (int i = 0; i < count; ++i) pool[i].active = 0;
}

KVVec2 RandomParticleVelocity() {
  KVVec2 v;
  // Separate statements fix the order of the two random draws.
  v.x = KVRandFloat() * 100.0f - 50.0f;
  v.y = KVRandFloat() * 100.0f - 50.0f;
  return v;
}
