// Quorvex graphics: the OpenGL 2.0 context, the colour and texture programs, render state,
// meshes, textures, immediate lines and bitmap text.
#pragma once

#include <cstdint>

#include "KVMath.h"
#include "KVMath4.h"

struct KVGfxVertex {
  float x, y, z;
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};

struct KVGfxVertexList {
  uint32_t* buffers;  // [0] positions, [1] colours, [2] texture coordinates
  uint32_t vertexCount;
};

struct KVGfxTexture {
  uint32_t* name;
  char path[256];
  int width, height;  // the picture's size in texels
};

enum { KV_RENDER_MODE_NONE = 0, KV_RENDER_MODE_COLOR = 1, KV_RENDER_MODE_TEXTURE = 2 };
enum { KV_BLEND_NONE = 0, KV_BLEND_ALPHA = 1, KV_BLEND_ADD = 2 };
enum { KV_MESH_POINTS = 0, KV_MESH_LINES = 1, KV_MESH_LINE_STRIP = 2, KV_MESH_TRIANGLES = 3 };
enum { KV_PENDING_VERTEX_CAPACITY = 24576 };

extern float gKVWinMinX, gKVWinMaxX, gKVWinMinY, gKVWinMaxY;

// Context, programs and render state. The context is made for `window` (the SDL_Window the
// system module made), of width x height. With no window the module runs headless: no context
// and no GL call at all, pictures read for their sizes only, fonts measured, draws ignored.
int  KVGfxInit(void* window, int width, int height);
void KVGfxExit();
void KVGfxReset();
void KVGfxStart();
void KVGfxEnd();
int  KVGetWindowWidth();
int  KVGetWindowHeight();
void KVGfxSetBackgroundColor(float r, float g, float b);
void KVGfxSetRenderMode(int mode);
int  KVGfxGetRenderMode();
void KVGfxSetBlendMode(int mode);
void KVGfxSetPosition(float x, float y);
void KVGfxSetTransform(const KVMtx33* m);
void KVGfxSetTransform3D(const Matrix4* m);
void KVGfxSetTransparency(float value);
void KVGfxSetTintColor(float r, float g, float b, float a);
void KVGfxSetBlendColor(float r, float g, float b, float a);
void KVGfxSetCamPosition(float x, float y);
void KVGfxGetCamPosition(float* x, float* y);
float KVGfxGetWinMinX();
float KVGfxGetWinMaxX();
float KVGfxGetWinMinY();
float KVGfxGetWinMaxY();
void SetProjectionAndViewMatrices();
namespace Shader { void Destroy(); }

// The reference path draws every picture with the two general programs, clears and keeps
// nothing it need not; the QUORVEX_REFERENCE environment variable (any value but 0) starts
// the program on it. The shipped path draws the same pixels faster.
int  KVGfxIsReferencePath();
void KVGfxSetReferencePath(int on);

// A picture that stands still from frame to frame is drawn once and kept. A screen calls Keep
// where the part of its picture that usually stays the same has been drawn (a menu's
// background and title, a level under the pause overlay); only the first call in a frame
// counts. The engine compares everything that decides the picture up to that point (every
// draw with its mesh, picture, offsets, tint, transparency, blend, transform, render mode and
// camera, the clear colour, the window's size): in a frame after one that reached its keep
// point the draws are held back, and when they are the very draws that led to the copy, the
// copy is put back in their place; otherwise they are drawn and a new copy kept. Nothing is
// kept on the reference path or without framebuffer objects. A draw that is not compared
// (text, lines) keeps nothing that frame, and a mesh or texture freed makes every copy old.
void KVGfxScreenCopyKeep();

// Two layers of one opaque picture over the whole window, as a scrolling background draws
// them with the render state in force (texture program, alpha blending, white tint, the
// quad's transform): the back one at offset (backU, backV) and transparency 1, the front one
// over it at (frontU, frontV) and the given transparency; call it first in the frame. On a
// software rasterizer they are composed on the processor, exactly as drawing them would give,
// and 1 is returned; elsewhere, where exactness cannot be shown, or when the draw is held
// back for a kept picture, 0 is returned. Either way the render state is left as the two
// draws leave it: the front layer's offset and transparency.
int  KVGfxLayersDraw(KVGfxVertexList* quad, KVGfxTexture* picture, float backU, float backV,
                     float frontU, float frontV, float frontTransparency);

// Draws of small meshes in a row that share a program, blending and, textured, a picture are
// batched and go out together when something they depend on changes, or at the frame's end. Flush sends them at
// once: call it before reading the window's pixels or the GL state yourself.
void KVGfxFlush();

// Meshes.
void KVGfxMeshStart();
void KVGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                 float x1, float y1, uint32_t c1, float u1, float v1,
                 float x2, float y2, uint32_t c2, float u2, float v2);
void KVGfxVertexAdd(float x, float y, uint32_t color, float u, float v);
KVGfxVertexList* KVGfxMeshEnd();
void KVGfxMeshDraw(KVGfxVertexList* mesh, unsigned int drawMode);
// Draw a blended, textured mesh as KVGfxMeshDraw does, for a picture the caller knows to be
// fully clear (alpha 0) in part: blending a clear texel leaves a pixel as it was, so the window
// pixels that only such texels reach are left out and the picture is the same. Around: clear
// wherever a point inside the box (minX, minY)-(maxX, maxY) of the mesh's own coordinates
// samples it (a see-through frame over the window). Within: clear wherever a point outside
// the box samples it (a small mark on a big canvas). With no blending or on the reference path
// the whole mesh is drawn; Around draws it whole under a turned transform too.
void KVGfxMeshDrawAround(KVGfxVertexList* mesh, unsigned int drawMode, float minX, float minY,
                         float maxX, float maxY);
void KVGfxMeshDrawWithin(KVGfxVertexList* mesh, unsigned int drawMode, float minX, float minY,
                         float maxX, float maxY);
void KVGfxMeshFree(KVGfxVertexList* mesh);
void KVGfxTriListInitialize(KVGfxVertexList* list);
int  KVGfxGetPendingVertexCount();

// Textures.
KVGfxTexture* KVGfxTextureLoad(const char* path);
KVGfxTexture* KVGfxTextureLoadFromMemory(const unsigned char* pixels, int width, int height);
void KVGfxTextureSet(KVGfxTexture* texture, float offsetU, float offsetV);
void KVGfxTextureUnload(KVGfxTexture* texture);
void KVGfxTextureInitialize(KVGfxTexture* texture);
void KVGfxSetTextureMode(int mode);
void KVGfxSaveTextureToFile(KVGfxTexture* texture, const char* path);
// A picture used by several screens: from its first load on, every load of the path shares one
// texture, decoded once and kept for the run (not on the reference path).
void KVGfxTextureKeep(const char* path);

// Immediate primitives and text.
void KVGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1);
void KVGfxAxis(float size);
uint32_t KVGfxColInterp(uint32_t a, uint32_t b, float t);
int  KVGfxCreateFont(const char* face, int height, bool bold, bool italic);
// The program's own font files, copied (at most 8), looked in before the system's fonts: a face
// draws from its family's entry of the weight asked for, else its other weight, emboldened.
// A page has no system fonts: there a face not listed draws in the first entry's family.
struct KVGfxFontFile {
  const char* family;
  bool bold;
  const char* path;
};
void KVGfxSetFontFiles(const KVGfxFontFile* files, int count);
void KVGfxDestroyFont(int font);
// va_start cannot follow a float (a variable argument is promoted to double; the behaviour
// is undefined), so KVGfxPrint keeps its parameters and hands the arguments to a function
// whose last fixed parameter is the format.
void KVGfxPrintFormat(int font, int x, int y, float r, float g, float b, const char* format, ...);
template <typename... Args>
inline void KVGfxPrint(int font, const char* format, int x, int y, float r, float g, float b,
                       Args... args) {
  KVGfxPrintFormat(font, x, y, r, g, b, format, args...);
}
// Where the last print that passed the range check left its pen: window pixels from the
// picture's bottom-left corner.
void KVGfxGetTextPen(float* x, float* y);
// How wide a text prints in a font, in world units at the present scale.
float KVGfxTextWidth(int font, const char* text);
void KVGfxPoint(float x, float y, float z, uint32_t color);
void KVGfxTri(float x0, float y0, float z0, float x1, float y1, float z1,
              float x2, float y2, float z2, uint32_t color);
void KVGfxQuad(float x, float y, float z, float w, float h, uint32_t color);
void KVGfxBox(float x, float y, float z, float w, float h, float d, uint32_t color);
int  KVGfxSphere(float x, float y, float z, float radius, uint32_t color0, uint32_t color1,
                 int segments);
void KVGfxCone(float x, float y, float z, float radius, float height, uint32_t color);
