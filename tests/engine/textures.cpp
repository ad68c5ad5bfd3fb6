// Textures: PNG loading (fixtures written here at run time), memory textures, selection with a
// scroll offset, filter modes, unloading.
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GfxTest.h"

using namespace gfxtest;

namespace {

namespace fs = std::filesystem;

// Drives the KVGfxTexture calls against a live OpenGL context and checks both the records they
// return and the state GL then holds. PNG fixtures go into a temporary directory that the suite
// makes before its first test and removes after its last. Tests load a picture from there or from
// memory, read texels back through TexelOf or pixels from a drawn quad, and then unload it. The
// bound texture and the render mode are shared state: a test selects the mode before the texture,
// because the scroll offset goes into the program in use.
struct Texel {
  int r, g, b, a;
  bool operator==(const Texel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
// GoogleTest finds this through the namespace of Texel and uses it to print both sides of a failed
// EXPECT_EQ; without it they would show as raw bytes.
std::ostream& operator<<(std::ostream& os, const Texel& t) {
  return os << "(" << t.r << ", " << t.g << ", " << t.b << ", " << t.a << ")";
}

// Copies the whole of level 0 back and picks one texel, where row 0 is the first row uploaded. x
// and y must lie inside the texture. In a 64 x 32 picture, texel (0, 31) starts at byte (31 * 64 +
// 0) * 4 = 7936. Texture 0 is bound on return, so a caller that goes on to query or draw must bind
// its texture again.
Texel TexelOf(KVGfxTexture* texture, int x, int y) {
  GLint width = 0, height = 0;
  glBindTexture(GL_TEXTURE_2D, *texture->name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  // RGBA rows are a multiple of four bytes long, so GL's default pack alignment adds no padding
  // and this size is exact.
  std::vector<unsigned char> pixels((size_t)width * (size_t)height * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  const unsigned char* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class TextureTest : public GfxTest {
 protected:
  // mkdtemp overwrites the X's in place, which is why the pattern is a writable array and not a
  // string literal. All tests of the suite share the directory, so a fixture name used twice
  // overwrites the earlier file.
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/kvgfx-textures-XXXXXX";
    sDir = mkdtemp(pattern);
  }
  static void TearDownTestSuite() { fs::remove_all(sDir); }

  // Writes a PNG of the given libpng format from 8-bit samples, rows top first.
  static std::string WritePng(const std::string& name, int width, int height, png_uint_32 format,
                              const std::vector<unsigned char>& samples) {
    const std::string path = sDir + "/" + name;
    png_image image;
    // libpng's simplified API expects a zeroed structure with its version set before the first
    // call.
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = format;
    // The first 0 asks for no conversion to 8 bits. The second is the row stride, which libpng
    // then works out as tightly packed rows, so samples must hold width * height * channels bytes.
    // The colour map may be null because the formats used here have none.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0, nullptr))
        << image.message;
    return path;
  }

  static std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string path = sDir + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
  }

  // 64 x 32: opaque red top-left, green top-right, blue bottom-left texel, white elsewhere.
  static std::string CornersPng(const std::string& name) {
    // Filling with 255 makes every texel opaque white, so the lambda below changes only colour and
    // leaves alpha alone.
    std::vector<unsigned char> rgba(64 * 32 * 4, 255);
    auto set = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
      unsigned char* p = &rgba[(size_t)(y * 64 + x) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = b;
    };
    set(0, 0, 255, 0, 0);
    set(63, 0, 0, 255, 0);
    set(0, 31, 0, 0, 255);
    return WritePng(name, 64, 32, PNG_FORMAT_RGBA, rgba);
  }

  static std::string sDir;
};
std::string TextureTest::sDir;

// Three corners of different colours tell a vertical flip from a horizontal one: upside down, blue
// would show at (0, 0); mirrored, green would.
TEST_F(TextureTest, PngTopRowIsTheTopOfTheQuad) {
  const std::string path = CornersPng("corners.png");
  KVGfxTexture* texture = KVGfxTextureLoad(path.c_str());
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->path, path.c_str());
  EXPECT_EQ(TexelOf(texture, 0, 0), (Texel{255, 0, 0, 255}));
  EXPECT_EQ(TexelOf(texture, 63, 0), (Texel{0, 255, 0, 255}));
  EXPECT_EQ(TexelOf(texture, 0, 31), (Texel{0, 0, 255, 255}));

  // Drawn at its own size, each texel is one pixel in place; the texture program needs a tint.
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxTextureSet(texture, 0.0f, 0.0f);
  DrawScaled(quad, 0.0f, 0.0f, 64.0f, 32.0f);
  KVGfxMeshFree(quad);
  // The quad is centred on pixel (640, 360), so it starts at 640 - 32 = 608 and 360 - 16 = 344 and
  // ends at 671 and 375. Pixel rows count downwards here.
  EXPECT_TRUE(Near(Pixel(608, 344), {255, 0, 0})) << Pixel(608, 344);
  EXPECT_TRUE(Near(Pixel(671, 344), {0, 255, 0})) << Pixel(671, 344);
  EXPECT_TRUE(Near(Pixel(608, 375), {0, 0, 255})) << Pixel(608, 375);
  // This is texel (1, 1), the diagonal neighbour of the red corner; pure white shows that nothing
  // bled over.
  EXPECT_TRUE(Near(Pixel(609, 345), {255, 255, 255})) << Pixel(609, 345);

  // The query reads the texture that KVGfxTextureSet left bound. GL's own defaults are
  // GL_NEAREST_MIPMAP_LINEAR and GL_LINEAR, so GL_NEAREST in both must have been set on purpose.
  GLint minFilter = 0, magFilter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  EXPECT_EQ(minFilter, GL_NEAREST);
  EXPECT_EQ(magFilter, GL_NEAREST);
  KVGfxTextureUnload(texture);
}

struct FormatCase {
  const char* name;
  png_uint_32 format;
  // In the channel order of format; its length is also the number of bytes per pixel.
  std::vector<unsigned char> firstPixel;
  Texel expected;
};

// Gray is repeated into red, green and blue, and a layout without alpha becomes opaque. Colour
// must not be multiplied by alpha: 10, 20, 30 at alpha 40 comes back unchanged.
TEST_F(TextureTest, PngsOfEveryLayoutBecomeRgba) {
  const FormatCase cases[] = {
      {"rgba", PNG_FORMAT_RGBA, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"rgb", PNG_FORMAT_RGB, {10, 20, 30}, {10, 20, 30, 255}},
      {"bgra", PNG_FORMAT_BGRA, {30, 20, 10, 200}, {10, 20, 30, 200}},
      {"gray", PNG_FORMAT_GRAY, {77}, {77, 77, 77, 255}},
      {"gray alpha", PNG_FORMAT_GA, {77, 128}, {77, 77, 77, 128}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 3 x 2, the first pixel as given, the rest zero.
    std::vector<unsigned char> samples(3 * 2 * c.firstPixel.size(), 0);
    std::copy(c.firstPixel.begin(), c.firstPixel.end(), samples.begin());
    const std::string path = WritePng(std::string(c.name) + ".png", 3, 2, c.format, samples);
    KVGfxTexture* texture = KVGfxTextureLoad(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TexelOf(texture, 0, 0), c.expected);
    GLint width = 0, height = 0;
    // TexelOf has unbound the texture, so the size queries need it bound again.
    glBindTexture(GL_TEXTURE_2D, *texture->name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    KVGfxTextureUnload(texture);
  }
}

// With its terminator, a path of 255 characters takes 256 bytes, the longest accepted. Since the
// file for the longer path exists too, its refusal can only come from the length.
TEST_F(TextureTest, PathsOf256CharactersOrMoreAreRefused) {
  const std::string folder = sDir + "/";
  const std::string corners = CornersPng("c.png");
  // Names that bring the whole path to 255 and 256 characters, both files present.
  const std::string path255 = folder + std::string(255 - folder.size() - 4, 'a') + ".png";
  // The 4 stands for ".png". The folder with its slash has 27 characters, so this name gets 256 -
  // 27 - 4 = 225 letters, one more than the name above.
  const std::string path256 = folder + std::string(256 - folder.size() - 4, 'a') + ".png";
  ASSERT_EQ(path255.size(), 255u);
  ASSERT_EQ(path256.size(), 256u);
  fs::copy_file(corners, path255);
  fs::copy_file(corners, path256);

  KVGfxTexture* texture = KVGfxTextureLoad(path255.c_str());
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->path, path255.c_str());
  EXPECT_EQ(TexelOf(texture, 0, 0), (Texel{255, 0, 0, 255}));
  KVGfxTextureUnload(texture);

  testing::internal::CaptureStdout();
  EXPECT_EQ(KVGfxTextureLoad(path256.c_str()), nullptr);
  // No such file exists, yet the captured output must stay empty: a path that is too long is
  // refused silently, unlike a file that fails to load.
  EXPECT_EQ(KVGfxTextureLoad((path256 + std::string(1000, 'b')).c_str()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Whatever the cause, a failed load returns null and prints a single line that names the path; the
// wording after the colon is left open.
TEST_F(TextureTest, MissingOrBrokenFilesGiveNullAndOneLine) {
  // A valid PNG cut short in its image data.
  const std::string whole = CornersPng("whole.png");
  std::string bytes;
  {
    FILE* f = fopen(whole.c_str(), "rb");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
    fclose(f);
  }
  // Guards the cut of 40 bytes below. More than 40 remain, enough for the 8-byte signature and the
  // 25-byte header chunk, so reading gets past the header before it fails.
  ASSERT_GT(bytes.size(), 80u);
  // A directory can be opened for reading on Linux and fails only once it is read, a different
  // path from the missing file.
  fs::create_directory(sDir + "/folder.png");
  const std::string cases[] = {
      sDir + "/missing.png",
      WriteBytes("empty.png", ""),
      WriteBytes("garbage.png", "this is not a picture at all, only words"),
      WriteBytes("signature-only.png", bytes.substr(0, 8)),
      WriteBytes("truncated.png", bytes.substr(0, bytes.size() - 40)),
      sDir + "/folder.png",
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStdout();
    EXPECT_EQ(KVGfxTextureLoad(path.c_str()), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(output.rfind("Cannot load texture " + path + ": ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  EXPECT_EQ(KVGfxTextureLoad(nullptr), nullptr);
}

// Sixteen different bytes expose any swap of channels, columns or rows: texel (0, 1) starts at
// byte (1 * 2 + 0) * 4 = 8, which holds 9. A texture from memory has an empty path.
TEST_F(TextureTest, MemoryTextureKeepsRowsInMemoryOrder) {
  const unsigned char pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(pixels, 2, 2);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->path[0], '\0');
  EXPECT_EQ(TexelOf(texture, 0, 0), (Texel{1, 2, 3, 4}));
  EXPECT_EQ(TexelOf(texture, 1, 0), (Texel{5, 6, 7, 8}));
  EXPECT_EQ(TexelOf(texture, 0, 1), (Texel{9, 10, 11, 12}));
  KVGfxTextureUnload(texture);
}

struct OffsetCase {
  float u, v;
  float expectedU, expectedV;
};

// Only values above one are reduced, into the range above 0 up to and including 1: 2.25 becomes
// 0.25, while 3.0 becomes 1.0 and not 0. Exactly 1 and everything below it, negatives included,
// pass unchanged.
TEST_F(TextureTest, OffsetsAboveOneAreBroughtBackIntoRange) {
  const OffsetCase cases[] = {
      {2.25f, -0.5f, 0.25f, -0.5f},
      {1.0f, 1.0f, 1.0f, 1.0f},
      {1.5f, 3.0f, 0.5f, 1.0f},
      {0.75f, -7.25f, 0.75f, -7.25f},
      {1.0001f, 100.125f, 0.0001f, 0.125f},
      // Far too large for subtracting one to change it; must still come back (and not hang).
      {1.0e9f, 3.0e30f, 1.0f, 1.0f},
  };
  const unsigned char white[] = {255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(white, 1, 1);
  const GLuint program = ProgramOf(KV_RENDER_MODE_TEXTURE);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    KVGfxTextureSet(texture, c.u, c.v);
    float offset[2];
    ReadUniform(program, "uTextureOffset", offset);
    EXPECT_NEAR(offset[0], c.expectedU, 1e-4f);
    EXPECT_NEAR(offset[1], c.expectedV, 1e-4f);
    // Starting at -1 keeps a failed query from passing as texture unit 0.
    GLint sampler = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "uTexture"), &sampler);
    EXPECT_EQ(sampler, 0);
  }
  KVGfxTextureUnload(texture);
}

// Three steps that build on each other: the offset set first must survive both the null call and
// the call made with no program in use.
TEST_F(TextureTest, NullUnbindsAndKeepsTheOffset) {
  const unsigned char white[] = {255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(white, 1, 1);
  const GLuint program = ProgramOf(KV_RENDER_MODE_TEXTURE);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxTextureSet(texture, 0.5f, 0.25f);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ((GLuint)bound, *texture->name);

  KVGfxTextureSet(nullptr, 0.75f, 0.75f);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  float offset[2];
  ReadUniform(program, "uTextureOffset", offset);
  // Exact comparison works because 0.5 and 0.25 have exact float values and need no reduction.
  EXPECT_EQ(offset[0], 0.5f);
  EXPECT_EQ(offset[1], 0.25f);

  // Without a program the texture is still bound, and no uniform changes.
  KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
  KVGfxTextureSet(texture, 0.125f, 0.125f);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ((GLuint)bound, *texture->name);
  ReadUniform(program, "uTextureOffset", offset);
  EXPECT_EQ(offset[0], 0.5f);
  KVGfxTextureUnload(texture);
}

struct ScrollCase {
  float offsetU;
  Rgb leftQuarter, rightQuarter;
};

TEST_F(TextureTest, OffsetScrollsThePictureAndWrapsAround) {
  // Four columns: red, green, blue, white.
  const unsigned char columns[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(columns, 4, 1);
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  const ScrollCase cases[] = {
      {0.0f, red, white},
      // Shifted left by a quarter: the first quarter comes back at the right end.
      {0.25f, green, red},
      {1.5f, blue, green},
      // Below zero the texture's own repeat wrap applies.
      {-0.25f, white, blue},
  };
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.offsetU);
    KVGfxStart();
    KVGfxTextureSet(texture, c.offsetU, 0.0f);
    DrawScaled(quad, 0.0f, 0.0f, 400.0f, 100.0f);
    // Middle of the first and of the last quarter of the quad (x from 440 to 839).
    EXPECT_TRUE(Near(Pixel(490, 360), c.leftQuarter)) << Pixel(490, 360);
    EXPECT_TRUE(Near(Pixel(790, 360), c.rightQuarter)) << Pixel(790, 360);
  }
  KVGfxMeshFree(quad);
  KVGfxTextureUnload(texture);
}

TEST_F(TextureTest, TextureModeSetsBothFiltersOfTheBoundTexture) {
  struct ModeCase {
    int mode;
    GLint filter;  // expected afterwards
    const char* output;
  };
  // The order of rows matters: an unsupported mode must leave the filters as they were, so rows
  // two and four expect the filter set by the row before them.
  const ModeCase cases[] = {
      {1, GL_LINEAR, ""},
      {2, GL_LINEAR, "Unsupported texture mode!\n"},
      {0, GL_NEAREST, ""},
      {-1, GL_NEAREST, "Unsupported texture mode!\n"},
  };
  const unsigned char white[] = {255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(white, 1, 1);
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  // KVGfxSetTextureMode takes no texture and acts on the bound one, so this has to come first.
  KVGfxTextureSet(texture, 0, 0);
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    testing::internal::CaptureStdout();
    KVGfxSetTextureMode(c.mode);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, c.filter);
    EXPECT_EQ(magFilter, c.filter);
  }
  KVGfxTextureUnload(texture);
}

TEST_F(TextureTest, SavingOnlySaysItIsNotAvailable) {
  const unsigned char white[] = {255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(white, 1, 1);
  const std::string path = sDir + "/saved.png";
  struct SaveCase {
    KVGfxTexture* texture;
    const char* path;
    const char* output;
  };
  // The message appears only when both arguments are given; a null texture or path returns without
  // output.
  const SaveCase cases[] = {
      {texture, path.c_str(),
       "KVGfxSaveTextureToFile not supported in the OpenGL version of the Quorvex!\n"},
      {nullptr, path.c_str(), ""},
      {texture, nullptr, ""},
  };
  for (const SaveCase& c : cases) {
    testing::internal::CaptureStdout();
    KVGfxSaveTextureToFile(c.texture, c.path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
  }
  EXPECT_FALSE(fs::exists(path));
  KVGfxTextureUnload(texture);
}

TEST_F(TextureTest, UnloadDeletesTheTexture) {
  const unsigned char white[] = {255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(white, 1, 1);
  // Copied out beforehand so that the check after unloading does not read the record.
  const GLuint name = *texture->name;
  EXPECT_TRUE(glIsTexture(name));
  KVGfxTextureUnload(texture);
  EXPECT_FALSE(glIsTexture(name));
  KVGfxTextureUnload(nullptr);

  KVGfxTexture record;
  // A non-zero fill keeps a field that initialization skips from passing as zero.
  memset(&record, 0x55, sizeof(record));
  KVGfxTextureInitialize(&record);
  ASSERT_NE(record.name, nullptr);
  EXPECT_EQ(*record.name, 0u);
  // The GL name lives in its own heap block. The record itself is on the stack, so only that block
  // is freed here instead of unloading the record.
  free(record.name);
}

}  // namespace
