// Pictures made to hurt: sizes declared far beyond the data, beyond the driver's texture
// limit, beyond any picture of the game, and window icons larger than the X server takes.
// Each ended the game once; now a texture is refused with one line and an icon is shrunk.
#include <SDL.h>
#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GfxTest.h"
#include "KVImage.h"

// After gtest: the X11 headers it brings define None and Bool, names gtest uses.
#include <SDL_syswm.h>

using namespace gfxtest;

namespace {

namespace fs = std::filesystem;

uint32_t Crc(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(uint32_t v) {
  return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

std::string Chunk(const std::string& type, const std::string& data) {
  return BigEndian((uint32_t)data.size()) + type + data + BigEndian(Crc(type + data));
}

class HostilePictures : public GfxTest {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/kvgfx-hostile-XXXXXX";
    sDir = mkdtemp(pattern);
  }
  static void TearDownTestSuite() { fs::remove_all(sDir); }

  // A PNG that is only its signature, a header declaring width x height (8-bit RGBA), the
  // first two bytes of its pixel data and its end: under a hundred bytes that once made the
  // loader allocate from the header alone.
  static std::string HeaderOnly(uint32_t width, uint32_t height) {
    const std::string path = sDir + "/header-" + std::to_string(width) + "x" +
                             std::to_string(height) + ".png";
    const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5);
    const std::string bytes = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", "\x78\x9c") +
                              Chunk("IEND", "");
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
  }

  // A valid black-and-white PNG: one bit per pixel, so even 16384 x 16384 is a small file
  // written in a moment, yet decodes to four bytes per pixel.
  static std::string BlackAndWhite(int width, int height) {
    const std::string path =
        sDir + "/bw-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    FILE* f = fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row((size_t)(width + 7) / 8, 0xAA);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return path;
  }

  static int MaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
  }

  static std::string sDir;
};
std::string HostilePictures::sDir;

enum Refusal { kLoads, kTextureLimit, kBudget };

struct PictureCase {
  const char* what;
  std::string path;
  int width, height;
  Refusal refusal;
};

TEST_F(HostilePictures, OversizedPicturesAreRefusedWithOneLineAndNoGlError) {
  const int limit = MaxTextureSize();
  ASSERT_GE(limit, 4096);
  const PictureCase cases[] = {
      {"a 100000 x 100000 header with no pixels", HeaderOnly(100000, 100000), 100000, 100000,
       kTextureLimit},
      {"a header whose byte count wraps in 32 bits", HeaderOnly(32768, 32769), 32768, 32769,
       kTextureLimit},
      {"a 16384 x 16384 header with no pixels", HeaderOnly(16384, 16384), 16384, 16384,
       limit >= 16384 ? kBudget : kTextureLimit},
      {"one pixel wider than the driver takes", BlackAndWhite(limit + 1, 1), limit + 1, 1,
       kTextureLimit},
      {"one pixel taller than the driver takes", BlackAndWhite(1, limit + 1), 1, limit + 1,
       kTextureLimit},
      {"a whole 16384 x 16384 picture", BlackAndWhite(16384, 16384), 16384, 16384,
       limit >= 16384 ? kBudget : kTextureLimit},
      {"a column just over the budget", BlackAndWhite(4097, 4096), 4097, 4096, kBudget},
      {"exactly the budget", BlackAndWhite(4096, 4096), 4096, 4096, kLoads},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    KVGfxTexture* texture = KVGfxTextureLoad(c.path.c_str());
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    switch (c.refusal) {
      case kLoads: {
        ASSERT_NE(texture, nullptr) << output;
        EXPECT_EQ(output, "");
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, *texture->name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        KVGfxTextureUnload(texture);
        break;
      }
      case kTextureLimit:
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(output, "Cannot load texture " + c.path + ": " + size +
                              " is larger than the graphics driver's texture limit of " +
                              std::to_string(limit) + "\n");
        break;
      case kBudget:
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(output, "Cannot load texture " + c.path + ": " + size +
                              " is more than the picture budget of 16777216 pixels\n");
        break;
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  }
}

// Width and height of the window's icon as the X server holds it, or (0, 0) without one.
struct IconSize {
  long width = 0, height = 0;
};

IconSize WindowIconSize() {
  SDL_PumpEvents();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  IconSize size;
  if (!SDL_GetWindowWMInfo((SDL_Window*)KVSysGetWindowHandle(), &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return size;
  }
  const std::string command =
      "xprop -id " + std::to_string((unsigned long)info.info.x11.window) +
      " -f _NET_WM_ICON 32c ' = $0, $1\n' _NET_WM_ICON";
  FILE* pipe = popen(command.c_str(), "r");
  char head[128] = {0};
  if (pipe) {
    if (fgets(head, sizeof(head), pipe)) {
      const char* values = strstr(head, " = ");
      if (values) sscanf(values, " = %ld, %ld", &size.width, &size.height);
    }
    char rest[65536];
    while (fread(rest, 1, sizeof(rest), pipe) > 0) {
    }
    pclose(pipe);
  }
  return size;
}

struct IconCase {
  const char* what;
  std::string path;
  long width, height;  // of the icon the window ends up with
  bool refused;        // with one line
};

TEST_F(HostilePictures, IconsAreShrunkToWhatTheWindowSystemTakesOrSkipped) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo((SDL_Window*)KVSysGetWindowHandle(), &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    GTEST_SKIP() << "the icon is read back from an X server";
  }
  const IconCase cases[] = {
      {"a small icon stays as it is", BlackAndWhite(64, 48), 64, 48, false},
      {"2048 x 2048 once ended the game with an X error", BlackAndWhite(2048, 2048), 256, 256,
       false},
      {"a wide one keeps its proportions", BlackAndWhite(4000, 1000), 256, 64, false},
      {"a line stays at least one pixel tall", BlackAndWhite(3000, 2), 256, 1, false},
      // Refused unread: the window keeps the icon it had.
      {"a 100000 x 100000 header", HeaderOnly(100000, 100000), 256, 1, true},
      {"not a picture at all", sDir + "/missing.png", 256, 1, true},
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    KVSysSetWindowIcon(c.path.c_str());
    const std::string output = testing::internal::GetCapturedStdout();
    if (c.refused) {
      EXPECT_EQ(output.rfind("Cannot load window icon " + c.path + ": ", 0), 0u) << output;
      EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    } else {
      EXPECT_EQ(output, "");
    }
    const IconSize size = WindowIconSize();
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST(ImageShrink, EachPixelIsTheAverageOfItsBlock) {
  // 4 x 2: left half black and white in turn, right half all grey 100; shrunk to 2 x 1.
  unsigned char pixels[4 * 2 * 4];
  for (int i = 0; i < 8; ++i) {
    const int x = i % 4;
    const unsigned char v = x < 2 ? (unsigned char)(i % 2 ? 255 : 0) : 100;
    unsigned char* p = &pixels[i * 4];
    p[0] = p[1] = p[2] = v;
    p[3] = 255;
  }
  KVImage image = {4, 2, (unsigned char*)malloc(sizeof(pixels))};
  memcpy(image.pixels, pixels, sizeof(pixels));
  KVImageShrinkToFit(&image, 2);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 1);
  EXPECT_EQ(image.pixels[0], 127);
  EXPECT_EQ(image.pixels[3], 255);
  EXPECT_EQ(image.pixels[4], 100);
  KVImageFree(&image);
  EXPECT_EQ(image.pixels, nullptr);
}

}  // namespace
