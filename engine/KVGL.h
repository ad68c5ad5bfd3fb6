// The OpenGL the engine draws with: OpenGL 2.0 through GLEW on the desktop, OpenGL ES 2.0
// (WebGL 1) in the browser. QUORVEX_GLES marks the ES build: the browser build has it, and a
// desktop build may set it to check that the engine compiles against the ES headers. What
// else differs is a row of constants below, which the graphics module asks instead of testing
// QUORVEX_GLES itself.
#pragma once

#ifdef QUORVEX_GLES

#include <GLES2/gl2.h>

// ES 2 sets uniforms only on the bound program: neither of the desktop's ways to reach
// another one is there.
#define GLEW_VERSION_4_1 false
#define GLEW_ARB_separate_shader_objects false

// The engine sets uniforms on a program that is not bound only where the driver can, which ES
// never can; these keep one code path for both and would still reach the right program.
template <typename Set>
inline void KVGLOnProgram(GLuint program, Set set) {
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(program);
  set();
  glUseProgram((GLuint)previous);
}
inline void glProgramUniform1f(GLuint program, GLint at, GLfloat x) {
  KVGLOnProgram(program, [=] { glUniform1f(at, x); });
}
inline void glProgramUniform2f(GLuint program, GLint at, GLfloat x, GLfloat y) {
  KVGLOnProgram(program, [=] { glUniform2f(at, x, y); });
}
inline void glProgramUniform4f(GLuint program, GLint at, GLfloat x, GLfloat y, GLfloat z,
                               GLfloat w) {
  KVGLOnProgram(program, [=] { glUniform4f(at, x, y, z, w); });
}
inline void glProgramUniformMatrix4fv(GLuint program, GLint at, GLsizei count,
                                      GLboolean transpose, const GLfloat* m) {
  KVGLOnProgram(program, [=] { glUniformMatrix4fv(at, count, transpose, m); });
}

// Pictures are uploaded as RGBA and stored so; a picture whose sides are not powers of two
// is sampled only with its edges clamped; every draw reads its vertices from a buffer (WebGL
// has no client-side arrays); and shaders have no default float precision, so one comes
// first, as high as the driver offers.
static const GLint kKVGLPictureStorage = GL_RGBA;
static const GLenum kKVGLPictureOrder = GL_RGBA;
static const bool kKVGLClampedPictures = true;
static const bool kKVGLClientArrays = false;
static const char kKVGLShaderPrefix[] =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n"
    "#else\nprecision mediump float;\n#endif\n";
// In a page, reading the GL error or finishing the frame waits for the browser's GPU process:
// the frame end reads the error only now and then, and the browser shows the frame itself.
static const bool kKVGLErrorsEveryFrame = false;
static const bool kKVGLFinishFrame = false;

#else

#include <GL/glew.h>

static const GLint kKVGLPictureStorage = GL_RGBA8;
static const GLenum kKVGLPictureOrder = GL_BGRA;
static const bool kKVGLClampedPictures = false;
static const bool kKVGLClientArrays = true;
static const char kKVGLShaderPrefix[] = "";
static const bool kKVGLErrorsEveryFrame = true;
static const bool kKVGLFinishFrame = true;

#endif
