// Quorvex graphics, batched draws: small meshes drawn one after another with the same program,
// picture and blending go out as one draw from the stream buffer. A frame in flight draws a
// hundred particles and more with one quad each, and every draw call costs, in a page most.
// Part of the graphics module; reports as "KVGraphics".
//
// The batch programs do on each vertex the very arithmetic the general programs do, with the
// draw's transform, tint, transparency and offset read from the vertex instead of from
// uniforms, so the pixels are the same bit for bit.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <cmath>
#include <cstring>

using namespace kvgfx;

namespace {

// A stream vertex: position (3); texture coordinate and offset, or colour with its alpha
// times the transparency (4); the transform's four columns (16); tint colour and, for a
// picture, the alpha factor in its place (4). A colour mesh is batched only when its vertices
// share one alpha: the product then reaches every fragment as the general program makes it
// there, the alpha times the transparency, then times the tint's alpha.
enum {
  kPositionAt = 0,
  kCoordinateAt = 3,
  kWorldAt = 7,
  kTintAt = 23,
  kStreamFloats = 27,
  kStride = kStreamFloats * (int)sizeof(float),
};
enum { kMeshMostVertices = 6, kStreamVertices = 6 * 1024 };

float sStream[kStreamVertices * kStreamFloats];
int sCount = 0;  // vertices in the open batch
int sMode = KV_RENDER_MODE_TEXTURE;  // the program the open batch's draws are made with

// The small meshes' vertices, found by the name of their position buffer.
struct SmallMesh {
  GLuint name;  // 0: the slot is free
  int count;
  float position[kMeshMostVertices][3];
  float coordinate[kMeshMostVertices][2];
  float color[kMeshMostVertices][4];
  bool oneAlpha;  // every vertex has the same alpha
};
enum { kSmallMeshes = 512, kNames = 8192 };
SmallMesh sMeshes[kSmallMeshes];
uint16_t sSlotOfName[kNames];  // slot + 1; 0: none

const SmallMesh* Find(const KVGfxVertexList* mesh) {
  const GLuint name = mesh->buffers ? mesh->buffers[0] : 0;
  if (name == 0 || name >= kNames || sSlotOfName[name] == 0) return nullptr;
  const SmallMesh& m = sMeshes[sSlotOfName[name] - 1];
  return m.name == name && (uint32_t)m.count == mesh->vertexCount ? &m : nullptr;
}

}  // namespace

void kvgfx::KeepSmallMesh(const KVGfxVertexList* mesh, const KVGfxVertex* vertices, int count) {
  const GLuint name = mesh->buffers[0];
  if (count == 0 || count > kMeshMostVertices || count % 3 != 0 || name == 0 || name >= kNames) {
    return;
  }
  int slot = 0;
  while (slot < kSmallMeshes && sMeshes[slot].name != 0) ++slot;
  if (slot == kSmallMeshes) return;  // drawn one by one, as any other mesh
  SmallMesh& m = sMeshes[slot];
  m.name = name;
  m.count = count;
  for (int i = 0; i < count; ++i) {
    m.position[i][0] = vertices[i].x;
    m.position[i][1] = vertices[i].y;
    m.position[i][2] = vertices[i].z;
    m.coordinate[i][0] = vertices[i].u;
    m.coordinate[i][1] = vertices[i].v;
    const uint32_t c = vertices[i].color;
    const float color[4] = {(float)((c >> 16) & 0xFF) / 255.0f, (float)((c >> 8) & 0xFF) / 255.0f,
                            (float)(c & 0xFF) / 255.0f, (float)((c >> 24) & 0xFF) / 255.0f};
    memcpy(m.color[i], color, sizeof(color));
  }
  m.oneAlpha = true;
  for (int i = 1; i < count; ++i) m.oneAlpha = m.oneAlpha && m.color[i][3] == m.color[0][3];
  sSlotOfName[name] = (uint16_t)(slot + 1);
}

void kvgfx::ForgetSmallMesh(const KVGfxVertexList* mesh) {
  const GLuint name = mesh->buffers ? mesh->buffers[0] : 0;
  if (name == 0 || name >= kNames || sSlotOfName[name] == 0) return;
  sMeshes[sSlotOfName[name] - 1].name = 0;
  sSlotOfName[name] = 0;
}

void kvgfx::ForgetBatch() {
  sCount = 0;
  memset(sMeshes, 0, sizeof(sMeshes));
  memset(sSlotOfName, 0, sizeof(sSlotOfName));
}

bool kvgfx::BatchOpen() { return sCount > 0; }

bool kvgfx::BatchDraw(KVGfxVertexList* mesh, unsigned int drawMode) {
  const int mode = sRenderMode;
  if (KVGfxIsReferencePath() || mode == KV_RENDER_MODE_NONE || drawMode != KV_MESH_TRIANGLES) {
    return false;
  }
  const SmallMesh* m = Find(mesh);
  if (!m || (mode == KV_RENDER_MODE_COLOR && !m->oneAlpha)) return false;
  const UniformValues& v = sValues[mode];
  const bool picture = mode == KV_RENDER_MODE_TEXTURE;
  // With no blend colour the general texture program's colour terms are c * (1 - 0) + b * 0,
  // which is c; its batch program leaves them out, as the cheaper programs do.
  if (picture && (v.blend[3] != 0.0f || !std::isfinite(v.blend[0]) ||
                  !std::isfinite(v.blend[1]) || !std::isfinite(v.blend[2]))) {
    return false;
  }
  // A picture's alpha is scaled by the one product the general program takes; a colour's by
  // the transparency, then the tint's alpha.
  const float alpha = picture ? v.transparency * v.tint[3] : v.tint[3];
  // An opaque picture drawn at full alpha replaces what is under it: blending is left off, as
  // a single draw leaves it.
  const bool unblended = picture && sBoundOpaque && FastPaths() &&
                         sBlendMode == KV_BLEND_ALPHA && alpha == 1.0f;
  UseBlending(sBlendMode != KV_BLEND_NONE && !unblended);
  if (sCount + m->count > kStreamVertices || sMode != mode) Flush();
  sMode = mode;
  float* out = sStream + (size_t)sCount * kStreamFloats;
  for (int i = 0; i < m->count; ++i, out += kStreamFloats) {
    memcpy(out + kPositionAt, m->position[i], sizeof(m->position[i]));
    if (picture) {
      memcpy(out + kCoordinateAt, m->coordinate[i], sizeof(m->coordinate[i]));
      out[kCoordinateAt + 2] = v.offset[0];
      out[kCoordinateAt + 3] = v.offset[1];
    } else {
      memcpy(out + kCoordinateAt, m->color[i], sizeof(m->color[i]));
      out[kCoordinateAt + 3] = m->color[i][3] * v.transparency;
    }
    memcpy(out + kWorldAt, v.world, sizeof(v.world));
    out[kTintAt + 0] = v.tint[0];
    out[kTintAt + 1] = v.tint[1];
    out[kTintAt + 2] = v.tint[2];
    out[kTintAt + 3] = alpha;
  }
  sCount += m->count;
  return true;
}

void kvgfx::Flush() {
  if (sCount == 0) return;
  // Cleared first: what the draw sets below must not flush it again.
  const int count = sCount;
  sCount = 0;
  PrepareBatchDraw(sMode);
  StreamVertices(sStream, count * kStreamFloats);
  const GLuint buffer = StreamBuffer();
  const struct {
    int at, components;
  } arrays[kArrayCount] = {{kPositionAt, 3}, {kCoordinateAt, 4}, {kWorldAt, 4},
                           {kWorldAt + 4, 4}, {kWorldAt + 8, 4}, {kWorldAt + 12, 4},
                           {kTintAt, 4}};
  for (GLuint a = 0; a < kArrayCount; ++a) {
    UseArray(a, buffer, arrays[a].components,
             reinterpret_cast<const void*>((size_t)arrays[a].at * sizeof(float)), kStride);
  }
  glDrawArrays(GL_TRIANGLES, 0, count);
  // Blending left off for opaque pictures is back as the blend mode has it, as after one draw.
  UseBlending(sBlendMode != KV_BLEND_NONE);
  CatchUpProgramInUse();
}

void KVGfxFlush() {
  if (!sHeadless) Flush();
}
