// Pool drawing, the scrolling two-layer background and the one-shot loading screen.
#pragma once

#include "GameObject.h"

extern KVGfxVertexList* pMeshBackground;
extern KVGfxTexture* pTexBackground;
extern KVMtx33 gBackgroundBaseTransform;
extern KVMtx33 gBackgroundTransform;
extern KVVec2 gBackgroundScroll;

void DrawInstances(ObjectInstance* pool, int capacity);
void DrawInstancesWithView(ObjectInstance* pool, int capacity, const KVMtx33* view);
void BackgroundLoad();
void BackgroundUnload();
void BackgroundReset();
void BackgroundFollow(const KVVec2* camera);
void BackgroundDraw();
void DrawLoadingScreen();
