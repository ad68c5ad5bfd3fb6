// Quorvex graphics, text: bitmap fonts from fontconfig and FreeType in display lists, and
// printing with them.
#define KV_FILE "KVGraphics"
#include "KVSystem.h"

#include "KVGraphicsParts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace kvgfx;

enum { kFontGlyphs = 96, kFirstGlyph = 32 };

// ---------------------------------------------------------------------------------------------
// Bitmap text

// The font file fontconfig picks for the face, or false when there is none.
static bool FindFontFile(const char* face, int height, bool bold, bool italic, char* file,
                         size_t fileSize, int* index, bool* embolden, bool* slant) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)face);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, (double)height);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(bold ? 700 : 100));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;

  bool found = false;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      strlen((const char*)path) < fileSize) {
    strcpy(file, (const char*)path);
    found = true;
  }
  if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  // The face may lack the weight or slant asked for; like the system font mapper, fake it.
  FcBool emboldenFlag = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &emboldenFlag);
  *embolden = emboldenFlag == FcTrue;
  int matchedSlant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
  *slant = italic && matchedSlant == FC_SLANT_ROMAN;
  FcPatternDestroy(match);
  return found;
}

// Compiles the glyph of the loaded slot into the current display list, rows bottom up as
// glBitmap wants them.
static void CompileGlyph(const FT_GlyphSlot glyph, unsigned char* rows, size_t rowsSize) {
  const FT_Bitmap& bitmap = glyph->bitmap;
  const float advance = (float)glyph->advance.x / 64.0f;
  const int width = (int)bitmap.width;
  const int height = (int)bitmap.rows;
  const int bytesPerRow = (width + 7) / 8;
  if (width == 0 || height == 0 || (size_t)(bytesPerRow * height) > rowsSize ||
      bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    glBitmap(0, 0, 0.0f, 0.0f, advance, 0.0f, nullptr);
    return;
  }
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int row = 0; row < height; ++row) {
    const unsigned char* source = bitmap.buffer + (size_t)row * (size_t)pitch;
    memcpy(rows + (size_t)(height - 1 - row) * (size_t)bytesPerRow, source, (size_t)bytesPerRow);
  }
  glBitmap(width, height, (float)-glyph->bitmap_left, (float)(height - glyph->bitmap_top),
           advance, 0.0f, rows);
}

int KVGfxCreateFont(const char* face, int height, bool bold, bool italic) {
  const GLuint base = glGenLists(kFontGlyphs);
  if (!base) return 0;

  char file[1024];
  int index = 0;
  bool embolden = false, slant = false;
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  // Without a face the lists stay empty and text in this font draws nothing.
  if (!face || height <= 0 ||
      !FindFontFile(face, height, bold, italic, file, sizeof(file), &index, &embolden, &slant) ||
      FT_Init_FreeType(&library) != 0) {
    DebugPrintf("Cannot load font %s\n", face ? face : "(null)");
    return (int)base;
  }
  if (FT_New_Face(library, file, index, &ftFace) != 0 ||
      FT_Set_Pixel_Sizes(ftFace, 0, (FT_UInt)height) != 0) {
    DebugPrintf("Cannot load font %s from %s\n", face, file);
    if (ftFace) FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    return (int)base;
  }

  static unsigned char rows[64 * 1024];
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  for (int i = 0; i < kFontGlyphs; ++i) {
    glNewList(base + (GLuint)i, GL_COMPILE);
    if (FT_Load_Char(ftFace, (FT_ULong)(kFirstGlyph + i), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) ==
        0) {
      if (embolden) FT_GlyphSlot_Embolden(ftFace->glyph);
      if (slant) FT_GlyphSlot_Oblique(ftFace->glyph);
      if (FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_MONO) == 0) {
        CompileGlyph(ftFace->glyph, rows, sizeof(rows));
      }
    }
    glEndList();
  }
  glPopClientAttrib();

  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
  return (int)base;
}

void KVGfxDestroyFont(int font) {
  if (font > 0) glDeleteLists((GLuint)font, kFontGlyphs);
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

  // A viewport three pictures wide keeps raster positions up to one window beyond each edge
  // valid; the view's scale shrinks by as much so that positions still land where they belong.
  const int pw = PictureWidth();
  const int ph = PictureHeight();
  glViewport(-pw, -ph, 3 * pw, 3 * ph);
  KVGfxSetPosition(0.0f, 0.0f);
  UploadMatrix(kView, View(KVSysGetFullScreenScaleX() / 3.0f, KVSysGetFullScreenScaleY() / 3.0f));
  KVGfxSetBlendColor(r, g, b, 1.0f);
  // Mesa runs glRasterPos through the program with aPosition's current value rather than the
  // raster coordinates, so both carry the point.
  PrepareDraw();
  glVertexAttrib4f(kPositionArray, (float)x, (float)y, 0.0f, 1.0f);
  glRasterPos2f((float)x, (float)y);

  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // Codes outside the font would call whatever lists follow it, another font's among them.
  int length = 0;
  for (const char* c = text; *c; ++c) {
    const unsigned char code = (unsigned char)*c;
    if (code >= kFirstGlyph && code < kFirstGlyph + kFontGlyphs) text[length++] = (char)code;
  }

  if (font > 0) {
    // Bitmap fragments reach the program without the vertex colour, so their alpha is not the
    // text's; blending would hide the text. Drawn opaque, it looks as at full alpha.
    glPushAttrib(GL_LIST_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glListBase((GLuint)(font - kFirstGlyph));
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
  }

  KVGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  glViewport(0, 0, pw, ph);
  UploadMatrix(kView, NormalView());
}
