// The ship under the keys and the pointer: thrust per step, the speed limit, the move sound,
// the exhaust and the facing.
#include <cmath>
#include <vector>

#include "level_flight.h"

namespace {

const float kPi = 3.14159265f;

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

}  // namespace
