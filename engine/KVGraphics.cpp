// Quorvex graphics: the OpenGL context, the colour and texture programs, render state,
// meshes, textures, immediate lines and bitmap text.
#define KV_FILE "KVGraphics"
#include "KVSystem.h"

#include "KVGraphics.h"

#include <GL/glew.h>
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KVImage.h"

float gKVWinMinX = 0.0f, gKVWinMaxX = 0.0f, gKVWinMinY = 0.0f, gKVWinMaxY = 0.0f;

static int sWidth = 0;
static int sHeight = 0;
static SDL_GLContext sContext = nullptr;
static int sRenderMode = KV_RENDER_MODE_NONE;
static int sBlendMode = KV_BLEND_NONE;

// Which textures are opaque throughout, by name. An opaque picture drawn at full alpha with
// alpha blending gives exactly its own texels, so it is drawn without blending, sparing the
// framebuffer reads. Names past the table count as not opaque.
static uint64_t sOpaqueNames[64];  // 4096 names
static bool sBoundOpaque = false;  // the picture KVGfxTextureSet bound last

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

static int sReference = -1;        // -1: not yet read from the environment
static bool sDirectUniforms = false;  // uniforms reach a program that is not bound
static float sCamX = 0.0f;
static float sCamY = 0.0f;

static KVGfxVertex sPending[KV_PENDING_VERTEX_CAPACITY];
static int sPendingCount = 0;

enum { kFontGlyphs = 96, kFirstGlyph = 32 };

// ---------------------------------------------------------------------------------------------
// Shader sources: one line each, statements separated by tab runs.

#define TABS16 "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"

static const char kColorVertexSource[] =
    "uniform mat4 uPMatrix;" TABS16 "\t\t\t\t\t"
    "uniform mat4 uVMatrix;" TABS16 "\t\t\t\t\t"
    "uniform mat4 uWorldMatrix; " TABS16 "\t\t\t\t"
    "attribute vec4 aPosition;" TABS16 "\t\t\t\t"
    "attribute vec4 aColor;" TABS16 "\t\t\t\t"
    "varying vec4 vColor;" TABS16 "\t\t\t\t"
    "void main()" TABS16 "\t\t\t\t"
    "{" TABS16 "\t\t\t\t"
    "vColor = aColor;" TABS16 "\t\t\t\t"
    "gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;" TABS16 "\t\t\t\t"
    "}" TABS16 "\t\t\t\t";
static_assert(sizeof(kColorVertexSource) - 1 == 450, "kColorVertexSource length");

static const char kColorFragmentSource[] =
    "/*precision mediump float;\t*/" TABS16 "\t\t"
    "uniform vec4 uBlendColor;" TABS16 "\t\t"
    "uniform float uTransparencyValue;" TABS16 "\t\t"
    "uniform vec4 uTintColor;" TABS16 "\t\t"
    "varying vec4 vColor;" TABS16 "\t\t"
    "void main()" TABS16 "\t\t"
    "{" TABS16 "\t\t"
    "gl_FragColor.x = (vColor.x * (1.0 - uBlendColor.w) + uBlendColor.x * uBlendColor.w) * uTintColor.x;" TABS16 "\t\t"
    "gl_FragColor.y = (vColor.y * (1.0 - uBlendColor.w) + uBlendColor.y * uBlendColor.w) * uTintColor.y;" TABS16 "\t"
    "gl_FragColor.z = (vColor.z * (1.0 - uBlendColor.w) + uBlendColor.z * uBlendColor.w) * uTintColor.z;" TABS16 "\t"
    "gl_FragColor.w = vColor.w * uTransparencyValue * uTintColor.w;" TABS16 "\t"
    "}" TABS16 "\t";
static_assert(sizeof(kColorFragmentSource) - 1 == 715, "kColorFragmentSource length");

static const char kTextureVertexSource[] =
    "uniform mat4 uPMatrix;" TABS16 "\t\t\t\t"
    "uniform mat4 uVMatrix;" TABS16 "\t\t\t"
    "uniform mat4 uWorldMatrix;" TABS16 "\t\t\t"
    "attribute vec4 aPosition;" TABS16 "\t\t\t"
    "attribute vec2 aTextureCoordinate;" TABS16 "\t\t\t"
    "varying vec2 vTextureCoordinate;" TABS16 "\t\t\t"
    "void main()" TABS16 "\t\t\t"
    "{" TABS16 "\t\t\t"
    "vTextureCoordinate = aTextureCoordinate;" TABS16 "\t\t\t"
    "gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;" TABS16 "\t\t\t"
    "}" TABS16 "\t\t\t";
static_assert(sizeof(kTextureVertexSource) - 1 == 485, "kTextureVertexSource length");

static const char kTextureFragmentSource[] =
    "/*precision mediump float;*/" TABS16 "\t\t\t"
    "uniform sampler2D uTexture;" TABS16 "\t\t\t"
    "uniform vec4 uBlendColor;" TABS16 "\t\t\t"
    "uniform vec2 uTextureOffset;" TABS16 "\t\t\t"
    "uniform float uTransparencyValue;" TABS16 "\t\t\t"
    "uniform vec4 uTintColor;" TABS16 "\t\t\t"
    "varying vec2 vTextureCoordinate;" TABS16 "\t\t\t"
    "void main()" TABS16 "\t\t\t"
    "{" TABS16 "\t\t"
    "vec2 offsetTexCoord = vTextureCoordinate;" TABS16 "\t\t"
    "offsetTexCoord.x += uTextureOffset.x;" TABS16 "\t\t"
    "offsetTexCoord.y += uTextureOffset.y;" TABS16 "\t\t"
    "if(offsetTexCoord.x > 1.0)" TABS16 "\t\t"
    "offsetTexCoord.x -= 1.0;" TABS16 "\t\t"
    "if(offsetTexCoord.y > 1.0)" TABS16 "\t\t"
    "offsetTexCoord.y -= 1.0;" TABS16 "\t\t"
    "gl_FragColor = texture2D(uTexture, offsetTexCoord);" TABS16 "\t\t"
    "gl_FragColor.x = (gl_FragColor.x * (1.0 - uBlendColor.w) + uBlendColor.x * uBlendColor.w) * uTintColor.x;" TABS16 "\t\t"
    "gl_FragColor.y = (gl_FragColor.y * (1.0 - uBlendColor.w) + uBlendColor.y * uBlendColor.w) * uTintColor.y;" TABS16 "\t\t"
    "gl_FragColor.z = (gl_FragColor.z * (1.0 - uBlendColor.w) + uBlendColor.z * uBlendColor.w) * uTintColor.z;" TABS16 "\t\t"
    "gl_FragColor.w *= (uTransparencyValue * uTintColor.w);" TABS16 "\t\t"
    "}" TABS16 "\t\t";
static_assert(sizeof(kTextureFragmentSource) - 1 == 1249, "kTextureFragmentSource length");

#undef TABS16

// The cheaper texture programs' fragment sources. The statements they keep are the general
// program's own, so what is left rounds exactly as there.
#define TEXTURE_HEAD                                                                     \
  "uniform sampler2D uTexture;"                                                          \
  "uniform vec2 uTextureOffset;"                                                         \
  "uniform float uAlpha;"                                                                \
  "varying vec2 vTextureCoordinate;"                                                     \
  "void main()"                                                                          \
  "{"
#define TEXTURE_SHIFT                                                                    \
  "vec2 offsetTexCoord = vTextureCoordinate;"                                            \
  "offsetTexCoord.x += uTextureOffset.x;"                                                \
  "offsetTexCoord.y += uTextureOffset.y;"                                                \
  "if(offsetTexCoord.x > 1.0)"                                                           \
  "offsetTexCoord.x -= 1.0;"                                                             \
  "if(offsetTexCoord.y > 1.0)"                                                           \
  "offsetTexCoord.y -= 1.0;"
#define TEXTURE_ALPHA "gl_FragColor.w *= uAlpha;"

static const char kTextureOnlySource[] =
    TEXTURE_HEAD "gl_FragColor = texture2D(uTexture, vTextureCoordinate);" "}";
static const char kTextureAlphaSource[] =
    TEXTURE_HEAD "gl_FragColor = texture2D(uTexture, vTextureCoordinate);" TEXTURE_ALPHA "}";
static const char kTextureShiftedSource[] =
    TEXTURE_HEAD TEXTURE_SHIFT "gl_FragColor = texture2D(uTexture, offsetTexCoord);" "}";
static const char kTextureShiftedAlphaSource[] =
    TEXTURE_HEAD TEXTURE_SHIFT "gl_FragColor = texture2D(uTexture, offsetTexCoord);"
    TEXTURE_ALPHA "}";

#undef TEXTURE_HEAD
#undef TEXTURE_SHIFT
#undef TEXTURE_ALPHA

// ---------------------------------------------------------------------------------------------
// Programs and uniforms.
//
// The two programs above are the general case and receive every value the moment it is set.
// Each draw may instead run a cheaper program that gives the same pixels for the values in
// force: the arithmetic it leaves out would multiply by one or add zero. Those programs are
// brought up to date only when they draw.

enum Field { kProjection, kView, kWorld, kTint, kBlend, kTransparency, kOffset, kFieldCount };

static const char* const kFieldNames[kFieldCount] = {
    "uPMatrix", "uVMatrix", "uWorldMatrix", "uTintColor", "uBlendColor", "uTransparencyValue",
    "uTextureOffset"};

// The values one of the two general programs holds, each with the serial of its last set.
struct UniformValues {
  float projection[16], view[16], world[16];  // column-major, as uploaded
  float tint[4], blend[4];
  float transparency;
  float offset[2];
  unsigned serial[kFieldCount];
};

struct Program {
  GLuint name;
  GLint location[kFieldCount];
  GLint alpha;  // "uAlpha": transparency times tint alpha, where the program takes one scalar
  unsigned uploaded[kFieldCount];
};

// 0 stands for "no program", 1 and 2 are the general colour and texture programs, as the
// render modes number them.
enum {
  kTextureOnly = 3,  // texel as sampled
  kTextureAlpha,     // texel with its alpha scaled
  kTextureShifted,   // the same two with the scroll offset
  kTextureShiftedAlpha,
  kProgramCount
};

static Program sProgram[kProgramCount];
static UniformValues sValues[3];
static unsigned sSerial = 0;
static GLuint sBound = 0;

static bool FastPaths() { return sDirectUniforms && !KVGfxIsReferencePath(); }

// The checks that would stand between draws: the frame end's check catches the same errors
// without a query each time, so only the reference path makes them.
#define CHECK_GL_ERROR_BETWEEN_DRAWS()     \
  do {                                     \
    if (KVGfxIsReferencePath()) CHECK_GL_ERROR(); \
  } while (0)

static void BindProgram(GLuint name) {
  if (sBound == name) return;
  glUseProgram(name);
  sBound = name;
}

static void Upload(Program& p, const UniformValues& v, Field field) {
  p.uploaded[field] = v.serial[field];
  const GLint at = p.location[field];
  if (at < 0) return;
  const bool bound = sBound == p.name;
  const float* m = field == kProjection ? v.projection : field == kView ? v.view : v.world;
  switch (field) {
    case kProjection:
    case kView:
    case kWorld:
      if (bound) glUniformMatrix4fv(at, 1, GL_FALSE, m);
      else glProgramUniformMatrix4fv(p.name, at, 1, GL_FALSE, m);
      break;
    case kTint:
    case kBlend: {
      const float* c = field == kTint ? v.tint : v.blend;
      if (bound) glUniform4f(at, c[0], c[1], c[2], c[3]);
      else glProgramUniform4f(p.name, at, c[0], c[1], c[2], c[3]);
      break;
    }
    case kTransparency:
      if (bound) glUniform1f(at, v.transparency);
      else glProgramUniform1f(p.name, at, v.transparency);
      break;
    case kOffset:
      if (bound) glUniform2f(at, v.offset[0], v.offset[1]);
      else glProgramUniform2f(p.name, at, v.offset[0], v.offset[1]);
      break;
    default:
      break;
  }
}

// With render mode 0 the setters have no effect, as on a program that is not there.
static UniformValues* ValuesInUse() {
  return sRenderMode == KV_RENDER_MODE_NONE ? nullptr : &sValues[sRenderMode];
}

// The general program in use receives the value at once; the cheaper ones when they draw.
static void Store(Field field) {
  UniformValues& v = sValues[sRenderMode];
  v.serial[field] = ++sSerial;
  Upload(sProgram[sRenderMode], v, field);
}

static void UploadMatrix(Field field, const Matrix4& m) {
  UniformValues* v = ValuesInUse();
  if (!v) return;
  float* target = field == kProjection ? v->projection : field == kView ? v->view : v->world;
  // Row-major in the engine, column-major in OpenGL.
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) target[column * 4 + row] = m.m[row][column];
  }
  Store(field);
}

static void Uniform4(Field field, float x, float y, float z, float w) {
  UniformValues* v = ValuesInUse();
  if (!v) return;
  float* target = field == kTint ? v->tint : v->blend;
  target[0] = x;
  target[1] = y;
  target[2] = z;
  target[3] = w;
  Store(field);
}

// The cheapest program that draws exactly what the general one would with these values.
static int ChooseProgram() {
  // Colour draws are few and small. A colour program that only scaled the alpha would let the
  // rasterizer blend it in 8-bit steps, a shade away from what the general program gives.
  if (!FastPaths() || sRenderMode != KV_RENDER_MODE_TEXTURE) return sRenderMode;
  const UniformValues& v = sValues[sRenderMode];
  // c * (1 - 0) + b * 0 is c, and c * 1 is c, for any finite blend colour b.
  const bool plainColour = v.blend[3] == 0.0f && std::isfinite(v.blend[0]) &&
                           std::isfinite(v.blend[1]) && std::isfinite(v.blend[2]) &&
                           v.tint[0] == 1.0f && v.tint[1] == 1.0f && v.tint[2] == 1.0f;
  if (!plainColour) return sRenderMode;
  // The same single product the general program multiplies the alpha by.
  const bool plainAlpha = v.transparency * v.tint[3] == 1.0f;
  if (v.offset[0] == 0.0f && v.offset[1] == 0.0f) {
    return plainAlpha ? kTextureOnly : kTextureAlpha;
  }
  return plainAlpha ? kTextureShifted : kTextureShiftedAlpha;
}

// Puts the program for the next draw in place with every value it needs.
static void PrepareDraw() {
  Program& p = sProgram[ChooseProgram()];
  BindProgram(p.name);
  if (&p == &sProgram[sRenderMode]) return;
  const UniformValues& v = sValues[sRenderMode];
  if (p.alpha >= 0 && (p.uploaded[kTint] != v.serial[kTint] ||
                       p.uploaded[kTransparency] != v.serial[kTransparency])) {
    glUniform1f(p.alpha, v.transparency * v.tint[3]);
  }
  for (int f = 0; f < kFieldCount; ++f) {
    if (p.uploaded[f] != v.serial[f]) Upload(p, v, (Field)f);
  }
}

// Rounded: a window of any size has a scale that float cannot hold exactly.
static int PictureWidth() { return (int)std::lround((float)sWidth * KVSysGetFullScreenScaleX()); }
static int PictureHeight() { return (int)std::lround((float)sHeight * KVSysGetFullScreenScaleY()); }

// The camera looking down the z axis from 60 units, with x and y scaled by the given factors.
static Matrix4 View(float scaleX, float scaleY) {
  Matrix4 lookAt;
  Matrix4LookAt(&lookAt, Point4(sCamX, sCamY, 60.0f, 1.0f), Point4(sCamX, sCamY, 0.0f, 1.0f),
                Vector4(0.0f, 1.0f, 0.0f, 0.0f));
  Matrix4 scale;
  scale.Identity();
  scale.m[0][0] = scaleX;
  scale.m[1][1] = scaleY;
  return scale * lookAt;
}

static Matrix4 NormalView() {
  return View(KVSysGetFullScreenScaleX(), KVSysGetFullScreenScaleY());
}

static void UpdateWorldExtents() {
  gKVWinMinX = sCamX - (float)sWidth * 0.5f;
  gKVWinMaxX = sCamX + (float)sWidth * 0.5f;
  gKVWinMinY = sCamY - (float)sHeight * 0.5f;
  gKVWinMaxY = sCamY + (float)sHeight * 0.5f;
}

static void AttachShader(GLuint program, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) {
    glAttachShader(program, shader);
  } else {
    glDeleteShader(shader);
  }
}

static void BuildProgram(int slot, const char* vertexSource, const char* fragmentSource) {
  Program& p = sProgram[slot];
  p.name = glCreateProgram();
  AttachShader(p.name, GL_VERTEX_SHADER, vertexSource);
  AttachShader(p.name, GL_FRAGMENT_SHADER, fragmentSource);
  // glRasterPos feeds attribute 0; text is placed through the program, so aPosition must be it.
  // The second array sits at 1 in every program, so a draw needs no look-ups.
  glBindAttribLocation(p.name, 0, "aPosition");
  glBindAttribLocation(p.name, 1, "aColor");
  glBindAttribLocation(p.name, 1, "aTextureCoordinate");
  glLinkProgram(p.name);
  for (int f = 0; f < kFieldCount; ++f) {
    p.location[f] = glGetUniformLocation(p.name, kFieldNames[f]);
    p.uploaded[f] = 0;
  }
  p.alpha = glGetUniformLocation(p.name, "uAlpha");
}

// ---------------------------------------------------------------------------------------------
// Context and render state

int KVGfxInit(int width, int height) {
  sWidth = width;
  sHeight = height;
  DebugPrintf("Graphics: OpenGL\n");

  SDL_Window* window = (SDL_Window*)KVSysGetWindowHandle();
  if (!window) return 0;
  sContext = SDL_GL_CreateContext(window);
  if (!sContext) return 0;
  SDL_GL_MakeCurrent(window, sContext);
  SDL_GL_SetSwapInterval(0);

  glewExperimental = GL_TRUE;
  GLenum glewStatus = glewInit();
  // An EGL context has no GLX display, yet the GL entry points are loaded all the same.
  if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
    HALT("fail to initialize GLEW!!");
  }
  // glewInit may leave an error behind on some drivers; it is not ours to report.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  if (!GLEW_VERSION_2_0) HALT("OpenGL 2.0 is not supported!!");

  sCamX = 0.0f;
  sCamY = 0.0f;
  UpdateWorldExtents();

  // Every value starts at 0 after linking, as the serials 0 say.
  memset(sValues, 0, sizeof(sValues));
  sSerial = 0;
  BuildProgram(KV_RENDER_MODE_COLOR, kColorVertexSource, kColorFragmentSource);
  BuildProgram(KV_RENDER_MODE_TEXTURE, kTextureVertexSource, kTextureFragmentSource);
  sDirectUniforms = GLEW_VERSION_4_1 || GLEW_ARB_separate_shader_objects;
  if (sDirectUniforms) {
    BuildProgram(kTextureOnly, kTextureVertexSource, kTextureOnlySource);
    BuildProgram(kTextureAlpha, kTextureVertexSource, kTextureAlphaSource);
    BuildProgram(kTextureShifted, kTextureVertexSource, kTextureShiftedSource);
    BuildProgram(kTextureShiftedAlpha, kTextureVertexSource, kTextureShiftedAlphaSource);
  }
  sBound = 0;

  sRenderMode = KV_RENDER_MODE_NONE;
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  KVGfxSetTransparency(1.0f);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);

  CHECK_GL_ERROR();
  return 1;
}

static void DeleteProgram(Program& p) {
  GLuint shaders[3];
  GLsizei count = 0;
  glGetAttachedShaders(p.name, 3, &count, shaders);
  for (GLsizei i = 0; i < count; ++i) glDeleteShader(shaders[i]);
  glDeleteProgram(p.name);
  p.name = 0;
}

static void ForgetScreenCopy();

void KVGfxExit() {
  Shader::Destroy();
  for (int i = kTextureOnly; i < kProgramCount; ++i) {
    if (sProgram[i].name) DeleteProgram(sProgram[i]);
  }
  ForgetScreenCopy();
  if (sContext) SDL_GL_DeleteContext(sContext);
  sContext = nullptr;
}

namespace Shader {
void Destroy() {
  for (int slot = KV_RENDER_MODE_COLOR; slot <= KV_RENDER_MODE_TEXTURE; ++slot) {
    if (!sProgram[slot].name) continue;
    DeleteProgram(sProgram[slot]);
    KVSysCheckGLError(__LINE__, "Shader::Destroy", KV_FILE);
  }
  BindProgram(0);
  sRenderMode = KV_RENDER_MODE_NONE;
}
}  // namespace Shader

void KVGfxReset() { sPendingCount = 0; }

void KVGfxStart() {
  // There is no depth buffer to clear, except on the reference path's pixel format.
  glClear(KVGfxIsReferencePath() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                 : GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, sWidth, sHeight);
}

void KVGfxEnd() {
  CHECK_GL_ERROR();
  BindProgram(0);
  sRenderMode = KV_RENDER_MODE_NONE;
  CHECK_GL_ERROR();
  glFinish();
  SDL_GL_SwapWindow((SDL_Window*)KVSysGetWindowHandle());
}

int KVGetWindowWidth() { return sWidth; }
int KVGetWindowHeight() { return sHeight; }

void KVGfxSetBackgroundColor(float r, float g, float b) { glClearColor(r, g, b, 1.0f); }

void KVGfxSetRenderMode(int mode) {
  if (mode < KV_RENDER_MODE_NONE || mode > KV_RENDER_MODE_TEXTURE) return;
  if (mode == sRenderMode) return;
  BindProgram(sProgram[mode].name);
  sRenderMode = mode;
  if (mode != KV_RENDER_MODE_NONE) SetProjectionAndViewMatrices();
}

int KVGfxGetRenderMode() { return sRenderMode; }

void KVGfxSetBlendMode(int mode) {
  if (mode >= KV_BLEND_NONE && mode <= KV_BLEND_ADD) sBlendMode = mode;
  switch (mode) {
    case KV_BLEND_NONE:
      glDisable(GL_BLEND);
      break;
    case KV_BLEND_ALPHA:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case KV_BLEND_ADD:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    default:
      break;
  }
}

void KVGfxSetPosition(float x, float y) {
  Matrix4 world;
  Matrix4Translation(&world, Vector4(x, y, 0.0f, 0.0f));
  UploadMatrix(kWorld, world);
}

void KVGfxSetTransform(const KVMtx33* m) {
  const Matrix4 world(m->m[0][0], m->m[0][1], 0.0f, m->m[0][2],
                      m->m[1][0], m->m[1][1], 0.0f, m->m[1][2],
                      0.0f, 0.0f, 1.0f, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f);
  UploadMatrix(kWorld, world);
}

void KVGfxSetTransform3D(const Matrix4* m) { UploadMatrix(kWorld, *m); }

void KVGfxSetTransparency(float value) {
  UniformValues* v = ValuesInUse();
  if (!v) return;
  v->transparency = value;
  Store(kTransparency);
}

void KVGfxSetTintColor(float r, float g, float b, float a) { Uniform4(kTint, r, g, b, a); }

void KVGfxSetBlendColor(float r, float g, float b, float a) {
  Uniform4(kBlend, r, g, b, a);
  CHECK_GL_ERROR_BETWEEN_DRAWS();
}

void KVGfxSetCamPosition(float x, float y) {
  sCamX = x;
  sCamY = y;
  UpdateWorldExtents();
}

void KVGfxGetCamPosition(float* x, float* y) {
  if (x) *x = sCamX;
  if (y) *y = sCamY;
}

float KVGfxGetWinMinX() { return gKVWinMinX; }
float KVGfxGetWinMaxX() { return gKVWinMaxX; }
float KVGfxGetWinMinY() { return gKVWinMinY; }
float KVGfxGetWinMaxY() { return gKVWinMaxY; }

void SetProjectionAndViewMatrices() {
  const int pw = PictureWidth();
  const int ph = PictureHeight();

  // Orthographic pw x ph box centred on the origin, near 1, far 1000.
  Matrix4 projection;
  projection.Identity();
  projection.m[0][0] = 2.0f / (float)pw;
  projection.m[1][1] = 2.0f / (float)ph;
  projection.m[2][2] = -0.002002002f;
  projection.m[2][3] = -1.002002f;
  UploadMatrix(kProjection, projection);
  glViewport(0, 0, pw, ph);
  CHECK_GL_ERROR_BETWEEN_DRAWS();

  UploadMatrix(kView, NormalView());
  CHECK_GL_ERROR_BETWEEN_DRAWS();
}

// Every program takes positions at 0 and its colours or texture coordinates at 1.
enum { kPositionArray = 0, kSecondArray = 1 };

// Points an array at `components` floats per vertex of the bound array buffer (or of client
// memory when `data` is given).
static void EnableArray(GLuint location, int components, const float* data) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, data);
}

// ---------------------------------------------------------------------------------------------
// The reference path, and pictures kept between frames

int KVGfxIsReferencePath() {
  if (sReference < 0) {
    const char* value = getenv("QUORVEX_REFERENCE");
    sReference = value && value[0] && strcmp(value, "0") != 0 ? 1 : 0;
  }
  return sReference;
}

void KVGfxSetReferencePath(int on) { sReference = on ? 1 : 0; }

static GLuint sCopyTexture = 0;
static GLuint sCopyFramebuffer = 0;  // holds sCopyTexture where the driver can blit
static int sCopyWidth = 0, sCopyHeight = 0;  // of the texture
static bool sCopyKept = false;
static float sCopyCamX = 0.0f, sCopyCamY = 0.0f;
static int sDrawableWidth = 0, sDrawableHeight = 0;  // as the last frame found the window
static bool sDrawableSettled = false;  // the same size two frames running

static void ForgetScreenCopy() {
  if (sCopyFramebuffer) glDeleteFramebuffers(1, &sCopyFramebuffer);
  if (sCopyTexture) glDeleteTextures(1, &sCopyTexture);
  sCopyFramebuffer = 0;
  sCopyTexture = 0;
  sCopyWidth = sCopyHeight = 0;
  sCopyKept = false;
}

void KVGfxScreenCopyForget() { sCopyKept = false; }

// The picture is kept in a texture upside down and put back with a flipping blit. A window's
// rows run the other way from a texture's, so the two flips cancel and a software rasterizer
// copies memory row for row instead of running a shader over every pixel. A driver without
// framebuffer objects keeps nothing: every frame is drawn whole.
static bool CanBlit() { return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object; }

static void AttachCopyFramebuffer() {
  if (sCopyFramebuffer) return;
  glGenFramebuffers(1, &sCopyFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sCopyFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         sCopyTexture, 0);
  if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &sCopyFramebuffer);
    sCopyFramebuffer = 0;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void KVGfxScreenCopyKeep() {
  // A window still resizing may not have its new buffer yet.
  if (!FastPaths() || !CanBlit() || !sDrawableSettled) return;
  const int pw = PictureWidth(), ph = PictureHeight();
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (!sCopyTexture) glGenTextures(1, &sCopyTexture);
  glBindTexture(GL_TEXTURE_2D, sCopyTexture);
  if (sCopyWidth != pw || sCopyHeight != ph) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unsized, so the driver may store it in the window's own BGRA order: a blit between the
    // two is then a plain copy, not a conversion.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    sCopyWidth = pw;
    sCopyHeight = ph;
  }
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
  AttachCopyFramebuffer();
  if (!sCopyFramebuffer) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sCopyFramebuffer);
  glBlitFramebuffer(0, 0, pw, ph, 0, ph, pw, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  sCopyKept = true;
  sCopyCamX = sCamX;
  sCopyCamY = sCamY;
}

int KVGfxScreenCopyDraw() {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize((SDL_Window*)KVSysGetWindowHandle(), &width, &height);
  sDrawableSettled = width == sDrawableWidth && height == sDrawableHeight;
  sDrawableWidth = width;
  sDrawableHeight = height;
  if (!sDrawableSettled) sCopyKept = false;
  // A window resized by a full-screen switch, or a camera moved, needs a new picture.
  if (!FastPaths() || !sCopyKept || sCopyWidth != PictureWidth() ||
      sCopyHeight != PictureHeight() || sCopyCamX != sCamX || sCopyCamY != sCamY) {
    return 0;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sCopyFramebuffer);
  glBlitFramebuffer(0, sCopyHeight, sCopyWidth, 0, 0, 0, sCopyWidth, sCopyHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Meshes

void KVGfxMeshStart() {}

static void PendingAdd(float x, float y, uint32_t color, float u, float v) {
  KVGfxVertex& vertex = sPending[sPendingCount++];
  vertex.x = x;
  vertex.y = y;
  vertex.z = 0.0f;
  vertex.color = color;
  vertex.u = u;
  vertex.v = v;
}

void KVGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                 float x1, float y1, uint32_t c1, float u1, float v1,
                 float x2, float y2, uint32_t c2, float u2, float v2) {
  // A full list refuses the whole triangle rather than keep part of it.
  if (sPendingCount + 3 > KV_PENDING_VERTEX_CAPACITY) return;
  PendingAdd(x0, y0, c0, u0, v0);
  PendingAdd(x1, y1, c1, u1, v1);
  PendingAdd(x2, y2, c2, u2, v2);
}

void KVGfxVertexAdd(float x, float y, uint32_t color, float u, float v) {
  if (sPendingCount >= KV_PENDING_VERTEX_CAPACITY) return;
  PendingAdd(x, y, color, u, v);
}

int KVGfxGetPendingVertexCount() { return sPendingCount; }

static void UploadArrayBuffer(GLuint buffer, const float* data, int floats) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)floats * (GLsizeiptr)sizeof(float), data,
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

KVGfxVertexList* KVGfxMeshEnd() {
  KVGfxVertexList* mesh = (KVGfxVertexList*)calloc(1, sizeof(KVGfxVertexList));
  KVGfxTriListInitialize(mesh);
  const int count = sPendingCount;
  mesh->vertexCount = (uint32_t)count;
  glGenBuffers(3, mesh->buffers);

  float* positions = (float*)malloc(sizeof(float) * 3 * (size_t)count);
  float* colors = (float*)malloc(sizeof(float) * 4 * (size_t)count);
  float* coordinates = (float*)malloc(sizeof(float) * 2 * (size_t)count);
  for (int i = 0; i < count; ++i) {
    const KVGfxVertex& vertex = sPending[i];
    positions[i * 3 + 0] = vertex.x;
    positions[i * 3 + 1] = vertex.y;
    positions[i * 3 + 2] = vertex.z;
    colors[i * 4 + 0] = (float)((vertex.color >> 16) & 0xFF) / 255.0f;
    colors[i * 4 + 1] = (float)((vertex.color >> 8) & 0xFF) / 255.0f;
    colors[i * 4 + 2] = (float)(vertex.color & 0xFF) / 255.0f;
    colors[i * 4 + 3] = (float)((vertex.color >> 24) & 0xFF) / 255.0f;
    coordinates[i * 2 + 0] = vertex.u;
    coordinates[i * 2 + 1] = vertex.v;
  }
  UploadArrayBuffer(mesh->buffers[0], positions, count * 3);
  UploadArrayBuffer(mesh->buffers[1], colors, count * 4);
  UploadArrayBuffer(mesh->buffers[2], coordinates, count * 2);
  CHECK_GL_ERROR();

  free(positions);
  free(colors);
  free(coordinates);
  sPendingCount = 0;
  return mesh;
}

void KVGfxMeshDraw(KVGfxVertexList* mesh, unsigned int drawMode) {
  static const GLenum kPrimitives[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
  if (drawMode > KV_MESH_TRIANGLES) {
    DebugPrintf("Mesh Draw Mode %u is invalid!\n", drawMode);
    return;
  }
  // With no program in use the attribute calls would only leave errors that end the program.
  if (!mesh || sRenderMode == KV_RENDER_MODE_NONE) return;
  PrepareDraw();

  glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[0]);
  EnableArray(kPositionArray, 3, nullptr);
  if (sRenderMode == KV_RENDER_MODE_COLOR) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[1]);
    EnableArray(kSecondArray, 4, nullptr);
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[2]);
    EnableArray(kSecondArray, 2, nullptr);
  }
  const UniformValues& v = sValues[sRenderMode];
  const bool unblended = sBoundOpaque && FastPaths() && sRenderMode == KV_RENDER_MODE_TEXTURE &&
                         sBlendMode == KV_BLEND_ALPHA && v.transparency * v.tint[3] == 1.0f;
  if (unblended) glDisable(GL_BLEND);
  glDrawArrays(kPrimitives[drawMode], 0, (GLsizei)mesh->vertexCount);
  if (unblended) glEnable(GL_BLEND);
  glDisableVertexAttribArray(kSecondArray);
  glDisableVertexAttribArray(kPositionArray);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void KVGfxMeshFree(KVGfxVertexList* mesh) {
  if (!mesh) return;
  if (mesh->buffers) glDeleteBuffers(3, mesh->buffers);
  free(mesh->buffers);
  free(mesh);
}

void KVGfxTriListInitialize(KVGfxVertexList* list) {
  list->buffers = (uint32_t*)calloc(3, sizeof(uint32_t));
}

// ---------------------------------------------------------------------------------------------
// Textures

// Kept pictures: decoded once, their texture shared by every load for the rest of the run.
struct KeptPicture {
  char path[sizeof(KVGfxTexture::path)];
  GLuint name;  // 0 until first loaded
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

static KVGfxTexture* NewTextureRecord() {
  KVGfxTexture* texture = (KVGfxTexture*)calloc(1, sizeof(KVGfxTexture));
  KVGfxTextureInitialize(texture);
  return texture;
}

// Stored as RGBA8 either way. (Unsized storage would keep BGRA order and put blended draws on
// a software rasterizer's faster path, but that path rounds blending differently.)
static KVGfxTexture* CreateTexture(const unsigned char* pixels, int width, int height,
                                   GLenum sourceFormat) {
  KVGfxTexture* texture = NewTextureRecord();
  glGenTextures(1, texture->name);
  glBindTexture(GL_TEXTURE_2D, *texture->name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, sourceFormat, GL_UNSIGNED_BYTE,
               pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  sBoundOpaque = false;
  MarkOpaque(*texture->name, pixels && AllOpaque(pixels, width, height));
  return texture;
}

KVGfxTexture* KVGfxTextureLoad(const char* path) {
  if (!path || strlen(path) >= sizeof(KVGfxTexture::path)) return nullptr;
  KeptPicture* kept = FastPaths() ? FindKept(path) : nullptr;
  if (kept && kept->name) {
    KVGfxTexture* texture = NewTextureRecord();
    *texture->name = kept->name;
    strcpy(texture->path, path);
    return texture;
  }
  const bool bgra = FastPaths();

  // A picture the driver cannot hold would leave a GL error for the next frame's check.
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  KVImage image;
  char reason[160];
  if (!KVImageLoad(path, maxSide, &image, reason, sizeof(reason), bgra)) {
    DebugPrintf("Cannot load texture %s: %s\n", path, reason);
    return nullptr;
  }
  // Rows top to bottom, so v = 0 is the image's top row.
  KVGfxTexture* texture =
      CreateTexture(image.pixels, image.width, image.height, bgra ? GL_BGRA : GL_RGBA);
  strcpy(texture->path, path);
  KVImageFree(&image);
  if (kept) kept->name = *texture->name;
  return texture;
}

KVGfxTexture* KVGfxTextureLoadFromMemory(const unsigned char* pixels, int width, int height) {
  return CreateTexture(pixels, width, height, GL_RGBA);
}

// Keeps an offset in (0, 1] once it is above 1, as subtracting 1 until it is not would,
// without looping forever on offsets too large for 1 to change them.
static float ReduceOffset(float offset) {
  if (!(offset > 1.0f)) return offset;
  float reduced = fmodf(offset, 1.0f);
  return reduced == 0.0f ? 1.0f : reduced;
}

void KVGfxTextureSet(KVGfxTexture* texture, float offsetU, float offsetV) {
  if (!texture) {
    glBindTexture(GL_TEXTURE_2D, 0);
    sBoundOpaque = false;
    return;
  }
  sBoundOpaque = IsOpaqueName(*texture->name);
  // Every program's uTexture keeps its value from linking, unit 0, and nothing changes it.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, *texture->name);
  CHECK_GL_ERROR_BETWEEN_DRAWS();

  UniformValues* v = ValuesInUse();
  if (v) {
    v->offset[0] = ReduceOffset(offsetU);
    v->offset[1] = ReduceOffset(offsetV);
    Store(kOffset);
  }
  CHECK_GL_ERROR_BETWEEN_DRAWS();
}

void KVGfxTextureUnload(KVGfxTexture* texture) {
  if (!texture) return;
  if (texture->name && !IsKeptName(*texture->name)) {
    MarkOpaque(*texture->name, false);
    glDeleteTextures(1, texture->name);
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void KVGfxSaveTextureToFile(KVGfxTexture* texture, const char* path) {
  if (texture && path) {
    DebugPrintf("KVGfxSaveTextureToFile not supported in the OpenGL version of the Quorvex!\n");
  }
}

// ---------------------------------------------------------------------------------------------
// Immediate primitives

void KVGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1) {
  if (sRenderMode == KV_RENDER_MODE_NONE) return;
  const float positions[6] = {x0, y0, z0, x1, y1, z1};
  const float colors[8] = {r0, g0, b0, a0, r1, g1, b1, a1};

  PrepareDraw();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EnableArray(kPositionArray, 3, positions);
  if (sRenderMode == KV_RENDER_MODE_COLOR) {
    EnableArray(kSecondArray, 4, colors);
    glDrawArrays(GL_LINES, 0, 2);
    glDisableVertexAttribArray(kSecondArray);
  }
  glDisableVertexAttribArray(kPositionArray);
}

void KVGfxAxis(float size) {
  KVGfxSphere(0.0f, 0.0f, 0.0f, size * 0.1f, 0xFF808080u, 0xFFFFFFFFu, 8);
  const float length = size * 0.8f;
  KVGfxLine(0, 0, 0, 1, 0, 0, 1, length, 0, 0, 1, 0, 0, 1);
  KVGfxLine(0, 0, 0, 0, 1, 0, 1, 0, length, 0, 0, 1, 0, 1);
  KVGfxLine(0, 0, 0, 0, 0, 1, 1, 0, 0, length, 0, 0, 1, 1);
}

uint32_t KVGfxColInterp(uint32_t a, uint32_t b, float t) {
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float from = (float)((a >> shift) & 0xFF);
    const float to = (float)((b >> shift) & 0xFF);
    int value = (int)(from + (to - from) * t);
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    result |= (uint32_t)value << shift;
  }
  return result;
}

// These draw nothing; they leave the pending vertex list alone so a mesh being built survives.
void KVGfxPoint(float, float, float, uint32_t) {}
void KVGfxTri(float, float, float, float, float, float, float, float, float, uint32_t) {}
void KVGfxQuad(float, float, float, float, float, uint32_t) {}
void KVGfxBox(float, float, float, float, float, float, uint32_t) {}
void KVGfxCone(float, float, float, float, float, uint32_t) {}

int KVGfxSphere(float, float, float, float, uint32_t, uint32_t, int segments) {
  if (segments < 4) segments = 4;
  if (segments > 32) segments = 32;
  return segments / 4;
}

// ---------------------------------------------------------------------------------------------
// Bitmap text

// The font file fontconfig picks for the face, or false when there is none.
static bool FindFontFile(const char* face, int height, bool bold, bool italic, char* file,
                         size_t fileSize, int* index, bool* embolden, bool* slant) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)face);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, (double)height);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(bold ? 700 : 100));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;

  bool found = false;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      strlen((const char*)path) < fileSize) {
    strcpy(file, (const char*)path);
    found = true;
  }
  if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  // The face may lack the weight or slant asked for; like the system font mapper, fake it.
  FcBool emboldenFlag = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &emboldenFlag);
  *embolden = emboldenFlag == FcTrue;
  int matchedSlant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
  *slant = italic && matchedSlant == FC_SLANT_ROMAN;
  FcPatternDestroy(match);
  return found;
}

// Compiles the glyph of the loaded slot into the current display list, rows bottom up as
// glBitmap wants them.
static void CompileGlyph(const FT_GlyphSlot glyph, unsigned char* rows, size_t rowsSize) {
  const FT_Bitmap& bitmap = glyph->bitmap;
  const float advance = (float)glyph->advance.x / 64.0f;
  const int width = (int)bitmap.width;
  const int height = (int)bitmap.rows;
  const int bytesPerRow = (width + 7) / 8;
  if (width == 0 || height == 0 || (size_t)(bytesPerRow * height) > rowsSize ||
      bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    glBitmap(0, 0, 0.0f, 0.0f, advance, 0.0f, nullptr);
    return;
  }
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int row = 0; row < height; ++row) {
    const unsigned char* source = bitmap.buffer + (size_t)row * (size_t)pitch;
    memcpy(rows + (size_t)(height - 1 - row) * (size_t)bytesPerRow, source, (size_t)bytesPerRow);
  }
  glBitmap(width, height, (float)-glyph->bitmap_left, (float)(height - glyph->bitmap_top),
           advance, 0.0f, rows);
}

int KVGfxCreateFont(const char* face, int height, bool bold, bool italic) {
  const GLuint base = glGenLists(kFontGlyphs);
  if (!base) return 0;

  char file[1024];
  int index = 0;
  bool embolden = false, slant = false;
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  // Without a face the lists stay empty and text in this font draws nothing.
  if (!face || height <= 0 ||
      !FindFontFile(face, height, bold, italic, file, sizeof(file), &index, &embolden, &slant) ||
      FT_Init_FreeType(&library) != 0) {
    DebugPrintf("Cannot load font %s\n", face ? face : "(null)");
    return (int)base;
  }
  if (FT_New_Face(library, file, index, &ftFace) != 0 ||
      FT_Set_Pixel_Sizes(ftFace, 0, (FT_UInt)height) != 0) {
    DebugPrintf("Cannot load font %s from %s\n", face, file);
    if (ftFace) FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    return (int)base;
  }

  static unsigned char rows[64 * 1024];
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  for (int i = 0; i < kFontGlyphs; ++i) {
    glNewList(base + (GLuint)i, GL_COMPILE);
    if (FT_Load_Char(ftFace, (FT_ULong)(kFirstGlyph + i), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) ==
        0) {
      if (embolden) FT_GlyphSlot_Embolden(ftFace->glyph);
      if (slant) FT_GlyphSlot_Oblique(ftFace->glyph);
      if (FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_MONO) == 0) {
        CompileGlyph(ftFace->glyph, rows, sizeof(rows));
      }
    }
    glEndList();
  }
  glPopClientAttrib();

  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
  return (int)base;
}

void KVGfxDestroyFont(int font) {
  if (font > 0) glDeleteLists((GLuint)font, kFontGlyphs);
}

void KVGfxPrintFormat(int font, int x, int y, float r, float g, float b, const char* format, ...) {
  if (!format) return;
  const int w = sWidth;
  const int h = sHeight;
  // Text may start up to one window before the left and bottom edges, not past the right or top.
  if (x < (int)(sCamX - (float)(w / 2) + 1.0f) - w || x > (int)(sCamX + (float)(w / 2) - 1.0f) ||
      y < (int)(sCamY - (float)(h / 2) + 1.0f) - h || y > (int)(sCamY + (float)(h / 2) - 1.0f)) {
    return;
  }

  // A viewport three pictures wide keeps raster positions up to one window beyond each edge
  // valid; the view's scale shrinks by as much so that positions still land where they belong.
  const int pw = PictureWidth();
  const int ph = PictureHeight();
  glViewport(-pw, -ph, 3 * pw, 3 * ph);
  KVGfxSetPosition(0.0f, 0.0f);
  UploadMatrix(kView, View(KVSysGetFullScreenScaleX() / 3.0f, KVSysGetFullScreenScaleY() / 3.0f));
  KVGfxSetBlendColor(r, g, b, 1.0f);
  // Mesa runs glRasterPos through the program with aPosition's current value rather than the
  // raster coordinates, so both carry the point.
  PrepareDraw();
  glVertexAttrib4f(kPositionArray, (float)x, (float)y, 0.0f, 1.0f);
  glRasterPos2f((float)x, (float)y);

  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // Codes outside the font would call whatever lists follow it, another font's among them.
  int length = 0;
  for (const char* c = text; *c; ++c) {
    const unsigned char code = (unsigned char)*c;
    if (code >= kFirstGlyph && code < kFirstGlyph + kFontGlyphs) text[length++] = (char)code;
  }

  if (font > 0) {
    // Bitmap fragments reach the program without the vertex colour, so their alpha is not the
    // text's; blending would hide the text. Drawn opaque, it looks as at full alpha.
    glPushAttrib(GL_LIST_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glListBase((GLuint)(font - kFirstGlyph));
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
  }

  KVGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  glViewport(0, 0, pw, ph);
  UploadMatrix(kView, NormalView());
}
