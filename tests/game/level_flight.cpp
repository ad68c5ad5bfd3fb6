// Inside a level as a player meets it: the intro tour, the ship under the keys and the pointer,
// oxygen and the HUD, and everything the ship touches. Objects of the test's own are written
// into the pools after the layout is cleared, so the level files' contents do not matter.
#include <cmath>
#include <string>
#include <vector>

#include "Ship.h"
#include "Tour.h"
#include "level_helpers.h"

namespace {

const float kPi = 3.14159265f;

KVVec2 Camera() {
  KVVec2 c;
  KVGfxGetCamPosition(&c.x, &c.y);
  return c;
}

bool Near(KVVec2 a, KVVec2 b, float within = 0.5f) {
  return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

// ---------------------------------------------------------------------------------- tour

struct TourFrame {
  double t;  // seconds since entry at the end of this frame
  KVVec2 camera;
  float zoom;
  int introActive;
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
    frames.push_back({i * dt, Camera(), v.tourMatrix.m[0][0], v.introActive});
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

// ---------------------------------------------------------------------------------- ship

struct Flight : testing::Test {
  ObjectInstance* ship = nullptr;

  void SetUp() override { Play(STATE_LEVEL1); }

  void Play(int state) {
    level::EnterAndPlay(state, 0.5);
    ASSERT_EQ(gStateCurrent, state);
    ASSERT_FALSE(CurrentLevelView().introActive);
    level::ClearLayout();
    ship = CurrentLevelView().player;
    Rest();
  }

  // Ship at rest at the origin, facing right, the camera on it.
  void Rest() {
    fd::ReleaseAll();
    level::AimAt(200, 0);
    ship->vel = KVVec2{0, 0};
    level::PlaceAt(ship, 0, 0);
    fd::Frame();
    ship->vel = KVVec2{0, 0};
    level::PlaceAt(ship, 0, 0);
  }

  static int FreshExhaust() {
    int n = 0;
    for (const Particle& p : thrustParticles) n += p.life > 1.0f - gDeltaTime - 0.0001f;
    return n;
  }
};

// A frame runs one step of 1/60 s for each such step its time covers: three at 20 fps.
TEST_F(Flight, KeysAddOneUnitPerStepWhateverTheFrameTimeAndWOrDWinOverTheirOpposites) {
  struct Case {
    std::vector<int> keys;
    float vx, vy;
    double dt;
  } cases[] = {
      {{'W'}, 0, 1, 1.0 / 60},       {{'S'}, 0, -1, 1.0 / 60},     {{'D'}, 1, 0, 1.0 / 60},
      {{'A'}, -1, 0, 1.0 / 60},      {{'W', 'S'}, 0, 1, 1.0 / 60}, {{'D', 'A'}, 1, 0, 1.0 / 60},
      {{'W', 'A'}, -1, 1, 1.0 / 20}, {{'S', 'D'}, 1, -1, 1.0 / 20},
      {{'W', 'S', 'D', 'A'}, 1, 1, 1.0 / 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, " << c.vx << ", " << c.vy
                                    << ", dt " << c.dt);
    Rest();
    fd::Frame(c.dt);  // runs the step Rest's frame left; the next frame runs this one's
    level::PlaceAt(ship, 0, 0);
    for (int key : c.keys) fd::KeyDown(key);
    fd::Frames(5, c.dt);
    const int steps = (int)std::lround(5 * c.dt * 60);
    EXPECT_FLOAT_EQ(ship->vel.x, steps * c.vx);
    EXPECT_FLOAT_EQ(ship->vel.y, steps * c.vy);
    // Each step moves by that step's speed: 1 + 2 + ... + steps, each for 1/60 s.
    const float travelled = steps * (steps + 1) / 2 / 60.0f;
    EXPECT_NEAR(ship->pos.x, travelled * c.vx, 0.01);
    EXPECT_NEAR(ship->pos.y, travelled * c.vy, 0.01);
  }
}

TEST_F(Flight, EachAxisStopsAt120AndTheShipCoastsWhenTheKeysAreUp) {
  struct Case {
    int keyX, keyY;
    float start, limit;
  } cases[] = {{'D', 'S', 119.5f, 120}, {'A', 'W', -119.5f, -120}};
  for (const Case& c : cases) {
    Rest();
    ship->vel = KVVec2{c.start, -c.start};
    fd::KeyDown(c.keyX);
    fd::KeyDown(c.keyY);
    fd::Frames(3);
    EXPECT_FLOAT_EQ(ship->vel.x, c.limit);
    EXPECT_FLOAT_EQ(ship->vel.y, -c.limit);

    fd::ReleaseAll();
    fd::Frame(0.05);
    const KVVec2 from = ship->pos;
    fd::Frames(10, 0.05);
    EXPECT_FLOAT_EQ(ship->vel.x, c.limit);
    EXPECT_FLOAT_EQ(ship->vel.y, -c.limit);
    EXPECT_NEAR(ship->pos.x - from.x, c.limit * 0.5f, 0.05);
    EXPECT_NEAR(ship->pos.y - from.y, -c.limit * 0.5f, 0.05);
  }
}

TEST_F(Flight, TheMoveSoundPlaysOncePerKeyPressQuietlyAndSilentWhenMuted) {
  const int before = AudioGetPlayCount(gSoundMove);
  fd::KeyDown('W');
  fd::Frames(5);
  EXPECT_EQ(AudioGetPlayCount(gSoundMove), before + 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundMove), 0.02f);
  fd::KeyDown('D');
  fd::Frames(3);
  EXPECT_EQ(AudioGetPlayCount(gSoundMove), before + 2);
  fd::KeyUp('W');
  fd::KeyUp('D');
  fd::Frames(3);
  EXPECT_EQ(AudioGetPlayCount(gSoundMove), before + 2);

  gSoundMuted = true;
  fd::Press('A');
  gSoundMuted = false;
  EXPECT_EQ(AudioGetPlayCount(gSoundMove), before + 3);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundMove), 0.0f);
}

TEST_F(Flight, ExhaustLeavesTheBackOfTheShipOnlyWhileAMovementKeyIsHeld) {
  for (int key : {'W', 'A', 'S', 'D'}) {
    SCOPED_TRACE((char)key);
    Rest();
    fd::KeyDown(key);
    for (int frame = 0; frame < 3; ++frame) {
      fd::Frame();
      EXPECT_EQ(FreshExhaust(), 2);
      // Facing right, the back is 25 to the left and a nozzle 20 above or below the axis.
      for (const Particle& p : thrustParticles) {
        if (p.life < 1.0f - gDeltaTime - 0.0001f) continue;
        EXPECT_NEAR(p.pos.x - ship->pos.x, -25, 5.5);
        EXPECT_NEAR(std::fabs(p.pos.y - ship->pos.y), 20, 5.5);
      }
    }
    fd::KeyUp(key);
    fd::Frame();
    EXPECT_EQ(FreshExhaust(), 0) << "the ship still coasts, but no exhaust";
    EXPECT_NE(ship->vel.x + ship->vel.y, 0.0f);
  }
}

TEST_F(Flight, TheShipFacesThePointer) {
  struct Case {
    float dx, dy, dir;
  } cases[] = {
      {200, 0, 0},          {0, 200, kPi / 2},     {0, -200, -kPi / 2},
      {200, 200, kPi / 4},  {-200, -200, -3 * kPi / 4}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    Rest();
    level::AimAt(c.dx, c.dy);
    fd::Frame();
    EXPECT_NEAR(ship->dir, c.dir, 0.01);
  }
  Rest();
  level::AimAt(-200, 0);
  fd::Frame();
  EXPECT_NEAR(std::fabs(ship->dir), kPi, 0.01);
}

// ---------------------------------------------------------------------------- oxygen, HUD

struct Oxygen : Flight {
  const ObjectInstance& bar = hudPool[HUD_OXYGEN_BAR_LEVEL];
  const ObjectInstance& barBg = hudPool[HUD_OXYGEN_BAR_BG];

  // One step after oxygenUsed was set to `used`; the frame before runs any steps still owed.
  void FrameWithUsed(float used) {
    fd::Frame();
    oxygenUsed = used;
    fd::Frame();
  }
};

TEST_F(Oxygen, TheBarShowsWhatIsLeftFromTheLeftEdgeUnderTheShip) {
  struct Case {
    float used, width;
  } cases[] = {{0, 450}, {27.5f, 225}, {50, 450 * 5 / 55.0f}, {54.9f, 450 * 0.1f / 55}};
  ship->vel = KVVec2{30, -20};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    FrameWithUsed(c.used);
    EXPECT_NEAR(oxygenUsed, c.used + 1.0f / 60, 1e-4);
    EXPECT_NEAR(bar.scale.x, c.width, 0.01);
    EXPECT_FLOAT_EQ(bar.scale.y, 100);
    EXPECT_FLOAT_EQ(barBg.pos.x, ship->pos.x);
    EXPECT_FLOAT_EQ(barBg.pos.y, ship->pos.y - 300);
    EXPECT_NEAR(bar.pos.x - c.width / 2, barBg.pos.x - 225, 0.01) << "left edges apart";
    EXPECT_FLOAT_EQ(bar.pos.y, barBg.pos.y);
    EXPECT_FLOAT_EQ(hudPool[HUD_KEY_CARD_ICON].pos.x, barBg.pos.x + 255);
    EXPECT_FLOAT_EQ(hudPool[HUD_KEY_CARD_ICON].pos.y, barBg.pos.y - 25);
    EXPECT_FALSE(outOfOxygen);
  }
}

TEST_F(Oxygen, AtAFifthTheAlarmLoopsEvenWhenMutedAndTheBarBlinksEmptyItStopsThenTheLevelIsLost) {
  const int plays = AudioGetPlayCount(gSoundLowO2);
  FrameWithUsed(43.99f);  // just over a fifth left
  EXPECT_GT(bar.scale.x, 90);
  EXPECT_EQ(AudioGetPlayCount(gSoundLowO2), plays);
  EXPECT_FALSE(barBlink);

  gSoundMuted = true;
  FrameWithUsed(44);  // exactly a fifth
  gSoundMuted = false;
  EXPECT_FLOAT_EQ(bar.scale.x, 90);
  EXPECT_EQ(AudioGetPlayCount(gSoundLowO2), plays + 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundLowO2), 0.07f);
  EXPECT_EQ(AudioGetChannelVolume(gAlarmChannel), 9);  // 0.07 of 128 steps
  EXPECT_TRUE(barBlink);
  fd::Frames(3, 0.1);
  EXPECT_EQ(AudioGetPlayCount(gSoundLowO2), plays + 1) << "started again";
  EXPECT_EQ(AudioGetChannelVolume(gAlarmChannel), 9) << "the loop ended";

  // Blinking: the fill's alpha flips each time more than 0.15 s have passed: every ten steps,
  // which frames of 0.04 s run two or three at a time.
  fd::Frame(0.04);
  barBlinkTimer = 0;
  barAlpha = 1;
  std::string seen;
  for (int i = 0; i < 12; ++i) {
    fd::Frame(0.04);
    seen += barAlpha == 1.0f ? '1' : '0';
  }
  EXPECT_EQ(seen, "111100001111");

  // Used equal to the capacity: an empty bar silences the alarm but is no loss yet.
  FrameWithUsed(55);
  EXPECT_FLOAT_EQ(bar.scale.x, 0);
  EXPECT_EQ(AudioGetChannelVolume(gAlarmChannel), -1);
  EXPECT_FALSE(outOfOxygen);
  fd::Frame(0.1);
  EXPECT_TRUE(outOfOxygen);
  EXPECT_FLOAT_EQ(bar.scale.y, 0);

  // The level stops there.
  const KVVec2 at = ship->pos;
  fd::KeyDown('D');
  fd::Frames(3);
  EXPECT_FLOAT_EQ(ship->pos.x, at.x);
}

TEST_F(Oxygen, TheCheatKeyPrintsItsLineEachPressAndGivesTenThousandSeconds) {
  oxygenUsed = 20;
  testing::internal::CaptureStdout();
  fd::Press('2');
  fd::Press('2');
  const std::string printed = testing::internal::GetCapturedStdout();
  // The game's own wording of the cheat line.
  EXPECT_EQ(printed, "CHEAT ENABLED: INFINITE OXYGEN!\nCHEAT ENABLED: INFINITE OXYGEN!\n");
  EXPECT_FLOAT_EQ(oxygenCapacity, 10000);
  EXPECT_NEAR(bar.scale.x, (10000 - oxygenUsed) * 450 / 10000, 0.05);
  FrameWithUsed(60);
  EXPECT_FALSE(outOfOxygen);
  EXPECT_GT(bar.scale.x, 440);
}

// -------------------------------------------------------------------------------- contacts

TEST_F(Flight, TheKeyCardIsTakenWithItsSoundBurstAndIconAndTheWayPointTurnsToThePod) {
  const LevelView v = CurrentLevelView();
  fd::Frame();
  const ObjectInstance& wayPoint = hudPool[HUD_WAY_POINT];
  EXPECT_NEAR(wayPoint.dir, std::atan2(300.0f, 1200.0f), 0.01);
  const int plays = AudioGetPlayCount(gSoundCard);

  level::PlaceAt(ship, 1200, 300);
  fd::Frame();
  EXPECT_TRUE(hasKeyCard);
  EXPECT_FALSE(v.keyCard->active);
  EXPECT_EQ(AudioGetPlayCount(gSoundCard), plays + 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundCard), 0.2f);
  EXPECT_TRUE(keyBurstActive);
  EXPECT_FLOAT_EQ(burstPos.x, 1200);
  EXPECT_FLOAT_EQ(burstPos.y, 300);
  EXPECT_FLOAT_EQ(hudPool[HUD_KEY_CARD_ICON].frameOffset, 0.5f);

  fd::Frame();
  EXPECT_NEAR(wayPoint.dir, std::atan2(-225.0f - 300.0f, 525.0f - 1200.0f), 0.01);
  int stars = 0;
  for (const Particle& p : keyStarParticles) {
    if (p.life <= 0) continue;
    ++stars;
    EXPECT_LT(std::fabs(p.pos.x - 1200), 10);
  }
  EXPECT_EQ(stars, 4);
  fd::Frames(6, 0.2);
  EXPECT_FALSE(keyBurstActive) << "the burst lasts a second";
}

TEST_F(Flight, ThePodLetsTheShipPassWithoutTheCardAndWinsWithIt) {
  ship->vel = KVVec2{30, 0};
  level::PlaceAt(ship, 525, -225);
  fd::Frame();
  EXPECT_FALSE(escaped);
  EXPECT_FLOAT_EQ(ship->vel.x, 30) << "the pod is no obstacle";

  level::PlaceAt(ship, 1200, 300);
  fd::Frame();
  ASSERT_TRUE(hasKeyCard);
  // Grazing the pod's middle is enough.
  level::PlaceAt(ship, 525 - 19, -225 + 4);
  fd::Frame();
  EXPECT_TRUE(escaped);
  EXPECT_FLOAT_EQ(ship->vel.x, 30);
}

TEST_F(Flight, AStripThrowsTheShipOffAlongTheContactAxisAndCostsTwoSeconds) {
  struct Case {
    float stripX, stripY;  // 300 x 40, touching the ship's 40 x 40 box from one side
    KVVec2 vel, after;
  } cases[] = {
      {165, 0, {50, 7}, {-80, 7}},
      {-165, 0, {-50, 7}, {80, 7}},
      {0, -35, {7, -50}, {7, 80}},
      {0, 35, {7, 50}, {7, -80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stripX << ", " << c.stripY);
    hurt = 0;
    hurtTimer = nextBlinkTime = 0;
    alertActive = 0;
    alertAlpha = 1;
    barBlink = 0;
    ship->active = 1;
    Rest();
    ObjectInstance* strip = level::Add(TYPE_ELECTRIC_STRIP, 300, 40, c.stripX, c.stripY);
    ASSERT_NE(strip, nullptr);
    const int plays = AudioGetPlayCount(gSoundInjured);
    oxygenUsed = 10;
    ship->vel = c.vel;
    level::PlaceAt(ship, 0, 0);
    fd::Frame();
    EXPECT_FLOAT_EQ(ship->vel.x, c.after.x);
    EXPECT_FLOAT_EQ(ship->vel.y, c.after.y);
    EXPECT_NEAR(oxygenUsed, 12.0f + 1.0f / 60, 1e-4);
    EXPECT_TRUE(hurt);
    EXPECT_TRUE(barBlink);
    EXPECT_TRUE(alertActive);
    EXPECT_TRUE(hudPool[HUD_RED_ALERT].active);
    EXPECT_EQ(AudioGetPlayCount(gSoundInjured), plays + 1);
    EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundInjured), 0.1f);
    strip->active = 0;
  }
  // The red alert fades over 50 frames and takes the blinking of the bar with it.
  fd::Frames(45);
  EXPECT_TRUE(alertActive);
  fd::Frames(10);
  EXPECT_FALSE(alertActive);
  EXPECT_FALSE(hudPool[HUD_RED_ALERT].active);
  EXPECT_FALSE(barBlink);
}

TEST_F(Flight, AfterAnInjuryTheShipBlinksForTwoSecondsAndTakesNothingWhileHidden) {
  ObjectInstance* strip = level::Add(TYPE_ELECTRIC_STRIP, 300, 40, 165, 0);
  ship->vel = KVVec2{50, 0};
  fd::Frame();
  ASSERT_TRUE(hurt);
  strip->active = 0;
  const LevelView v = CurrentLevelView();

  // The key card follows the ship; a hidden ship flies through it.
  int toggles = 0, last = ship->active, hiddenOverCard = 0;
  double t = 0;
  fd::Frame(1.0 / 30);
  for (t = 1.0 / 30; t < 2.5 && hurt; t += 1.0 / 30) {
    const int hadCard = hasKeyCard;
    if (!hadCard) level::PlaceAt(v.keyCard, ship->pos.x, ship->pos.y);
    fd::Frame(1.0 / 30);
    if (ship->active != last) ++toggles;
    last = ship->active;
    if (hadCard) continue;
    if (!ship->active) {
      ++hiddenOverCard;
      EXPECT_FALSE(hasKeyCard) << "taken while hidden at " << t;
    } else {
      EXPECT_TRUE(hasKeyCard) << "a visible blinking ship still takes it";
    }
  }
  EXPECT_NEAR(t, 2.0, 0.1);
  EXPECT_GE(toggles, 12);  // every 0.1 s and a frame
  EXPECT_LE(toggles, 21);
  EXPECT_GE(hiddenOverCard, 2);
  EXPECT_TRUE(ship->active);
  EXPECT_TRUE(hasKeyCard);
}

TEST_F(Flight, AnObstacleBouncesTheShipAndStaysPut) {
  ObjectInstance* rock = level::Add(7, 160, 160, 100, 0);
  ship->vel = KVVec2{60, 0};
  const float before = oxygenUsed;
  fd::Frame();
  // Half the closing speed comes back, shared by mass: 4 for the ship, 25.6 for the rock.
  const float j = 1.5f * 60 / (1 / 4.0f + 1 / 25.6f);
  EXPECT_NEAR(ship->vel.x, 60 - j / 4, 0.01);
  EXPECT_FLOAT_EQ(ship->vel.y, 0);
  EXPECT_FLOAT_EQ(rock->pos.x, 100);
  EXPECT_FALSE(hurt);
  EXPECT_NEAR(oxygenUsed - before, 1.0f / 60, 1e-4);
}

TEST_F(Flight, ATankGivesTenSecondsNeverBelowNone) {
  Play(STATE_LEVEL2);
  struct Case {
    float used, after;
  } cases[] = {{25, 15}, {4, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    Rest();
    itemsUsed = 0;
    ObjectInstance* tank = level::Add(TYPE_OXYGEN_TANK, 48, 72, 0, 0);
    ASSERT_NE(tank, nullptr);
    const int plays = AudioGetPlayCount(gSoundO2Refill);
    oxygenUsed = c.used;
    fd::Frame();
    EXPECT_NEAR(oxygenUsed, c.after + 1.0f / 60, 1e-4);
    EXPECT_FALSE(tank->active);
    EXPECT_TRUE(itemsUsed);
    EXPECT_TRUE(oxygenBurstActive);
    EXPECT_FLOAT_EQ(burstPos.x, 0);
    EXPECT_EQ(AudioGetPlayCount(gSoundO2Refill), plays + 1);
    EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundO2Refill), 0.06f);
    EXPECT_FLOAT_EQ(ship->vel.x, 0) << "a tank is no obstacle";
    int stars = 0;
    for (const Particle& p : oxygenGainParticles) stars += p.life > 0;
    EXPECT_GT(stars, 0);
  }
}

TEST_F(Flight, CratesPassThroughPickupsAndThePodButBounceOffObstaclesAndStrips) {
  Play(STATE_LEVEL2);
  itemsUsed = 0;
  struct Case {
    int type;
    float w, h;
    bool bounces;
  } cases[] = {
      {TYPE_KEYCARD, 50, 50, false},  {TYPE_OXYGEN_TANK, 48, 72, false},
      {TYPE_ESCAPE_POD, 300, 300, false}, {7, 160, 160, true},
      {TYPE_ELECTRIC_STRIP, 300, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    level::ClearLayout();
    // Far from the ship: the crate's right edge reaches 2 units into the object.
    ObjectInstance* object = level::Add(c.type, c.w, c.h, -960 + c.w / 2 - 2, 1000);
    ObjectInstance* crate = level::Add(TYPE_DYNAMIC_OBJECT_1, 80, 80, -1000, 1000, true);
    ASSERT_NE(crate, nullptr);
    crate->vel = KVVec2{50, 0};
    fd::Frame();
    EXPECT_EQ(crate->vel.x < 0, c.bounces) << crate->vel.x;
    EXPECT_FLOAT_EQ(crate->vel.y, 0);
    EXPECT_TRUE(object->active) << "a crate takes nothing";
    EXPECT_FALSE(itemsUsed && c.type == TYPE_OXYGEN_TANK);
  }
}

}  // namespace
