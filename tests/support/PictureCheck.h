// Reads back what a Draw produced, and compares it with a picture drawn at its own size (one
// texel per window unit) alpha-blended over the black clear colour.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FrameDriver.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVSystem.h"

// The front buffer of Xvfb's software GL reads back as zeros after the swap, so the picture is
// taken from the back buffer at the end of a Draw instead.
namespace shot {

// Xvfb has no window manager to honour the full-screen request: the window stays 1280 x 720
// while the engine draws for the whole screen. Windowed mode keeps the two in step.
inline void UseWindowedMode() {
  if (KVSysIsFullScreen()) KVToogleFullScreen(false);
}

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows bottom to top, as GL reads them
};

inline Frame& Last() {
  static Frame frame;
  return frame;
}

// Call at the end of a Draw.
inline void Capture() {
  Frame& f = Last();
  f.width = (int)(gScreenWidth * KVSysGetFullScreenScaleX());
  f.height = (int)(gScreenHeight * KVSysGetFullScreenScaleY());
  f.rgba.resize((size_t)f.width * f.height * 4);
  KVGfxFlush();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
}

// The captured pixel at window units of the 1280 x 720 picture, origin top-left: 0xAARRGGBB.
inline uint32_t Pixel(int x, int y) {
  const Frame& f = Last();
  const int px = (int)((float)x * KVSysGetFullScreenScaleX());
  const int py = f.height - 1 - (int)((float)y * KVSysGetFullScreenScaleY());
  if (px < 0 || py < 0 || px >= f.width || py >= f.height) return 0;
  const uint8_t* p = &f.rgba[((size_t)py * f.width + px) * 4];
  return (uint32_t)p[3] << 24 | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

// Wraps the running state's Draw so that every frame is captured, until the next state binds
// its own.
inline StateFunction& WrappedDraw() {
  static StateFunction draw = nullptr;
  return draw;
}

inline void CaptureStateDraw() {
  WrappedDraw() = StateDraw;
  StateDraw = [] {
    WrappedDraw()();
    Capture();
  };
}

}  // namespace shot

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

// The picture as the game's own loader reads it; false when it cannot be loaded.
inline bool LoadPicture(const char* path, Picture* out) {
  KVGfxTexture* tex = KVGfxTextureLoad(path);
  if (!tex) return false;
  glBindTexture(GL_TEXTURE_2D, *tex->name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &out->width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &out->height);
  out->rgba.assign((size_t)out->width * out->height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out->rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  KVGfxTextureUnload(tex);
  return true;
}

// A picture of one opaque colour.
inline Picture SolidPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int i = 0; i < width * height; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
  return p;
}

inline bool Near(uint32_t pixel, int r, int g, int b, int tolerance = 3) {
  return std::abs(fd::Red(pixel) - r) <= tolerance && std::abs(fd::Green(pixel) - g) <= tolerance &&
         std::abs(fd::Blue(pixel) - b) <= tolerance;
}

// Scaling to the screen and nearest sampling may land one texel off, so neighbours count too.
inline bool ShowsTexel(const Picture& p, float left, float top, int x, int y) {
  const uint32_t pixel = shot::Pixel(x, y);
  const int tx = (int)std::floor((float)x - left), ty = (int)std::floor((float)y - top);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = tx + dx, v = ty + dy;
      if (u < 0 || v < 0 || u >= p.width || v >= p.height) continue;
      const uint8_t* t = &p.rgba[((size_t)v * p.width + u) * 4];
      if (Near(pixel, t[0] * t[3] / 255, t[1] * t[3] / 255, t[2] * t[3] / 255)) return true;
    }
  }
  return false;
}

// How many points of a grid over the picture, and of a ring just outside it (which must be
// black), disagree with the screen.
inline int PictureMismatches(const Picture& p, float left, float top) {
  int bad = 0;
  for (int j = 0; j <= 8; ++j) {
    for (int i = 0; i <= 12; ++i) {
      const int x = (int)(left + 3 + (p.width - 6) * i / 12.0f);
      const int y = (int)(top + 3 + (p.height - 6) * j / 8.0f);
      if (!ShowsTexel(p, left, top, x, y)) ++bad;
    }
  }
  const float right = left + p.width, bottom = top + p.height;
  for (int i = 1; i <= 3; ++i) {
    const int x = (int)(left + p.width * i / 4.0f), y = (int)(top + p.height * i / 4.0f);
    const int ring[4][2] = {{x, (int)top - 4}, {x, (int)bottom + 4},
                            {(int)left - 4, y}, {(int)right + 4, y}};
    for (const auto& q : ring) {
      if (q[0] < 0 || q[1] < 0 || q[0] >= 1280 || q[1] >= 720) continue;
      if (!Near(shot::Pixel(q[0], q[1]), 0, 0, 0)) ++bad;
    }
  }
  return bad;
}
