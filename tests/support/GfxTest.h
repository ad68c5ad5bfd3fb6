// Helpers for the graphics tests: a fixture that opens a frame in a known render state, pixel
// and uniform read-back, and a unit quad to draw with.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "Quorvex.h"

namespace gfxtest {

struct Rgb {
  int r, g, b;
};

inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A pixel of the picture being drawn (back buffer), window pixels, origin top-left.
inline Rgb Pixel(int x, int y) {
  KVGfxFlush();
  glFinish();
  unsigned char rgba[4] = {0, 0, 0, 0};
  glReadBuffer(GL_BACK);
  glReadPixels(x, KVGetWindowHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

// Window pixel of a world point for the current camera, windowed.
inline int WindowX(float worldX) { return (int)(worldX - KVGfxGetWinMinX()); }
inline int WindowY(float worldY) { return (int)(KVGfxGetWinMaxY() - worldY); }

// Count of pixels in a window rectangle that are not black.
inline int LitPixels(int x, int y, int w, int h) {
  KVGfxFlush();
  glFinish();
  std::string rgba((size_t)w * (size_t)h * 4, '\0');
  glReadBuffer(GL_BACK);
  glReadPixels(x, KVGetWindowHeight() - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, &rgba[0]);
  int lit = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i] || rgba[i + 1] || rgba[i + 2]) ++lit;
  }
  return lit;
}

// The program behind a render mode, found by switching to it.
inline GLuint ProgramOf(int mode) {
  const int previous = KVGfxGetRenderMode();
  KVGfxSetRenderMode(mode);
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  KVGfxSetRenderMode(previous);
  return (GLuint)program;
}

// `count` floats of a uniform as the program holds it (matrices column by column).
inline void ReadUniform(GLuint program, const char* name, float* out) {
  glGetUniformfv(program, glGetUniformLocation(program, name), out);
}

// A 1 x 1 quad centred on the origin; v = 0 at its top edge, like the game's quads.
inline KVGfxVertexList* UnitQuad(uint32_t color) {
  KVGfxTriAdd(-0.5f, 0.5f, color, 0.0f, 0.0f, -0.5f, -0.5f, color, 0.0f, 1.0f,
              0.5f, -0.5f, color, 1.0f, 1.0f);
  KVGfxTriAdd(-0.5f, 0.5f, color, 0.0f, 0.0f, 0.5f, -0.5f, color, 1.0f, 1.0f,
              0.5f, 0.5f, color, 1.0f, 0.0f);
  return KVGfxMeshEnd();
}

// Draws a mesh scaled to w x h and centred on world (x, y).
inline void DrawScaled(KVGfxVertexList* mesh, float x, float y, float w, float h,
                       unsigned int drawMode = KV_MESH_TRIANGLES) {
  KVMtx33 m = {{{w, 0.0f, x}, {0.0f, h, y}, {0.0f, 0.0f, 1.0f}}};
  KVGfxSetTransform(&m);
  KVGfxMeshDraw(mesh, drawMode);
}

// Every test runs inside one frame: cleared to black, camera at the origin, blending off, both
// programs with neutral uniforms, no program in use. A test that leaves a GL error fails.
class GfxTest : public testing::Test {
 protected:
  void SetUp() override {
    KVGfxSetCamPosition(0.0f, 0.0f);
    KVGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    KVGfxStart();
    KVGfxSetBlendMode(KV_BLEND_NONE);
    for (int mode : {KV_RENDER_MODE_TEXTURE, KV_RENDER_MODE_COLOR}) {
      KVGfxSetRenderMode(mode);
      KVGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
      KVGfxSetTransparency(1.0f);
      KVGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
      KVGfxSetPosition(0.0f, 0.0f);
      KVGfxTextureSet(nullptr, 0.0f, 0.0f);
    }
    KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
  }

  void TearDown() override {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
      ADD_FAILURE() << "GL error left behind: 0x" << std::hex << error;
    }
    KVGfxReset();
    KVGfxEnd();
  }
};

}  // namespace gfxtest
