// Archetypes and the fixed instance pools. Nothing here allocates: pools are the owners' static
// arrays, and only CreateMesh makes GPU resources (at a state's Load).
#define KV_FILE "GameObject"

#include "GameObject.h"

#include "KVFrameRateController.h"
#include "KVSystem.h"

// Scaled first, then rotated, then moved. An unrotated object (every creator's case) gets a
// transform with no rotation terms at all.
static void ComposeTransform(KVMtx33* result, const KVVec2* scale, const KVVec2* pos, float dir) {
  KVMtx33Scale(result, scale->x, scale->y);
  if (dir != 0.0f) {
    KVMtx33 rotation;
    KVMtx33Rot(&rotation, dir);
    KVMtx33Concat(result, &rotation, result);
  }
  result->m[0][2] = pos->x;
  result->m[1][2] = pos->y;
}

void CreateMesh(int type, GameObject* archetypes, float frames, const char* texturePath,
                unsigned int color) {
  GameObject* pObj = &archetypes[type];
  pObj->type = type;

  // A unit quad whose texture coordinates span the first frame of the sprite sheet only;
  // the draw shifts them to the frame shown.
  const float w = 1.0f / frames;
  KVGfxTriAdd(0.5f, 0.5f, color, w, 0.0f,
              -0.5f, 0.5f, color, 0.0f, 0.0f,
              -0.5f, -0.5f, color, 0.0f, 1.0f);
  KVGfxTriAdd(-0.5f, -0.5f, color, 0.0f, 1.0f,
              0.5f, -0.5f, color, w, 1.0f,
              0.5f, 0.5f, color, w, 0.0f);
  pObj->pMesh = KVGfxMeshEnd();
  // The report keeps its established line number whatever is edited above it.
  KV_ASSERT_AT(184, pObj->pMesh);

  pObj->pTex = texturePath ? KVGfxTextureLoad(texturePath) : nullptr;
}

ObjectInstance* CreateInstance(int type, const KVVec2* scale, const KVVec2* pos, const KVVec2* vel,
                               float dir, GameObject* archetypes, ObjectInstance* pool,
                               int capacity, float massFromSize, float restitution,
                               float frameCount) {
  for (int i = 0; i < capacity; ++i) {
    ObjectInstance* inst = &pool[i];
    if (inst->active) continue;

    inst->active = 1;
    inst->pObj = &archetypes[type];
    inst->scale = *scale;
    if (pos) inst->pos = *pos; else KVVec2Zero(&inst->pos);
    if (vel) inst->vel = *vel; else KVVec2Zero(&inst->vel);
    inst->dir = dir;
    ComposeTransform(&inst->transform, &inst->scale, &inst->pos, dir);
    inst->restitution = restitution;
    inst->mass = massFromSize != 0.0f ? scale->x * scale->y * 0.001f : 15.0f;
    inst->frameCount = frameCount;
    inst->animPeriod = 1.0f;
    // Start somewhere random in the cycle so that a row of identical objects does not
    // animate in lockstep. The timer is drawn before the frame.
    inst->animTimer = KVRandFloat();
    inst->frameOffset = (float)(KVRand() % (int)frameCount) / frameCount;
    return inst;
  }
  return nullptr;
}

void UpdateInstanceBounds(ObjectInstance* pool, int capacity) {
  for (int i = 0; i < capacity; ++i) {
    ObjectInstance* inst = &pool[i];
    if (!inst->active) continue;
    const float halfW = inst->scale.x * 0.5f, halfH = inst->scale.y * 0.5f;
    KVVec2Set(&inst->aabbMin, inst->pos.x - halfW, inst->pos.y - halfH);
    KVVec2Set(&inst->aabbMax, inst->pos.x + halfW, inst->pos.y + halfH);
  }
}

void UpdateInstanceTransform(ObjectInstance* instance) {
  ComposeTransform(&instance->transform, &instance->scale, &instance->pos, instance->dir);
}

void UpdateInstanceAnimation(ObjectInstance* instance, float dt) {
  if (instance->animTimer > instance->animPeriod / instance->frameCount) {
    instance->frameOffset += 1.0f / instance->frameCount;
    if (instance->frameOffset >= 1.0f) instance->frameOffset = 0.0f;
    instance->animTimer = 0.0f;
  }
  instance->animTimer += dt;
}

bool BoxContains(const ObjectInstance* o, const KVVec2& p) {
  return p.x >= o->aabbMin.x && p.x <= o->aabbMax.x && p.y >= o->aabbMin.y && p.y <= o->aabbMax.y;
}

void FreeArchetypes(GameObject* archetypes, int count) {
  // Ids are sparse: entries never created are all zero and skipped. The pointers stay as
  // they are; the next Load zero-fills the array.
  for (int i = 0; i < count; ++i) {
    if (archetypes[i].pMesh) KVGfxMeshFree(archetypes[i].pMesh);
    if (archetypes[i].pTex) KVGfxTextureUnload(archetypes[i].pTex);
  }
}

void DeactivateInstances(ObjectInstance* pool, int capacity) {
  for (int i = 0; i < capacity; ++i) pool[i].active = 0;
}
