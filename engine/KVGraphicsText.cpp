// Quorvex graphics, text: bitmap fonts rasterised by FreeType into one texture per font, and
// printing with them as pixel-aligned glyph quads.
#define KV_FILE "KVGraphics"
#include "KVReport.h"

#include "KVGraphicsFontFiles.h"
#include "KVGraphicsParts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace kvgfx;

enum {
  kFontGlyphs = 96,
  kFirstGlyph = 32,
  kFontCapacity = 64,
  kTextCapacity = 256,  // formatted text, terminator included
  // A glyph whose 1-bit picture takes more bytes draws as a blank of its width.
  kGlyphBytesLimit = 64 * 1024,
  kVertexFloats = 4,  // window x, y, then atlas u, v
};

struct Glyph {
  int atlasX, atlasY;  // top-left texel of its picture in the atlas
  int width, height;   // 0 x 0 for a blank
  int left, top;       // picture's left edge and top row relative to the pen, y up
  float advance;       // how far the pen moves on
};

struct Font {
  bool used;
  GLuint atlas;  // 0 when no glyph has pixels
  int atlasWidth, atlasHeight;
  Glyph glyphs[kFontGlyphs];
};

static Font sFonts[kFontCapacity];

// The one program every font draws with: the glyph's set texels in one colour, the rest left
// alone. Positions arrive in window pixels.
static const char kGlyphVertexSource[] =
    "uniform vec2 uPixelToClip;"
    "attribute vec4 aPosition;"
    "varying vec2 vTexel;"
    "void main()"
    "{"
    "vTexel = aPosition.zw;"
    "gl_Position = vec4(aPosition.xy * uPixelToClip - 1.0, 0.0, 1.0);"
    "}";
static const char kGlyphFragmentSource[] =
    "uniform sampler2D uAtlas;"
    "uniform vec4 uColor;"
    "varying vec2 vTexel;"
    "void main()"
    "{"
    "if (texture2D(uAtlas, vTexel).a < 0.5) discard;"
    "gl_FragColor = uColor;"
    "}";

static GLuint sGlyphProgram = 0;
static GLint sPixelToClipAt = -1, sColorAt = -1;
// The atlas of the font being drawn sits on this unit, so the texture the engine's own programs
// sample on unit 0 stays bound.
static const GLint kAtlasUnit = 1;

static float sPenX = 0.0f, sPenY = 0.0f;
static float sQuads[(kTextCapacity - 1) * 6 * kVertexFloats];

static void BuildGlyphProgram() {
  if (sGlyphProgram || sHeadless) return;
  sGlyphProgram = glCreateProgram();
  AttachShader(sGlyphProgram, GL_VERTEX_SHADER, kGlyphVertexSource);
  AttachShader(sGlyphProgram, GL_FRAGMENT_SHADER, kGlyphFragmentSource);
  glBindAttribLocation(sGlyphProgram, kPositionArray, "aPosition");
  glLinkProgram(sGlyphProgram);
  sPixelToClipAt = glGetUniformLocation(sGlyphProgram, "uPixelToClip");
  sColorAt = glGetUniformLocation(sGlyphProgram, "uColor");
  BindProgram(sGlyphProgram);
  glUniform1i(glGetUniformLocation(sGlyphProgram, "uAtlas"), kAtlasUnit);
  BindProgram(sProgram[sRenderMode].name);
}

static void DeleteAtlas(Font& font) {
  if (font.atlas) glDeleteTextures(1, &font.atlas);
  font.atlas = 0;
}

void kvgfx::ForgetText() {
  if (sGlyphProgram) {
    Program glyphs{};
    glyphs.name = sGlyphProgram;
    DeleteProgram(glyphs);
  }
  sGlyphProgram = 0;
  for (Font& font : sFonts) {
    DeleteAtlas(font);
    font.used = false;
  }
  ForgetFontFiles();
}

// ---------------------------------------------------------------------------------------------
// Fonts

// Renders the 96 glyphs to 1-bit pictures; a glyph FreeType cannot render stays null and moves
// the pen by nothing.
static void RenderGlyphs(FT_Face face, const FontFile& file, Font& font,
                         FT_BitmapGlyph pictures[kFontGlyphs]) {
  for (int i = 0; i < kFontGlyphs; ++i) {
    pictures[i] = nullptr;
    Glyph& glyph = font.glyphs[i];
    glyph = Glyph{};
    if (FT_Load_Char(face, (FT_ULong)(kFirstGlyph + i), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) !=
        0) {
      continue;
    }
    if (file.embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (file.slant) FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = (float)slot->advance.x / 64.0f;
    const FT_Bitmap& bitmap = slot->bitmap;
    const size_t bytes = (size_t)((bitmap.width + 7) / 8) * bitmap.rows;
    if (bitmap.width == 0 || bitmap.rows == 0 || bytes > kGlyphBytesLimit ||
        bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      continue;
    }
    FT_Glyph picture = nullptr;
    if (FT_Get_Glyph(slot, &picture) != 0) continue;
    pictures[i] = (FT_BitmapGlyph)picture;
    glyph.width = (int)bitmap.width;
    glyph.height = (int)bitmap.rows;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
  }
}

// Places the pictures on shelves of an atlas about as wide as high. A picture that does not
// fit the driver's largest texture draws as a blank.
static void PlaceGlyphs(Font& font, FT_BitmapGlyph pictures[kFontGlyphs]) {
  // Headless, the atlas is only measured: any driver offers 2048.
  GLint maxSide = 2048;
  if (!sHeadless) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  long area = 0;
  int widest = 0;
  for (const Glyph& glyph : font.glyphs) {
    area += (long)(glyph.width + 1) * (glyph.height + 1);
    if (glyph.width > widest) widest = glyph.width;
  }
  int width = (int)std::ceil(std::sqrt((double)area));
  if (width < widest) width = widest;
  width = (width + 3) & ~3;  // whole 4-byte rows, the default unpack alignment
  if (width > maxSide) width = maxSide & ~3;

  int x = 0, y = 0, shelf = 0;
  for (int i = 0; i < kFontGlyphs; ++i) {
    Glyph& glyph = font.glyphs[i];
    if (!pictures[i]) continue;
    if (x + glyph.width > width) {
      x = 0;
      y += shelf + 1;
      shelf = 0;
    }
    if (glyph.width > width || y + glyph.height > maxSide) {
      FT_Done_Glyph((FT_Glyph)pictures[i]);
      pictures[i] = nullptr;
      glyph.width = glyph.height = 0;
      continue;
    }
    glyph.atlasX = x;
    glyph.atlasY = y;
    x += glyph.width + 1;
    if (glyph.height > shelf) shelf = glyph.height;
  }
  font.atlasWidth = width;
  font.atlasHeight = y + shelf;
}

// One byte per texel, 255 where the glyph has a pixel.
static void UploadAtlas(Font& font, FT_BitmapGlyph pictures[kFontGlyphs]) {
  if (font.atlasWidth <= 0 || font.atlasHeight <= 0 || sHeadless) return;
  unsigned char* texels = (unsigned char*)calloc((size_t)font.atlasWidth * font.atlasHeight, 1);
  for (int i = 0; i < kFontGlyphs; ++i) {
    if (!pictures[i]) continue;
    const Glyph& glyph = font.glyphs[i];
    const FT_Bitmap& bitmap = pictures[i]->bitmap;
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < glyph.height; ++row) {
      const unsigned char* bits = bitmap.buffer + (size_t)row * (size_t)pitch;
      unsigned char* texel =
          texels + (size_t)(glyph.atlasY + row) * font.atlasWidth + glyph.atlasX;
      for (int column = 0; column < glyph.width; ++column) {
        if (bits[column / 8] & (0x80 >> (column % 8))) texel[column] = 255;
      }
    }
  }
  Flush();  // binding the atlas unbinds the batch's picture
  glGenTextures(1, &font.atlas);
  UseTextureUnit(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, font.atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Any size will do on ES 2 only with edges clamped.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, font.atlasWidth, font.atlasHeight, 0, GL_ALPHA,
               GL_UNSIGNED_BYTE, texels);
  UseTextureUnit(GL_TEXTURE0);
  free(texels);
}

int KVGfxCreateFont(const char* face, int height, bool bold, bool italic) {
  int slot = 0;
  while (slot < kFontCapacity && sFonts[slot].used) ++slot;
  if (slot == kFontCapacity) return 0;
  Font& font = sFonts[slot];
  font = Font{};
  font.used = true;
  BuildGlyphProgram();
  ErrorsMayFollow();

  FontFile file;
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  // Without a face the font has no glyphs and text in it draws nothing.
  if (!face || height <= 0 || !FindFontFile(face, height, bold, italic, &file) ||
      FT_Init_FreeType(&library) != 0) {
    DebugPrintf("Cannot load font %s\n", face ? face : "(null)");
    return slot + 1;
  }
  if (FT_New_Face(library, file.path, file.index, &ftFace) != 0 ||
      FT_Set_Pixel_Sizes(ftFace, 0, (FT_UInt)height) != 0) {
    DebugPrintf("Cannot load font %s from %s\n", face, file.path);
    if (ftFace) FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    return slot + 1;
  }

  FT_BitmapGlyph pictures[kFontGlyphs];
  RenderGlyphs(ftFace, file, font, pictures);
  PlaceGlyphs(font, pictures);
  UploadAtlas(font, pictures);
  for (FT_BitmapGlyph picture : pictures) {
    if (picture) FT_Done_Glyph((FT_Glyph)picture);
  }
  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
  return slot + 1;
}

static Font* FontOf(int font) {
  if (font < 1 || font > kFontCapacity || !sFonts[font - 1].used) return nullptr;
  return &sFonts[font - 1];
}

void KVGfxDestroyFont(int font) {
  Font* record = FontOf(font);
  if (!record) return;
  DeleteAtlas(*record);
  record->used = false;
}

// ---------------------------------------------------------------------------------------------
// Printing

// Appends a glyph's quad, its corners on whole window pixels, to the vertices; false when it
// lies wholly off the picture.
static bool AddGlyphQuad(const Font& font, const Glyph& glyph, float penX, float penY, int pw,
                         int ph, float* vertices) {
  // Placed as glRasterPos and glBitmap place it: whole pixels below the pen's position, which
  // is allowed to fall a hair short of a whole pixel it stands on.
  const float kEpsilon = 0.0001f;
  const int x0 = (int)std::floor(penX + kEpsilon - (float)-glyph.left);
  const int y0 = (int)std::floor(penY + kEpsilon - (float)(glyph.height - glyph.top));
  const int x1 = x0 + glyph.width;
  const int y1 = y0 + glyph.height;
  if (x1 <= 0 || y1 <= 0 || x0 >= pw || y0 >= ph) return false;
  // The picture's top row is the atlas row at atlasY.
  const float u0 = (float)glyph.atlasX / (float)font.atlasWidth;
  const float u1 = (float)(glyph.atlasX + glyph.width) / (float)font.atlasWidth;
  const float vTop = (float)glyph.atlasY / (float)font.atlasHeight;
  const float vBottom = (float)(glyph.atlasY + glyph.height) / (float)font.atlasHeight;
  const float corners[6][kVertexFloats] = {
      {(float)x0, (float)y0, u0, vBottom}, {(float)x1, (float)y0, u1, vBottom},
      {(float)x1, (float)y1, u1, vTop},    {(float)x0, (float)y0, u0, vBottom},
      {(float)x1, (float)y1, u1, vTop},    {(float)x0, (float)y1, u0, vTop}};
  memcpy(vertices, corners, sizeof(corners));
  return true;
}

void KVGfxPrintFormat(int font, int x, int y, float r, float g, float b, const char* format, ...) {
  if (!format) return;
  const int w = sWidth;
  const int h = sHeight;
  // Text may start up to one window before the left and bottom edges, not past the right or top.
  if (x < (int)(sCamX - (float)(w / 2) + 1.0f) - w || x > (int)(sCamX + (float)(w / 2) - 1.0f) ||
      y < (int)(sCamY - (float)(h / 2) + 1.0f) - h || y > (int)(sCamY + (float)(h / 2) - 1.0f)) {
    return;
  }

  char text[kTextCapacity];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);

  // The pen starts where world drawing puts the point, in window pixels from the bottom left.
  const int pw = PictureWidth();
  const int ph = PictureHeight();
  const KVScreen& screen = KVScreenGet();
  sPenX = ((float)x - sCamX) * screen.scaleX + (float)pw * 0.5f;
  sPenY = ((float)y - sCamY) * screen.scaleY + (float)ph * 0.5f;
  KVGfxSetPosition(0.0f, 0.0f);

  const Font* record = FontOf(font);
  int quads = 0;
  for (const char* c = text; *c; ++c) {
    // Codes outside the font draw nothing and do not move the pen.
    const unsigned char code = (unsigned char)*c;
    if (!record || code < kFirstGlyph || code >= kFirstGlyph + kFontGlyphs) continue;
    const Glyph& glyph = record->glyphs[code - kFirstGlyph];
    if (glyph.width > 0 &&
        AddGlyphQuad(*record, glyph, sPenX, sPenY, pw, ph,
                     &sQuads[(size_t)quads * 6 * kVertexFloats])) {
      ++quads;
    }
    sPenX += glyph.advance;
  }

  if (!sHeadless) {
    Flush();  // before the viewport
    glViewport(0, 0, pw, ph);
  }
  if (quads > 0 && !sHeadless) {
    DrawUnnoted();
    // The print colour times the tint of the program in use, opaque: blending is off for text.
    const UniformValues* v = ValuesInUse();
    const float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* t = v ? v->tint : tint;
    BindProgram(sGlyphProgram);
    glUniform2f(sPixelToClipAt, 2.0f / (float)pw, 2.0f / (float)ph);
    glUniform4f(sColorAt, r * t[0], g * t[1], b * t[2], 1.0f);
    UseTextureUnit(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, record->atlas);
    UseTextureUnit(GL_TEXTURE0);
    UseBlending(false);
    StreamVertices(sQuads, quads * 6 * kVertexFloats);
    UseArray(kPositionArray, StreamBuffer(), kVertexFloats);
    UseNoArray(kSecondArray);
    glDrawArrays(GL_TRIANGLES, 0, quads * 6);
    UseBlending(sBlendMode != KV_BLEND_NONE);  // the blending in force stays on after the print
    BindProgram(sProgram[sRenderMode].name);
  }

  KVGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  UploadMatrix(kView, NormalView());
}

float KVGfxTextWidth(int font, const char* text) {
  const Font* record = FontOf(font);
  if (!record || !text) return 0.0f;
  float pixels = 0.0f;
  for (const char* c = text; *c; ++c) {
    const unsigned char code = (unsigned char)*c;
    if (code >= kFirstGlyph && code < kFirstGlyph + kFontGlyphs)
      pixels += record->glyphs[code - kFirstGlyph].advance;
  }
  // Glyphs keep their pixel size at any scale; positions are world units.
  return pixels / KVScreenGet().scaleX;
}

void KVGfxGetTextPen(float* x, float* y) {
  if (x) *x = sPenX;
  if (y) *y = sPenY;
}
