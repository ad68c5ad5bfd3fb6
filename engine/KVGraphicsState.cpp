// Quorvex graphics, GL state: what the draws set (blending, the vertex arrays, the texture
// unit) is sent only when it changes. Each call into the driver costs, in a page far more than
// on the desktop, and a frame's draws mostly repeat the state of the one before.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

namespace kvgfx {

namespace {

// -1: not known, so the next request is sent whatever it asks.
int sBlending = -1;
GLenum sBlendSource = 0, sBlendDestination = 0;
GLenum sTextureUnit = 0;  // 0: not known
bool sPictureKnown = false;
GLuint sPicture = 0;

// Where each array reads; `enabled` -1 when not known.
struct Array {
  int enabled;
  GLuint buffer;
  int components;
  const void* offset;
  int stride;
  bool known;  // buffer, components, offset and stride are what the driver holds
};
const Array kUnknownArray = {-1, 0, 0, nullptr, 0, false};
Array sArrays[kArrayCount] = {kUnknownArray, kUnknownArray, kUnknownArray, kUnknownArray,
                              kUnknownArray, kUnknownArray, kUnknownArray};
static_assert(kArrayCount == 7, "every array starts unknown");

void Enable(GLuint location, bool on) {
  Array& a = sArrays[location];
  if (a.enabled == (on ? 1 : 0)) return;
  if (on) glEnableVertexAttribArray(location);
  else glDisableVertexAttribArray(location);
  a.enabled = on ? 1 : 0;
}

}  // namespace

// Every change below comes after the batched draws made with the state before it.
void UseBlending(bool on) {
  if (sBlending == (on ? 1 : 0)) return;
  Flush();
  if (on) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  sBlending = on ? 1 : 0;
}

void UseBlendFunction(GLenum source, GLenum destination) {
  if (sBlendSource == source && sBlendDestination == destination) return;
  Flush();
  glBlendFunc(source, destination);
  sBlendSource = source;
  sBlendDestination = destination;
}

void UseTextureUnit(GLenum unit) {
  if (sTextureUnit == unit) return;
  Flush();
  glActiveTexture(unit);
  sTextureUnit = unit;
}

void UsePicture(GLuint name) {
  if (sPictureKnown && sPicture == name) return;
  Flush();
  glBindTexture(GL_TEXTURE_2D, name);
  sPicture = name;
  sPictureKnown = true;
}

void ForgetPicture() { sPictureKnown = false; }

void UseArray(GLuint location, GLuint buffer, int components, const void* offset, int stride) {
  Enable(location, true);
  Array& a = sArrays[location];
  if (a.known && a.buffer == buffer && a.components == components && a.offset == offset &&
      a.stride == stride) {
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, offset);
  // Client memory may be gone by the next draw: such an array is never taken as known.
  a = {1, buffer, components, offset, stride, buffer != 0};
}

void UseNoArray(GLuint location) { Enable(location, false); }

void ForgetArrays() {
  for (Array& a : sArrays) a.known = false;
}

void ForgetState() {
  sBlending = -1;
  sBlendSource = sBlendDestination = 0;
  sTextureUnit = 0;
  sPictureKnown = false;
  for (Array& a : sArrays) a = kUnknownArray;
}

}  // namespace kvgfx
