// Immediate lines, the colour helper, the shape calls that draw nothing, and bitmap text.
#include <algorithm>
#include <cstring>
#include <string>

#include "GfxTest.h"

using namespace gfxtest;

namespace {

// ---- KVGfxColInterp

struct InterpCase {
  uint32_t a, b;
  float t;
  uint32_t expected;
};

TEST(ColInterp, ChannelsInterpolateTruncateAndClampT) {
  // Colours are packed with alpha in the top byte, then red, green and blue. Halfway from 0 to 255
  // is 127.5, cut to 127 = 0x7F. In the 0.25 row alpha and green rise to 63.75, giving 0x3F, and
  // red falls to 191.25, giving 0xBF.
  const InterpCase cases[] = {
      {0xFF000000u, 0xFFFFFFFFu, 0.5f, 0xFF7F7F7Fu},
      {0xFF000000u, 0xFFFFFFFFu, -1.0f, 0xFF000000u},
      {0xFF000000u, 0xFFFFFFFFu, 2.0f, 0xFFFFFFFFu},
      {0xFF000000u, 0xFFFFFFFFu, 0.0f, 0xFF000000u},
      {0xFF000000u, 0xFFFFFFFFu, 1.0f, 0xFFFFFFFFu},
      // Each channel on its own, downward as well as upward; alpha too.
      {0x00FF0000u, 0xFF00FF00u, 0.25f, 0x3FBF3F00u},
      {0x10203040u, 0x10203040u, 0.7f, 0x10203040u},
      {0xFFFFFFFFu, 0x00000000u, 0.5f, 0x7F7F7F7Fu},
  };
  for (const InterpCase& c : cases) {
    EXPECT_EQ(KVGfxColInterp(c.a, c.b, c.t), c.expected)
        << std::hex << c.a << " -> " << c.b << " at " << c.t;
  }
}

// ---- Lines and the axis gizmo

class LineTest : public GfxTest {};

TEST_F(LineTest, ColourProgramBlendsFromFirstColourToSecond) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // y = 0.5 runs through the middle of the row just above the window's centre line.
  KVGfxLine(-100.0f, 0.5f, 0.0f, 1, 0, 0, 1, 100.0f, 0.5f, 0.0f, 0, 0, 1, 1);
  // World 0, 0 is window pixel 640, 360 and world y points up, so the line covers columns 540 to
  // 739 of row 359. The outer samples lie a little over one percent in from the ends, hence limits
  // of 240 and 15 instead of pure colours.
  const Rgb left = Pixel(542, 359);
  const Rgb middle = Pixel(640, 359);
  const Rgb right = Pixel(737, 359);
  EXPECT_GT(left.r, 240) << left;
  EXPECT_LT(left.b, 15) << left;
  EXPECT_TRUE(Near(middle, {127, 0, 127}, 6)) << middle;
  EXPECT_GT(right.b, 240) << right;
  EXPECT_LT(right.r, 15) << right;
  // The area ends at row 358, directly above the line, so a line even one row too thick or too
  // high fails here.
  EXPECT_EQ(LitPixels(530, 340, 220, 19), 0) << "nothing above the line";
}

TEST_F(LineTest, FollowsTheWorldMatrix) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxSetPosition(200.0f, 100.0f);
  KVGfxLine(-10.0f, 0.5f, 0.0f, 1, 1, 1, 1, 10.0f, 0.5f, 0.0f, 1, 1, 1, 1);
  EXPECT_TRUE(Near(Pixel(840, 259), {255, 255, 255})) << Pixel(840, 259);
  // This is where the line would lie if the world matrix were ignored.
  EXPECT_EQ(LitPixels(620, 340, 40, 40), 0);
}

TEST_F(LineTest, DrawsNothingWithoutTheColourProgram) {
  // The texture program's attribute arrays are left as they were.
  const GLuint texture = ProgramOf(KV_RENDER_MODE_TEXTURE);
  // Gives one digit per attribute, such as "10" when only the position array is enabled. Whether
  // an array is enabled is GL state that outlasts a draw call, so a line that returns early must
  // not have touched it.
  auto arrays = [&] {
    std::string enabled;
    for (const char* name : {"aPosition", "aTextureCoordinate"}) {
      GLint on = 0;
      glGetVertexAttribiv((GLuint)glGetAttribLocation(texture, name),
                          GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
      enabled += on ? '1' : '0';
    }
    return enabled;
  };
  const std::string before = arrays();
  for (int mode : {KV_RENDER_MODE_NONE, KV_RENDER_MODE_TEXTURE}) {
    SCOPED_TRACE(mode);
    KVGfxSetRenderMode(mode);
    KVGfxLine(-100.0f, 0.5f, 0.0f, 1, 1, 1, 1, 100.0f, 0.5f, 0.0f, 1, 1, 1, 1);
    EXPECT_EQ(LitPixels(530, 340, 220, 40), 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  }
  EXPECT_EQ(arrays(), before);
}

TEST_F(LineTest, AxisDrawsRedXAndGreenYArms) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // Half a unit puts both arms through pixel centres. The x arm then ends near column 720 and the
  // y arm near row 279, so the dark areas, which start at column 725 and end at row 274, leave a
  // few pixels to spare.
  KVGfxSetPosition(0.5f, 0.5f);
  KVGfxAxis(100.0f);
  // Arms of 80 units: x to the right, y upwards; nothing to the left or below the origin.
  EXPECT_TRUE(Near(Pixel(700, 359), {255, 0, 0})) << Pixel(700, 359);
  EXPECT_TRUE(Near(Pixel(640, 300), {0, 255, 0})) << Pixel(640, 300);
  EXPECT_EQ(LitPixels(725, 350, 20, 20), 0) << "x arm longer than 80";
  EXPECT_EQ(LitPixels(630, 260, 20, 15), 0) << "y arm longer than 80";
  EXPECT_EQ(LitPixels(540, 362, 98, 90), 0);
}

// ---- Shapes kept for the interface

TEST_F(LineTest, ShapeCallsLeaveAMeshUnderConstructionIntact) {
  // One triangle, three vertices, left pending while the shape calls below run. Their coordinates
  // of 7, 8, 9 and 50 do not occur in it, so a stray write would show in the positions read back.
  KVGfxTriAdd(1, 2, 0xFF112233u, 0.1f, 0.2f, 3, 4, 0xFF445566u, 0.3f, 0.4f, 5, 6, 0xFF778899u,
              0.5f, 0.6f);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxPoint(9, 9, 9, 0xFFFFFFFFu);
  KVGfxTri(9, 9, 9, 8, 8, 8, 7, 7, 7, 0xFFFFFFFFu);
  KVGfxQuad(9, 9, 9, 50, 50, 0xFFFFFFFFu);
  KVGfxBox(9, 9, 9, 50, 50, 50, 0xFFFFFFFFu);
  KVGfxSphere(9, 9, 9, 50, 0xFFFFFFFFu, 0xFF000000u, 32);
  KVGfxCone(9, 9, 9, 50, 50, 0xFFFFFFFFu);
  KVGfxAxis(10.0f);
  // KVGfxAxis does draw in this mode, so its lines must not pass through the pending vertices
  // either.
  EXPECT_EQ(KVGfxGetPendingVertexCount(), 3);

  KVGfxVertexList* mesh = KVGfxMeshEnd();
  float positions[9];
  // The first buffer holds the positions as three packed floats a vertex, with z = 0 for the
  // two-dimensional triangle. Reading it back from GL checks what was uploaded, not merely the
  // count.
  glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[0]);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(positions), positions);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const float expected[9] = {1, 2, 0, 3, 4, 0, 5, 6, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(positions[i], expected[i]) << i;
  KVGfxMeshFree(mesh);
}

TEST(Sphere, ReturnsClampedSegmentsOverFour) {
  // The result is the segment count divided by four in whole numbers, held between 1 and 8: 7
  // gives 1, 32 gives 8, 1000 would give 250 and is held to 8, and zero or negative counts give 1.
  const int cases[][2] = {{8, 2}, {0, 1}, {-5, 1}, {4, 1}, {7, 1}, {32, 8}, {1000, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(KVGfxSphere(0, 0, 0, 1, 0, 0, c[0]), c[1]) << c[0] << " segments";
  }
}

// ---- Fonts and text

class TextTest : public GfxTest {
 protected:
  // One bold font of 32 pixels serves the whole suite, so a test must not destroy it; tests that
  // need another face, size or weight make and destroy their own.
  static void SetUpTestSuite() { sFont = KVGfxCreateFont("DejaVu Sans", 32, true, false); }
  static void TearDownTestSuite() { KVGfxDestroyFont(sFont); }

  // Where the pen stands, to tell whether a print got as far as placing text.
  static void Pen(float* x, float* y) { KVGfxGetTextPen(x, y); }

  static int sFont;
};
int TextTest::sFont = 0;

// Bounding box of the lit pixels of a window rectangle; false when none is lit.
struct Box {
  // All four edges are inclusive: a box one pixel high has top equal to bottom, so a height is
  // bottom - top + 1.
  int left, top, right, bottom;
};
bool LitBox(int x, int y, int w, int h, Box* box) {
  bool any = false;
  *box = {x + w, y + h, -1, -1};
  // The box starts inside out, beyond the far edges on one side and at -1 on the other, so the
  // first lit pixel sets all four sides. With nothing lit it stays that way, and callers must
  // check the result before using it.
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      const Rgb p = Pixel(px, py);
      if (!p.r && !p.g && !p.b) continue;
      any = true;
      box->left = std::min(box->left, px);
      box->right = std::max(box->right, px);
      box->top = std::min(box->top, py);
      box->bottom = std::max(box->bottom, py);
    }
  }
  return any;
}

TEST_F(TextTest, CreatedFontDrawsEveryCharacter33To126AndSpaceOnlyMovesThePen) {
  ASSERT_GT(sFont, 0);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  for (int code = 32; code < 127; ++code) {
    SCOPED_TRACE(code);
    // A new picture for each character, so that the count below covers that glyph alone.
    KVGfxStart();
    // The character goes through "%s" because '%' is among those tested and would otherwise be
    // read as the start of a conversion.
    const char text[2] = {(char)code, 0};
    KVGfxPrint(sFont, "%s", 0, 0, 1.0f, 1.0f, 1.0f, text);
    float x, y;
    Pen(&x, &y);
    // The pen is in window pixels. Printing at world 0, 0 starts it at 640, 360, and the advance
    // moves x alone, for the space as well.
    EXPECT_GT(x, 640.0f);
    EXPECT_EQ(y, 360.0f);
    // Glyphs reach a little left of their pen and below the baseline.
    const int lit = LitPixels(630, 300, 60, 80);
    if (code == ' ') {
      EXPECT_EQ(lit, 0);
    } else {
      EXPECT_GT(lit, 0);
    }
  }
}

TEST_F(TextTest, TextStandsOnItsPositionInItsColour) {
  KVGfxSetCamPosition(30.0f, 40.0f);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // Seen from the camera at 30, 40, the text starts at window x = 640 + 70 = 710 and its baseline
  // is at y = 360 - 10 = 350, so the last lit row is 349. Neither H nor 1 reaches below the
  // baseline.
  KVGfxPrint(sFont, "H%d", 100, 50, 1.0f, 0.5f, 0.0f, 1);
  Box box;
  ASSERT_TRUE(LitBox(690, 300, 120, 120, &box));
  // The baseline sits on world y = 50, the first glyph starts just right of world x = 100.
  EXPECT_EQ(box.bottom, WindowY(50.0f) - 1);
  EXPECT_GE(box.left, WindowX(100.0f));
  EXPECT_LE(box.left, WindowX(100.0f) + 6);
  EXPECT_TRUE(Near(Pixel(box.left, box.bottom), {255, 128, 0}, 1))
      << Pixel(box.left, box.bottom);
}

TEST_F(TextTest, TintMultipliesTheTextColour) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxSetTintColor(0.5f, 1.0f, 1.0f, 1.0f);
  KVGfxPrint(sFont, "H", 0, 0, 1.0f, 1.0f, 1.0f);
  Box box;
  ASSERT_TRUE(LitBox(636, 310, 40, 50, &box));
  // The lowest lit pixel at the left belongs to the upright stem of the H, so it carries the full
  // text colour: red is 0.5 * 255 = 127.5, and the tolerance of 1 takes either rounding.
  EXPECT_TRUE(Near(Pixel(box.left, box.bottom), {128, 255, 255}, 1))
      << Pixel(box.left, box.bottom);
}

TEST_F(TextTest, ShowsWithBlendingOnAndLeavesBlendingOn) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  for (int blend : {KV_BLEND_ALPHA, KV_BLEND_ADD}) {
    SCOPED_TRACE(blend);
    KVGfxStart();
    KVGfxSetBlendMode(blend);
    KVGfxPrint(sFont, "HH", 0, 0, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(LitPixels(636, 310, 80, 50), 50);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
  }
}

TEST_F(TextTest, CapHeightFollowsThePixelHeight) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  for (int height : {16, 32, 64}) {
    SCOPED_TRACE(height);
    const int font = KVGfxCreateFont("DejaVu Sans", height, true, false);
    KVGfxStart();
    KVGfxPrint(font, "H", 0, 0, 1.0f, 1.0f, 1.0f);
    Box box;
    ASSERT_TRUE(LitBox(630, 260, 100, 100, &box));
    const int capHeight = box.bottom - box.top + 1;
    // Whole-number division sets the limits: 16 pixels allow capitals of 10 to 12 rows, 32 allow
    // 20 to 25, and 64 allow 41 to 51.
    EXPECT_GE(capHeight, height * 65 / 100);
    EXPECT_LE(capHeight, height * 80 / 100);
    KVGfxDestroyFont(font);
  }
}

TEST_F(TextTest, BoldIsHeavierThanRegular) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  const int thin = KVGfxCreateFont("DejaVu Sans", 32, false, false);
  KVGfxPrint(thin, "HOW", 0, 0, 1.0f, 1.0f, 1.0f);
  const int thinPixels = LitPixels(630, 300, 200, 70);
  // Without a new picture the thin text would still be there and be counted with the bold one.
  KVGfxStart();
  KVGfxPrint(sFont, "HOW", 0, 0, 1.0f, 1.0f, 1.0f);
  const int boldPixels = LitPixels(630, 300, 200, 70);
  EXPECT_GT(thinPixels, 0);
  // Half as many pixels again are required, so 200 thin pixels need more than 300 bold ones; a
  // slight difference in rasterising does not pass for bold.
  EXPECT_GT(boldPixels, thinPixels * 3 / 2);
  KVGfxDestroyFont(thin);
}

TEST_F(TextTest, ItalicSlantsTheGlyphs) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  const int italic = KVGfxCreateFont("DejaVu Sans", 32, true, true);
  // An upright I has the same left edge at its top and bottom; a slanted one leans right.
  auto leanOf = [](int font) {
    KVGfxStart();
    KVGfxPrint(font, "I", 0, 0, 1.0f, 1.0f, 1.0f);
    Box box;
    EXPECT_TRUE(LitBox(630, 300, 60, 60, &box));
    int topLeft = -1, bottomLeft = -1;
    // Walks right from the box's left edge until the top row and the bottom row have each met a
    // lit pixel. The difference is how far the top stands to the right: 0 for an upright letter,
    // positive for a slanted one. Red alone is tested because the text is white.
    for (int x = box.left; x <= box.right && (topLeft < 0 || bottomLeft < 0); ++x) {
      if (topLeft < 0 && Pixel(x, box.top).r) topLeft = x;
      if (bottomLeft < 0 && Pixel(x, box.bottom).r) bottomLeft = x;
    }
    return topLeft - bottomLeft;
  };
  EXPECT_EQ(leanOf(sFont), 0);
  EXPECT_GE(leanOf(italic), 3);
  KVGfxDestroyFont(italic);
}

TEST_F(TextTest, DestroyedFontDrawsNothingAndAFontMadeLaterDraws) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  const int font = KVGfxCreateFont("DejaVu Sans", 12, false, false);
  ASSERT_GT(font, 0);
  KVGfxDestroyFont(font);
  // A destroyed handle may still be passed in and must draw nothing. The picture is not started
  // again before the later font prints, so this dark check also ensures that the pixels counted at
  // the end are the later font's.
  KVGfxPrint(font, "HH", 0, 0, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(LitPixels(600, 280, 200, 100), 0);
  KVGfxDestroyFont(font);  // twice does no harm

  const int later = KVGfxCreateFont("DejaVu Sans", 24, true, false);
  ASSERT_GT(later, 0);
  KVGfxPrint(later, "HH", 0, 0, 1.0f, 1.0f, 1.0f);
  EXPECT_GT(LitPixels(600, 280, 200, 100), 0);
  KVGfxDestroyFont(later);
}

TEST_F(TextTest, UnknownFaceFallsBackToSomeFont) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  const int font = KVGfxCreateFont("No Such Face At All", 24, true, false);
  // A positive handle and lit pixels are all that is asked; which face stands in depends on the
  // system.
  ASSERT_GT(font, 0);
  KVGfxPrint(font, "HH", 0, 0, 1.0f, 1.0f, 1.0f);
  EXPECT_GT(LitPixels(636, 320, 80, 40), 20);
  KVGfxDestroyFont(font);
}

TEST_F(TextTest, FontThatCannotBeMadeSaysSoAndDrawsNothing) {
  struct BadFont {
    const char* face;
    int height;
  };
  // A missing face and a height of zero or less each make creation fail. The value returned must
  // still be acceptable to both KVGfxPrint and KVGfxDestroyFont, so a caller need not test it
  // first.
  const BadFont cases[] = {{nullptr, 24}, {"DejaVu Sans", 0}, {"DejaVu Sans", -12}};
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  for (const BadFont& c : cases) {
    SCOPED_TRACE(c.height);
    testing::internal::CaptureStdout();
    const int font = KVGfxCreateFont(c.face, c.height, false, false);
    const std::string output = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match at the start alone, so this is a "begins with"
    // test. The newline count then holds the report to a single line.
    EXPECT_EQ(output.rfind("Cannot load font ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    KVGfxPrint(font, "HH", 0, 0, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(LitPixels(600, 280, 200, 100), 0);
    KVGfxDestroyFont(font);
  }
}

struct RangeCase {
  float camX, camY;
  int x, y;
  bool prints;
};

TEST_F(TextTest, PositionsFarOutsideTheViewAreRejected) {
  // Measured from the camera, x must lie strictly between -1920 and 640, and y between -1080 and
  // 360. Right and top are the window's edges; left and bottom lie one whole window further out,
  // since text starting there can still run into view. With the camera at x = 1000, 1639 is 639
  // away and prints, while 1640 is rejected.
  const RangeCase cases[] = {
      {0, 0, -1919, 0, true},   {0, 0, -1920, 0, false}, {0, 0, 639, 0, true},
      {0, 0, 640, 0, false},    {0, 0, 0, -1079, true},  {0, 0, 0, -1080, false},
      {0, 0, 0, 359, true},     {0, 0, 0, 360, false},   {0, 0, 0, 0, true},
      // The window moves with the camera.
      {1000, -500, 1639, -500, true}, {1000, -500, 1640, -500, false},
      {1000, -500, -919, -500, true}, {1000, -500, -920, -500, false},
      {1000, -500, 1000, -141, true}, {1000, -500, 1000, -140, false},
      {1000, -500, 1000, -1579, true}, {1000, -500, 1000, -1580, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camX << ", " << c.camY << " text at "
                                    << c.x << ", " << c.y);
    KVGfxSetCamPosition(c.camX, c.camY);
    KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    // Nothing printed from the camera's point stands the pen in the window's middle.
    KVGfxPrint(sFont, "", (int)c.camX, (int)c.camY, 1.0f, 1.0f, 1.0f);
    // A rejected print leaves the pen where the empty one put it, at 640, 360, so any other place
    // means that the text was accepted.
    KVGfxPrint(sFont, "H", c.x, c.y, 1.0f, 1.0f, 1.0f);
    float x, y;
    Pen(&x, &y);
    EXPECT_EQ(x != 640.0f || y != 360.0f, c.prints) << "pen " << x << ", " << y;
  }
}

TEST_F(TextTest, PrintRestoresViewportViewAndBlendColour) {
  KVGfxSetCamPosition(30.0f, -40.0f);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  const GLuint program = ProgramOf(KV_RENDER_MODE_COLOR);
  // The object's position is away from the origin, so the identity found in the world matrix after
  // the print can't be left over from before it.
  KVGfxSetPosition(300.0f, 200.0f);

  GLint viewportBefore[4];
  float viewBefore[16];
  glGetIntegerv(GL_VIEWPORT, viewportBefore);
  ReadUniform(program, "uVMatrix", viewBefore);

  KVGfxPrint(sFont, "Restored %s", 10, 10, 0.2f, 0.4f, 0.6f, "state");

  GLint viewport[4];
  float view[16], blend[4], world[16];
  glGetIntegerv(GL_VIEWPORT, viewport);
  ReadUniform(program, "uVMatrix", view);
  ReadUniform(program, "uBlendColor", blend);
  ReadUniform(program, "uWorldMatrix", world);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], viewportBefore[i]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(view[i], viewBefore[i]) << i;
  // The text's colour must not stay behind in the uniform, or it would colour whatever is drawn
  // next.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(blend[i], 0.0f) << i;
  // The world matrix is left at the identity the text was placed with.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(world[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  // Later drawing lands where it belongs again.
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  KVGfxStart();
  KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // The quad stands at the camera's own point and so must land in the middle of the window; a view
  // or viewport left over from the text would move it.
  DrawScaled(quad, 30.0f, -40.0f, 10.0f, 10.0f);
  EXPECT_TRUE(Near(Pixel(640, 360), {255, 255, 255})) << Pixel(640, 360);
  EXPECT_EQ(LitPixels(0, 0, 600, 300), 0);
  KVGfxMeshFree(quad);
}

TEST_F(TextTest, CodesOutsideTheFontDrawNothingEvenWhenOtherFontsFollowIt) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // Fonts made after this one, where a code past 127 might reach.
  int others[4];
  for (int& other : others) other = KVGfxCreateFont("DejaVu Sans", 48, true, false);

  // These codes are 168, 1, 31, 128 and 255, below and above the printable range. Where char is
  // signed, those from 128 up arrive as negative numbers, so both ends of the range check matter.
  KVGfxPrint(sFont, "\xA8\x01\x1F\x80\xFF", 0, 0, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(LitPixels(600, 280, 200, 100), 0);
  KVGfxStart();
  // The escape \x05 ends before the H, which is no hex digit, so the string is H, two codes
  // without a glyph, and H. Its lit count must equal that of plain "HH".
  KVGfxPrint(sFont, "H\xA8\x05H", 0, 0, 1.0f, 1.0f, 1.0f);
  const int mixed = LitPixels(600, 280, 200, 100);
  KVGfxStart();
  KVGfxPrint(sFont, "HH", 0, 0, 1.0f, 1.0f, 1.0f);
  const int plain = LitPixels(600, 280, 200, 100);
  for (int other : others) KVGfxDestroyFont(other);
  EXPECT_GT(plain, 0);
  EXPECT_EQ(mixed, plain);
}

TEST_F(TextTest, NullFormatPrintsNothingAndLongTextIsCut) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // Puts the pen at window x = 640 - 600 = 40, a place that the null print at 0, 0 would change if
  // it got as far as placing text.
  KVGfxPrint(sFont, "", -600, -300, 1.0f, 1.0f, 1.0f);
  KVGfxPrint(sFont, nullptr, 0, 0, 1.0f, 1.0f, 1.0f);
  float x, y;
  Pen(&x, &y);
  EXPECT_EQ(x, 40.0f);
  EXPECT_EQ(LitPixels(0, 0, 1280, 720), 0);

  // Where the pen ends tells how many characters were drawn.
  auto endAfter = [&](size_t count) {
    const std::string text(count, 'I');
    // The start at -1900 is just inside the accepted limit of -1920. Every character is the same,
    // so each one drawn moves the end of the pen by the same step.
    KVGfxPrint(sFont, "%s", -1900, 0, 1.0f, 1.0f, 1.0f, text.c_str());
    float endX, endY;
    Pen(&endX, &endY);
    return endX;
  };
  const float end254 = endAfter(254);
  const float end255 = endAfter(255);
  EXPECT_GT(end255, end254);
  // At most 255 characters are drawn: the 255th still moves the pen on, while the 256th and all
  // later ones are dropped.
  EXPECT_EQ(endAfter(256), end255);
  EXPECT_EQ(endAfter(1000), end255);
}

TEST_F(TextTest, LaterDrawsKeepTheirTextureProgramAndBlending) {
  // A 2 x 2 picture, opaque green.
  unsigned char green[2 * 2 * 4];
  for (int i = 0; i < 4; ++i) {
    green[i * 4 + 0] = 0;
    green[i * 4 + 1] = 255;
    green[i * 4 + 2] = 0;
    green[i * 4 + 3] = 255;
  }
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(green, 2, 2);
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  const GLuint textureProgram = ProgramOf(KV_RENDER_MODE_TEXTURE);
  for (int blend : {KV_BLEND_NONE, KV_BLEND_ALPHA}) {
    SCOPED_TRACE(blend);
    KVGfxStart();
    KVGfxSetBlendMode(blend);
    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
    // The texture is set before the print and not again, so the quad comes out green only if the
    // print gives back the texture binding as well as the program.
    KVGfxTextureSet(texture, 0.0f, 0.0f);
    KVGfxPrint(sFont, "HH", -300, 0, 1.0f, 0.0f, 0.0f);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ((GLuint)program, textureProgram) << "the texture program is in use again";
    // A uniform set after the print reaches the texture program.
    KVGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    KVGfxSetTransparency(1.0f);
    // The quad is centred on window column 740 and the text starts at column 340, so the two
    // samples below can't meet each other's drawing.
    DrawScaled(quad, 100.0f, 0.0f, 20.0f, 20.0f);
    EXPECT_TRUE(Near(Pixel(740, 360), {0, 255, 0})) << Pixel(740, 360);
    Box box;
    ASSERT_TRUE(LitBox(330, 300, 100, 80, &box));
    EXPECT_TRUE(Near(Pixel(box.left, box.bottom), {255, 0, 0})) << Pixel(box.left, box.bottom);
    // The print needs blending for its glyphs but must hand back the state it found: off in the
    // first round, on in the second.
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, blend != KV_BLEND_NONE);
    KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
  }
  KVGfxMeshFree(quad);
  KVGfxTextureUnload(texture);
}

// The whole picture, four bytes a pixel, rows from the bottom up.
std::string WindowPixels() {
  // Engine and GL both finish their drawing first, so that the copy holds everything drawn so far.
  KVGfxFlush();
  glFinish();
  std::string rgba(1280 * 720 * 4, '\0');
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, &rgba[0]);
  return rgba;
}

// The same text printed whole and cut by the window's left or bottom edge: what stays inside
// the window is the same pixels, moved, and nothing else is lit.
TEST_F(TextTest, TextCutByTheLeftAndBottomEdgesKeepsItsInsidePixels) {
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  const char* text = "Wgj|@";
  KVGfxPrint(sFont, "%s", 0, 0, 1.0f, 1.0f, 1.0f, text);
  Box box;
  ASSERT_TRUE(LitBox(600, 300, 200, 100, &box));
  const std::string whole = WindowPixels();
  // These shifts bring the first lit column to column 0 and the last lit row to row 719. Going 5
  // further left cuts exactly five lit columns; moving by -box.right - 1 + 7 leaves the last lit
  // column at 6, so seven remain.
  const int toLeftEdge = -box.left, toBottomEdge = 719 - box.bottom;
  struct Shift {
    int dx, dy;  // window pixels, y down
  };
  const Shift shifts[] = {
      {toLeftEdge - 5, 0},                                 // five columns past the left edge
      {-box.right - 1 + 7, 0},                             // all but seven columns past it
      {0, toBottomEdge + 4},                               // four rows below the bottom edge
      {toLeftEdge - 9, toBottomEdge + 9},                  // both
  };
  for (const Shift& shift : shifts) {
    SCOPED_TRACE(testing::Message() << shift.dx << ", " << shift.dy);
    KVGfxStart();
    // World y points up and the shift counts down, so dy changes sign here.
    KVGfxPrint(sFont, "%s", shift.dx, -shift.dy, 1.0f, 1.0f, 1.0f, text);
    const std::string cut = WindowPixels();
    int lit = 0, wrong = 0;
    for (int y = 0; y < 720; ++y) {
      for (int x = 0; x < 1280; ++x) {
        const int fromX = x - shift.dx, fromY = y - shift.dy;  // y down
        // Rows are stored from the bottom up: window row 719 comes first, and pixel x = 2 in it
        // starts at byte 8. The same reckoning finds the source pixel in the whole picture.
        const size_t at = ((size_t)(719 - y) * 1280 + (size_t)x) * 4;
        // A pixel whose source lies outside the whole picture must be black, so anything wrapped
        // round from the opposite edge counts as wrong.
        std::string expected(3, '\0');
        if (fromX >= 0 && fromX < 1280 && fromY >= 0 && fromY < 720) {
          expected = whole.substr(((size_t)(719 - fromY) * 1280 + (size_t)fromX) * 4, 3);
        }
        if (cut.compare(at, 3, expected) != 0) ++wrong;
        if (cut[at] || cut[at + 1] || cut[at + 2]) ++lit;
      }
    }
    // Makes sure that part of the text is still inside the window, so the comparison covers glyph
    // pixels and not just a black picture.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
