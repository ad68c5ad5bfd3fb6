// Quorvex graphics, the context and the frame: the OpenGL context, the render state every
// draw relies on, the camera and the reference path. The other parts of the module are
// KVGraphicsPrograms, KVGraphicsMeshes, KVGraphicsTextures, KVGraphicsText, KVGraphicsLayers
// and KVGraphicsKept; every part reports as the one file "KVGraphics", the name the reports
// fix.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

float gKVWinMinX = 0.0f, gKVWinMaxX = 0.0f, gKVWinMinY = 0.0f, gKVWinMaxY = 0.0f;

namespace kvgfx {
bool sHeadless = false;
int sWidth = 0;
int sHeight = 0;
int sRenderMode = KV_RENDER_MODE_NONE;
int sBlendMode = KV_BLEND_NONE;

float sCamX = 0.0f;
float sCamY = 0.0f;

// Rounded: a window of any size has a scale that float cannot hold exactly.
int PictureWidth() { return (int)std::lround((float)sWidth * KVScreenGet().scaleX); }
int PictureHeight() { return (int)std::lround((float)sHeight * KVScreenGet().scaleY); }

// The camera looking down the z axis from 60 units, with x and y scaled by the given factors.
Matrix4 View(float scaleX, float scaleY) {
  Matrix4 lookAt;
  Matrix4LookAt(&lookAt, Point4(sCamX, sCamY, 60.0f, 1.0f), Point4(sCamX, sCamY, 0.0f, 1.0f),
                Vector4(0.0f, 1.0f, 0.0f, 0.0f));
  Matrix4 scale;
  scale.Identity();
  scale.m[0][0] = scaleX;
  scale.m[1][1] = scaleY;
  return scale * lookAt;
}

Matrix4 NormalView() { return View(KVScreenGet().scaleX, KVScreenGet().scaleY); }

}  // namespace kvgfx

using namespace kvgfx;

static SDL_Window* sWindow = nullptr;  // the system module's, given to KVGfxInit
static SDL_GLContext sContext = nullptr;
static int sReference = -1;        // -1: not yet read from the environment

static void UpdateWorldExtents() {
  gKVWinMinX = sCamX - (float)sWidth * 0.5f;
  gKVWinMaxX = sCamX + (float)sWidth * 0.5f;
  gKVWinMinY = sCamY - (float)sHeight * 0.5f;
  gKVWinMaxY = sCamY + (float)sHeight * 0.5f;
}

// ---------------------------------------------------------------------------------------------
// Context and render state

// The context, the entry points and the programs.
static bool MakeContext() {
  DebugPrintf("Graphics: OpenGL\n");
  sContext = SDL_GL_CreateContext(sWindow);
  if (!sContext) return false;
  SDL_GL_MakeCurrent(sWindow, sContext);
  SDL_GL_SetSwapInterval(0);

#ifndef QUORVEX_GLES
  // ES 2 has every entry point the engine uses from the start; the desktop loads them.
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
#endif
  ForgetState();
  BuildPrograms();
  return true;
}

int KVGfxInit(void* window, int width, int height) {
  sWidth = width;
  sHeight = height;
  sWindow = (SDL_Window*)window;
  // Headless, the render state still answers as it would: the setters keep their values, and
  // with no program to reach they reach nothing.
  sHeadless = !sWindow;
  if (!sHeadless && !MakeContext()) return 0;

  sCamX = 0.0f;
  sCamY = 0.0f;
  UpdateWorldExtents();

  sRenderMode = KV_RENDER_MODE_NONE;
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  KVGfxSetTransparency(1.0f);
  if (sHeadless) return 1;
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);

  CHECK_GL_ERROR();
  return 1;
}


static void ReadDeferredCheck();

void KVGfxExit() {
  sRenderMode = KV_RENDER_MODE_NONE;
  if (sHeadless) return;
  ReadDeferredCheck();
  ReleaseLayers();
  ForgetBatch();
  DeletePrograms();
  ForgetScreenCopy();
  ForgetStreamBuffer();
  ForgetText();
  if (sContext) SDL_GL_DeleteContext(sContext);
  sContext = nullptr;
}

void KVGfxStart() {
  if (sHeadless) return;
  ReadDeferredCheck();
  Flush();
  ForgetPicture();
  ReleaseHeldDraws();
  // There is no depth buffer to clear, except on the reference path's pixel format.
  glClear(KVGfxIsReferencePath() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                 : GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, sWidth, sHeight);
  StartKeptFrame();
}

static bool sMadeSinceCheck = true;
static Uint64 sLastCheck = 0;

void kvgfx::ErrorsMayFollow() { sMadeSinceCheck = true; }

// Where reading the GL error waits for the GPU (a page), the frame end reads it once a second
// and after anything was made; a debug build, and the desktop, read it every frame. An error
// is reported the same way whenever it is read.
#ifdef NDEBUG
static const bool kErrorsEveryFrame = kKVGLErrorsEveryFrame;
#else
static const bool kErrorsEveryFrame = true;
#endif

// Where reading waits, the frame end's checks are read at the next frame's start instead,
// before its first command: the GPU process has long caught up with the frame by then, and
// the read costs no wait. They report as from the frame end's first check.
static int sDeferredLine = 0;

static void CheckFrameEnd(int line) {
  if (kErrorsEveryFrame) KVSysCheckGLError(line, "KVGfxEnd", KV_FILE);
  else if (!sDeferredLine) sDeferredLine = line;
}

static void ReadDeferredCheck() {
  if (!sDeferredLine) return;
  const int line = sDeferredLine;
  sDeferredLine = 0;
  KVSysCheckGLError(line, "KVGfxEnd", KV_FILE);
}

static bool ErrorCheckDue() {
  if (kErrorsEveryFrame) return true;
  const Uint64 now = SDL_GetTicks64();
  if (!sMadeSinceCheck && now - sLastCheck < 1000) return false;
  sLastCheck = now;
  sMadeSinceCheck = false;
  return true;
}

void KVGfxEnd() {
  if (sHeadless) {
    sRenderMode = KV_RENDER_MODE_NONE;
    return;
  }
  const bool check = ErrorCheckDue();
  EndKeptFrame();
  Flush();
  if (check) CheckFrameEnd(__LINE__);
  BindProgram(0);
  sRenderMode = KV_RENDER_MODE_NONE;
  if (check) CheckFrameEnd(__LINE__);
  if (kKVGLFinishFrame) glFinish();
  SDL_GL_SwapWindow(sWindow);
}

void kvgfx::DrawableSize(int* width, int* height) {
  if (sHeadless) {
    *width = sWidth;
    *height = sHeight;
    return;
  }
  SDL_GL_GetDrawableSize(sWindow, width, height);
}

int KVGetWindowWidth() { return sWidth; }
int KVGetWindowHeight() { return sHeight; }

void KVGfxSetBackgroundColor(float r, float g, float b) {
  if (!sHeadless) glClearColor(r, g, b, 1.0f);
}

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
  if (sHeadless) return;
  switch (mode) {
    case KV_BLEND_NONE:
      UseBlending(false);
      break;
    case KV_BLEND_ALPHA:
      UseBlending(true);
      UseBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case KV_BLEND_ADD:
      UseBlending(true);
      UseBlendFunction(GL_SRC_ALPHA, GL_ONE);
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

void KVGfxSetTransparency(float value) { SetField(kTransparency, &value); }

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
  if (!sHeadless) {
    Flush();  // before the viewport
    glViewport(0, 0, pw, ph);
  }
  CHECK_GL_ERROR_BETWEEN_DRAWS();

  UploadMatrix(kView, NormalView());
  CHECK_GL_ERROR_BETWEEN_DRAWS();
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
