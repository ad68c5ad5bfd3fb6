// Renders every picture of the manifest into one PNG, each over a checkerboard (so
// transparency shows) with its name, size and frame count, for looking the art over.
//   contactsheet MANIFEST RUN_DIR OUT.png [SCALE_LIMIT_PX]

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Manifest.h"

// Loads the manifest's png entries, lays them out in rows on a sheet of fixed width, draws them
// with labels and writes the sheet as one PNG. Layout runs before drawing because the sheet's
// height, and so the canvas buffer, is known only once every tile has its place. The pictures and
// their places are two lists matched by index. FontOpen sets the shared FreeType face that
// DrawText uses; with no face the text is left out and the pictures are still drawn.
struct Canvas {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

// The frame count comes from the manifest, the size from the file. Pixels are packed rows from the
// top, four bytes each, with colour not multiplied by alpha.
struct Picture {
  std::string name;
  int w = 0, h = 0, frames = 1;
  std::vector<uint8_t> rgba;
  bool ok = false;
};

static FT_Library gFreeType = nullptr;
static FT_Face gFace = nullptr;

// Fontconfig answers with the closest font it has, so another face may be used where this one is
// not installed. Both substitute calls must come before the match, which expects a completed
// pattern.
static bool FontOpen(int pixels) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Play:bold"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FT_Init_FreeType(&gFreeType) == 0 &&
            FT_New_Face(gFreeType, reinterpret_cast<const char*>(file), 0, &gFace) == 0 &&
            FT_Set_Pixel_Sizes(gFace, 0, pixels) == 0;
  // `file` points into `match`, so the match may go only after FreeType has opened the file.
  FcPatternDestroy(match);
  return ok;
}

// Points outside the canvas are dropped, so callers need not clip. The canvas alpha is left alone
// and stays at the 255 main fills in. White at alpha 128 over 34 gives (255 * 128 + 34 * 127) /
// 255 = 144.
static void Blend(Canvas* c, int x, int y, uint8_t r, uint8_t g, uint8_t b, int a) {
  if (x < 0 || y < 0 || x >= c->w || y >= c->h || a <= 0) return;
  uint8_t* p = &c->rgba[(static_cast<size_t>(y) * c->w + x) * 4];
  p[0] = static_cast<uint8_t>((r * a + p[0] * (255 - a)) / 255);
  p[1] = static_cast<uint8_t>((g * a + p[1] * (255 - a)) / 255);
  p[2] = static_cast<uint8_t>((b * a + p[2] * (255 - a)) / 255);
}

static void DrawText(Canvas* c, int x, int baseline, const std::string& s, uint8_t r, uint8_t g,
                     uint8_t b) {
  if (!gFace) return;
  for (char ch : s) {
    // A nonzero result is an error: the character is skipped and takes no room.
    if (FT_Load_Char(gFace, static_cast<unsigned char>(ch), FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = gFace->glyph;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row)
      for (unsigned col = 0; col < slot->bitmap.width; ++col)
        Blend(c, x + slot->bitmap_left + static_cast<int>(col),
              baseline - slot->bitmap_top + static_cast<int>(row), r, g, b,
              slot->bitmap.buffer[row * slot->bitmap.pitch + col]);
    // The advance is in 1/64 pixel, so 512 moves the pen 8 pixels.
    x += static_cast<int>(slot->advance.x >> 6);
  }
}

static bool LoadPicture(const std::string& file, Picture* p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // Set before the buffer is sized, as PNG_IMAGE_SIZE depends on the format. libpng then converts
  // any kind of PNG to four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  p->w = static_cast<int>(image.width);
  p->h = static_cast<int>(image.height);
  p->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// Draws the picture at (x, y) shrunk by `scale` (area average), over a checkerboard.
static void DrawPicture(Canvas* c, const Picture& p, int x, int y, float scale) {
  // At least one pixel each way, so a very thin picture still shows and the divisions by dw and dh
  // below hold.
  const int dw = std::max(1, static_cast<int>(p.w * scale + 0.5f));
  const int dh = std::max(1, static_cast<int>(p.h * scale + 0.5f));
  for (int dy = 0; dy < dh; ++dy) {
    for (int dx = 0; dx < dw; ++dx) {
      const bool dark = ((dx / 8) + (dy / 8)) % 2 == 0;
      const uint8_t bg = dark ? 34 : 52;
      // The source columns that fall on this target column. From 100 to 30 wide, the first three
      // take 0-2, 3-5 and 6-9: neighbours meet with no gap or overlap. The box holds at least one
      // pixel.
      const int sx0 = dx * p.w / dw, sx1 = std::max(sx0 + 1, (dx + 1) * p.w / dw);
      const int sy0 = dy * p.h / dh, sy1 = std::max(sy0 + 1, (dy + 1) * p.h / dh);
      long sum[4] = {0, 0, 0, 0};
      int count = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const uint8_t* s = &p.rgba[(static_cast<size_t>(sy) * p.w + sx) * 4];
          // Colour is weighted by alpha, so clear pixels do not darken the edges. One opaque red
          // and one clear black pixel average to full red (65025 / 255 = 255) at alpha 127.
          for (int k = 0; k < 3; ++k) sum[k] += s[k] * s[3];
          sum[3] += s[3];
          ++count;
        }
      uint8_t* d = &c->rgba[(static_cast<size_t>(y + dy) * c->w + x + dx) * 4];
      d[0] = bg;
      d[1] = bg;
      d[2] = static_cast<uint8_t>(bg + 10);
      // A fully clear box leaves the checkerboard as it is; its alpha sum of 0 could not be
      // divided by.
      if (sum[3] > 0) {
        const int a = static_cast<int>(sum[3] / count);
        Blend(c, x + dx, y + dy, static_cast<uint8_t>(sum[0] / sum[3]),
              static_cast<uint8_t>(sum[1] / sum[3]), static_cast<uint8_t>(sum[2] / sum[3]), a);
      }
    }
  }
  // Ticks under the picture where one frame ends and the next begins.
  for (int f = 1; f < p.frames; ++f) {
    // With 4 frames drawn 200 wide, the ticks stand at 50, 100 and 150.
    const int fx = x + dw * f / p.frames;
    for (int k = 0; k < 6; ++k) Blend(c, fx, y + dh + k, 255, 64, 200, 255);
  }
}

static bool SavePng(const Canvas& c, const char* file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(c.w);
  image.height = static_cast<png_uint_32>(c.h);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means rows packed without gaps, top row first, as Canvas holds them.
  return png_image_write_to_file(&image, file, 0, c.rgba.data(), 0, nullptr) != 0;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::printf("usage: contactsheet MANIFEST RUN_DIR OUT.png [LIMIT_PX]\n");
    return 2;
  }
  // Longest side of a drawn picture in pixels. Text that is not a number reads as 0 and so becomes
  // 64.
  const int limit = argc > 4 ? std::max(64, std::atoi(argv[4])) : 360;
  std::vector<ManifestEntry> entries;
  std::string error;
  if (!ManifestRead(argv[1], &entries, &error)) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::vector<Picture> pictures;
  for (const ManifestEntry& e : entries) {
    if (e.kind != "png") continue;
    Picture p;
    p.name = e.path;
    p.frames = e.c;
    p.ok = LoadPicture(std::string(argv[2]) + "/" + e.path, &p);
    if (!p.ok) std::printf("%s: cannot read\n", e.path.c_str());
    // A picture that failed to load is kept too, so the sheet shows its name with a MISSING mark.
    pictures.push_back(p);
  }
  FontOpen(13);

  // Shelf layout: left to right, a new row when the next tile does not fit.
  const int sheetW = 1920, pad = 14, label = 34;
  struct Place { int x, y; float scale; };
  std::vector<Place> places;
  int x = pad, y = pad, rowH = 0;
  for (const Picture& p : pictures) {
    const int pw = p.ok ? p.w : 120, ph = p.ok ? p.h : 40;
    // The tighter side decides, and 1 as the upper bound means nothing is enlarged. At a limit of
    // 360, 1440 x 720 gets min(0.25, 0.5) = 0.25 and is drawn 360 x 180.
    const float scale = std::min(1.0f, std::min(static_cast<float>(limit) / pw,
                                                static_cast<float>(limit) / ph));
    const int tw = std::max(static_cast<int>(pw * scale + 0.5f), 170);
    const int th = static_cast<int>(ph * scale + 0.5f) + label;
    // Tiles 360 wide start at 14, 388, 762, 1136 and 1510; a sixth at 1884 would pass 1920 and
    // opens a new row below the tallest tile of this one.
    if (x + tw + pad > sheetW) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    places.push_back({x, y, scale});
    x += tw + pad;
    rowH = std::max(rowH, th);
  }
  Canvas c;
  c.w = sheetW;
  c.h = y + rowH + pad;
  c.rgba.assign(static_cast<size_t>(c.w) * c.h * 4, 0);
  for (size_t i = 0; i < c.rgba.size(); i += 4) {
    c.rgba[i] = 14;
    c.rgba[i + 1] = 16;
    c.rgba[i + 2] = 24;
    c.rgba[i + 3] = 255;
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    const Place& at = places[i];
    int labelY = at.y;
    if (p.ok) {
      DrawPicture(&c, p, at.x, at.y, at.scale);
      // Rounded just as in the layout, so the label starts where the tile's height reserved room
      // for it.
      labelY += static_cast<int>(p.h * at.scale + 0.5f);
    } else {
      DrawText(&c, at.x, at.y + 20, "MISSING", 255, 80, 80);
      labelY += 40;
    }
    std::string name = p.name;
    // Searching back from position 0 matches only at the start; the prefix is 10 characters long.
    if (name.rfind("Art Asset/", 0) == 0) name = name.substr(10);
    char info[96];
    std::snprintf(info, sizeof info, "%d x %d, %d frame%s%s", p.w, p.h, p.frames,
                  p.frames == 1 ? "" : "s", at.scale < 1.0f ? " (shrunk)" : "");
    DrawText(&c, at.x, labelY + 15, name, 220, 236, 255);
    DrawText(&c, at.x, labelY + 30, info, 140, 160, 190);
  }
  if (!SavePng(c, argv[3])) {
    std::printf("cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("contact sheet: %s (%zu pictures)\n", argv[3], pictures.size());
  return 0;
}
