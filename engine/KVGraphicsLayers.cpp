// Quorvex graphics, two layers of one picture composed on the processor: the background's
// faster path on a software rasterizer. Part of the graphics module; reports as "KVGraphics".
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace kvgfx;

// ---------------------------------------------------------------------------------------------
// Two layers of one picture composed on the processor
//
// A software rasterizer spends most of a scrolling level's frame shading the two full-window
// layers of the background, where a plain loop over the texels is several times cheaper. The
// loop must pick the very texels the rasterizer would, so it does not compute them: each frame
// the real draw is made with a picture whose texels name their own column and row, along a
// few lines of the window only, and the composed picture is built from what those lines
// show. The blend is the rasterizer's 8-bit one, checked against a real draw once per run.

// ES 2 has neither the framebuffer blit nor the BGRA read-back this relies on: there the
// layers are always drawn.
#ifndef QUORVEX_GLES

namespace {

enum { kBack, kFront, kLayers };

struct Composer {
  int trusted = -1;  // -1 unchecked, 0 the check failed, 1 its blend matched
  int checkedAlpha = -1;  // the front layer's 8-bit alpha the check was made with
  // The picture as texels, rows top to bottom, BGRA words; known by its name and file.
  GLuint picture = 0;
  char path[sizeof(KVGfxTexture::path)] = {};
  int texWidth = 0, texHeight = 0;
  uint32_t* texels = nullptr;
  KVGfxTexture* index = nullptr;  // the same size; each texel names its column and row
  // Per window picture size.
  int width = 0, height = 0;
  uint32_t* frame = nullptr;  // rows top to bottom of the window
  uint32_t* line = nullptr;   // read back: a row or a column of the window
  int* columns[kLayers] = {nullptr, nullptr};  // texel column of each window column
  int* rows[kLayers] = {nullptr, nullptr};     // texel row of each window row, bottom first
  GLuint frameTexture = 0, frameFramebuffer = 0;
};

Composer sComposer;

bool SoftwareRasterizer() {
  static int software = -1;
  if (software < 0) {
    const char* renderer = (const char*)glGetString(GL_RENDERER);
    software = renderer && (strstr(renderer, "llvmpipe") || strstr(renderer, "softpipe")) ? 1 : 0;
  }
  return software == 1;
}

// A texel naming itself: column in red and the low nibble of green, row in blue and the high
// nibble of green, so pictures up to 4096 texels a side.
uint32_t IndexTexel(int column, int row) {
  return 0xFF000000u | (uint32_t)(column & 0xFF) |
         (uint32_t)(((column >> 8) & 0x0F) | (((row >> 8) & 0x0F) << 4)) << 8 |
         (uint32_t)(row & 0xFF) << 16;
}

// Read back as RGBA bytes, that is the word 0xAABBGGRR.
void IndexOf(uint32_t rgba, int* column, int* row) {
  const uint32_t g = (rgba >> 8) & 0xFF;
  *column = (int)((rgba & 0xFF) | (g & 0x0F) << 8);
  *row = (int)(((rgba >> 16) & 0xFF) | (g >> 4) << 8);
}

KVGfxTexture* MakePicture(int width, int height, uint32_t (*texel)(int, int)) {
  uint32_t* pixels = (uint32_t*)calloc((size_t)width * (size_t)height, sizeof(uint32_t));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      pixels[(size_t)row * (size_t)width + (size_t)column] = texel(column, row);
    }
  }
  KVGfxTexture* picture =
      KVGfxTextureLoadFromMemory((const unsigned char*)pixels, width, height);
  free(pixels);
  return picture;
}

void FreeFrameBuffers(Composer& c) {
  free(c.frame);
  free(c.line);
  for (int k = 0; k < kLayers; ++k) {
    free(c.columns[k]);
    free(c.rows[k]);
    c.columns[k] = c.rows[k] = nullptr;
  }
  c.frame = c.line = nullptr;
  if (c.frameFramebuffer) glDeleteFramebuffers(1, &c.frameFramebuffer);
  if (c.frameTexture) glDeleteTextures(1, &c.frameTexture);
  c.frameFramebuffer = c.frameTexture = 0;
  c.width = c.height = 0;
}

// Only when the window's picture changes size, never frame by frame.
bool FitFrame(Composer& c, int width, int height) {
  if (c.width == width && c.height == height && c.frameFramebuffer) return true;
  FreeFrameBuffers(c);
  const size_t side = (size_t)(width > height ? width : height);
  c.frame = (uint32_t*)malloc(sizeof(uint32_t) * (size_t)width * (size_t)height);
  c.line = (uint32_t*)malloc(sizeof(uint32_t) * side);
  for (int k = 0; k < kLayers; ++k) {
    c.columns[k] = (int*)malloc(sizeof(int) * (size_t)width);
    c.rows[k] = (int*)malloc(sizeof(int) * (size_t)height);
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &c.frameTexture);
  glBindTexture(GL_TEXTURE_2D, c.frameTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Unsized and filled from BGRA, so the driver keeps the window's own order and the blit to
  // the window is a copy.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
  glGenFramebuffers(1, &c.frameFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, c.frameFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         c.frameTexture, 0);
  const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (!complete) {
    FreeFrameBuffers(c);
    return false;
  }
  c.width = width;
  c.height = height;
  return true;
}

// The picture's texels, read back once for as long as it is the one composed. A name may
// be used again for another picture once deleted; the file it came from tells them apart.
bool KeepTexels(Composer& c, GLuint name, const char* path) {
  if (!path[0]) return false;
  if (c.picture == name && c.texels && strcmp(c.path, path) == 0) return true;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  bool ok = width > 0 && height > 0 && width <= 4096 && height <= 4096;
  if (ok) {
    if (width != c.texWidth || height != c.texHeight || !c.texels) {
      free(c.texels);
      c.texels = (uint32_t*)malloc(sizeof(uint32_t) * (size_t)width * (size_t)height);
      KVGfxTextureUnload(c.index);
      c.index = nullptr;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, c.texels);
    c.texWidth = width;
    c.texHeight = height;
    if (!c.index) c.index = MakePicture(width, height, IndexTexel);
    c.picture = name;
    strcpy(c.path, path);
  }
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
  return ok;
}

// The window's edges, one pixel wide, where the layers are probed: bottom and top rows, left
// and right columns, as scissor boxes.
void EdgeLines(int width, int height, int lines[4][4]) {
  const int boxes[4][4] = {
      {0, 0, width, 1}, {0, height - 1, width, 1}, {0, 0, 1, height}, {width - 1, 0, 1, height}};
  memcpy(lines, boxes, sizeof(boxes));
}

// Clears the edge lines to the given colour (the scissor test on).
void ClearEdges(int width, int height, float r, float g, float b, float a) {
  int lines[4][4];
  EdgeLines(width, height, lines);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(r, g, b, a);
  for (const auto& box : lines) {
    glScissor(box[0], box[1], box[2], box[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

// Draws one layer of the index picture along the edge lines, cleared first to alpha 0, which
// no texel of the index picture has: a pixel the quad leaves uncovered shows. Blending passes
// the index through unchanged.
void ProbeEdges(KVGfxVertexList* quad, int width, int height) {
  ClearEdges(width, height, 0.0f, 0.0f, 0.0f, 0.0f);
  int lines[4][4];
  EdgeLines(width, height, lines);
  for (const auto& box : lines) {
    glScissor(box[0], box[1], box[2], box[3]);
    DrawMesh(quad, KV_MESH_TRIANGLES);
  }
}

// Reads one layer's lines back into the column and row tables. False when the quad leaves a
// pixel of them uncovered or its texels do not split into a column per window column and a
// row per window row; `alpha` receives the 8-bit alpha the layer is drawn with.
bool ReadLines(Composer& c, int layer, int* alpha) {
  const int width = c.width, height = c.height;
  int* columns = c.columns[layer];
  int* rows = c.rows[layer];
  int rowAt[2] = {-1, -1};
  *alpha = -1;
  for (int side = 0; side < 2; ++side) {
    const int y = side == 0 ? 0 : height - 1;
    // A pixel the read does not reach keeps alpha 0 and fails below.
    memset(c.line, 0, sizeof(uint32_t) * (size_t)width);
    glReadPixels(0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, c.line);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = c.line[x];
      const int a = (int)(p >> 24);
      if (*alpha < 0) *alpha = a;
      int column, row;
      IndexOf(p, &column, &row);
      if (a != *alpha || column >= c.texWidth || row >= c.texHeight) return false;
      if (x == 0) rowAt[side] = row;
      if (row != rowAt[side]) return false;
      if (side == 0) columns[x] = column;
      else if (columns[x] != column) return false;
    }
  }
  int columnAt[2] = {-1, -1};
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 0 : width - 1;
    memset(c.line, 0, sizeof(uint32_t) * (size_t)height);
    glReadPixels(x, 0, 1, height, GL_RGBA, GL_UNSIGNED_BYTE, c.line);
    for (int y = 0; y < height; ++y) {
      const uint32_t p = c.line[y];
      int column, row;
      IndexOf(p, &column, &row);
      if ((int)(p >> 24) != *alpha || column >= c.texWidth || row >= c.texHeight) return false;
      if (y == 0) columnAt[side] = column;
      if (column != columnAt[side]) return false;
      if (side == 0) rows[y] = row;
      else if (rows[y] != row) return false;
    }
  }
  // Where the lines cross, both must agree.
  return columnAt[0] == columns[0] && columnAt[1] == columns[width - 1] &&
         rowAt[0] == rows[0] && rowAt[1] == rows[height - 1];
}

// The rasterizer's 8-bit product: x * y / 255, rounded.
inline uint16_t Mul8(uint16_t x, uint16_t y) {
  const uint16_t t = (uint16_t)(x * y);
  return (uint16_t)((t + (t >> 8) + 128) >> 8);
}

// One pixel: the front texel over the back one, byte by byte, source alpha and one minus
// source alpha.
inline uint32_t BlendPixel(uint32_t front, uint32_t back, uint16_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint16_t f = (uint16_t)((front >> shift) & 0xFF), b = (uint16_t)((back >> shift) & 0xFF);
    out |= (uint32_t)(Mul8(f, alpha) + Mul8(b, (uint16_t)(255 - alpha))) << shift;
  }
  return out;
}

#if defined(__SSE2__)
inline __m128i Mul8x8(__m128i x, __m128i y) {
  __m128i t = _mm_mullo_epi16(x, y);
  t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_set1_epi16(128)), 8);
}
#endif

// Composes window rows [from, to) (counted from the bottom) into the frame, rows top to
// bottom, from the tables and the texels. The front layer's texels take its alpha.
void ComposeRows(const Composer& c, const uint32_t* texels, int alpha, int from, int to) {
  const uint32_t frontAlpha = (uint32_t)alpha << 24;
  const int* bc = c.columns[kBack];
  const int* fc = c.columns[kFront];
  for (int y = from; y < to; ++y) {
    uint32_t* out = c.frame + (size_t)(c.height - 1 - y) * (size_t)c.width;
    const uint32_t* b = texels + (size_t)c.rows[kBack][y] * (size_t)c.texWidth;
    const uint32_t* f = texels + (size_t)c.rows[kFront][y] * (size_t)c.texWidth;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i frontA = _mm_set1_epi32((int)frontAlpha);
    const __m128i a = _mm_set1_epi16((short)alpha), rest = _mm_set1_epi16((short)(255 - alpha));
    for (; x + 4 <= c.width; x += 4) {
      const __m128i back = _mm_set_epi32((int)b[bc[x + 3]], (int)b[bc[x + 2]], (int)b[bc[x + 1]],
                                         (int)b[bc[x]]);
      __m128i front = _mm_set_epi32((int)f[fc[x + 3]], (int)f[fc[x + 2]], (int)f[fc[x + 1]],
                                    (int)f[fc[x]]);
      front = _mm_or_si128(_mm_and_si128(front, colour), frontA);
      const __m128i low = _mm_add_epi16(Mul8x8(_mm_unpacklo_epi8(front, zero), a),
                                        Mul8x8(_mm_unpacklo_epi8(back, zero), rest));
      const __m128i high = _mm_add_epi16(Mul8x8(_mm_unpackhi_epi8(front, zero), a),
                                         Mul8x8(_mm_unpackhi_epi8(back, zero), rest));
      _mm_storeu_si128((__m128i*)(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < c.width; ++x) {
      out[x] = BlendPixel((f[fc[x]] & 0x00FFFFFFu) | frontAlpha, b[bc[x]], (uint16_t)alpha);
    }
  }
}

// The rasterizer's threads wait while the picture is composed, so a helper thread takes half
// of the rows. It is started once and sleeps between frames. It is never destroyed with the
// program's statics, under a thread still waiting on it: the graphics' exit stops it, and
// an exit without that simply ends it.
struct Helper {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake, finished;
  unsigned asked = 0, done = 0;
  bool quit = false;
  const Composer* composer = nullptr;
  const uint32_t* texels = nullptr;
  int alpha = 0, rows = 0;
};

Helper* sHelper = nullptr;

void HelperLoop() {
  Helper& h = *sHelper;
  unsigned seen = 0;
  for (;;) {
    std::unique_lock<std::mutex> lock(h.mutex);
    h.wake.wait(lock, [&] { return h.quit || h.asked != seen; });
    if (h.quit) return;
    seen = h.asked;
    const Composer* c = h.composer;
    const uint32_t* texels = h.texels;
    const int alpha = h.alpha, rows = h.rows;
    lock.unlock();
    ComposeRows(*c, texels, alpha, 0, rows);
    lock.lock();
    h.done = seen;
    h.finished.notify_one();
  }
}

void StopHelper() {
  if (!sHelper) return;
  Helper& h = *sHelper;
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    h.quit = true;
  }
  h.wake.notify_one();
  h.thread.join();
  delete sHelper;
  sHelper = nullptr;
}

// Composes the whole window's picture: the lower half of the rows on the helper thread, the
// upper half here.
void Compose(Composer& c, const uint32_t* texels, int alpha) {
  if (!sHelper) {
    sHelper = new Helper;
    sHelper->thread = std::thread(HelperLoop);
  }
  Helper& h = *sHelper;
  const int half = c.height / 2;
  unsigned ask;
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    h.composer = &c;
    h.texels = texels;
    h.alpha = alpha;
    h.rows = half;
    ask = ++h.asked;
  }
  h.wake.notify_one();
  ComposeRows(c, texels, alpha, half, c.height);
  std::unique_lock<std::mutex> lock(h.mutex);
  h.finished.wait(lock, [&] { return h.done == ask; });
}

void PutFrame(Composer& c) {
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, c.frameTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, c.width, c.height, GL_BGRA, GL_UNSIGNED_BYTE, c.frame);
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
  // The texture holds the window upside down, as the screen copy does: the flips cancel.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, c.frameFramebuffer);
  glBlitFramebuffer(0, c.height, c.width, 0, 0, 0, c.width, c.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

struct Offsets {
  float u[kLayers], v[kLayers];
  float frontTransparency;
};

// Probes both layers into the tables; false when the composed picture would not be exact.
// Then the edges are given back the clear colour, which they held at the frame's start.
bool Probe(Composer& c, KVGfxVertexList* quad, const Offsets& o, int* alpha) {
  glEnable(GL_SCISSOR_TEST);
  UseBlendFunction(GL_ONE, GL_ZERO);
  bool ok = true;
  int alphas[kLayers] = {-1, -1};
  for (int k = 0; k < kLayers && ok; ++k) {
    KVGfxSetTransparency(k == kBack ? 1.0f : o.frontTransparency);
    KVGfxTextureSet(c.index, o.u[k], o.v[k]);
    ProbeEdges(quad, c.width, c.height);
    ok = ReadLines(c, k, &alphas[k]);
  }
  ok = ok && alphas[kBack] == 255 && alphas[kFront] > 0;
  if (!ok) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    ClearEdges(c.width, c.height, clear[0], clear[1], clear[2], clear[3]);
  }
  glDisable(GL_SCISSOR_TEST);
  KVGfxSetBlendMode(sBlendMode);
  *alpha = alphas[kFront];
  return ok;
}

// The two layers drawn the ordinary way, read back whole.
void DrawAndRead(KVGfxVertexList* quad, KVGfxTexture* back, KVGfxTexture* front,
                 const Offsets& o, uint32_t* out, int width, int height) {
  KVGfxSetTransparency(1.0f);
  KVGfxTextureSet(back, o.u[kBack], o.v[kBack]);
  DrawMesh(quad, KV_MESH_TRIANGLES);
  KVGfxSetTransparency(o.frontTransparency);
  KVGfxTextureSet(front, o.u[kFront], o.v[kFront]);
  DrawMesh(quad, KV_MESH_TRIANGLES);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

uint32_t Scramble(int column, int row) {
  uint32_t h = (uint32_t)column * 0x9E3779B1u ^ (uint32_t)row * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h | 0xFF000000u;
}
uint32_t ScrambleOther(int column, int row) { return Scramble(row + 7919, column + 104729); }

// Once per run, with the tables just probed: two noise pictures, opaque, drawn the ordinary
// way and composed, must give the same bytes. Between them they meet every pair of 8-bit
// values many times over, so the composed blend is the rasterizer's for any picture.
bool CheckBlend(Composer& c, KVGfxVertexList* quad, const Offsets& o, int alpha) {
  const int width = c.texWidth, height = c.texHeight;
  KVGfxTexture* back = MakePicture(width, height, Scramble);
  KVGfxTexture* front = MakePicture(width, height, ScrambleOther);
  const size_t pixels = (size_t)c.width * (size_t)c.height;
  uint32_t* drawn = (uint32_t*)malloc(sizeof(uint32_t) * pixels);
  DrawAndRead(quad, back, front, o, drawn, c.width, c.height);
  // Both noise pictures as one, the back one's rows first, so Compose can take them.
  const size_t texels = (size_t)width * (size_t)height;
  uint32_t* both = (uint32_t*)malloc(sizeof(uint32_t) * texels * 2);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      both[(size_t)row * (size_t)width + (size_t)column] = Scramble(column, row);
      both[texels + (size_t)row * (size_t)width + (size_t)column] = ScrambleOther(column, row);
    }
  }
  for (int y = 0; y < c.height; ++y) c.rows[kFront][y] += height;
  Compose(c, both, alpha);
  for (int y = 0; y < c.height; ++y) c.rows[kFront][y] -= height;
  // The window's rows run bottom to top in `drawn`, top to bottom in the composed frame.
  bool same = true;
  for (int y = 0; y < c.height && same; ++y) {
    same = memcmp(drawn + (size_t)y * (size_t)c.width,
                  c.frame + (size_t)(c.height - 1 - y) * (size_t)c.width,
                  sizeof(uint32_t) * (size_t)c.width) == 0;
  }
  free(both);
  free(drawn);
  KVGfxTextureUnload(back);
  KVGfxTextureUnload(front);
  c.checkedAlpha = alpha;
  return same;
}

}  // namespace

void kvgfx::ReleaseLayers() {
  Composer& c = sComposer;
  StopHelper();
  FreeFrameBuffers(c);
  KVGfxTextureUnload(c.index);
  free(c.texels);
  c.index = nullptr;
  c.texels = nullptr;
  c.picture = 0;
  c.texWidth = c.texHeight = 0;
}

// The composed picture in place of the two layers' draws, where it can be exact.
static int ComposeLayers(const DrawCall& call) {
  KVGfxVertexList* quad = call.mesh;
  KVGfxTexture* picture = call.picture;
  Composer& c = sComposer;
  if (!FastPaths() || !picture || !SoftwareRasterizer() || c.trusted == 0) return 0;
  if (!(GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)) return 0;
  if (sRenderMode != KV_RENDER_MODE_TEXTURE || sBlendMode != KV_BLEND_ALPHA) return 0;
  const UniformValues& v = sValues[KV_RENDER_MODE_TEXTURE];
  if (v.tint[0] != 1.0f || v.tint[1] != 1.0f || v.tint[2] != 1.0f || v.tint[3] != 1.0f ||
      v.blend[3] != 0.0f) {
    return 0;
  }
  KVGfxTextureSet(picture, 0.0f, 0.0f);
  if (!sBoundOpaque || !KeepTexels(c, *picture->name, picture->path)) return 0;
  // A window smaller than the picture (a screen too small for full screen) shows only part
  // of it, and the edges probed would lie outside.
  int drawableWidth = 0, drawableHeight = 0;
  DrawableSize(&drawableWidth, &drawableHeight);
  if (drawableWidth < PictureWidth() || drawableHeight < PictureHeight()) return 0;
  if (!FitFrame(c, PictureWidth(), PictureHeight())) return 0;

  const Offsets o = {{call.box[0], call.box[2]}, {call.box[1], call.box[3]},
                     call.frontTransparency};
  int alpha = -1;
  if (!Probe(c, quad, o, &alpha)) return 0;
  // From here the quad covers the window, so a draw of the layers in place of the composed
  // picture hides whatever the check or the probes left.
  if (c.trusted < 0) c.trusted = CheckBlend(c, quad, o, alpha) ? 1 : 0;
  if (!c.trusted || alpha != c.checkedAlpha) return 0;
  Compose(c, c.texels, alpha);
  PutFrame(c);
  return 1;
}

#else

void kvgfx::ReleaseLayers() {}

static int ComposeLayers(const DrawCall&) { return 0; }

#endif

// The two layers drawn, or composed in their place, or neither when the draw is held back;
// whichever it is, the render state is left as drawing them leaves it.
static int Layers(const DrawCall& call, bool draw) {
  if (draw) Flush();  // the composed picture reads the window back
  const int composed = draw && ComposeLayers(call);
  KVGfxSetTransparency(1.0f);
  KVGfxTextureSet(call.picture, call.box[0], call.box[1]);
  if (draw && !composed) DrawMesh(call.mesh, KV_MESH_TRIANGLES);
  KVGfxSetTransparency(call.frontTransparency);
  KVGfxTextureSet(call.picture, call.box[2], call.box[3]);
  if (draw && !composed) DrawMesh(call.mesh, KV_MESH_TRIANGLES);
  return composed;
}

int kvgfx::DrawLayers(const DrawCall& call) { return Layers(call, true); }

int KVGfxLayersDraw(KVGfxVertexList* quad, KVGfxTexture* picture, float backU, float backV,
                    float frontU, float frontV, float frontTransparency) {
  const DrawCall call = {quad, picture, kDrawLayers, KV_MESH_TRIANGLES,
                         {backU, backV, frontU, frontV}, frontTransparency};
  const bool drawable = quad && sRenderMode != KV_RENDER_MODE_NONE && !sHeadless;
  return Layers(call, drawable && !HoldDraw(call));
}
