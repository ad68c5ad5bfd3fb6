// The context, the two programs and the render state: camera, projection, modes, uniforms.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "GfxTest.h"

using namespace gfxtest;

namespace {

// Checks the renderer from the outside: each test sets engine state, often draws a mesh, then
// reads back GL state, uniforms or pixels and compares them with worked numbers for a 1280 x 720
// window. The tests of the first fixture share one white unit quad, scaled or placed through the
// world matrix. The second fixture draws whole frames through one helper and compares them byte by
// byte. Order matters throughout: the camera is set before the render mode, because a mode switch
// uploads the view, and uniforms are set after it, because they go to the program in use.
class RenderStateTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    quad_ = UnitQuad(0xFFFFFFFFu);
  }
  // The mesh goes before the base fixture is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    KVGfxMeshFree(quad_);
    GfxTest::TearDown();
  }
  KVGfxVertexList* quad_ = nullptr;
};

TEST_F(RenderStateTest, ProgramsAreBuiltFromOneLineSourcesAndLinked) {
  struct ProgramCase {
    int mode;
    size_t vertexLength, fragmentLength;
    std::vector<const char*> uniforms;
  };
  // The lengths are exact character counts of the shader sources, so an edit to a shader's text,
  // even one that changes nothing it draws, has to be matched here.
  const ProgramCase cases[] = {
      {KV_RENDER_MODE_COLOR, 450, 715,
       {"uPMatrix", "uVMatrix", "uWorldMatrix", "uTintColor", "uBlendColor",
        "uTransparencyValue"}},
      {KV_RENDER_MODE_TEXTURE, 485, 1249,
       {"uPMatrix", "uVMatrix", "uWorldMatrix", "uTintColor", "uBlendColor",
        "uTransparencyValue", "uTexture", "uTextureOffset"}},
  };
  EXPECT_EQ(KVGetWindowWidth(), 1280);
  EXPECT_EQ(KVGetWindowHeight(), 720);
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.mode);
    const GLuint program = ProgramOf(c.mode);
    ASSERT_NE(program, 0u);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    // Room for three although two are expected: with two slots a third attached shader would be
    // cut off and the count would still read 2.
    GLuint shaders[3];
    GLsizei count = 0;
    glGetAttachedShaders(program, 3, &count, shaders);
    ASSERT_EQ(count, 2);
    for (GLsizei i = 0; i < count; ++i) {
      GLint kind = 0, length = 0;
      glGetShaderiv(shaders[i], GL_SHADER_TYPE, &kind);
      glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
      std::string source((size_t)length, '\0');
      glGetShaderSource(shaders[i], length, nullptr, &source[0]);
      // The length GL reports includes the closing zero, so the string is one character too long
      // until it is cut back to its text; otherwise each comparison would be off by one.
      source.resize(strlen(source.c_str()));
      EXPECT_EQ(source.size(), kind == GL_VERTEX_SHADER ? c.vertexLength : c.fragmentLength);
      EXPECT_EQ(source.find('\n'), std::string::npos);
    }
    for (const char* name : c.uniforms) {
      // GL answers -1 for a uniform that is missing and also for one the linker dropped as unused,
      // so this proves that the program really uses the name.
      EXPECT_GE(glGetUniformLocation(program, name), 0) << name;
    }
    EXPECT_EQ(glGetAttribLocation(program, "aPosition"), 0);
  }
}

struct ExtentsCase {
  float camX, camY;
  float minX, maxX, minY, maxY;
};

TEST_F(RenderStateTest, WorldExtentsFollowTheCamera) {
  // The extents lie half a window, 640 and 360, either side of the camera: for (100, -50) x runs
  // from 100 - 640 = -540 to 740 and y from -50 - 360 = -410 to 310. The fractions in the last row
  // are exact in binary, which is why plain equality holds.
  const ExtentsCase cases[] = {
      {0, 0, -640, 640, -360, 360},
      {100, -50, -540, 740, -410, 310},
      {-2000.5f, 1000.25f, -2640.5f, -1360.5f, 640.25f, 1360.25f},
  };
  for (const ExtentsCase& c : cases) {
    KVGfxSetCamPosition(c.camX, c.camY);
    float x = 0, y = 0;
    KVGfxGetCamPosition(&x, &y);
    EXPECT_EQ(x, c.camX);
    EXPECT_EQ(y, c.camY);
    // The extents can be read as globals and through getters, and both must give the same values
    // after a camera move.
    EXPECT_EQ(gKVWinMinX, c.minX);
    EXPECT_EQ(gKVWinMaxX, c.maxX);
    EXPECT_EQ(gKVWinMinY, c.minY);
    EXPECT_EQ(gKVWinMaxY, c.maxY);
    EXPECT_EQ(KVGfxGetWinMinX(), c.minX);
    EXPECT_EQ(KVGfxGetWinMaxX(), c.maxX);
    EXPECT_EQ(KVGfxGetWinMinY(), c.minY);
    EXPECT_EQ(KVGfxGetWinMaxY(), c.maxY);
  }
}

TEST_F(RenderStateTest, MovedCameraShowsItsWorldRectangle) {
  // The camera moves before the mode is set, since it is the mode switch that uploads the view
  // matrix. The other way round the quads would be drawn with the old camera.
  KVGfxSetCamPosition(100.0f, -50.0f);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // The camera's point in the middle, the world origin up and to the left of it, and the
  // extents' corner at the window's top-left corner.
  DrawScaled(quad_, 100.0f, -50.0f, 10.0f, 10.0f);
  // The origin is 100 left of the camera and 50 above it, so it lands at pixel (640 - 100, 360 -
  // 50) = (540, 310); world y grows upwards, pixel y downwards.
  DrawScaled(quad_, 0.0f, 0.0f, 10.0f, 10.0f);
  // Moved in by half its size, the quad covers exactly pixels 0 to 9 both ways. That is why (9, 9)
  // is lit while the strips starting at column 10 and row 10 must be dark.
  DrawScaled(quad_, gKVWinMinX + 5.0f, gKVWinMaxY - 5.0f, 10.0f, 10.0f);
  EXPECT_TRUE(Near(Pixel(640, 360), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(540, 310), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(0, 0), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(9, 9), {255, 255, 255}));
  EXPECT_EQ(LitPixels(10, 0, 20, 20), 0);
  EXPECT_EQ(LitPixels(0, 10, 10, 20), 0);
  // 10 x 10 world units are 10 x 10 pixels.
  EXPECT_EQ(LitPixels(600, 320, 80, 80), 100);
}

TEST_F(RenderStateTest, ProjectionAndViewAreUploadedOnlyWhenTheModeChanges) {
  const GLuint program = ProgramOf(KV_RENDER_MODE_TEXTURE);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  float projection[16], view[16];
  ReadUniform(program, "uPMatrix", projection);
  ReadUniform(program, "uVMatrix", view);
  // Column by column, as GL stores it. One world unit is one pixel, and the depth terms are those
  // of an orthographic range from 1 to 1000: -2 / 999 and -1001 / 999. With the view's -60, a
  // point at z = 0 gets depth 0.12012 - 1.002002 = -0.88188, inside the clip range.
  const float expectedProjection[16] = {2.0f / 1280, 0, 0, 0, 0, 2.0f / 720, 0, 0,
                                        0, 0, -0.002002002f, 0, 0, 0, -1.002002f, 1};
  const float expectedView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -60, 1};
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(projection[i], expectedProjection[i]) << i;
    EXPECT_FLOAT_EQ(view[i], expectedView[i]) << i;
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 1280);
  EXPECT_EQ(viewport[3], 720);

  // The same mode again uploads nothing: the camera move is not seen yet.
  KVGfxSetCamPosition(100.0f, -50.0f);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  ReadUniform(program, "uVMatrix", view);
  EXPECT_EQ(view[12], 0.0f);
  EXPECT_EQ(view[13], 0.0f);

  // A real switch does.
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // The uniforms belong to each program, so it is the switch back that refreshes the texture
  // program's view. Its translation is the camera's position negated: (100, -50) becomes (-100,
  // 50).
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  ReadUniform(program, "uVMatrix", view);
  EXPECT_FLOAT_EQ(view[12], -100.0f);
  EXPECT_FLOAT_EQ(view[13], 50.0f);
  EXPECT_FLOAT_EQ(view[14], -60.0f);
}

TEST_F(RenderStateTest, UnknownModesChangeNothing) {
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxSetBlendMode(KV_BLEND_ADD);
  // Each value goes to both setters, and the engine's own record is checked as well as GL's state,
  // so neither may move without the other.
  for (int mode : {3, -1, 100}) {
    KVGfxSetRenderMode(mode);
    KVGfxSetBlendMode(mode);
    EXPECT_EQ(KVGfxGetRenderMode(), KV_RENDER_MODE_TEXTURE) << mode;
    GLint program = 0, destination = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ((GLuint)program, ProgramOf(KV_RENDER_MODE_TEXTURE)) << mode;
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << mode;
    // A destination factor of one keeps the whole background, as the additive mode set above
    // needs.
    EXPECT_EQ(destination, GL_ONE) << mode;
  }
}

TEST_F(RenderStateTest, StartClearsAndEndReleasesTheProgram) {
  KVGfxSetBackgroundColor(0.0f, 1.0f, 0.5f);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // Covers the centre with white first, so the background colour read there afterwards can only
  // come from the clear in KVGfxStart.
  DrawScaled(quad_, 0.0f, 0.0f, 100.0f, 100.0f);
  KVGfxStart();
  EXPECT_TRUE(Near(Pixel(640, 360), {0, 255, 128})) << Pixel(640, 360);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[2], 1280);
  EXPECT_EQ(viewport[3], 720);

  KVGfxEnd();
  EXPECT_EQ(KVGfxGetRenderMode(), KV_RENDER_MODE_NONE);
  // Starts at -1 so that a query which writes nothing cannot pass for program 0.
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  // Opens a frame again, so the test ends with one open, as the full-screen test does.
  KVGfxStart();
}

struct PlacementCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each only sets
  // the world matrix.
  void (*place)();
  int pixelX, pixelY;  // where the quad's centre lands
  int width, height;   // its extent in pixels
};

TEST_F(RenderStateTest, WorldMatrixPlacesTheMesh) {
  const PlacementCase cases[] = {
      {"position", [] { KVGfxSetPosition(200.5f, 100.5f); }, 840, 259, 1, 1},
      {"transform", [] {
         // 40 x 10, turned a quarter counter-clockwise: 10 wide and 40 tall.
         const KVMtx33 m = {{{0.0f, -10.0f, -300.0f}, {40.0f, 0.0f, -200.0f}, {0, 0, 1}}};
         // The last column is the translation: a centre at (-300, -200) lands at 640 - 300 = 340
         // and 360 + 200 = 560.
         KVGfxSetTransform(&m);
       }, 340, 560, 10, 40},
      {"transform 3D", [] {
         // Written row by row with the translation last in each row: 30 x 20 around (100, -100),
         // so pixel (740, 460).
         const Matrix4 m(30, 0, 0, 100, 0, 20, 0, -100, 0, 0, 1, 0, 0, 0, 0, 1);
         KVGfxSetTransform3D(&m);
       }, 740, 460, 30, 20},
  };
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's quad, which the count over the whole window would otherwise
    // include. In the first case the half units matter: 640 + 200.5 makes the unit quad fill
    // column 840 exactly instead of straddling two.
    KVGfxStart();
    c.place();
    KVGfxMeshDraw(quad_, KV_MESH_TRIANGLES);
    EXPECT_TRUE(Near(Pixel(c.pixelX, c.pixelY), {255, 255, 255}));
    EXPECT_EQ(LitPixels(0, 0, 1280, 720), c.width * c.height);
  }
}

struct ColourCase {
  const char* name;
  // Alpha in the top byte, then red, green and blue: 0x80FF0000 is half-clear red.
  uint32_t color;
  int blend;
  float tint[4];
  float transparency;
  float blendColor[4];
  Rgb expected;
};

// Per fragment: rgb = (c.rgb (1 - blend.a) + blend.rgb blend.a) tint.rgb, a = c.a transparency
// tint.a, then the blend mode against the blue background.
const ColourCase kColourCases[] = {
    {"opaque ignores alpha", 0x80FF0000u, KV_BLEND_NONE, {1, 1, 1, 1}, 1, {0, 0, 0, 0}, {255, 0, 0}},
    {"alpha blend", 0x80FF0000u, KV_BLEND_ALPHA, {1, 1, 1, 1}, 1, {0, 0, 0, 0}, {128, 0, 127}},
    {"additive", 0x80FF0000u, KV_BLEND_ADD, {1, 1, 1, 1}, 1, {0, 0, 0, 0}, {128, 0, 255}},
    {"tint", 0xFFFFFFFFu, KV_BLEND_NONE, {1, 0.5f, 0, 1}, 1, {0, 0, 0, 0}, {255, 128, 0}},
    {"transparency", 0xFFFFFFFFu, KV_BLEND_ALPHA, {1, 1, 1, 1}, 0.5f, {0, 0, 0, 0}, {128, 128, 255}},
    {"tint alpha", 0xFFFFFFFFu, KV_BLEND_ALPHA, {1, 1, 1, 0.5f}, 1, {0, 0, 0, 0}, {128, 128, 255}},
    {"invisible", 0xFF00FF00u, KV_BLEND_ALPHA, {1, 1, 1, 1}, 0, {0, 0, 0, 0}, {0, 0, 255}},
    {"blend colour replaces", 0xFFFF0000u, KV_BLEND_NONE, {1, 1, 1, 1}, 1, {0, 1, 0, 1}, {0, 255, 0}},
    {"blend colour half", 0xFFFF0000u, KV_BLEND_NONE, {1, 1, 1, 1}, 1, {0, 1, 0, 0.5f}, {128, 128, 0}},
    {"blend colour tinted", 0xFFFF0000u, KV_BLEND_NONE, {1, 0.5f, 1, 1}, 1, {0, 1, 0, 1}, {0, 128, 0}},
};

TEST_F(RenderStateTest, TintTransparencyBlendColourAndBlendModesInBothPrograms) {
  for (int mode : {KV_RENDER_MODE_COLOR, KV_RENDER_MODE_TEXTURE}) {
    for (const ColourCase& c : kColourCases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ": " << c.name);
      KVGfxVertexList* mesh = UnitQuad(c.color);
      // The texture program gets the same colour from a one-texel texture.
      const unsigned char texel[4] = {(unsigned char)(c.color >> 16), (unsigned char)(c.color >> 8),
                                      (unsigned char)c.color, (unsigned char)(c.color >> 24)};
      KVGfxTexture* texture = KVGfxTextureLoadFromMemory(texel, 1, 1);

      KVGfxSetBackgroundColor(0.0f, 0.0f, 1.0f);
      KVGfxStart();
      // The mode comes before the tint, transparency and blend colour, because those reach only
      // the program in use. The background was set even earlier, as KVGfxStart clears with it.
      KVGfxSetRenderMode(mode);
      KVGfxTextureSet(texture, 0.0f, 0.0f);
      KVGfxSetBlendMode(c.blend);
      KVGfxSetTintColor(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
      KVGfxSetTransparency(c.transparency);
      KVGfxSetBlendColor(c.blendColor[0], c.blendColor[1], c.blendColor[2], c.blendColor[3]);
      DrawScaled(mesh, 0.0f, 0.0f, 50.0f, 50.0f);
      // For the half-clear red, alpha is 128 / 255 = 0.502: alpha blending gives red 255 x 0.502 =
      // 128 and leaves blue 255 x 0.498 = 127, while the additive mode leaves the blue at 255.
      EXPECT_TRUE(Near(Pixel(640, 360), c.expected)) << Pixel(640, 360);
      // The quad is 50 wide around column 640, so it starts at column 615 and 600 shows the bare
      // background.
      EXPECT_TRUE(Near(Pixel(600, 360), {0, 0, 255})) << "outside the quad";

      // A GL program keeps its uniforms until they are set again, so the neutral values go back
      // while this program is still in use.
      KVGfxSetTintColor(1, 1, 1, 1);
      KVGfxSetTransparency(1);
      KVGfxSetBlendColor(0, 0, 0, 0);
      KVGfxTextureUnload(texture);
      KVGfxMeshFree(mesh);
    }
  }
}

TEST_F(RenderStateTest, UniformSettersWithoutAProgramTouchNeitherProgram) {
  const GLuint programs[] = {ProgramOf(KV_RENDER_MODE_COLOR), ProgramOf(KV_RENDER_MODE_TEXTURE)};
  // The point of the test depends on this: with a program in use the setters below would change
  // it.
  ASSERT_EQ(KVGfxGetRenderMode(), KV_RENDER_MODE_NONE);
  KVGfxSetTintColor(0.25f, 0.5f, 0.75f, 0.0f);
  KVGfxSetTransparency(0.0f);
  KVGfxSetBlendColor(1.0f, 1.0f, 1.0f, 1.0f);
  KVGfxSetPosition(500.0f, 500.0f);
  for (GLuint program : programs) {
    float tint[4], transparency, blend[4], world[16];
    ReadUniform(program, "uTintColor", tint);
    ReadUniform(program, "uTransparencyValue", &transparency);
    ReadUniform(program, "uBlendColor", blend);
    ReadUniform(program, "uWorldMatrix", world);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tint[i], 1.0f);
    EXPECT_EQ(transparency, 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(blend[i], 0.0f);
    // Element 12 is the x translation of a column-major matrix, where the 500 given above would
    // show.
    EXPECT_EQ(world[12], 0.0f);
  }
}

TEST_F(RenderStateTest, SettersReachOnlyTheProgramInUse) {
  const GLuint color = ProgramOf(KV_RENDER_MODE_COLOR);
  const GLuint texture = ProgramOf(KV_RENDER_MODE_TEXTURE);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxSetTintColor(0.5f, 0.5f, 0.5f, 0.5f);
  float tint[4];
  ReadUniform(texture, "uTintColor", tint);
  EXPECT_EQ(tint[0], 0.5f);
  ReadUniform(color, "uTintColor", tint);
  EXPECT_EQ(tint[0], 1.0f);
}

// Waits for the window system to give the drawable its new size.
bool DrawableBecomes(int width, int height) {
  SDL_Window* window = (SDL_Window*)KVSysGetWindowHandle();
  // Up to 200 tries 10 ms apart, so about two seconds before giving up; the caller decides what a
  // timeout means.
  for (int i = 0; i < 200; ++i) {
    KVSysUpdate();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w == width && h == height) return true;
    SDL_Delay(10);
  }
  return false;
}

TEST_F(RenderStateTest, FullScreenStretchesThePictureOverTheScreen) {
  KVToogleFullScreen(true);
  ASSERT_TRUE(DrawableBecomes(1920, 1080)) << "needs a 1920 x 1080 screen";
  // 1920 / 1280 and 1080 / 720 are both 1.5, so the picture grows evenly and no side bars are
  // needed.
  ASSERT_FLOAT_EQ(KVSysGetFullScreenScaleX(), 1.5f);
  ASSERT_FLOAT_EQ(KVSysGetFullScreenScaleY(), 1.5f);

  KVGfxSetCamPosition(100.0f, -50.0f);
  KVGfxStart();
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], 1920);
  EXPECT_EQ(viewport[3], 1080);
  // The camera's point in the middle of the screen; 100 units right, 50 up are 150 and 75 pixels.
  DrawScaled(quad_, 100.0f, -50.0f, 4.0f, 4.0f);
  // Four units become six pixels, columns 1107 to 1112, so column 1100 in the same row must stay
  // dark.
  DrawScaled(quad_, 200.0f, 0.0f, 4.0f, 4.0f);
  KVGfxFlush();
  glFinish();
  auto screenPixel = [](int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    // GL counts rows from the bottom and the test from the top: row 465 is read as 1079 - 465 =
    // 614.
    glReadPixels(x, 1079 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgb{rgba[0], rgba[1], rgba[2]};
  };
  EXPECT_TRUE(Near(screenPixel(960, 540), {255, 255, 255}));
  EXPECT_TRUE(Near(screenPixel(1110, 465), {255, 255, 255}));
  EXPECT_TRUE(Near(screenPixel(1100, 465), {0, 0, 0}));

  KVGfxEnd();
  KVToogleFullScreen(false);
  // Only an expectation, so a slow window still lets the frame below be opened.
  EXPECT_TRUE(DrawableBecomes(1280, 720));
  KVGfxStart();
}

// A frame whose picture stands still: one quad over part of the window, then the keep point.
struct StillFrame {
  float clear = 0.0f;  // grey
  float cameraX = 0.0f;
  int mode = KV_RENDER_MODE_TEXTURE;
  int blend = KV_BLEND_ALPHA;
  // The tint is applied to red alone; green and blue keep 1.
  float tint = 1.0f, transparency = 1.0f, offsetU = 0.0f, width = 400.0f;
  // Indices into the fixture's two pictures and two meshes, so only 0 and 1 are valid.
  int picture = 0, mesh = 0;
};

class KeptPictureTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // Four half-clear columns of different colours, so offsets and blending show.
    const uint32_t columns[4] = {0x800000FFu, 0x8000FF00u, 0x80FF0000u, 0x80FFFFFFu};
    uint32_t texels[2][16];
    for (int i = 0; i < 16; ++i) {
      texels[0][i] = columns[i % 4];
      // The second picture has the columns in reverse order and fully opaque, so swapping pictures
      // changes both colour and blending.
      texels[1][i] = columns[3 - i % 4] | 0xFF000000u;
    }
    for (int k = 0; k < 2; ++k) {
      pictures_[k] = KVGfxTextureLoadFromMemory((const unsigned char*)texels[k], 4, 4);
    }
    meshes_[0] = UnitQuad(0xFF20C040u);
    KVGfxTriAdd(-0.5f, 0.5f, 0xFF20C040u, 0.0f, 0.0f, -0.5f, -0.5f, 0xFF20C040u, 0.0f, 1.0f,
                0.5f, -0.5f, 0xFF20C040u, 1.0f, 1.0f);
    meshes_[1] = KVGfxMeshEnd();  // half of the quad
    // Ends the open frame, because Draw starts and ends one of its own on each call.
    KVGfxEnd();
  }
  void TearDown() override {
    KVGfxStart();
    for (int k = 0; k < 2; ++k) {
      KVGfxMeshFree(meshes_[k]);
      KVGfxTextureUnload(pictures_[k]);
    }
    // Puts the camera back, which the camera case may have moved.
    KVGfxSetCamPosition(0.0f, 0.0f);
    GfxTest::TearDown();
  }

  // The whole window as the frame left it at its keep point, rows bottom to top.
  std::vector<uint8_t> Draw(const StillFrame& f) {
    KVGfxSetBackgroundColor(f.clear, f.clear, f.clear);
    KVGfxSetCamPosition(f.cameraX, 0.0f);
    KVGfxStart();
    KVGfxSetRenderMode(f.mode);
    KVGfxSetBlendMode(f.blend);
    KVGfxSetTintColor(f.tint, 1.0f, 1.0f, 1.0f);
    KVGfxSetTransparency(f.transparency);
    KVGfxTextureSet(pictures_[f.picture], f.offsetU, 0.0f);
    DrawScaled(meshes_[f.mesh], 0.0f, 0.0f, f.width, 300.0f);
    // The pixels are read after the keep point and before KVGfxEnd, so the result holds what was
    // drawn afresh or put back from the copy.
    KVGfxScreenCopyKeep();
    std::vector<uint8_t> rgba((size_t)KVGetWindowWidth() * KVGetWindowHeight() * 4);
    glReadPixels(0, 0, KVGetWindowWidth(), KVGetWindowHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    KVGfxEnd();
    return rgba;
  }

  KVGfxTexture* pictures_[2] = {};
  KVGfxVertexList* meshes_[2] = {};
};

// The same draws again are put back from the copy: with the picture changed where the engine
// cannot see it, the frame still shows it as it was.
TEST_F(KeptPictureTest, TheSameDrawsArePutBackFromTheCopy) {
  const StillFrame still;
  Draw(still);
  Draw(still);
  const std::vector<uint8_t> kept = Draw(still);
  const uint32_t black[16] = {};
  // Written with plain GL calls, so no engine function hears of the change.
  glBindTexture(GL_TEXTURE_2D, *pictures_[0]->name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, black);
  EXPECT_TRUE(Draw(still) == kept);
  KVGfxSetReferencePath(1);
  // Shows that the overwrite really reached the texture; without it, the match above could mean
  // only that nothing had changed.
  EXPECT_FALSE(Draw(still) == kept) << "the picture was not changed";
  KVGfxSetReferencePath(0);
}

// Whatever a draw up to the keep point takes in, changed, is drawn afresh: the next frame is
// what the reference path, which keeps nothing, draws.
TEST_F(KeptPictureTest, AnyChangedInputIsDrawnAfresh) {
  const StillFrame still;
  const struct {
    const char* name;
    StillFrame frame;
  } cases[] = {
      {"clear colour", [] { StillFrame f; f.clear = 0.5f; return f; }()},
      {"camera", [] { StillFrame f; f.cameraX = 100.0f; return f; }()},
      {"render mode", [] { StillFrame f; f.mode = KV_RENDER_MODE_COLOR; return f; }()},
      {"blend mode", [] { StillFrame f; f.blend = KV_BLEND_NONE; return f; }()},
      {"tint", [] { StillFrame f; f.tint = 0.5f; return f; }()},
      {"transparency", [] { StillFrame f; f.transparency = 0.5f; return f; }()},
      {"offset", [] { StillFrame f; f.offsetU = 0.25f; return f; }()},
      {"transform", [] { StillFrame f; f.width = 500.0f; return f; }()},
      {"picture", [] { StillFrame f; f.picture = 1; return f; }()},
      {"mesh", [] { StillFrame f; f.mesh = 1; return f; }()},
  };
  Draw(still);
  const std::vector<uint8_t> first = Draw(still);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeats the unchanged frame, since the reference draw of the previous case came last. An
    // input the engine failed to compare would then bring this picture back in place of the
    // changed one.
    Draw(still);  // kept, or put back from the copy
    const std::vector<uint8_t> shipped = Draw(c.frame);
    KVGfxSetReferencePath(1);
    const std::vector<uint8_t> reference = Draw(c.frame);
    KVGfxSetReferencePath(0);
    // Guards the next check: if the change were invisible, a wrongly reused copy would match too.
    // An offset of 0.25, for instance, shifts the four-column picture by one whole column.
    EXPECT_FALSE(reference == first) << "the change does not show";
    EXPECT_TRUE(shipped == reference);
  }
}

}  // namespace
