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
// Draws both layers, or on a still screen puts back the picture kept from an earlier frame and
// returns true: that picture may hold more than the background (see StillPicture).
bool BackgroundDraw();
void DrawLoadingScreen();

// How a screen draws over a picture that stands still for a while (the menu under its quit
// dialog, the level under the pause overlay or the result screen): everything, or everything
// while keeping the picture once its unchanging part is drawn, or only what changes, the rest
// having been put back from the kept picture.
enum class StillPicture { kNone, kKeep, kKept };
