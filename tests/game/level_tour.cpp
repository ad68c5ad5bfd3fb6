// The intro tour as a player meets it: the overview, the legs from ship to key card to pod and
// back, and Space skipping it.
#include <cmath>
#include <vector>

#include "Tour.h"
#include "level_helpers.h"

namespace {

KVVec2 Camera() { return *CurrentLevelView().camera; }

bool Near(KVVec2 a, KVVec2 b, float within = 0.5f) {
  return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

struct TourFrame {
  double t;  // seconds since entry at the end of this frame
  KVVec2 camera;
  float zoom;
  int introActive;
  bool panel;  // the tour's copy of the controls panel drawn
};

// Runs the tour with a coarse frame time until it ends, recording every frame. A frame runs
// several steps, so the last one may end with play begun.
std::vector<TourFrame> RunTour(double dt, double spaceFrom = -1) {
  std::vector<TourFrame> frames;
  for (int i = 1; i < 400 && CurrentLevelView().introActive; ++i) {
    if (spaceFrom >= 0 && i * dt > spaceFrom && !KVInputCheckCurr(KV_VK_SPACE)) {
      fd::KeyDown(KV_VK_SPACE);
    }
    fd::Frame(dt);
    const LevelView v = CurrentLevelView();
    frames.push_back({i * dt, Camera(), v.tourMatrix.m[0][0], v.introActive, IntroTourPanelShown()});
    if (!v.introActive) break;
    EXPECT_TRUE(Near(KVVec2{skipButton.pos.x - frames.back().camera.x,
                            skipButton.pos.y - frames.back().camera.y},
                     KVVec2{300, -300}, 0.01f))
        << "the skip picture left its place at " << i * dt;
  }
  fd::KeyUp(KV_VK_SPACE);
  return frames;
}

// When the camera first stood at `p`, and how long it stayed there.
void TimeAt(const std::vector<TourFrame>& frames, KVVec2 p, double* first, double* stay) {
  *first = -1;
  int count = 0;
  for (const TourFrame& f : frames) {
    if (!Near(f.camera, p, 70)) continue;  // a leg may end a frame early or late
    if (*first < 0) *first = f.t;
    ++count;
  }
  *stay = count * (frames[1].t - frames[0].t);
}

TEST(Tour, UntouchedItShowsTheOverviewThenFliesShipKeyCardPodShipInAboutThirteenSeconds) {
  const double dt = 0.1;
  level::Enter(STATE_LEVEL1);
  const std::vector<TourFrame> frames = RunTour(dt);
  ASSERT_GT(frames.size(), 100u);

  for (const TourFrame& f : frames) {
    if (f.t > 2.95) break;
    EXPECT_FLOAT_EQ(f.zoom, 0.3f) << f.t;
    EXPECT_TRUE(Near(f.camera, KVVec2{625 * 0.3f, -350 * 0.3f}, 0.01f)) << f.t;
  }
  double first, stay;
  TimeAt(frames, KVVec2{1200, 300}, &first, &stay);
  // With coarse frames each change of phase takes a frame: the times run a little late.
  EXPECT_GE(first, 5.9);
  EXPECT_LE(first, 6.6);
  EXPECT_GE(stay, 0.9);  // the hold, and the frames of the legs that come near
  EXPECT_LE(stay, 1.6);
  TimeAt(frames, KVVec2{525, -225}, &first, &stay);
  EXPECT_GE(first, 8.9);
  EXPECT_LE(first, 9.9);
  EXPECT_GE(stay, 0.9);
  EXPECT_LE(stay, 1.6);

  // Along the first leg the camera is on the line from the ship to the key card, at full size.
  for (const TourFrame& f : frames) {
    if (f.t < 4.6 || f.t > 5.6) continue;
    EXPECT_FLOAT_EQ(f.zoom, 1.0f);
    EXPECT_NEAR(f.camera.y, f.camera.x * 0.25f, 1) << f.t;
    EXPECT_GT(f.camera.x, 0) << f.t;
    EXPECT_LT(f.camera.x, 1200) << f.t;
  }
  EXPECT_GE(frames.back().t, 13.0);
  EXPECT_LE(frames.back().t, 14.0);
  EXPECT_TRUE(Near(frames.back().camera, KVVec2{0, 0}));
}

// The level's controls panel is read during the tour, on screen wherever the tour looks, and
// never twice: not while the panel's own place (beside the ship) is in view, nor in play.
TEST(Tour, TheControlsPanelRidesTheViewWhileItsOwnPlaceIsOutOfSight) {
  level::Enter(STATE_LEVEL1);
  const std::vector<TourFrame> frames = RunTour(0.1);
  double shown = 0;
  for (const TourFrame& f : frames) {
    if (!f.introActive) break;
    // Any of the 480 x 270 panel at (-380, 170) inside the 1280 x 720 view.
    const bool panelInView = f.zoom == 1.0f && std::fabs(f.camera.x + 380) < 880 &&
                             std::fabs(f.camera.y - 170) < 495;
    if (f.zoom != 1.0f || Near(f.camera, KVVec2{1200, 300}, 20) || Near(f.camera, KVVec2{525, -225}, 20)) {
      EXPECT_TRUE(f.panel) << "missing at " << f.t;
    }
    if (panelInView) {
      EXPECT_FALSE(f.panel) << "drawn twice at " << f.t;
    }
    if (f.panel) shown += 0.1;
  }
  EXPECT_GE(shown, 8.0) << "of a tour of about 13 s";
  fd::Frame();
  EXPECT_FALSE(IntroTourPanelShown()) << "in play";

  // A level without a panel shows none.
  level::Enter(STATE_LEVEL3);
  for (const TourFrame& f : RunTour(0.1)) EXPECT_FALSE(f.panel) << f.t;
}

TEST(Tour, SpaceFromTheFirstFrameStillShowsTheOverviewThenEndsTwoFramesAfterTheJump) {
  const double dt = 1.0 / 60;  // one Update a frame, so the tour's frames can be counted
  level::Enter(STATE_LEVEL1);
  const std::vector<TourFrame> frames = RunTour(dt, 0);
  size_t jump = 0;
  while (jump < frames.size() && frames[jump].zoom != 1.0f) ++jump;
  ASSERT_LT(jump, frames.size());
  EXPECT_NEAR(frames[jump].t, 3.0, 0.25);  // a frame per phase change
  EXPECT_TRUE(Near(frames[jump].camera, KVVec2{0, 0}));
  EXPECT_EQ(frames.size() - 1, jump + 2) << "ended at " << frames.back().t;
  EXPECT_FALSE(frames.back().introActive);
}

TEST(Tour, SpaceDuringALegStopsTheCameraAndTheTourEndsWithThatLeg) {
  const double dt = 0.1;
  level::Enter(STATE_LEVEL1);
  const std::vector<TourFrame> frames = RunTour(dt, 4.5);
  KVVec2 stopped = {0, 0};
  for (const TourFrame& f : frames) {
    if (f.t < 4.6) {
      stopped = f.camera;
      continue;
    }
    if (!f.introActive) break;
    EXPECT_TRUE(Near(f.camera, stopped, 0.01f)) << "moved at " << f.t;
  }
  EXPECT_GT(stopped.x, 50) << "the camera had not set out";
  EXPECT_LT(stopped.x, 1000);
  EXPECT_NEAR(frames.back().t, 6.0, 0.45);
  // Play begins: the camera goes to the ship.
  fd::Frame();
  EXPECT_TRUE(Near(Camera(), KVVec2{0, 0}));
}

}  // namespace
