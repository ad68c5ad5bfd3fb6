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

// Where each of the two arrays reads; `enabled` -1 when not known.
struct Array {
  int enabled;
  GLuint buffer;
  int components;
  const void* offset;
  bool known;  // buffer, components and offset are what the driver holds
};
Array sArrays[2] = {{-1, 0, 0, nullptr, false}, {-1, 0, 0, nullptr, false}};

void Enable(GLuint location, bool on) {
  Array& a = sArrays[location];
  if (a.enabled == (on ? 1 : 0)) return;
  if (on) glEnableVertexAttribArray(location);
  else glDisableVertexAttribArray(location);
  a.enabled = on ? 1 : 0;
}

}  // namespace

void UseBlending(bool on) {
  if (sBlending == (on ? 1 : 0)) return;
  if (on) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  sBlending = on ? 1 : 0;
}

void UseBlendFunction(GLenum source, GLenum destination) {
  if (sBlendSource == source && sBlendDestination == destination) return;
  glBlendFunc(source, destination);
  sBlendSource = source;
  sBlendDestination = destination;
}

void UseTextureUnit(GLenum unit) {
  if (sTextureUnit == unit) return;
  glActiveTexture(unit);
  sTextureUnit = unit;
}

void UsePicture(GLuint name) {
  if (sPictureKnown && sPicture == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  sPicture = name;
  sPictureKnown = true;
}

void ForgetPicture() { sPictureKnown = false; }

void UseArray(GLuint location, GLuint buffer, int components, const void* offset) {
  Enable(location, true);
  Array& a = sArrays[location];
  if (a.known && a.buffer == buffer && a.components == components && a.offset == offset) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, offset);
  // Client memory may be gone by the next draw: such an array is never taken as known.
  a = {1, buffer, components, offset, buffer != 0};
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
  for (Array& a : sArrays) a = {-1, 0, 0, nullptr, false};
}

}  // namespace kvgfx
