// Pool and background drawing, checked on the picture drawn. Each test draws one real frame of
// the main loop with its own Draw in place of the running state's (and an Update that does
// nothing, so the splash underneath stands still).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <functional>

#include "Background.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVSystem.h"
#include "PictureCheck.h"

namespace {

std::function<void()> sDraw;

struct Drawing : testing::Test {
  StateFunction savedUpdate = nullptr, savedDraw = nullptr;
  GameObject archetypes[4] = {};
  ObjectInstance pool[6] = {};

  void SetUp() override {
    savedUpdate = StateUpdate;
    savedDraw = StateDraw;
    StateUpdate = [] {};
    StateDraw = [] {
      sDraw();
      shot::Capture();
    };
    shot::UseWindowedMode();
    KVGfxSetCamPosition(0.0f, 0.0f);
  }
  void TearDown() override {
    StateUpdate = savedUpdate;
    StateDraw = savedDraw;
    KVGfxSetCamPosition(0.0f, 0.0f);
    FreeArchetypes(archetypes, 4);
  }

  void DrawFrame(std::function<void()> draw) {
    sDraw = std::move(draw);
    fd::Frame();
  }

  ObjectInstance* Add(int type, float x, float y, float w, float h, float frameCount = 1.0f) {
    const KVVec2 scale = {w, h}, pos = {x, y};
    return CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool, 6, 0.0f, 0.0f,
                          frameCount);
  }
};

// Window pixel of a world point with the camera at the origin.
int WinX(float x) { return (int)(x + 640.0f); }
int WinY(float y) { return (int)(360.0f - y); }

struct Expect {
  int x, y;
  int r, g, b;
  const char* what;
};

void ExpectPixels(const Expect* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Expect& e = cases[i];
    const uint32_t p = shot::Pixel(e.x, e.y);
    EXPECT_TRUE(Near(p, e.r, e.g, e.b))
        << e.what << " at " << e.x << "," << e.y << ": got " << (int)fd::Red(p) << ","
        << (int)fd::Green(p) << "," << (int)fd::Blue(p);
  }
}

TEST_F(Drawing, FlatColourPoolInSlotOrderSkippingInactive) {
  CreateMesh(0, archetypes, 1.0f, nullptr, 0xFFFF0000);
  CreateMesh(1, archetypes, 1.0f, nullptr, 0xFF00FF00);
  Add(0, -300, 100, 100, 100);
  Add(1, -250, 100, 100, 100);  // overlaps the right half of the red one
  Add(0, 200, -100, 80, 80)->active = 0;

  const unsigned char blue[4] = {0, 0, 255, 255};
  KVGfxTexture* bound = KVGfxTextureLoadFromMemory(blue, 1, 1);
  GLint before = -1, after = -2;
  DrawFrame([&] {
    // State left behind by earlier draws must not reach the pool.
    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
    KVGfxTextureSet(bound, 0.0f, 0.0f);
    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetTintColor(0.0f, 0.0f, 0.0f, 1.0f);
    KVGfxSetTransparency(0.3f);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    DrawInstances(pool, 6);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
  });
  KVGfxTextureUnload(bound);

  const Expect cases[] = {
      {WinX(-340), WinY(100), 255, 0, 0, "red alone"},
      {WinX(-280), WinY(100), 0, 255, 0, "green drawn over red"},
      {WinX(-210), WinY(100), 0, 255, 0, "green alone"},
      {WinX(-300), WinY(160), 0, 0, 0, "above both"},
      {WinX(-185), WinY(100), 0, 0, 0, "right of both"},
      {WinX(200), WinY(-100), 0, 0, 0, "the inactive slot"},
  };
  ExpectPixels(cases, sizeof cases / sizeof cases[0]);
  EXPECT_EQ(before, after) << "flat-colour instances leave the bound texture alone";
}

TEST_F(Drawing, SpriteSheetShowsTheFrameOfItsOffset) {
  // Left half red, right half green: a two-frame sheet, or one picture of two colours.
  const unsigned char pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  CreateMesh(0, archetypes, 2.0f, nullptr, 0xFFFFFFFF);
  CreateMesh(1, archetypes, 1.0f, nullptr, 0xFFFFFFFF);
  archetypes[0].pTex = KVGfxTextureLoadFromMemory(pixels, 2, 1);
  archetypes[1].pTex = KVGfxTextureLoadFromMemory(pixels, 2, 1);

  struct Case { int type; float frameCount, frameOffset, x; };
  const Case cases[] = {
      {0, 2.0f, 0.0f, -450.0f},
      {0, 2.0f, 0.5f, -250.0f},
      {0, 1.0f, 0.5f, -50.0f},  // one frame: the offset is not used
      {1, 1.0f, 0.5f, 150.0f},
  };
  for (const Case& c : cases) Add(c.type, c.x, 0, 100, 100, c.frameCount)->frameOffset = c.frameOffset;

  DrawFrame([&] {
    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);  // the texture program's tint starts at 0
    KVGfxSetTintColor(0.0f, 0.0f, 0.0f, 0.0f);
    KVGfxSetTransparency(0.3f);
    DrawInstances(pool, 6);
  });

  const Expect expected[] = {
      {WinX(-450), WinY(0), 255, 0, 0, "frame 0 of 2"},
      {WinX(-250), WinY(0), 0, 255, 0, "frame 1 of 2"},
      {WinX(-50), WinY(0), 255, 0, 0, "frameCount 1 with offset 0.5"},
      {WinX(125), WinY(0), 255, 0, 0, "whole picture, left"},
      {WinX(175), WinY(0), 0, 255, 0, "whole picture, right"},
  };
  ExpectPixels(expected, sizeof expected / sizeof expected[0]);
}

TEST_F(Drawing, ViewMatrixGoesInFrontOfEveryTransform) {
  CreateMesh(0, archetypes, 1.0f, nullptr, 0xFFFF0000);
  struct Case { float scale; float x, y, size; };
  const Case cases[] = {
      {1.0f, -300.0f, 0.0f, 100.0f},
      {0.3f, 1000.0f, 500.0f, 200.0f},  // off screen unless the tour's view pulls it in
  };
  for (const Case& c : cases) {
    DeactivateInstances(pool, 6);
    ObjectInstance* inst = Add(0, c.x, c.y, c.size, c.size);
    ObjectInstance before = *inst;
    KVMtx33 view;
    KVMtx33Scale(&view, c.scale, c.scale);
    DrawFrame([&] { DrawInstancesWithView(pool, 6, &view); });

    EXPECT_EQ(0, memcmp(&before, inst, sizeof before)) << "the instance is not modified";
    const float cx = c.x * c.scale, cy = c.y * c.scale, half = c.size * c.scale / 2;
    const Expect expected[] = {
        {WinX(cx), WinY(cy), 255, 0, 0, "centre"},
        {WinX(cx + half - 5), WinY(cy), 255, 0, 0, "inside the right edge"},
        {WinX(cx + half + 5), WinY(cy), 0, 0, 0, "outside the right edge"},
        {WinX(cx), WinY(cy - half + 5), 255, 0, 0, "inside the bottom edge"},
        {WinX(cx), WinY(cy - half - 5), 0, 0, 0, "outside the bottom edge"},
    };
    ExpectPixels(expected, sizeof expected / sizeof expected[0]);
  }
}

TEST_F(Drawing, BackgroundFollowsTheCameraWithTwoLayers) {
  BackgroundLoad();
  ASSERT_NE(nullptr, pMeshBackground);
  // Four quadrants: red, green over blue, white; the faint front layer mixes in 0.3 of its own.
  KVGfxTextureUnload(pTexBackground);
  const unsigned char quadrants[16] = {255, 0, 0, 255,   0, 255, 0, 255,
                                       0, 0, 255, 255,   255, 255, 255, 255};
  pTexBackground = KVGfxTextureLoadFromMemory(quadrants, 2, 2);

  const int red[3] = {255, 0, 0}, green[3] = {0, 255, 0}, blue[3] = {0, 0, 255},
            white[3] = {255, 255, 255};
  struct Case {
    KVVec2 follow, camera;
    bool resetAfterFollow;
    int x, y;                 // window pixel
    const int *back, *front;  // the quadrant each layer shows there
    const char* what;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, false, 320, 180, red, red, "unscrolled, top left"},
      {{0, 0}, {0, 0}, false, 960, 180, green, green, "unscrolled, top right"},
      {{0, 0}, {0, 0}, false, 320, 540, blue, blue, "unscrolled, bottom left"},
      {{0, 0}, {0, 0}, false, 960, 540, white, white, "unscrolled, bottom right"},
      // Back layer scrolled by (0.5, -0.5), front by (0.45, -0.05).
      {{640, 360}, {640, 360}, false, 320, 180, white, green, "scrolled, top left"},
      {{640, 360}, {640, 360}, false, 960, 180, blue, red, "scrolled, top right"},
      {{640, 360}, {640, 360}, false, 320, 540, green, white, "scrolled, bottom left"},
      {{640, 360}, {640, 360}, false, 960, 540, red, blue, "scrolled, bottom right"},
      // The quad is centred on the point followed, not on the window.
      {{640, 360}, {0, 0}, false, 960, 180, green, white, "camera left behind, quad"},
      {{640, 360}, {0, 0}, false, 320, 540, nullptr, nullptr, "camera left behind, no quad"},
      // Reset recentres the quad but keeps the scroll the last state left.
      {{640, 360}, {0, 0}, true, 320, 180, white, green, "reset keeps the scroll"},
  };
  for (const Case& c : cases) {
    BackgroundReset();
    BackgroundFollow(&c.follow);
    if (c.resetAfterFollow) BackgroundReset();
    KVGfxSetCamPosition(c.camera.x, c.camera.y);
    DrawFrame([] { BackgroundDraw(); });

    int r = 0, g = 0, b = 0;
    if (c.back) {
      r = (int)(c.back[0] * 0.7f + c.front[0] * 0.3f + 0.5f);
      g = (int)(c.back[1] * 0.7f + c.front[1] * 0.3f + 0.5f);
      b = (int)(c.back[2] * 0.7f + c.front[2] * 0.3f + 0.5f);
    }
    const Expect e = {c.x, c.y, r, g, b, c.what};
    ExpectPixels(&e, 1);
  }
  BackgroundUnload();
  const KVVec2 origin = {0.0f, 0.0f};
  BackgroundFollow(&origin);
}

// Pools skip what lies wholly outside the view; the reference path draws everything. Seen by
// the texture left bound: the instance under test is the last of its pool, with a picture of
// its own.
TEST_F(Drawing, PoolsSkipInstancesOutsideTheView) {
  const unsigned char onePixel[4] = {255, 255, 255, 255};
  CreateMesh(0, archetypes, 1.0f, nullptr, 0xFFFFFFFF);
  CreateMesh(1, archetypes, 1.0f, nullptr, 0xFFFFFFFF);
  archetypes[0].pTex = KVGfxTextureLoadFromMemory(onePixel, 1, 1);
  archetypes[1].pTex = KVGfxTextureLoadFromMemory(onePixel, 1, 1);
  static const KVMtx33 tour = {{{0.3f, 0.0f, 0.0f}, {0.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  // The window shows x from -640 to 640 and y from -360 to 360 around the camera.
  struct Case {
    const char* what;
    float x, y, w, h, dir;
    KVVec2 camera;
    const KVMtx33* view;
    bool drawn;
  };
  const Case cases[] = {
      {"left of the view", -700, 0, 100, 100, 0.0f, {0, 0}, nullptr, false},
      {"its right edge just inside", -680, 0, 100, 100, 0.0f, {0, 0}, nullptr, true},
      {"above the view", 0, 420, 100, 100, 0.0f, {0, 0}, nullptr, false},
      {"below, its top edge just inside", 0, -400, 100, 100, 0.0f, {0, 0}, nullptr, true},
      {"far right", 5000, 0, 100, 100, 0.0f, {0, 0}, nullptr, false},
      {"turned, a corner reaching in", -700, 0, 100, 100, 0.785398f, {0, 0}, nullptr, true},
      {"turned, still outside", -760, 0, 100, 100, 0.785398f, {0, 0}, nullptr, false},
      {"wider than the view, centred outside", -1500, 0, 2000, 50, 0.0f, {0, 0}, nullptr, true},
      {"brought in by the tour's view", 2000, 0, 100, 100, 0.0f, {0, 0}, &tour, true},
      {"beyond even the tour's view", 2500, 0, 100, 100, 0.0f, {0, 0}, &tour, false},
      {"where the camera went", 3000, 0, 100, 100, 0.0f, {3000, 0}, nullptr, true},
      {"where the camera left", 0, 0, 100, 100, 0.0f, {3000, 0}, nullptr, false},
  };
  for (bool reference : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (reference ? ", reference path" : ""));
      DeactivateInstances(pool, 6);
      Add(0, c.camera.x, c.camera.y, 50, 50);
      const KVVec2 scale = {c.w, c.h}, pos = {c.x, c.y};
      ASSERT_NE(nullptr, CreateInstance(1, &scale, &pos, nullptr, c.dir, archetypes, pool, 6,
                                        0.0f, 0.0f, 1.0f));
      KVGfxSetCamPosition(c.camera.x, c.camera.y);
      static GLint bound;
      static const KVMtx33* view;
      view = c.view;
      KVGfxSetReferencePath(reference);
      DrawFrame([this] {
        if (view) DrawInstancesWithView(pool, 6, view);
        else DrawInstances(pool, 6);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      });
      KVGfxSetReferencePath(0);
      EXPECT_EQ(bound == (GLint)*archetypes[1].pTex->name, c.drawn || reference);
    }
  }
}

TEST_F(Drawing, LoadingScreenFillsTheWindowOnce) {
  Picture picture;
  if (!LoadPicture("Art Asset/Level/LoadingScreen.png", &picture)) {
    GTEST_SKIP() << "Art Asset/Level/LoadingScreen.png has not been built";
  }
  DrawFrame([] { DrawLoadingScreen(); });
  EXPECT_EQ(0, PictureMismatches(picture, 0.0f, 0.0f));
}

}  // namespace
