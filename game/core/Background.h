// Pool drawing, the scrolling two-layer background and the one-shot loading screen.
#pragma once

#include "GameObject.h"

extern KVGfxVertexList* pMeshBackground;
extern KVGfxTexture* pTexBackground;
extern KVMtx33 gBackgroundTransform;

// One quad of an archetype with the whole render state set: in texture mode its picture at
// horizontal offset u, in colour mode its vertex colour; alpha blending, tint (1, 1, 1,
// tintAlpha), transparency. Every pool, particle, menu and HUD draw goes through it.
void DrawQuad(const GameObject* obj, int renderMode, float u, float tintAlpha, float transparency,
              const KVMtx33* transform);
// The render state DrawQuad sets, for a caller that then draws the mesh its own way.
void SetQuadState(const GameObject* obj, int renderMode, float u, float tintAlpha,
                  float transparency, const KVMtx33* transform);
void DrawInstances(ObjectInstance* pool, int capacity);
void DrawInstancesWithView(ObjectInstance* pool, int capacity, const KVMtx33* view);
void BackgroundLoad();
void BackgroundUnload();
void BackgroundReset();
void BackgroundFollow(const KVVec2* camera);
// Draws both layers; the render state stays as the front layer's draw leaves it.
void BackgroundDraw();
void DrawLoadingScreen();
