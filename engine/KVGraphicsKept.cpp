// Quorvex graphics, pictures kept between frames: every draw of a frame is noted with the whole
// render state it runs with, and a picture that stands still is copied once and put back in
// place of the draws that would make it again. Part of the graphics module; reports as
// "KVGraphics".
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"


#include <cstring>

using namespace kvgfx;

// ---------------------------------------------------------------------------------------------
// Notes
//
// In a frame after one that reached its keep point, each draw up to the keep point is noted:
// what it draws (mesh, picture, box, offsets) and everything it draws with (program, blend,
// bound texture, every uniform value, which hold the camera and the picture's size). Frames
// in play, which have no keep point, note nothing. While a copy is kept the noted draws are
// also held back: as long as each one is the very note that led to the copy, nothing is
// drawn, and at the keep point the copy is put back instead. The first draw that differs
// lets every held draw through, in order, with the state it was noted with.
//
// What a note names (a mesh, a texture) stays the same thing only while nothing is freed:
// the generation counts the changes that could give an old note a new meaning.

namespace {

enum { kNoteCapacity = 2048 };

struct Note {
  KVGfxVertexList* mesh;
  KVGfxTexture* picture;
  int kind;
  unsigned drawMode;
  float box[4];
  float frontTransparency;
  int renderMode, blendMode;
  GLint texture;
  int opaque;
  float values[kValueFloats];
};

// What else decides the picture: the window and what the frame was cleared with.
struct Setting {
  unsigned generation;
  int pictureWidth, pictureHeight;
  int drawableWidth, drawableHeight;
  float clear[4];
};

Note sNotes[2][kNoteCapacity];
Note* sFrameNotes = sNotes[0];   // this frame's
Note* sKeptNotes = nullptr;      // those that led to the kept copy, while one is kept
int sCount = 0;                  // notes this frame
int sKeptCount = 0;
Setting sFrameSetting, sKeptSetting;
unsigned sGeneration = 0;
bool sNoting = false;   // from the frame's start to its keep point
bool sHolding = false;  // and, while every note is the kept one's, nothing drawn yet
bool sKeepPointReached = false;  // this frame, or the frame before until the next starts
int sLastDrawableWidth = 0, sLastDrawableHeight = 0;  // at the last keep point

bool SameSetting(const Setting& a, const Setting& b) { return memcmp(&a, &b, sizeof a) == 0; }

// The live state, to come back to once held draws are through.
struct LiveState {
  int renderMode, blendMode;
  GLint texture;
  bool opaque;
  float values[3][kValueFloats];
};

void CaptureLive(LiveState* s) {
  s->renderMode = sRenderMode;
  s->blendMode = sBlendMode;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s->texture);
  s->opaque = sBoundOpaque;
  for (int mode = KV_RENDER_MODE_COLOR; mode <= KV_RENDER_MODE_TEXTURE; ++mode) {
    memcpy(s->values[mode], &sValues[mode], sizeof s->values[mode]);
  }
}

void UseState(int renderMode, int blendMode, GLint texture, bool opaque) {
  if (renderMode != sRenderMode) {
    BindProgram(sProgram[renderMode].name);
    sRenderMode = renderMode;
  }
  if (blendMode != sBlendMode) KVGfxSetBlendMode(blendMode);
  UsePicture((GLuint)texture);
  sBoundOpaque = opaque;
}

void RestoreLive(const LiveState& s) {
  for (int mode = KV_RENDER_MODE_COLOR; mode <= KV_RENDER_MODE_TEXTURE; ++mode) {
    PutValues(mode, s.values[mode]);
  }
  UseState(s.renderMode, s.blendMode, s.texture, s.opaque);
}

void Run(const Note& n) {
  UseState(n.renderMode, n.blendMode, n.texture, n.opaque != 0);
  PutValues(n.renderMode, n.values);
  const DrawCall call = {n.mesh, n.picture, n.kind, n.drawMode,
                         {n.box[0], n.box[1], n.box[2], n.box[3]}, n.frontTransparency};
  switch (n.kind) {
    case kDrawMesh: DrawOrBatch(call.mesh, call.drawMode); break;
    case kDrawAround:
    case kDrawWithin: DrawMeshLeavingOut(call); break;
    case kDrawLayers: DrawLayers(call); break;
    default: break;
  }
}

bool Keeping();

}  // namespace

// Lets the held draws through: the picture is then what drawing them at once would have made.
void kvgfx::ReleaseHeldDraws() {
  if (!sHolding) return;
  sHolding = false;
  LiveState live;
  CaptureLive(&live);
  for (int i = 0; i < sCount; ++i) Run(sFrameNotes[i]);
  RestoreLive(live);
}

bool kvgfx::HoldDraw(const DrawCall& call) {
  if (!sNoting) return false;
  if (sCount == kNoteCapacity) {
    // Too many to tell: this frame keeps nothing.
    ReleaseHeldDraws();
    sNoting = false;
    return false;
  }
  Note& n = sFrameNotes[sCount++];
  memset(&n, 0, sizeof n);  // the padding too, as notes are compared whole
  n.mesh = call.mesh;
  n.picture = call.picture;
  n.kind = call.kind;
  n.drawMode = call.drawMode;
  memcpy(n.box, call.box, sizeof n.box);
  n.frontTransparency = call.frontTransparency;
  n.renderMode = sRenderMode;
  n.blendMode = sBlendMode;
  memcpy(n.values, &sValues[sRenderMode], sizeof n.values);
  // What the draw does not read is left out, so that it cannot tell two frames apart: the
  // colour program samples no texture, and the layers bind their picture and set their
  // transparency and offsets themselves.
  if (call.kind == kDrawLayers) {
    n.values[offsetof(UniformValues, transparency) / sizeof(float)] = 0.0f;
    n.values[offsetof(UniformValues, offset) / sizeof(float)] = 0.0f;
    n.values[offsetof(UniformValues, offset) / sizeof(float) + 1] = 0.0f;
  } else if (sRenderMode == KV_RENDER_MODE_TEXTURE) {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &n.texture);
    n.opaque = sBoundOpaque;
  }
  if (!sHolding) return false;
  if (sCount > sKeptCount || memcmp(&n, &sKeptNotes[sCount - 1], sizeof n) != 0) {
    ReleaseHeldDraws();  // this one included
  }
  return true;
}

void kvgfx::DrawUnnoted() {
  ReleaseHeldDraws();
  sNoting = false;
}

void kvgfx::PicturesChange() {
  Flush();  // the batched draws are made with the pictures as they are
  DrawUnnoted();
  ++sGeneration;
}

void kvgfx::StartKeptFrame() {
  // The reference path, and a driver that cannot copy, draw everything as it comes.
  if (!Keeping()) {
    sNoting = sHolding = false;
    return;
  }
  sFrameNotes = sKeptNotes == sNotes[0] ? sNotes[1] : sNotes[0];
  sCount = 0;
  sNoting = sKeepPointReached;
  sHolding = sNoting && sKeptNotes && sKeptSetting.generation == sGeneration;
  sKeepPointReached = false;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, sFrameSetting.clear);
}

void kvgfx::EndKeptFrame() { DrawUnnoted(); }

// ---------------------------------------------------------------------------------------------
// The copy
//
// The picture is kept in a texture upside down and put back with a flipping blit. A window's
// rows run the other way from a texture's, so the two flips cancel and a software rasterizer
// copies memory row for row instead of running a shader over every pixel.

static GLuint sCopyTexture = 0;
static GLuint sCopyFramebuffer = 0;  // holds sCopyTexture where the driver can blit
static int sCopyWidth = 0, sCopyHeight = 0;

void kvgfx::ForgetScreenCopy() {
  if (sCopyFramebuffer) glDeleteFramebuffers(1, &sCopyFramebuffer);
  if (sCopyTexture) glDeleteTextures(1, &sCopyTexture);
  sCopyFramebuffer = 0;
  sCopyTexture = 0;
  sCopyWidth = sCopyHeight = 0;
  sKeptNotes = nullptr;
}

#ifdef QUORVEX_GLES

// ES 2 has neither the blit nor BGRA storage: nothing is kept, every frame is drawn whole.
namespace {
bool Keeping() { return false; }
bool CopyScreen(int, int) { return false; }
void PutCopyBack() {}
}  // namespace

#else

namespace {

// A driver without framebuffer objects keeps nothing.
bool Keeping() { return FastPaths() && (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object); }

void AttachCopyFramebuffer() {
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

bool CopyScreen(int pw, int ph) {
  Flush();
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
  if (!sCopyFramebuffer) return false;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sCopyFramebuffer);
  glBlitFramebuffer(0, 0, pw, ph, 0, ph, pw, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  return true;
}

void PutCopyBack() {
  Flush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sCopyFramebuffer);
  glBlitFramebuffer(0, sCopyHeight, sCopyWidth, 0, 0, 0, sCopyWidth, sCopyHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace

#endif

void KVGfxScreenCopyKeep() {
  Flush();  // the still part is drawn by here
  if (!Keeping() || sKeepPointReached) return;
  sKeepPointReached = true;
  Setting& now = sFrameSetting;
  now.generation = sGeneration;
  now.pictureWidth = PictureWidth();
  now.pictureHeight = PictureHeight();
  DrawableSize(&now.drawableWidth, &now.drawableHeight);
  // A window still resizing may not have its new buffer yet: a copy waits until it has kept
  // its size from one keep point to the next.
  const bool settled =
      now.drawableWidth == sLastDrawableWidth && now.drawableHeight == sLastDrawableHeight;
  sLastDrawableWidth = now.drawableWidth;
  sLastDrawableHeight = now.drawableHeight;
  if (!sNoting) return;
  sNoting = false;
  if (sHolding && sCount == sKeptCount && SameSetting(now, sKeptSetting)) {
    sHolding = false;
    PutCopyBack();
    return;
  }
  ReleaseHeldDraws();
  sKeptNotes = nullptr;
  if (!settled || !CopyScreen(now.pictureWidth, now.pictureHeight)) return;
  sKeptNotes = sFrameNotes;
  sKeptCount = sCount;
  sKeptSetting = now;
}
