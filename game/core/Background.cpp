// Pool drawing, the scrolling two-layer background and the one-shot loading screen.
#define KV_FILE "Background"

#include "Background.h"

#include "GameState.h"
#include "KVSystem.h"

#include <cmath>

KVGfxVertexList* pMeshBackground;
KVGfxTexture* pTexBackground;
static KVMtx33 gBackgroundBaseTransform;
KVMtx33 gBackgroundTransform;
static KVVec2 gBackgroundScroll;

// Pictures several screens show; a screen change should not decode them again.
static const char* const kSharedPictures[] = {
    "Art Asset/Background.png",
    "Art Asset/Menu/Star.png",
    "Art Asset/Menu/Buttons/Back.png",
    "Art Asset/Menu/Buttons/ConfirmQuit.png",
    "Art Asset/Menu/Buttons/Yes.png",
    "Art Asset/Menu/Buttons/No.png",
    "Art Asset/Level/LoadingScreen.png",
};

void SetQuadState(const GameObject* obj, int renderMode, float u, float tintAlpha,
                  float transparency, const KVMtx33* transform) {
  KVGfxSetRenderMode(renderMode);
  if (renderMode == KV_RENDER_MODE_TEXTURE) KVGfxTextureSet(obj->pTex, u, 0.0f);
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  KVGfxSetTintColor(1.0f, 1.0f, 1.0f, tintAlpha);
  KVGfxSetTransparency(transparency);
  KVGfxSetTransform(transform);
}

void DrawQuad(const GameObject* obj, int renderMode, float u, float tintAlpha, float transparency,
              const KVMtx33* transform) {
  SetQuadState(obj, renderMode, u, tintAlpha, transparency, transform);
  KVGfxMeshDraw(obj->pMesh, KV_MESH_TRIANGLES);
}

// Whether a unit quad (every pool's mesh is the one CreateMesh builds) drawn with transform m
// can reach the visible world rectangle. The box of its corners is taken, rotation included,
// with a unit of margin for rounding.
static bool QuadMeetsView(const KVMtx33& m) {
  const float halfW = 0.5f * (fabsf(m.m[0][0]) + fabsf(m.m[0][1])) + 1.0f;
  const float halfH = 0.5f * (fabsf(m.m[1][0]) + fabsf(m.m[1][1])) + 1.0f;
  return m.m[0][2] + halfW >= gKVWinMinX && m.m[0][2] - halfW <= gKVWinMaxX &&
         m.m[1][2] + halfH >= gKVWinMinY && m.m[1][2] - halfH <= gKVWinMaxY;
}

// Every instance sets the whole render state itself: whatever drew before (the background
// leaves transparency at 0.3) must not leak into the pool. view may be null. An instance
// wholly outside the view puts no pixel on screen and is skipped, except on the reference
// path, which draws them all.
static void DrawPool(ObjectInstance* pool, int capacity, const KVMtx33* view) {
  const bool cull = !KVGfxIsReferencePath();
  for (int i = 0; i < capacity; ++i) {
    const ObjectInstance* inst = &pool[i];
    if (!inst->active) continue;
    KVMtx33 m;
    if (view) KVMtx33Concat(&m, view, &inst->transform);
    else m = inst->transform;
    if (cull && !QuadMeetsView(m)) continue;
    const GameObject* obj = inst->pObj;
    // A single-frame picture is always shown whole, whatever its offset says.
    const float u = inst->frameCount != 1.0f ? inst->frameOffset : 0.0f;
    const int mode = obj->pTex ? KV_RENDER_MODE_TEXTURE : KV_RENDER_MODE_COLOR;
    DrawQuad(obj, mode, u, 1.0f, 1.0f, &m);
  }
}

void DrawInstances(ObjectInstance* pool, int capacity) { DrawPool(pool, capacity, nullptr); }

void DrawInstancesWithView(ObjectInstance* pool, int capacity, const KVMtx33* view) {
  DrawPool(pool, capacity, view);
}

// A white unit quad whose texture coordinates cover the whole picture.
static KVGfxVertexList* BuildPictureQuad() {
  const unsigned int white = 0xFFFFFFFF;
  KVGfxTriAdd(0.5f, 0.5f, white, 1.0f, 0.0f,
              -0.5f, 0.5f, white, 0.0f, 0.0f,
              -0.5f, -0.5f, white, 0.0f, 1.0f);
  KVGfxTriAdd(-0.5f, -0.5f, white, 0.0f, 1.0f,
              0.5f, -0.5f, white, 1.0f, 1.0f,
              0.5f, 0.5f, white, 1.0f, 0.0f);
  return KVGfxMeshEnd();
}

// Decodes the shared pictures once, the first time a screen with a background loads; later
// loads of them cost nothing.
static void KeepSharedPictures() {
  static bool kept = false;
  if (kept || KVGfxIsReferencePath()) return;
  kept = true;
  for (const char* path : kSharedPictures) {
    KVGfxTextureKeep(path);
    KVGfxTextureUnload(KVGfxTextureLoad(path));
  }
}

void BackgroundUnload() {
  KVGfxMeshFree(pMeshBackground);
  KVGfxTextureUnload(pTexBackground);
  pMeshBackground = nullptr;
  pTexBackground = nullptr;
}

void BackgroundReset() {
  KVMtx33Scale(&gBackgroundBaseTransform, gScreenWidth, gScreenHeight);
  gBackgroundTransform = gBackgroundBaseTransform;
}

void BackgroundFollow(const KVVec2* camera) {
  // The quad stays centred on the camera so it always fills the window; the picture slides
  // under it instead.
  KVMtx33TransApply(&gBackgroundTransform, &gBackgroundBaseTransform, camera->x, camera->y);
  KVVec2Set(&gBackgroundScroll, camera->x / gScreenWidth, camera->y / gScreenHeight);
}

void BackgroundDraw() {
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  KVGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  KVGfxSetTransparency(1.0f);
  KVGfxSetTransform(&gBackgroundTransform);

  // Texture v runs downward while world y runs upward, hence the minus. The faint front layer
  // moves at half the rate, offset so the two copies do not line up: a cheap parallax.
  const float backU = gBackgroundScroll.x, backV = -gBackgroundScroll.y;
  const float frontU = gBackgroundScroll.x * 0.5f + 0.2f;
  const float frontV = 0.2f - gBackgroundScroll.y * 0.5f;
  KVGfxLayersDraw(pMeshBackground, pTexBackground, backU, backV, frontU, frontV, 0.3f);
}

void DrawLoadingScreen() {
  KVGfxVertexList* quad = BuildPictureQuad();
  KVGfxTexture* picture = KVGfxTextureLoad("Art Asset/Level/LoadingScreen.png");

  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  KVGfxSetTransparency(1.0f);
  KVGfxTextureSet(picture, 0.0f, 0.0f);
  KVMtx33 fill;
  KVMtx33Scale(&fill, gScreenWidth, gScreenHeight);
  KVGfxSetTransform(&fill);
  KVGfxMeshDraw(quad, KV_MESH_TRIANGLES);

  // Shown once while the level loads; nothing of it is kept.
  KVGfxMeshFree(quad);
  KVGfxTextureUnload(picture);
}

// The assertion's report gives the established line 66 whatever is edited above it.
void BackgroundLoad() {
  KeepSharedPictures();
  pMeshBackground = BuildPictureQuad();
  KV_ASSERT_AT(66, pMeshBackground);
  pTexBackground = KVGfxTextureLoad("Art Asset/Background.png");
}
