// The headless engine: started with no display and no GL driver (CTest clears DISPLAY and
// points the driver path at nothing), it still measures pictures and text, takes every draw
// without making it, and carries input through the frame. Any GL call would crash here: the
// entry points are never loaded.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Quorvex.h"

namespace {

namespace fs = std::filesystem;

// Runs one engine for the whole suite: it is started and stopped once, and the tests share it
// along with a temporary folder for the pictures they write. They load pictures from file and
// memory, put one frame through the drawing calls from start to end, and send a key press from
// SDL's queue to the game's input. Headless mode has to be chosen before the engine is
// initialised, and input is started after the engine and closed before it.
class Headless : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    KVSysHeadless();
    ASSERT_EQ(KVSysInit(nullptr, 0, 1280, 720, 0, 60, nullptr), 1);
    KVInputInit();
    // The process id keeps test programs running at the same time out of each other's folder,
    // which teardown deletes whole.
    dir_ = fs::temp_directory_path() / ("quorvex_headless_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    KVInputExit();
    KVSysExit();
    fs::remove_all(dir_);
  }

  static std::string WritePng(const char* name, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel, all 200, because only the size of the picture matters to these tests.
    std::vector<unsigned char> pixels((size_t)width * height * 4, 200);
    const std::string path = (dir_ / name).string();
    // The row stride of 0 tells libpng that the rows are packed without gaps.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
    return path;
  }

  static fs::path dir_;
};

fs::path Headless::dir_;

TEST_F(Headless, PicturesHaveTheirSizesAndBadFilesNone) {
  struct Case {
    const char* name;
    int width, height;
  } cases[] = {{"wide.png", 64, 32}, {"tall.png", 3, 700}, {"dot.png", 1, 1}};
  for (const Case& c : cases) {
    KVGfxTexture* texture = KVGfxTextureLoad(WritePng(c.name, c.width, c.height).c_str());
    ASSERT_NE(texture, nullptr) << c.name;
    EXPECT_EQ(texture->width, c.width) << c.name;
    EXPECT_EQ(texture->height, c.height) << c.name;
    KVGfxTextureUnload(texture);
  }

  const std::string notPng = (dir_ / "text.png").string();
  FILE* f = fopen(notPng.c_str(), "wb");
  fputs("not a picture", f);
  fclose(f);
  // One capture spans both failures, so the output must hold a line for the file that is no
  // picture and one for the file that does not exist.
  testing::internal::CaptureStdout();
  EXPECT_EQ(KVGfxTextureLoad(notPng.c_str()), nullptr);
  EXPECT_EQ(KVGfxTextureLoad((dir_ / "missing.png").c_str()), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Cannot load texture " + notPng + ": "), std::string::npos) << out;
  EXPECT_NE(out.find("missing.png: No such file or directory"), std::string::npos) << out;

  // Width times height times four bytes. The sides differ, so a swap of width and height would
  // show.
  const unsigned char pixels[2 * 3 * 4] = {};
  KVGfxTexture* memory = KVGfxTextureLoadFromMemory(pixels, 2, 3);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->width, 2);
  EXPECT_EQ(memory->height, 3);
  KVGfxTextureUnload(memory);
}

TEST_F(Headless, AFrameOfDrawsIsTakenAndTextMeasured) {
  KVGfxTexture* picture = KVGfxTextureLoad(WritePng("frame.png", 8, 8).c_str());
  KVGfxTriAdd(-1, -1, 0xFFFFFFFFu, 0, 1, 1, -1, 0xFFFFFFFFu, 1, 1, 1, 1, 0xFFFFFFFFu, 1, 0);
  KVGfxVertexList* mesh = KVGfxMeshEnd();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 3u);
  // Ending the mesh takes the collected vertices with it, so the next mesh starts empty.
  EXPECT_EQ(KVGfxGetPendingVertexCount(), 0);
  const int font = KVGfxCreateFont("DejaVu Sans", 24, false, false);

  KVSysFrameStart();
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  EXPECT_EQ(KVGfxGetRenderMode(), KV_RENDER_MODE_TEXTURE);
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  KVGfxSetBackgroundColor(0.1f, 0.2f, 0.3f);
  KVGfxTextureSet(picture, 0.25f, 0.0f);
  KVGfxSetPosition(10.0f, 20.0f);
  KVGfxSetTintColor(1.0f, 0.5f, 0.5f, 1.0f);
  KVGfxSetTransparency(0.5f);
  KVGfxMeshDraw(mesh, KV_MESH_TRIANGLES);
  KVGfxMeshDrawAround(mesh, KV_MESH_TRIANGLES, 0, 0, 1, 1);
  KVGfxMeshDrawWithin(mesh, KV_MESH_TRIANGLES, 0, 0, 1, 1);
  EXPECT_EQ(KVGfxLayersDraw(mesh, picture, 0.1f, 0.0f, 0.2f, 0.0f, 0.5f), 0);
  KVGfxScreenCopyKeep();
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxLine(0, 0, 0, 1, 1, 1, 1, 5, 5, 0, 1, 1, 1, 1);
  // The pen starts at the window's centre (the camera's point 0, 0) and moves by the text.
  KVGfxPrint(font, "Headless", 0, 0, 1.0f, 1.0f, 1.0f);
  float penX = 0.0f, penY = 0.0f;
  KVGfxGetTextPen(&penX, &penY);
  // The bounds are loose because glyph widths depend on the font: eight letters at size 24 must
  // move the pen by more than 72 and less than 192, so it ends between 712 and 832.
  EXPECT_GT(penX, 640.0f + 24.0f * 3);
  EXPECT_LT(penX, 640.0f + 24.0f * 8);
  // Text on one line leaves the height alone: half of 720.
  EXPECT_FLOAT_EQ(penY, 360.0f);
  EXPECT_EQ(KVSysFrameEnd(), 0);
  // Ending the frame drops the mode set within it, so each frame has to choose its own.
  EXPECT_EQ(KVGfxGetRenderMode(), KV_RENDER_MODE_NONE);

  KVGfxDestroyFont(font);
  KVGfxMeshFree(mesh);
  KVGfxTextureUnload(picture);
}

TEST_F(Headless, KeysReachTheGameThroughTheFrame) {
  ASSERT_EQ(KVSysDoesWindowExist(), 1);
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  // Only the scancode is filled in, so the 'W' checked below has to come from the key's position.
  press.key.keysym.scancode = SDL_SCANCODE_W;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  KVSysFrameStart();
  EXPECT_EQ(KVSysFrameEnd(), 0);
  // The event has to be queued before the frame and the input updated after it; only then is the
  // key asked for.
  KVInputUpdate();
  EXPECT_TRUE(KVInputCheckTriggered('W'));
}

}  // namespace
