// The shipped drawing (cheaper programs, the still background put back from a kept copy) must
// give exactly the pictures of the reference path (the two general programs, everything drawn
// every frame). Each scene's frame is drawn both ways inside one frame, from the same game
// state, and the two framebuffers are compared whole. Texture storage and the missing depth
// buffer are the same for both draws there; the texels are compared on their own below.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Background.h"
#include "Hud.h"
#include "Pause.h"
#include "Raycast.h"
#include "Result.h"
#include "Scenes.h"

namespace {

struct TwoWays {
  std::vector<uint8_t> shipped, reference;
  int width = 0, height = 0;
};

TwoWays& Drawn() {
  static TwoWays drawn;
  return drawn;
}

void ReadBack(std::vector<uint8_t>* out) {
  shot::Capture();
  *out = shot::Last().rgba;
  Drawn().width = shot::Last().width;
  Drawn().height = shot::Last().height;
}

// Runs one frame whose Draw is run twice: the shipped path, then, over a fresh clear and with
// no program in use as at a frame's start, the reference path.
void DrawNextFrameBothWays() {
  static StateFunction draw = nullptr;
  draw = StateDraw;
  StateDraw = [] {
    // The beam's pattern scrolls on as it is drawn: both draws start from the same place.
    const float scroll = beamScroll;
    draw();
    ReadBack(&Drawn().shipped);
    beamScroll = scroll;
    KVGfxSetReferencePath(1);
    KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
    KVGfxStart();
    draw();
    ReadBack(&Drawn().reference);
    KVGfxSetReferencePath(0);
  };
  fd::Frame();
  StateDraw = draw;
}

// The first pixel where the two differ, or "" when none does.
std::string FirstDifference() {
  const TwoWays& d = Drawn();
  if (d.shipped.size() != d.reference.size()) return "sizes differ";
  for (size_t i = 0; i < d.shipped.size(); i += 4) {
    if (memcmp(&d.shipped[i], &d.reference[i], 4) != 0) {
      const int pixel = (int)(i / 4);
      char text[160];
      snprintf(text, sizeof text,
               "at (%d, %d) from bottom-left: shipped %u %u %u %u, reference %u %u %u %u",
               pixel % d.width, pixel / d.width, d.shipped[i], d.shipped[i + 1], d.shipped[i + 2],
               d.shipped[i + 3], d.reference[i], d.reference[i + 1], d.reference[i + 2],
               d.reference[i + 3]);
      return text;
    }
  }
  return "";
}

// How many pixels are not black: a blank frame would compare equal too easily.
int LitPixels(const std::vector<uint8_t>& rgba) {
  int lit = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] || rgba[i + 1] || rgba[i + 2];
  return lit;
}

// Full screen stretches the 1280 x 720 picture by 1.5 (under Xvfb only its lower left part
// lands in the window); windowed draws it texel for pixel.
void CompareEveryScene() {
  int count = 0;
  const scenes::Scene* all = scenes::All(&count);
  for (int i = 0; i < count; ++i) {
    const scenes::Scene& scene = all[i];
    // The splash is shown once per run.
    if (scene.state == STATE_SPLASH && gStateCurrent != STATE_SPLASH) continue;
    SCOPED_TRACE(scene.name);
    scene.reach();
    if (scene.step) scene.step(5);
    DrawNextFrameBothWays();
    EXPECT_GT(LitPixels(Drawn().reference), 1000) << "nothing on screen to compare";
    EXPECT_EQ(FirstDifference(), "");
  }
}

TEST(ReferencePictures, EverySceneIsDrawnTheSameBothWaysInFullScreen) {
  ASSERT_FALSE(KVGfxIsReferencePath()) << "run without QUORVEX_REFERENCE";
  KVToogleFullScreen(true);
  CompareEveryScene();
}

TEST(ReferencePictures, EverySceneIsDrawnTheSameBothWaysInAWindow) {
  shot::UseWindowedMode();
  CompareEveryScene();
  KVToogleFullScreen(true);
}

// Full screen and windowed draw at different picture sizes: a copy kept at one size must not
// be put back at the other.
TEST(ReferencePictures, SwitchingFullScreenDrawsTheStillBackgroundAfresh) {
  scenes::EnterMenu(STATE_OPTIONS);
  for (bool fullScreen : {!KVSysIsFullScreen(), KVSysIsFullScreen()}) {
    KVToogleFullScreen(fullScreen);
    fd::Frames(3);
    DrawNextFrameBothWays();
    EXPECT_EQ(FirstDifference(), "") << "full screen " << fullScreen;
  }
}

const scenes::Scene& SceneNamed(const char* name) {
  int count = 0;
  const scenes::Scene* all = scenes::All(&count);
  const scenes::Scene* scene = std::find_if(
      all, all + count, [&](const scenes::Scene& s) { return strcmp(s.name, name) == 0; });
  EXPECT_NE(scene, all + count) << name;
  return *scene;
}

// Draws the next frame both ways with the picture's texels opaque black, changed behind the
// engine's back, then gives them back.
void DrawNextFrameWithPictureBlackened(const KVGfxTexture* picture) {
  GLint previous = 0, width = 0, height = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, *picture->name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::vector<uint32_t> texels((size_t)width * height), black(texels.size(), 0xFF000000u);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
  DrawNextFrameBothWays();
  glBindTexture(GL_TEXTURE_2D, *picture->name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                  texels.data());
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
}

// Without this the comparisons above could pass with the copy never used: with a picture of
// the still part blackened where the engine cannot see it, only a kept copy still shows it.
// (Not the background: its composed layers keep texels of their own.)
const KVGfxTexture* MainMenuTitle() { return MainMenuView().pool[0].pObj->pTex; }
const KVGfxTexture* Instructions() { return HowToPlayView().pool[0].pObj->pTex; }
const KVGfxTexture* Ship() { return CurrentLevelView().player->pObj->pTex; }
const KVGfxTexture* WinBackdrop() { return CurrentResultView().pool[0].pObj->pTex; }

TEST(ReferencePictures, StillScreensPutTheirPictureBackFromTheKeptCopy) {
  const struct {
    const char* scene;
    const KVGfxTexture* (*picture)();
  } cases[] = {
      {"main menu, pointer still", MainMenuTitle},
      {"main menu, quit dialog", MainMenuTitle},
      {"how to play", Instructions},
      {"pause overlay, stars busy", Ship},
      {"result screen, stars busy", WinBackdrop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneNamed(c.scene).reach();
    fd::Frame();
    const KVGfxTexture* picture = c.picture();
    ASSERT_NE(picture, nullptr);
    DrawNextFrameWithPictureBlackened(picture);
    EXPECT_NE(FirstDifference(), "");
    EXPECT_GT(LitPixels(Drawn().shipped), LitPixels(Drawn().reference));
  }
}

// The engine alone tells when what it kept is out of date: no screen says so. Each change
// reaches a still part that was being put back from the copy, and the very next frame shows
// it drawn afresh.
void PressInNextFrame(int vk) { fd::KeyDown(vk); }
void MoveCamera() {
  float x, y;
  KVGfxGetCamPosition(&x, &y);
  KVGfxSetCamPosition(x + 53.0f, y - 27.0f);
}
KVMtx33& TitleTransform() { return const_cast<ObjectInstance&>(MainMenuView().pool[0]).transform; }

TEST(ReferencePictures, AChangedStillPartIsDrawnAfresh) {
  const struct {
    const char* name;
    const char* scene;
    void (*change)();
    void (*undo)();
  } cases[] = {
      {"the quit dialog opens", "main menu, pointer still",
       [] {
         menu::PointAt(0.0f, -260.0f);
         PressInNextFrame(KV_VK_LBUTTON);
       },
       [] { fd::KeyUp(KV_VK_LBUTTON); }},
      {"the quit dialog closes", "main menu, quit dialog", [] { PressInNextFrame(KV_VK_ESCAPE); },
       [] { fd::KeyUp(KV_VK_ESCAPE); }},
      {"the title moves", "main menu, pointer still", [] { TitleTransform().m[0][2] += 40.0f; },
       [] { TitleTransform().m[0][2] -= 40.0f; }},
      {"how to play after the main menu", "main menu, pointer still",
       [] { fd::GoToState(STATE_HOW_TO_PLAY); }, nullptr},
      {"the camera moves under the pause overlay", "pause overlay, stars busy", MoveCamera,
       nullptr},
      {"the camera moves under the result screen", "result screen, stars busy", MoveCamera,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNamed(c.scene).reach();
    fd::Frames(2);
    c.change();
    DrawNextFrameBothWays();
    if (c.undo) c.undo();
    EXPECT_GT(LitPixels(Drawn().reference), 1000) << "nothing on screen to compare";
    EXPECT_EQ(FirstDifference(), "");
  }
  fd::ReleaseAll();
}

// While a window is resized, from outside and over several frames, every frame is the
// reference picture at the size the window has at that moment.
TEST(ReferencePictures, AWindowBeingResizedIsDrawnAfreshEveryFrame) {
  shot::UseWindowedMode();
  scenes::EnterMenu(STATE_OPTIONS);
  SDL_Window* window = (SDL_Window*)KVSysGetWindowHandle();
  for (const int width : {960, 1280}) {
    SCOPED_TRACE(width);
    const int height = width * 9 / 16;
    SDL_SetWindowSize(window, width, height);
    int drawn = 0, w = 0, h = 0;
    for (int i = 0; i < 600 && drawn < 3; ++i) {
      DrawNextFrameBothWays();
      ASSERT_EQ(FirstDifference(), "") << "frame " << i;
      SDL_GL_GetDrawableSize(window, &w, &h);
      if (w == width && h == height) ++drawn;
    }
    EXPECT_EQ(drawn, 3) << "the window never took its new size";
  }
  KVToogleFullScreen(true);
  fd::Frames(3);
}

// The level kept under the overlay goes out of date once play goes on: paused again where
// the camera was, the oxygen bar has moved on and must show so.
TEST(ReferencePictures, APauseAfterPlayDrawsTheLevelAfresh) {
  level::EnterAndPlay(STATE_LEVEL1);
  fd::Press(KV_VK_ESCAPE);
  fd::Frames(3);
  fd::Press(KV_VK_ESCAPE);
  fd::Frames(120);
  fd::Press(KV_VK_ESCAPE);
  fd::Frames(3);
  ASSERT_TRUE(PauseIsOpen());
  DrawNextFrameBothWays();
  EXPECT_EQ(FirstDifference(), "");
}

// The HUD leaves out texels it knows are clear: the red alert's middle and the way point's
// canvas round its arrow. The same pixels as the whole quads, the alert at full strength and
// fading, the ship where the camera lags behind it, far off and with the arrow turned to
// every side.
TEST(ReferencePictures, TheHudLeavesOutOnlyClearTexels) {
  for (bool fullScreen : {true, false}) {
    KVToogleFullScreen(fullScreen);
    level::EnterAndPlay(STATE_LEVEL1);
    ObjectInstance* ship = CurrentLevelView().player;
    const KVVec2 start = ship->pos;
    const KVVec2 moves[] = {{0.0f, 0.0f},     {333.3f, -123.45f}, {-1913.7f, 977.1f},
                            {700.0f, 700.0f}, {-450.5f, 20.25f},  {10.0f, -900.0f}};
    for (const KVVec2 move : moves) {
      level::PlaceAt(ship, start.x + move.x, start.y + move.y);
      for (int i = 0; i < 60 && alertActive; ++i) fd::Frame();  // the last one fades out
      HudInjure();
      for (int frames : {1, 16, 30}) {
        fd::Frames(frames);
        SCOPED_TRACE(testing::Message() << "moved " << move.x << ", " << move.y << ", alert "
                                        << alertAlpha << ", arrow at " << hudPool[HUD_WAY_POINT].dir
                                        << (fullScreen ? ", full screen" : ""));
        ASSERT_TRUE(alertActive);
        DrawNextFrameBothWays();
        EXPECT_EQ(FirstDifference(), "");
        if (!fullScreen && frames == 1 && move.x == 0.0f) level::SaveFrame("level_red_alert.png");
      }
    }
  }
  KVToogleFullScreen(true);
  fd::Frames(3);
}

// Without this the comparison above could pass with every texel drawn all the same: a picture
// that is not clear where the HUD leaves texels out shows the difference.
TEST(ReferencePictures, TheHudLeavesTexelsOutOfItsBigPictures) {
  for (int slot : {HUD_RED_ALERT, HUD_WAY_POINT}) {
    SCOPED_TRACE(slot == HUD_RED_ALERT ? "red alert" : "way point");
    level::EnterAndPlay(STATE_LEVEL1);
    HudInjure();
    fd::Frame();
    GameObject* picture = hudPool[slot].pObj;
    KVGfxTexture* saved = picture->pTex;
    KVGfxTexture* star = KVGfxTextureLoad("Art Asset/Menu/Star.png");
    ASSERT_NE(star, nullptr);
    picture->pTex = star;
    DrawNextFrameBothWays();
    picture->pTex = saved;
    KVGfxTextureUnload(star);
    EXPECT_NE(FirstDifference(), "");
  }
}

// A level's background, scrolled by the camera, on its own: shipped (composed on the
// processor where the rasterizer is a software one) against the reference path's two draws.
// Scrolls where the picture wraps, sits exactly on a texel's edge, or runs far out are the
// places a texel could be picked differently.
std::string CompareBackgroundAt(KVVec2 follow, KVVec2 camera) {
  static StateFunction savedUpdate, savedDraw;
  savedUpdate = StateUpdate;
  savedDraw = StateDraw;
  StateUpdate = [] {};
  StateDraw = [] { BackgroundDraw(); };
  BackgroundFollow(&follow);
  KVGfxSetCamPosition(camera.x, camera.y);
  DrawNextFrameBothWays();
  StateUpdate = savedUpdate;
  StateDraw = savedDraw;
  return FirstDifference();
}

// Whether the two layers are composed on the processor with the state BackgroundDraw sets.
int ComposedWith(KVGfxTexture* picture, float tintRed) {
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  KVGfxSetTintColor(tintRed, 1.0f, 1.0f, 1.0f);
  KVGfxSetTransparency(1.0f);
  KVGfxSetTransform(&gBackgroundTransform);
  return KVGfxLayersDraw(pMeshBackground, picture, 0.1f, -0.2f, 0.25f, 0.15f, 0.3f);
}

bool SoftwareRasterizer() {
  const char* renderer = (const char*)glGetString(GL_RENDERER);
  return renderer && strstr(renderer, "llvmpipe");
}

TEST(ComposedBackground, IsTheReferencePictureWhereverTheCameraGoes) {
  level::EnterAndPlay(STATE_LEVEL1);
  const KVVec2 cameras[] = {
      {0.0f, 0.0f},         {640.0f, 360.0f},     {1280.0f, 720.0f},    {1280.01f, -720.01f},
      {-0.01f, 0.01f},      {-640.0f, -360.0f},   {333.3f, -123.45f},   {2559.99f, 1439.99f},
      {-1913.7f, 977.1f},   {12345.6f, -6543.2f}, {0.5f, 0.75f},        {96001.5f, -48000.25f},
      {1.0f / 3.0f, 2.0f / 3.0f}, {-2560.0f, 1440.0f}, {800.4f, -200.6f}, {-37.5f, 412.25f},
  };
  for (bool fullScreen : {true, false}) {
    KVToogleFullScreen(fullScreen);
    fd::Frames(3);
    for (const KVVec2& camera : cameras) {
      SCOPED_TRACE(testing::Message() << "camera " << camera.x << ", " << camera.y
                                      << (fullScreen ? ", full screen" : ", windowed"));
      EXPECT_EQ(CompareBackgroundAt(camera, camera), "");
    }
    // The quad no longer covers the window where the camera is left behind: drawn as it is.
    SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
    EXPECT_EQ(CompareBackgroundAt(KVVec2{640.0f, 360.0f}, KVVec2{0.0f, 0.0f}), "");
  }
  KVToogleFullScreen(true);
  fd::Frames(3);
}

// Without this the comparisons above could pass with nothing ever composed. Only an opaque
// picture with a white tint is composed, and never on the reference path.
TEST(ComposedBackground, IsUsedOnlyWhereItCanBeExact) {
  if (!SoftwareRasterizer()) GTEST_SKIP() << "composed on a software rasterizer only";
  level::EnterAndPlay(STATE_LEVEL1);
  static KVGfxTexture* star;
  star = KVGfxTextureLoad("Art Asset/Menu/Star.png");
  ASSERT_NE(star, nullptr);
  static int results[4];
  static StateFunction savedDraw;
  savedDraw = StateDraw;
  StateDraw = [] {
    results[0] = ComposedWith(pTexBackground, 1.0f);
    results[1] = ComposedWith(star, 1.0f);  // its corners are transparent
    results[2] = ComposedWith(pTexBackground, 0.5f);
    KVGfxSetReferencePath(1);
    results[3] = ComposedWith(pTexBackground, 1.0f);
    KVGfxSetReferencePath(0);
  };
  fd::Frame();
  StateDraw = savedDraw;
  KVGfxTextureUnload(star);
  EXPECT_EQ(results[0], 1) << "the background";
  EXPECT_EQ(results[1], 0) << "a picture with transparent texels";
  EXPECT_EQ(results[2], 0) << "a tinted draw";
  EXPECT_EQ(results[3], 0) << "the reference path";
}

// BGRA storage on the shipped path, RGBA on the reference path: the same texels either way.
TEST(ReferencePictures, PicturesHoldTheSameTexelsOnBothPaths) {
  for (const char* path : {"Art Asset/Background.png", "Art Asset/Menu/Star.png",
                           "Art Asset/Menu/Buttons/Start.png", "Art Asset/Level/Player.png"}) {
    Picture shipped, reference;
    KVGfxSetReferencePath(1);
    ASSERT_TRUE(LoadPicture(path, &reference)) << path;
    KVGfxSetReferencePath(0);
    ASSERT_TRUE(LoadPicture(path, &shipped)) << path;
    EXPECT_EQ(shipped.width, reference.width) << path;
    EXPECT_TRUE(shipped.rgba == reference.rgba) << path;
  }
}

// A shared picture is decoded once: every load shares its texture, and unloading a screen's
// copy leaves it for the next screen. The reference path decodes and deletes as it goes.
TEST(ReferencePictures, SharedPicturesOutliveTheScreensThatShowThem) {
  scenes::EnterMenu(STATE_MAIN_MENU);
  const char* star = "Art Asset/Menu/Star.png";
  KVGfxTexture* first = KVGfxTextureLoad(star);
  KVGfxTexture* second = KVGfxTextureLoad(star);
  ASSERT_TRUE(first && second);
  const GLuint name = *first->name;
  EXPECT_EQ(*second->name, name);
  KVGfxTextureUnload(first);
  KVGfxTextureUnload(second);
  EXPECT_TRUE(glIsTexture(name));

  KVGfxSetReferencePath(1);
  KVGfxTexture* own = KVGfxTextureLoad(star);
  KVGfxSetReferencePath(0);
  ASSERT_TRUE(own);
  const GLuint ownName = *own->name;
  EXPECT_NE(ownName, name);
  KVGfxTextureUnload(own);
  EXPECT_FALSE(glIsTexture(ownName));
}

}  // namespace
