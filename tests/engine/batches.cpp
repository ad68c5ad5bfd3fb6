// Small textured draws in a row go out as one batch: the picture must be the very one the
// draws give one by one on the reference path, whatever comes between them, and the programs
// must hold the values last set once the batch is sent.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GfxTest.h"

using namespace gfxtest;

namespace {

std::vector<uint8_t> ReadWindow() {
  KVGfxFlush();
  std::vector<uint8_t> rgba((size_t)KVGetWindowWidth() * KVGetWindowHeight() * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, KVGetWindowWidth(), KVGetWindowHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  return rgba;
}

// Texels of every value, half of them part clear, so rounding and blending both show.
std::vector<uint8_t> Noise(int side, uint32_t seed) {
  std::vector<uint8_t> texels((size_t)side * side * 4);
  uint32_t h = seed;
  for (size_t i = 0; i < texels.size(); ++i) {
    h = h * 1664525u + 1013904223u;
    texels[i] = (uint8_t)(h >> 24);
  }
  return texels;
}

struct BatchTest : GfxTest {

  void SetUp() override {
    GfxTest::SetUp();
    const std::vector<uint8_t> a = Noise(16, 1), b = Noise(8, 2);
    pictures_[0] = KVGfxTextureLoadFromMemory(a.data(), 16, 16);
    pictures_[1] = KVGfxTextureLoadFromMemory(b.data(), 8, 8);
    quad_ = UnitQuad(0xFFFFFFFFu);
    font_ = KVGfxCreateFont("DejaVu Sans", 20, false, false);
  }
  void TearDown() override {
    KVGfxDestroyFont(font_);
    KVGfxMeshFree(quad_);
    for (KVGfxTexture* p : pictures_) KVGfxTextureUnload(p);
    GfxTest::TearDown();
  }

  // A row of overlapping quads, each with its own turn, size, tint, transparency and offset;
  // picture -1 draws them in colour.
  void Row(int picture, float y, int count = 12) {
    KVGfxSetRenderMode(picture < 0 ? KV_RENDER_MODE_COLOR : KV_RENDER_MODE_TEXTURE);
    for (int i = 0; i < count; ++i) {
      const float turn = 0.37f * (float)i, c = std::cos(turn), s = std::sin(turn);
      const float size = 90.0f + 7.0f * (float)i;
      const KVMtx33 m = {{{c * size, -s * size, -560.0f + 95.0f * (float)i},
                          {s * size, c * size, y},
                          {0.0f, 0.0f, 1.0f}}};
      KVGfxSetTintColor(1.0f, 1.0f - 0.05f * (float)(i % 4), 1.0f, i % 3 ? 1.0f : 0.7f);
      KVGfxSetTransparency(i % 2 ? 1.0f : 0.55f + 0.03f * (float)i);
      if (picture >= 0) {
        KVGfxTextureSet(pictures_[picture], i % 5 ? 0.0f : 0.3f, i % 7 ? 0.0f : 0.45f);
      }
      KVGfxSetTransform(&m);
      KVGfxMeshDraw(quad_, KV_MESH_TRIANGLES);
    }
  }

  // The scene drawn with batches, then over a fresh clear on the reference path.
  void ExpectSameBothWays(const std::function<void()>& scene) {
    auto draw = [&](int reference) {
      KVGfxSetReferencePath(reference);
      for (int mode : {KV_RENDER_MODE_COLOR, KV_RENDER_MODE_TEXTURE}) {
        KVGfxSetRenderMode(mode);
        KVGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
      }
      KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
      KVGfxSetCamPosition(0.0f, 0.0f);
      KVGfxStart();
      KVGfxSetBlendMode(KV_BLEND_ALPHA);
      scene();
      return ReadWindow();
    };
    const std::vector<uint8_t> batched = draw(0), reference = draw(1);
    KVGfxSetReferencePath(0);
    ASSERT_EQ(batched.size(), reference.size());
    size_t lit = 0, first = batched.size();
    for (size_t i = 0; i < batched.size(); i += 4) {
      if (reference[i] || reference[i + 1] || reference[i + 2]) ++lit;
      if (first == batched.size() && memcmp(&batched[i], &reference[i], 4) != 0) first = i;
    }
    EXPECT_GT(lit, 10000u) << "the scene draws next to nothing";
    if (first < batched.size()) {
      const int pixel = (int)(first / 4);
      ADD_FAILURE() << "differs at (" << pixel % KVGetWindowWidth() << ", "
                    << pixel / KVGetWindowWidth() << ") from bottom-left: batched "
                    << (int)batched[first] << " " << (int)batched[first + 1] << " "
                    << (int)batched[first + 2] << ", reference " << (int)reference[first]
                    << " " << (int)reference[first + 1] << " " << (int)reference[first + 2];
    }
  }

  KVGfxTexture* pictures_[2] = {};
  KVGfxVertexList* quad_ = nullptr;
  int font_ = 0;
};

TEST_F(BatchTest, WhatComesBetweenDrawsKeepsTheirPictureAndOrder) {
  struct Between {
    const char* name;
    std::function<void(BatchTest&)> step;
  };
  const Between cases[] = {
      {"nothing", [](BatchTest&) {}},
      {"another picture", [](BatchTest& t) { t.Row(1, 0.0f, 3); }},
      {"added blending", [](BatchTest&) { KVGfxSetBlendMode(KV_BLEND_ADD); }},
      {"a blend colour",
       [](BatchTest& t) {
         KVGfxSetBlendColor(0.2f, 0.9f, 0.1f, 0.5f);
         t.Row(0, -40.0f, 3);
         KVGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
       }},
      {"a colour draw",
       [](BatchTest& t) {
         KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
         KVGfxSetTintColor(0.3f, 0.6f, 0.9f, 0.8f);
         DrawScaled(t.quad_, 0.0f, 60.0f, 900.0f, 80.0f);
       }},
      {"a print", [](BatchTest& t) { KVGfxPrint(t.font_, "%s", -300, 40, 1.0f, 0.5f, 0.2f, "MID"); }},
      {"a moved camera",
       [](BatchTest&) {
         KVGfxSetCamPosition(35.0f, -20.0f);
         KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
       }},
      {"a mark within a box",
       [](BatchTest& t) {
         KVGfxTextureSet(t.pictures_[1], 0.0f, 0.0f);
         const KVMtx33 m = {{{300.0f, 0.0f, 0.0f}, {0.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
         KVGfxSetTransform(&m);
         KVGfxMeshDrawWithin(t.quad_, KV_MESH_TRIANGLES, -0.2f, -0.2f, 0.2f, 0.2f);
       }},
      {"a line",
       [](BatchTest&) {
         KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
         KVGfxSetPosition(0.0f, 0.0f);
         KVGfxLine(-600, 0, 0, 1, 1, 0, 1, 600, 10, 0, 0, 1, 1, 1);
       }},
  };
  for (const Between& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameBothWays([&] {
      Row(0, 120.0f);
      Row(-1, 200.0f);
      c.step(*this);
      Row(0, 60.0f);
      Row(1, -150.0f);
      Row(-1, -250.0f);
    });
  }
}

// Fading colour squares over a picture, upright as thrust particles are: a rasterizer may fill
// an upright rectangle by a faster road of its own, and the batched squares must take the
// general program's.
TEST_F(BatchTest, UprightColourSquaresFadeAsTheGeneralProgramFadesThem) {
  KVGfxVertexList* square = UnitQuad(0xFFB4C8E6u);
  ExpectSameBothWays([&] {
    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
    KVGfxTextureSet(pictures_[0], 0.0f, 0.0f);
    DrawScaled(quad_, 0.0f, 0.0f, 1200.0f, 700.0f);
    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    for (int i = 0; i < 40; ++i) {
      KVGfxSetTintColor(1.0f, 1.0f, 1.0f, i % 3 ? 1.0f : 0.8f);
      KVGfxSetTransparency(1.0f - 0.0237f * (float)i);
      DrawScaled(square, -500.0f + 26.0f * (float)i, 11.0f * (float)(i % 7), 60.0f, 60.0f);
    }
  });
  KVGfxMeshFree(square);
}

// A mesh or picture freed while its draws wait in the batch: they are drawn first.
TEST_F(BatchTest, FreeingWhatABatchDrawsSendsItFirst) {
  ExpectSameBothWays([&] {
    const std::vector<uint8_t> texels = Noise(4, 7);
    KVGfxTexture* picture = KVGfxTextureLoadFromMemory(texels.data(), 4, 4);
    KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
    KVGfxTextureSet(picture, 0.0f, 0.0f);
    DrawScaled(quad, -200.0f, 0.0f, 400.0f, 400.0f);
    KVGfxMeshFree(quad);
    DrawScaled(quad_, 200.0f, 0.0f, 400.0f, 400.0f);
    KVGfxTextureUnload(picture);
  });
}

// More draws than the stream holds at once: the batch is sent when full and goes on.
TEST_F(BatchTest, AFullBatchIsSentAndGoesOn) {
  ExpectSameBothWays([&] {
    for (int row = 0; row < 200; ++row) Row(row % 2, -300.0f + 3.0f * (float)row, 8);
  });
}

TEST_F(BatchTest, ProgramsHoldTheLastValuesOnceTheBatchIsSent) {
  const GLuint program = ProgramOf(KV_RENDER_MODE_TEXTURE);
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  Row(0, 0.0f, 4);
  KVGfxSetTintColor(0.25f, 0.5f, 0.75f, 1.0f);
  KVGfxSetTransparency(0.5f);
  KVGfxTextureSet(pictures_[0], 0.125f, 0.0f);
  DrawScaled(quad_, 10.0f, 20.0f, 30.0f, 40.0f);
  KVGfxFlush();
  float tint[4], transparency, offset[2], world[16];
  ReadUniform(program, "uTintColor", tint);
  ReadUniform(program, "uTransparencyValue", &transparency);
  ReadUniform(program, "uTextureOffset", offset);
  ReadUniform(program, "uWorldMatrix", world);
  EXPECT_EQ(tint[2], 0.75f);
  EXPECT_EQ(transparency, 0.5f);
  EXPECT_EQ(offset[0], 0.125f);
  EXPECT_EQ(world[0], 30.0f);
  EXPECT_EQ(world[12], 10.0f);
  EXPECT_EQ(world[13], 20.0f);
}

}  // namespace
