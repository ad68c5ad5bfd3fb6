// Quorvex graphics, textures: pictures loaded into textures, the pictures kept for the whole
// run, and which textures are opaque.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "KVImage.h"

// Which textures are opaque throughout, by name. An opaque picture drawn at full alpha with
// alpha blending gives exactly its own texels, so it is drawn without blending, sparing the
// framebuffer reads. Names past the table count as not opaque.
static uint64_t sOpaqueNames[64];  // 4096 names

namespace kvgfx {
bool sBoundOpaque = false;  // the picture KVGfxTextureSet bound last
}  // namespace kvgfx

using namespace kvgfx;

static void MarkOpaque(GLuint name, bool opaque) {
  if (name >= 64 * 64) return;
  const uint64_t bit = uint64_t(1) << (name % 64);
  uint64_t& word = sOpaqueNames[name / 64];
  word = opaque ? word | bit : word & ~bit;
}

static bool IsOpaqueName(GLuint name) {
  return name < 64 * 64 && (sOpaqueNames[name / 64] >> (name % 64)) & 1;
}

static bool AllOpaque(const unsigned char* pixels, int width, int height) {
  const size_t count = (size_t)width * (size_t)height;
  for (size_t i = 0; i < count; ++i) {
    if (pixels[i * 4 + 3] != 255) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Textures

// Kept pictures: decoded once, their texture shared by every load for the rest of the run.
struct KeptPicture {
  char path[sizeof(KVGfxTexture::path)];
  GLuint name;  // 0 until first loaded
  int width, height;
};
enum { kKeptCapacity = 32 };
static KeptPicture sKept[kKeptCapacity];
static int sKeptCount = 0;

static KeptPicture* FindKept(const char* path) {
  for (int i = 0; i < sKeptCount; ++i) {
    if (strcmp(sKept[i].path, path) == 0) return &sKept[i];
  }
  return nullptr;
}

static bool IsKeptName(GLuint name) {
  for (int i = 0; i < sKeptCount; ++i) {
    if (sKept[i].name == name && name != 0) return true;
  }
  return false;
}

void KVGfxTextureKeep(const char* path) {
  if (!path || strlen(path) >= sizeof(KeptPicture::path) || FindKept(path) ||
      sKeptCount == kKeptCapacity) {
    return;
  }
  strcpy(sKept[sKeptCount].path, path);
  sKept[sKeptCount].name = 0;
  ++sKeptCount;
}

static KVGfxTexture* NewTextureRecord(int width, int height) {
  KVGfxTexture* texture = (KVGfxTexture*)calloc(1, sizeof(KVGfxTexture));
  KVGfxTextureInitialize(texture);
  texture->width = width;
  texture->height = height;
  return texture;
}

// Stored as RGBA8 either way. (Unsized storage would keep BGRA order and put blended draws on
// a software rasterizer's faster path, but that path rounds blending differently.) ES 2 takes
// RGBA only, and its storage is the format itself.
static KVGfxTexture* CreateTexture(const unsigned char* pixels, int width, int height,
                                   GLenum sourceFormat) {
  KVGfxTexture* texture = NewTextureRecord(width, height);
  if (sHeadless) return texture;
  ErrorsMayFollow();
  Flush();  // binding the new picture unbinds the batch's
  glGenTextures(1, texture->name);
  ForgetPicture();
  glBindTexture(GL_TEXTURE_2D, *texture->name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (kKVGLClampedPictures) {
    // ES 2 samples a picture whose sides are not powers of two only with its edges clamped;
    // the desktop keeps repeating, which scrolled pictures rely on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, kKVGLPictureStorage, width, height, 0, sourceFormat,
               GL_UNSIGNED_BYTE, pixels);
  UsePicture(0);
  sBoundOpaque = false;
  MarkOpaque(*texture->name, pixels && AllOpaque(pixels, width, height));
  return texture;
}

KVGfxTexture* KVGfxTextureLoad(const char* path) {
  if (!path || strlen(path) >= sizeof(KVGfxTexture::path)) return nullptr;
  KeptPicture* kept = FastPaths() ? FindKept(path) : nullptr;
  if (kept && kept->name) {
    KVGfxTexture* texture = NewTextureRecord(kept->width, kept->height);
    *texture->name = kept->name;
    strcpy(texture->path, path);
    return texture;
  }
  const bool bgra = FastPaths() && kKVGLPictureOrder != GL_RGBA;

  KVImage image;
  char reason[160];
  // Headless, only the size is wanted: the header alone says it.
  if (sHeadless) {
    if (!KVImageLoadSize(path, &image, reason, sizeof(reason))) {
      DebugPrintf("Cannot load texture %s: %s\n", path, reason);
      return nullptr;
    }
    KVGfxTexture* texture = NewTextureRecord(image.width, image.height);
    strcpy(texture->path, path);
    return texture;
  }
  // A picture the driver cannot hold would leave a GL error for the next frame's check.
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (!KVImageLoad(path, maxSide, &image, reason, sizeof(reason), bgra)) {
    DebugPrintf("Cannot load texture %s: %s\n", path, reason);
    return nullptr;
  }
  // Rows top to bottom, so v = 0 is the image's top row.
  KVGfxTexture* texture =
      CreateTexture(image.pixels, image.width, image.height, bgra ? kKVGLPictureOrder : GL_RGBA);
  strcpy(texture->path, path);
  KVImageFree(&image);
  if (kept) {
    kept->name = *texture->name;
    kept->width = texture->width;
    kept->height = texture->height;
  }
  return texture;
}

KVGfxTexture* KVGfxTextureLoadFromMemory(const unsigned char* pixels, int width, int height) {
  return CreateTexture(pixels, width, height, GL_RGBA);
}

// Keeps an offset in (0, 1] once it is above 1, as subtracting 1 until it is not would,
// without looping forever on offsets too large for 1 to change them.
static float ReduceOffset(float offset) {
  // With clamped edges a coordinate below 0 would smear the picture's edge. Moved up by whole
  // pictures into [0, 1), the program's own step back from above 1 picks the texel repeating
  // would have.
  if (kKVGLClampedPictures && offset < 0.0f) return offset - std::floor(offset);
  if (!(offset > 1.0f)) return offset;
  float reduced = fmodf(offset, 1.0f);
  return reduced == 0.0f ? 1.0f : reduced;
}

void KVGfxTextureSet(KVGfxTexture* texture, float offsetU, float offsetV) {
  if (!texture) {
    if (!sHeadless) UsePicture(0);
    sBoundOpaque = false;
    return;
  }
  if (!sHeadless) {
    sBoundOpaque = IsOpaqueName(*texture->name);
    // Every program's uTexture keeps its value from linking, unit 0, and nothing changes it.
    UseTextureUnit(GL_TEXTURE0);
    UsePicture(*texture->name);
    CHECK_GL_ERROR_BETWEEN_DRAWS();
  }

  const float offset[2] = {ReduceOffset(offsetU), ReduceOffset(offsetV)};
  SetField(kOffset, offset);
  CHECK_GL_ERROR_BETWEEN_DRAWS();
}

void KVGfxTextureUnload(KVGfxTexture* texture) {
  if (!texture) return;
  PicturesChange();
  if (texture->name && !IsKeptName(*texture->name) && !sHeadless) {
    MarkOpaque(*texture->name, false);
    glDeleteTextures(1, texture->name);
    ForgetPicture();
  }
  free(texture->name);
  free(texture);
}

void KVGfxTextureInitialize(KVGfxTexture* texture) {
  texture->name = (uint32_t*)calloc(1, sizeof(uint32_t));
}

void KVGfxSetTextureMode(int mode) {
  GLint filter;
  switch (mode) {
    case 0: filter = GL_NEAREST; break;
    case 1: filter = GL_LINEAR; break;
    default:
      DebugPrintf("Unsupported texture mode!\n");
      return;
  }
  if (sHeadless) return;
  PicturesChange();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void KVGfxSaveTextureToFile(KVGfxTexture* texture, const char* path) {
  if (texture && path) {
    DebugPrintf("KVGfxSaveTextureToFile not supported in the OpenGL version of the Quorvex!\n");
  }
}
