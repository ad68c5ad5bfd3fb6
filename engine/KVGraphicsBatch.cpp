// Quorvex graphics, batched draws: small textured meshes drawn one after another with the same
// picture and blending go out as one draw from the stream buffer. A frame in flight draws a
// hundred particles and more with one quad each, and every draw call costs, in a page most.
// Part of the graphics module; reports as "KVGraphics".
//
// The batch program does on each vertex the very arithmetic the general texture program does,
// with the draw's transform, tint, transparency and offset read from the vertex instead of
// from uniforms, so the pixels are the same bit for bit.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <cmath>
#include <cstring>

using namespace kvgfx;

namespace {

// A stream vertex: position (3), texture coordinate and offset (4), the transform's four
// columns (16), tint colour with the alpha factor in its place (4).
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

// The small meshes' vertices, found by the name of their position buffer.
struct SmallMesh {
  GLuint name;  // 0: the slot is free
  int count;
  float position[kMeshMostVertices][3];
  float coordinate[kMeshMostVertices][2];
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
  }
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
  if (KVGfxIsReferencePath() || sRenderMode != KV_RENDER_MODE_TEXTURE ||
      drawMode != KV_MESH_TRIANGLES) {
    return false;
  }
  const SmallMesh* m = Find(mesh);
  if (!m) return false;
  const UniformValues& v = sValues[KV_RENDER_MODE_TEXTURE];
  // With no blend colour the general program's colour terms are c * (1 - 0) + b * 0, which is
  // c; the batch program leaves them out, as the cheaper programs do.
  if (v.blend[3] != 0.0f || !std::isfinite(v.blend[0]) || !std::isfinite(v.blend[1]) ||
      !std::isfinite(v.blend[2])) {
    return false;
  }
  // The one product the general program scales the alpha by.
  const float alpha = v.transparency * v.tint[3];
  // An opaque picture drawn at full alpha replaces what is under it: blending is left off, as
  // a single draw leaves it.
  const bool unblended = sBoundOpaque && FastPaths() && sBlendMode == KV_BLEND_ALPHA &&
                         alpha == 1.0f;
  UseBlending(sBlendMode != KV_BLEND_NONE && !unblended);
  if (sCount + m->count > kStreamVertices) Flush();
  float* out = sStream + (size_t)sCount * kStreamFloats;
  for (int i = 0; i < m->count; ++i, out += kStreamFloats) {
    memcpy(out + kPositionAt, m->position[i], sizeof(m->position[i]));
    memcpy(out + kCoordinateAt, m->coordinate[i], sizeof(m->coordinate[i]));
    out[kCoordinateAt + 2] = v.offset[0];
    out[kCoordinateAt + 3] = v.offset[1];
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
  PrepareBatchDraw();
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
