// Archetypes (a unit quad mesh and a texture) and the fixed instance pools made from them.
#pragma once

#include "KVGraphics.h"
#include "KVMath.h"

struct GameObject {
  int type;
  KVGfxVertexList* pMesh;
  KVGfxTexture* pTex;
};

struct ObjectInstance {
  int active;
  GameObject* pObj;
  KVVec2 scale;
  KVVec2 pos;
  KVVec2 vel;
  float dir;
  KVVec2 aabbMin;
  KVVec2 aabbMax;
  KVMtx33 transform;
  float mass;
  float restitution;
  float animTimer;
  float frameOffset;
  float frameCount;
  float animPeriod;
};

void CreateMesh(int type, GameObject* archetypes, float frames, const char* texturePath,
                unsigned int color);
ObjectInstance* CreateInstance(int type, const KVVec2* scale, const KVVec2* pos, const KVVec2* vel,
                               float dir, GameObject* archetypes, ObjectInstance* pool,
                               int capacity, float massFromSize, float restitution,
                               float frameCount);
void UpdateInstanceBounds(ObjectInstance* pool, int capacity);
void UpdateInstanceTransform(ObjectInstance* instance);
void UpdateInstanceAnimation(ObjectInstance* instance, float dt);
// Whether p lies in the instance's box, edges included.
bool BoxContains(const ObjectInstance* instance, const KVVec2& p);
void FreeArchetypes(GameObject* archetypes, int count);
void DeactivateInstances(ObjectInstance* pool, int capacity);
