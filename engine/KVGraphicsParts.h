// What the parts of the graphics module share. Not part of the engine's interface: outside
// the module only KVGraphics.h is seen.
#pragma once

#include "KVGL.h"

#include <cstddef>

#include "KVGraphics.h"
#include "KVScreen.h"

namespace kvgfx {

// The context and the frame (KVGraphics.cpp).
extern bool sHeadless;  // no context: nothing reaches GL
extern int sWidth;
extern int sHeight;
extern int sRenderMode;
extern int sBlendMode;
extern float sCamX;
extern float sCamY;
int PictureWidth();
int PictureHeight();
// The size of the window's drawable in pixels, as the window system has it now.
void DrawableSize(int* width, int* height);
// The camera looking down the z axis from 60 units, with x and y scaled by the given factors.
Matrix4 View(float scaleX, float scaleY);
Matrix4 NormalView();

// Programs and uniforms (KVGraphicsPrograms.cpp).
enum Field { kProjection, kView, kWorld, kTint, kBlend, kTransparency, kOffset, kFieldCount };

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
  kTextureTinted,  // texel times the tint, alpha scaled
  kBatchColor,     // batched draws: each vertex carries its draw's values
  kBatchTexture,
  kProgramCount
};

// The values alone, without their serials, as a run of floats.
enum { kValueFloats = 59 };
static_assert(offsetof(UniformValues, serial) == kValueFloats * sizeof(float),
              "the values come first, unpadded");

extern Program sProgram[kProgramCount];
extern UniformValues sValues[3];
extern bool sDirectUniforms;  // uniforms reach a program that is not bound
bool FastPaths();
void BindProgram(GLuint name);
// With render mode 0 the setters have no effect, as on a program that is not there.
UniformValues* ValuesInUse();
// The general program in use receives a new value at once, the cheaper ones when they draw.
void SetField(Field field, const float* values);
void UploadMatrix(Field field, const Matrix4& m);
void Uniform4(Field field, float x, float y, float z, float w);
// Gives the program of `mode` these values (kValueFloats of them), storing each field that
// differs from what it holds.
void PutValues(int mode, const float* values);
// Puts the program for the next draw in place with every value it needs.
void PrepareDraw();
// Puts the batch program for a render mode in place with that mode's projection and view.
void PrepareBatchDraw(int mode);
// After batched draws: the general program in use is bound where uniforms reach only the bound
// program, and receives the values held back while the batch was open.
void CatchUpProgramInUse();
void BuildPrograms();
void DeletePrograms();
// Compiles a shader for the program; one that does not compile is left out.
void AttachShader(GLuint program, GLenum kind, const char* source);
void DeleteProgram(Program& p);

// Pictures, meshes or fonts were made: the next frame end reads the GL error, wherever it is
// read only now and then.
void ErrorsMayFollow();

// The checks that would stand between draws: the frame end's check catches the same errors
// without a query each time, so only the reference path makes them.
#define CHECK_GL_ERROR_BETWEEN_DRAWS()     \
  do {                                     \
    if (KVGfxIsReferencePath() && !sHeadless) CHECK_GL_ERROR(); \
  } while (0)

// Every program takes positions at 0 and its colours or texture coordinates at 1; the batch
// programs take their draws' values at 2 to 6.
enum { kPositionArray = 0, kSecondArray = 1, kArrayCount = 7 };

// The GL state the draws set, sent only when it changes (KVGraphicsState.cpp); every part sets
// it through these. An array reads `components` floats a vertex from `buffer` at `offset`
// (from client memory at `offset` when `buffer` is 0), `stride` bytes apart (0: packed); the
// array buffer binding is left as the last array set it. A change of blending, texture unit
// or picture first sends the batched draws, which were made with the state before it.
void UseBlending(bool on);
void UseBlendFunction(GLenum source, GLenum destination);
void UseTextureUnit(GLenum unit);
// The picture on unit 0, bound only when it changes. A texture deleted, or bound elsewhere
// (a test reading texels binds behind the engine's back, so each frame starts unsure), is
// forgotten.
void UsePicture(GLuint name);
void ForgetPicture();
void UseArray(GLuint location, GLuint buffer, int components, const void* offset = nullptr,
              int stride = 0);
void UseNoArray(GLuint location);
// After buffers are deleted: the arrays that read them read nothing now.
void ForgetArrays();
// A new context knows none of it.
void ForgetState();

// One draw of a mesh or of the background's layers, as the interface asks for it.
enum DrawKind { kDrawMesh, kDrawAround, kDrawWithin, kDrawLayers };
struct DrawCall {
  KVGfxVertexList* mesh;  // the layers' quad too
  KVGfxTexture* picture;  // the layers' picture
  int kind;
  unsigned drawMode;
  float box[4];  // around and within: min x, min y, max x, max y; layers: back u, v, front u, v
  float frontTransparency;  // layers
};

// The draws themselves, at once, with the render state in force (KVGraphicsMeshes.cpp,
// KVGraphicsLayers.cpp).
void DrawMesh(KVGfxVertexList* mesh, unsigned int drawMode);
// The same, into the open batch where it can go.
void DrawOrBatch(KVGfxVertexList* mesh, unsigned int drawMode);
void DrawMeshLeavingOut(const DrawCall& call);
// Returns 1 when the layers were composed on the processor.
int DrawLayers(const DrawCall& call);

// Batched draws (KVGraphicsBatch.cpp). A small mesh drawn in colour, or textured with no blend
// colour, goes into the open batch, to be drawn with the draws before it that share program,
// picture and blending. Whatever would change what the batched draws look like, or reads
// pixels, calls Flush first: the program, the picture, blending, viewport, scissor,
// projection, view and blend colour, framebuffers, a picture or mesh made or freed, a clear,
// the frame's end.
bool BatchDraw(KVGfxVertexList* mesh, unsigned int drawMode);  // false: draw it now instead
void Flush();
bool BatchOpen();
// The vertices of a mesh small enough to batch, kept on the processor beside its buffers.
void KeepSmallMesh(const KVGfxVertexList* mesh, const KVGfxVertex* vertices, int count);
void ForgetSmallMesh(const KVGfxVertexList* mesh);
// The context goes: nothing batched or kept is drawn.
void ForgetBatch();

// Immediate draws (KVGraphicsMeshes.cpp): puts the vertices in the one stream buffer and leaves
// it bound as the array buffer.
void StreamVertices(const float* data, int floats);
GLuint StreamBuffer();
void ForgetStreamBuffer();

// Text (KVGraphicsText.cpp).
void ForgetText();

// The composed background layers (KVGraphicsLayers.cpp): what they hold goes with the context.
void ReleaseLayers();

// Textures (KVGraphicsTextures.cpp).
extern bool sBoundOpaque;  // the picture KVGfxTextureSet bound last

// Pictures kept between frames (KVGraphicsKept.cpp). Every draw goes through HoldDraw first:
// it notes the draw and returns true when the draw is held back, to be made later or put
// back from the kept copy; the caller then draws nothing.
bool HoldDraw(const DrawCall& call);
// Lets the held draws through, in order.
void ReleaseHeldDraws();
// Before a draw that is not noted (text, lines): nothing drawn this frame is kept.
void DrawUnnoted();
// Before a mesh or a texture is freed or a texture changes: what a note names may change.
void PicturesChange();
// The frame bracket: after the frame's clear, and before the picture is shown.
void StartKeptFrame();
void EndKeptFrame();
void ForgetScreenCopy();

}  // namespace kvgfx
