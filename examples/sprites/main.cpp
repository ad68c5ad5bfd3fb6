// Sprites: pictures made in memory (a tile and a ship with clear corners), drawn as textured
// quads that turn, scale, tint and fade, over a background that scrolls its texture.
#include <Quorvex.h>

#include <cmath>
#include <vector>

// A 64 x 64 RGBA picture from a function of its pixel.
template <typename Pixel>
static KVGfxTexture* MakePicture(Pixel pixel) {
  std::vector<unsigned char> rgba(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const unsigned c = pixel(x, y);  // 0xAARRGGBB
      unsigned char* p = &rgba[(y * 64 + x) * 4];
      p[0] = c >> 16 & 255, p[1] = c >> 8 & 255, p[2] = c & 255, p[3] = c >> 24;
    }
  return KVGfxTextureLoadFromMemory(rgba.data(), 64, 64);
}

// A unit quad around its centre; texture v runs down the picture while y runs up.
static KVGfxVertexList* MakeQuad() {
  KVGfxMeshStart();
  KVGfxTriAdd(-0.5f, -0.5f, 0xFFFFFFFF, 0, 1, 0.5f, -0.5f, 0xFFFFFFFF, 1, 1, 0.5f, 0.5f,
              0xFFFFFFFF, 1, 0);
  KVGfxTriAdd(-0.5f, -0.5f, 0xFFFFFFFF, 0, 1, 0.5f, 0.5f, 0xFFFFFFFF, 1, 0, -0.5f, 0.5f,
              0xFFFFFFFF, 0, 0);
  return KVGfxMeshEnd();
}

// Places the unit quad: `size` window units across, turned by `degrees`, centred at (x, y).
static void Place(float x, float y, float size, float degrees) {
  KVMtx33 scale, turn, both, placed;
  KVMtx33Scale(&scale, size, size);
  KVMtx33RotDeg(&turn, degrees);
  KVMtx33Concat(&both, &turn, &scale);
  KVMtx33TransApply(&placed, &both, x, y);
  KVGfxSetTransform(&placed);
}

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVGfxTexture* tile = MakePicture([](int x, int y) {
    return ((x / 16 + y / 16) % 2) ? 0xFF1A2340u : 0xFF222C52u;
  });
  KVGfxTexture* ship = MakePicture([](int x, int y) {
    const float dx = (float)x - 31.5f, dy = (float)y - 31.5f;
    const bool nose = std::fabs(dx) < (float)y * 0.45f && y > 6 && y < 58;  // a triangle
    if (!nose) return 0x00000000u;                                         // clear
    return dx * dx + (dy - 8) * (dy - 8) < 60 ? 0xFF80E0FFu : 0xFFE8E8F0u;  // a window
  });
  KVGfxVertexList* quad = MakeQuad();

  float time = 0;
  while (KVSysDoesWindowExist() && !KVInputCheckTriggered(KV_VK_ESCAPE)) {
    KVSysFrameStart();
    KVInputUpdate();
    time += (float)KVFrameRateControllerGetFrameTime();

    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
    KVGfxSetBlendMode(KV_BLEND_ALPHA);
    KVGfxSetTintColor(1, 1, 1, 1);
    KVGfxSetTransparency(1);
    // The background: the tile over the whole window, scrolling left.
    KVGfxTextureSet(tile, 0, 0);
    const float scroll = std::fmod(time * 40.0f, 64.0f);
    for (float y = -300 + 32; y < 300 + 32; y += 64)
      for (float x = -400 + 32 - scroll; x < 400 + 64; x += 64) {
        Place(x, y, 64, 0);
        KVGfxMeshDraw(quad, KV_MESH_TRIANGLES);
      }

    // A ring of ships, each turned, sized, tinted and faded its own way.
    KVGfxTextureSet(ship, 0, 0);
    for (int i = 0; i < 8; ++i) {
      const float angle = time * 0.5f + (float)i * 0.785f;
      KVGfxSetTintColor(1.0f, 0.5f + 0.06f * (float)i, 1.0f - 0.1f * (float)i, 1.0f);
      KVGfxSetTransparency(0.3f + 0.1f * (float)i);
      Place(200 * std::cos(angle), 200 * std::sin(angle), 48.0f + 8.0f * (float)i,
            angle * 57.3f - 90);
      KVGfxMeshDraw(quad, KV_MESH_TRIANGLES);
    }
    // And one big in the middle, added rather than blended: it brightens what lies under it.
    KVGfxSetBlendMode(KV_BLEND_ADD);
    KVGfxSetTintColor(1, 1, 1, 1);
    KVGfxSetTransparency(1);
    Place(0, 0, 160, time * 40);
    KVGfxMeshDraw(quad, KV_MESH_TRIANGLES);
    KVSysFrameEnd();
  }
  KVGfxMeshFree(quad);
  KVGfxTextureUnload(ship);
  KVGfxTextureUnload(tile);
  KVSysExit();
}
