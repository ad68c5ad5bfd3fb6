// A window resized from outside, as a tiling window manager does on its own: the whole
// 1280 x 720 picture is drawn scaled into the window, as full screen stretches it, and the
// pointer is mapped the same way. At the normal size nothing changes (reference_pictures).
#include <SDL.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "FrameDriver.h"
#include "GameState.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "PictureCheck.h"

namespace {

SDL_Window* Window() { return (SDL_Window*)KVSysGetWindowHandle(); }

// The window's whole drawable, taken at the end of the Draw (see PictureCheck.h).
struct Grab {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows bottom to top
};
Grab sGrab;
StateFunction sDraw;

void GrabDraw() {
  sDraw();
  KVGfxFlush();
  SDL_GL_GetDrawableSize(Window(), &sGrab.width, &sGrab.height);
  sGrab.rgba.resize((size_t)sGrab.width * sGrab.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, sGrab.width, sGrab.height, GL_RGBA, GL_UNSIGNED_BYTE, sGrab.rgba.data());
}

// Mean colour of each cell of a 16 x 9 grid over the grab, so that pictures of different
// sizes compare.
std::vector<double> Cells(const Grab& g) {
  std::vector<double> sum(16 * 9 * 3, 0.0), count(16 * 9, 0.0);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const int cell = (y * 9 / g.height) * 16 + x * 16 / g.width;
      const unsigned char* p = &g.rgba[((size_t)y * g.width + x) * 4];
      for (int c = 0; c < 3; ++c) sum[cell * 3 + c] += p[c];
      ++count[cell];
    }
  }
  for (size_t i = 0; i < sum.size(); ++i) sum[i] /= count[i / 3];
  return sum;
}

// Resizes the window as something outside the game would, and runs frames until the window
// has that size and a frame has been drawn at it.
void ResizeTo(int w, int h) {
  SDL_SetWindowSize(Window(), w, h);
  for (int i = 0; i < 600 && (sGrab.width != w || sGrab.height != h); ++i) fd::Frame();
  fd::Frames(2);
}

TEST(WindowResize, ThePictureIsScaledIntoTheWindowAndThePointerMappedAlike) {
  shot::UseWindowedMode();
  fd::GoToState(STATE_HOW_TO_PLAY);  // a picture that stands still
  sDraw = StateDraw;
  StateDraw = GrabDraw;
  fd::Frames(3);
  ASSERT_EQ(sGrab.width, 1280);
  const std::vector<double> whole = Cells(sGrab);

  struct Size {
    int w, h;
  } sizes[] = {{640, 360}, {960, 600}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    ResizeTo(s.w, s.h);
    ASSERT_EQ(sGrab.width, s.w);
    ASSERT_EQ(sGrab.height, s.h);
    const std::vector<double> scaled = Cells(sGrab);
    double worst = 0.0;
    for (size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(whole[i] - scaled[i]));
    EXPECT_LT(worst, 24.0) << "the picture is not the whole picture scaled";

    // The window's far corner is the picture's far corner.
    fd::MouseMoveScreen(s.w / 2, s.h / 2);
    fd::Frame();  // the game sees input at the start of a frame
    int x, y;
    KVInputGetCursorPosition(&x, &y);
    EXPECT_NEAR(x, 640, 1);
    EXPECT_NEAR(y, 360, 1);
    fd::MouseMoveScreen(s.w - 1, s.h - 1);
    fd::Frame();
    KVInputGetCursorPosition(&x, &y);
    EXPECT_NEAR(x, 1279, 2);
    EXPECT_NEAR(y, 719, 2);
  }

  ResizeTo(1280, 720);
  EXPECT_FLOAT_EQ(KVSysGetFullScreenScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(KVSysGetFullScreenScaleY(), 1.0f);
  StateDraw = sDraw;
}

}  // namespace
