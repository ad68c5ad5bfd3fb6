// Quorvex graphics, meshes: the pending vertex list, meshes built from it and drawn through
// the program in use, and the immediate primitives.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace kvgfx;

static KVGfxVertex sPending[KV_PENDING_VERTEX_CAPACITY];
static int sPendingCount = 0;

void KVGfxReset() { sPendingCount = 0; }

// Text streams its vertices through one buffer, as immediate draws must where there are no
// arrays in client memory (WebGL).
static GLuint sStream = 0;

GLuint kvgfx::StreamBuffer() { return sStream; }

void kvgfx::StreamVertices(const float* data, int floats) {
  if (!sStream) glGenBuffers(1, &sStream);
  glBindBuffer(GL_ARRAY_BUFFER, sStream);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)floats * (GLsizeiptr)sizeof(float), data,
               GL_STREAM_DRAW);
}

void kvgfx::ForgetStreamBuffer() {
  if (sStream) glDeleteBuffers(1, &sStream);
  sStream = 0;
  ForgetArrays();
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
  sPendingCount = 0;
  if (sHeadless) return mesh;
  ErrorsMayFollow();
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
  KeepSmallMesh(mesh, sPending, count);

  free(positions);
  free(colors);
  free(coordinates);
  return mesh;
}

// Whether a draw of the mesh would draw anything. With no program in use the attribute calls
// would only leave errors that end the program.
static bool Drawable(const KVGfxVertexList* mesh, unsigned int drawMode) {
  if (drawMode > KV_MESH_TRIANGLES) {
    DebugPrintf("Mesh Draw Mode %u is invalid!\n", drawMode);
    return false;
  }
  return mesh && sRenderMode != KV_RENDER_MODE_NONE && !sHeadless;
}

void KVGfxMeshDraw(KVGfxVertexList* mesh, unsigned int drawMode) {
  if (!Drawable(mesh, drawMode)) return;
  const DrawCall call = {mesh, nullptr, kDrawMesh, drawMode, {}, 0.0f};
  if (!HoldDraw(call)) DrawOrBatch(mesh, drawMode);
}

void kvgfx::DrawOrBatch(KVGfxVertexList* mesh, unsigned int drawMode) {
  if (!BatchDraw(mesh, drawMode)) DrawMesh(mesh, drawMode);
}

void kvgfx::DrawMesh(KVGfxVertexList* mesh, unsigned int drawMode) {
  static const GLenum kPrimitives[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
  PrepareDraw();

  UseArray(kPositionArray, mesh->buffers[0], 3);
  if (sRenderMode == KV_RENDER_MODE_COLOR) {
    UseArray(kSecondArray, mesh->buffers[1], 4);
  } else {
    UseArray(kSecondArray, mesh->buffers[2], 2);
  }
  const UniformValues& v = sValues[sRenderMode];
  const bool unblended = sBoundOpaque && FastPaths() && sRenderMode == KV_RENDER_MODE_TEXTURE &&
                         sBlendMode == KV_BLEND_ALPHA && v.transparency * v.tint[3] == 1.0f;
  if (unblended) UseBlending(false);
  glDrawArrays(kPrimitives[drawMode], 0, (GLsizei)mesh->vertexCount);
  if (unblended) UseBlending(true);
}

// ---------------------------------------------------------------------------------------------
// Leaving out clear texels: blending a texel of alpha 0 leaves a pixel as it was, so a draw
// may skip the pixels where its picture is clear. The scissor only narrows which pixels are
// drawn; each pixel still gets the value the whole draw gives it.

static bool MayLeaveOutClearTexels() {
  return sRenderMode == KV_RENDER_MODE_TEXTURE && sBlendMode != KV_BLEND_NONE && !sBoundOpaque &&
         FastPaths();
}

// Where a point of the model lands in the window, in pixels from the bottom-left corner.
static void WindowPoint(const GLint viewport[4], float x, float y, float* wx, float* wy) {
  const UniformValues& v = sValues[sRenderMode];
  float p[4] = {x, y, 0.0f, 1.0f};
  for (const float* m : {v.world, v.view, v.projection}) {  // column-major
    float q[4];
    for (int row = 0; row < 4; ++row) {
      q[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
    }
    for (int i = 0; i < 4; ++i) p[i] = q[i];
  }
  *wx = (float)viewport[0] + (p[0] / p[3] + 1.0f) * 0.5f * (float)viewport[2];
  *wy = (float)viewport[1] + (p[1] / p[3] + 1.0f) * 0.5f * (float)viewport[3];
}

// The window rectangle a box of the model covers under the transform in force.
struct WindowBox {
  GLint viewport[4];
  float left, bottom, right, top;
  bool upright;  // its edges run along the window's
};

static WindowBox BoxInWindow(float minX, float minY, float maxX, float maxY) {
  WindowBox b;
  glGetIntegerv(GL_VIEWPORT, b.viewport);
  const float corners[4][2] = {{minX, minY}, {maxX, minY}, {minX, maxY}, {maxX, maxY}};
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) WindowPoint(b.viewport, corners[i][0], corners[i][1], &x[i], &y[i]);
  b.left = std::min({x[0], x[1], x[2], x[3]});
  b.right = std::max({x[0], x[1], x[2], x[3]});
  b.bottom = std::min({y[0], y[1], y[2], y[3]});
  b.top = std::max({y[0], y[1], y[2], y[3]});
  b.upright = std::fabs(y[1] - y[0]) < 0.01f && std::fabs(x[2] - x[0]) < 0.01f;
  return b;
}

// Draws the mesh leaving out the pixels inside the box (around) or outside it (within), with a
// pixel to spare on the drawn side of its edges.
void kvgfx::DrawMeshLeavingOut(const DrawCall& call) {
  KVGfxVertexList* mesh = call.mesh;
  const unsigned int drawMode = call.drawMode;
  const bool clearInside = call.kind == kDrawAround;
  Flush();  // before the scissor
  if (!MayLeaveOutClearTexels()) {
    DrawMesh(mesh, drawMode);
    return;
  }
  const WindowBox b = BoxInWindow(call.box[0], call.box[1], call.box[2], call.box[3]);
  const GLint* vp = b.viewport;
  // An edge as a whole pixel, moved a pixel inwards (into the box) or outwards, within the
  // viewport's span from `low`.
  auto pixel = [](float edge, float inwards, int low, int span) {
    const float moved = (inwards > 0.0f ? std::ceil(edge) : std::floor(edge)) + inwards;
    return (int)std::max((float)low, std::min((float)(low + span), moved));
  };
  const float in = clearInside ? 1.0f : -1.0f;
  const int left = pixel(b.left, in, vp[0], vp[2]), right = pixel(b.right, -in, vp[0], vp[2]);
  const int bottom = pixel(b.bottom, in, vp[1], vp[3]), top = pixel(b.top, -in, vp[1], vp[3]);
  if (!clearInside) {
    if (left >= right || bottom >= top) return;  // the box lies outside the window
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    DrawMesh(mesh, drawMode);
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  if (!b.upright || left >= right || bottom >= top) {
    DrawMesh(mesh, drawMode);
    return;
  }
  const GLint strips[4][4] = {
      {vp[0], vp[1], vp[2], bottom - vp[1]},                 // below the hole
      {vp[0], top, vp[2], vp[1] + vp[3] - top},              // above it
      {vp[0], bottom, left - vp[0], top - bottom},           // to its left
      {right, bottom, vp[0] + vp[2] - right, top - bottom},  // to its right
  };
  glEnable(GL_SCISSOR_TEST);
  for (const GLint* s : strips) {
    if (s[2] <= 0 || s[3] <= 0) continue;
    glScissor(s[0], s[1], s[2], s[3]);
    DrawMesh(mesh, drawMode);
  }
  glDisable(GL_SCISSOR_TEST);
}

static void DrawLeavingOut(KVGfxVertexList* mesh, unsigned int drawMode, float minX, float minY,
                           float maxX, float maxY, int kind) {
  if (!Drawable(mesh, drawMode)) return;
  const DrawCall call = {mesh, nullptr, kind, drawMode, {minX, minY, maxX, maxY}, 0.0f};
  if (!HoldDraw(call)) DrawMeshLeavingOut(call);
}

void KVGfxMeshDrawAround(KVGfxVertexList* mesh, unsigned int drawMode, float minX, float minY,
                         float maxX, float maxY) {
  DrawLeavingOut(mesh, drawMode, minX, minY, maxX, maxY, kDrawAround);
}

void KVGfxMeshDrawWithin(KVGfxVertexList* mesh, unsigned int drawMode, float minX, float minY,
                         float maxX, float maxY) {
  DrawLeavingOut(mesh, drawMode, minX, minY, maxX, maxY, kDrawWithin);
}

void KVGfxMeshFree(KVGfxVertexList* mesh) {
  if (!mesh) return;
  PicturesChange();
  if (mesh->buffers && !sHeadless) {
    ForgetSmallMesh(mesh);
    glDeleteBuffers(3, mesh->buffers);
    ForgetArrays();
  }
  free(mesh->buffers);
  free(mesh);
}

void KVGfxTriListInitialize(KVGfxVertexList* list) {
  list->buffers = (uint32_t*)calloc(3, sizeof(uint32_t));
}

// ---------------------------------------------------------------------------------------------
// Immediate primitives

void KVGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1) {
  // Only the colour program has the colours a line is drawn with.
  if (sRenderMode != KV_RENDER_MODE_COLOR || sHeadless) return;
  DrawUnnoted();
  const float vertices[14] = {x0, y0, z0, x1, y1, z1, r0, g0, b0, a0, r1, g1, b1, a1};
  const float* positions = vertices;
  const float* colors = vertices + 6;
  PrepareDraw();
  // A buffer re-specified for every line is slower than client memory.
  GLuint buffer = 0;
  if (!kKVGLClientArrays) {
    StreamVertices(vertices, 14);
    buffer = StreamBuffer();
    positions = nullptr;  // offsets into the stream buffer now
    colors = reinterpret_cast<const float*>(6 * sizeof(float));
  }
  UseArray(kPositionArray, buffer, 3, positions);
  UseArray(kSecondArray, buffer, 4, colors);
  glDrawArrays(GL_LINES, 0, 2);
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
