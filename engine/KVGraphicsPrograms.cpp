// Quorvex graphics, programs and shaders: the colour and texture programs with the cheaper
// texture programs beside them, and the uniforms each holds.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsParts.h"

#include <cmath>
#include <cstring>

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
  "uniform vec4 uTintColor;"                                                             \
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

// Tinted, with no blend colour: the general program's colour statements less the terms that
// add zero and multiply by one.
static const char kTextureTintedSource[] =
    TEXTURE_HEAD "gl_FragColor = texture2D(uTexture, vTextureCoordinate);"
    "gl_FragColor.x = gl_FragColor.x * uTintColor.x;"
    "gl_FragColor.y = gl_FragColor.y * uTintColor.y;"
    "gl_FragColor.z = gl_FragColor.z * uTintColor.z;"
    TEXTURE_ALPHA "}";

// The batch programs: the general programs' arithmetic with each draw's transform, tint,
// transparency and offset read from its vertices. Values the same at every vertex of a
// triangle reach the fragments unchanged. The picture's program leaves out the blend colour
// (none is set where it draws) and takes the alpha factor the cheaper programs take. The
// colour program keeps the blend colour's sums, a uniform as in the general program: a
// shader of products alone lets Mesa's software rasterizer fill an upright rectangle (a
// thrust particle) in 8-bit steps, a shade away from the general program's floats.
static const char kBatchColorVertexSource[] =
    "uniform mat4 uPMatrix;"
    "uniform mat4 uVMatrix;"
    "attribute vec4 aPosition;"
    "attribute vec4 aColor;"
    "attribute vec4 aWorld0;"
    "attribute vec4 aWorld1;"
    "attribute vec4 aWorld2;"
    "attribute vec4 aWorld3;"
    "attribute vec4 aTint;"
    "varying vec4 vColor;"
    "varying vec4 vTint;"
    "void main()"
    "{"
    "vColor = aColor;"
    "vTint = aTint;"
    "gl_Position = uPMatrix * uVMatrix * mat4(aWorld0, aWorld1, aWorld2, aWorld3) * aPosition;"
    "}";
static const char kBatchColorFragmentSource[] =
    "uniform vec4 uBlendColor;"
    "varying vec4 vColor;"  // its alpha times the transparency
    "varying vec4 vTint;"
    "void main()"
    "{"
    "gl_FragColor.x = (vColor.x * (1.0 - uBlendColor.w) + uBlendColor.x * uBlendColor.w) * vTint.x;"
    "gl_FragColor.y = (vColor.y * (1.0 - uBlendColor.w) + uBlendColor.y * uBlendColor.w) * vTint.y;"
    "gl_FragColor.z = (vColor.z * (1.0 - uBlendColor.w) + uBlendColor.z * uBlendColor.w) * vTint.z;"
    "gl_FragColor.w = vColor.w * vTint.w;"
    "}";
static const char kBatchTextureVertexSource[] =
    "uniform mat4 uPMatrix;"
    "uniform mat4 uVMatrix;"
    "attribute vec4 aPosition;"
    "attribute vec4 aTextureCoordinate;"  // the offset in z and w
    "attribute vec4 aWorld0;"
    "attribute vec4 aWorld1;"
    "attribute vec4 aWorld2;"
    "attribute vec4 aWorld3;"
    "attribute vec4 aTint;"  // the alpha factor in w
    "varying vec2 vTextureCoordinate;"
    "varying vec2 vTextureOffset;"
    "varying vec4 vTint;"
    "void main()"
    "{"
    "vTextureCoordinate = aTextureCoordinate.xy;"
    "vTextureOffset = aTextureCoordinate.zw;"
    "vTint = aTint;"
    "gl_Position = uPMatrix * uVMatrix * mat4(aWorld0, aWorld1, aWorld2, aWorld3) * aPosition;"
    "}";
static const char kBatchTextureFragmentSource[] =
    "uniform sampler2D uTexture;"
    "varying vec2 vTextureCoordinate;"
    "varying vec2 vTextureOffset;"
    "varying vec4 vTint;"
    "void main()"
    "{"
    "vec2 offsetTexCoord = vTextureCoordinate;"
    "offsetTexCoord.x += vTextureOffset.x;"
    "offsetTexCoord.y += vTextureOffset.y;"
    "if(offsetTexCoord.x > 1.0)"
    "offsetTexCoord.x -= 1.0;"
    "if(offsetTexCoord.y > 1.0)"
    "offsetTexCoord.y -= 1.0;"
    "gl_FragColor = texture2D(uTexture, offsetTexCoord);"
    "gl_FragColor.x = gl_FragColor.x * vTint.x;"
    "gl_FragColor.y = gl_FragColor.y * vTint.y;"
    "gl_FragColor.z = gl_FragColor.z * vTint.z;"
    "gl_FragColor.w *= vTint.w;"
    "}";

#undef TEXTURE_HEAD
#undef TEXTURE_SHIFT
#undef TEXTURE_ALPHA

namespace kvgfx {

static const char* const kFieldNames[kFieldCount] = {
    "uPMatrix", "uVMatrix", "uWorldMatrix", "uTintColor", "uBlendColor", "uTransparencyValue",
    "uTextureOffset"};

bool sDirectUniforms = false;  // uniforms reach a program that is not bound

// ---------------------------------------------------------------------------------------------
// Programs and uniforms.
//
// The two programs above are the general case and receive every value the moment it is set.
// Each draw may instead run a cheaper program that gives the same pixels for the values in
// force: the arithmetic it leaves out would multiply by one or add zero. Those programs are
// brought up to date only when they draw.

Program sProgram[kProgramCount];
UniformValues sValues[3];
static unsigned sSerial = 0;
static GLuint sBound = 0;

bool FastPaths() { return sDirectUniforms && !KVGfxIsReferencePath(); }

void BindProgram(GLuint name) {
  if (sBound == name) return;
  Flush();
  glUseProgram(name);
  sBound = name;
}

static void Upload(Program& p, const UniformValues& v, Field field) {
  p.uploaded[field] = v.serial[field];
  const GLint at = p.location[field];
  if (at < 0 || !p.name) return;  // headless, no program is there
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
UniformValues* ValuesInUse() {
  return sRenderMode == KV_RENDER_MODE_NONE ? nullptr : &sValues[sRenderMode];
}

// Where each field's floats lie in the run of values, in Field order.
static const int kFieldFloats[kFieldCount + 1] = {0, 16, 32, 48, 52, 56, 57, kValueFloats};
static_assert(offsetof(UniformValues, offset) == 57 * sizeof(float), "the fields in order");

static float* FieldValues(UniformValues& v, int field) {
  float* const fields[kFieldCount] = {v.projection, v.view, v.world, v.tint,
                                      v.blend, &v.transparency, v.offset};
  return fields[field];
}

// Stores a field's new value for the program of `mode`, which receives it at once, unless a
// batch is open: its draws carry their own values, and the program receives the last ones when
// the batch is sent. The batch programs' projection, view and blend colour are uniforms: the
// draws made with the old ones are sent first.
static void Store(int mode, int field, const float* values) {
  UniformValues& v = sValues[mode];
  const size_t bytes = sizeof(float) * (size_t)(kFieldFloats[field + 1] - kFieldFloats[field]);
  float* held = FieldValues(v, field);
  if (memcmp(held, values, bytes) == 0) return;
  if (field == kProjection || field == kView || field == kBlend) Flush();
  memcpy(held, values, bytes);
  v.serial[field] = ++sSerial;
  // Only the program in use is caught up when the batch is sent.
  if (!BatchOpen() || mode != sRenderMode) Upload(sProgram[mode], v, (Field)field);
}

// The general program in use receives a new value at once, the cheaper ones when they draw; a
// value the program holds already is not sent again (a frame sets the same tint and
// transparency for draw after draw).
void SetField(Field field, const float* values) {
  if (sRenderMode == KV_RENDER_MODE_NONE) return;
  Store(sRenderMode, field, values);
}

void UploadMatrix(Field field, const Matrix4& m) {
  // Row-major in the engine, column-major in OpenGL.
  float columns[16];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) columns[column * 4 + row] = m.m[row][column];
  }
  SetField(field, columns);
}

void Uniform4(Field field, float x, float y, float z, float w) {
  const float values[4] = {x, y, z, w};
  SetField(field, values);
}

void PutValues(int mode, const float* values) {
  for (int f = 0; f < kFieldCount; ++f) Store(mode, f, values + kFieldFloats[f]);
}

// The cheapest program that draws exactly what the general one would with these values.
static int ChooseProgram() {
  // Colour draws are few and small. A colour program that only scaled the alpha would let the
  // rasterizer blend it in 8-bit steps, a shade away from what the general program gives.
  if (!FastPaths() || sRenderMode != KV_RENDER_MODE_TEXTURE) return sRenderMode;
  const UniformValues& v = sValues[sRenderMode];
  // c * (1 - 0) + b * 0 is c, and c * 1 is c, for any finite blend colour b.
  const bool noBlendColour = v.blend[3] == 0.0f && std::isfinite(v.blend[0]) &&
                             std::isfinite(v.blend[1]) && std::isfinite(v.blend[2]);
  if (!noBlendColour) return sRenderMode;
  const bool white = v.tint[0] == 1.0f && v.tint[1] == 1.0f && v.tint[2] == 1.0f;
  const bool unshifted = v.offset[0] == 0.0f && v.offset[1] == 0.0f;
  if (!white) return unshifted ? kTextureTinted : sRenderMode;
  // The same single product the general program multiplies the alpha by.
  const bool plainAlpha = v.transparency * v.tint[3] == 1.0f;
  if (unshifted) {
    return plainAlpha ? kTextureOnly : kTextureAlpha;
  }
  return plainAlpha ? kTextureShifted : kTextureShiftedAlpha;
}

static void BuildProgram(int slot, const char* vertexSource, const char* fragmentSource);

// The cheaper programs' fragment sources by slot. Each is built the first time a draw picks
// it: a screen uses few of them, and building them all would hold up the first picture.
static const char* const kCheaperSources[kProgramCount] = {
    nullptr, nullptr, nullptr, kTextureOnlySource, kTextureAlphaSource, kTextureShiftedSource,
    kTextureShiftedAlphaSource, kTextureTintedSource, nullptr, nullptr};

// Puts the program for the next draw in place with every value it needs.
void PrepareDraw() {
  Flush();
  const int slot = ChooseProgram();
  Program& p = sProgram[slot];
  if (!p.name) BuildProgram(slot, kTextureVertexSource, kCheaperSources[slot]);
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

void PrepareBatchDraw(int mode) {
  const bool picture = mode == KV_RENDER_MODE_TEXTURE;
  const int slot = picture ? kBatchTexture : kBatchColor;
  Program& p = sProgram[slot];
  if (!p.name) {
    BuildProgram(slot, picture ? kBatchTextureVertexSource : kBatchColorVertexSource,
                 picture ? kBatchTextureFragmentSource : kBatchColorFragmentSource);
  }
  BindProgram(p.name);
  const UniformValues& v = sValues[mode];
  if (p.uploaded[kProjection] != v.serial[kProjection]) Upload(p, v, kProjection);
  if (p.uploaded[kView] != v.serial[kView]) Upload(p, v, kView);
  if (p.uploaded[kBlend] != v.serial[kBlend]) Upload(p, v, kBlend);
}

void CatchUpProgramInUse() {
  if (sRenderMode == KV_RENDER_MODE_NONE) return;
  Program& p = sProgram[sRenderMode];
  // Otherwise each value set would make a round of binding programs.
  if (!sDirectUniforms) BindProgram(p.name);
  const UniformValues& v = sValues[sRenderMode];
  for (int f = 0; f < kFieldCount; ++f) {
    if (p.uploaded[f] != v.serial[f]) Upload(p, v, (Field)f);
  }
}

void AttachShader(GLuint program, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  // The sources stay as they are; what ES needs before them comes as a string of its own.
  const char* sources[2] = {kKVGLShaderPrefix, source};
  glShaderSource(shader, 2, sources, nullptr);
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
  // Some desktop drivers draw nothing unless attribute 0 carries an array; aPosition always does.
  // The second array sits at 1 in every program, so a draw needs no look-ups.
  glBindAttribLocation(p.name, 0, "aPosition");
  glBindAttribLocation(p.name, 1, "aColor");
  glBindAttribLocation(p.name, 1, "aTextureCoordinate");
  static const char* const kBatchArrays[] = {"aWorld0", "aWorld1", "aWorld2", "aWorld3", "aTint"};
  if (slot == kBatchColor || slot == kBatchTexture) {
    for (GLuint a = 0; a < 5; ++a) glBindAttribLocation(p.name, 2 + a, kBatchArrays[a]);
  }
  glLinkProgram(p.name);
  for (int f = 0; f < kFieldCount; ++f) {
    p.location[f] = glGetUniformLocation(p.name, kFieldNames[f]);
    p.uploaded[f] = 0;
  }
  p.alpha = glGetUniformLocation(p.name, "uAlpha");
}

void DeleteProgram(Program& p) {
  GLuint shaders[3];
  GLsizei count = 0;
  glGetAttachedShaders(p.name, 3, &count, shaders);
  for (GLsizei i = 0; i < count; ++i) glDeleteShader(shaders[i]);
  glDeleteProgram(p.name);
  p.name = 0;
}

// Both general programs; the cheaper ones wait for their first draw.
void BuildPrograms() {
  // Every value starts at 0 after linking, as the serials 0 say.
  memset(sValues, 0, sizeof(sValues));
  sSerial = 0;
  BuildProgram(KV_RENDER_MODE_COLOR, kColorVertexSource, kColorFragmentSource);
  BuildProgram(KV_RENDER_MODE_TEXTURE, kTextureVertexSource, kTextureFragmentSource);
  sDirectUniforms = GLEW_VERSION_4_1 || GLEW_ARB_separate_shader_objects;
  sBound = 0;
}

void DeletePrograms() {
  Shader::Destroy();
  for (int i = kTextureOnly; i < kProgramCount; ++i) {
    if (sProgram[i].name) DeleteProgram(sProgram[i]);
  }
}

}  // namespace kvgfx

using namespace kvgfx;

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
