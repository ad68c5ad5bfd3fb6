// Star particles and the pointer helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GameObject.h"
#include "Particles.h"
#include "menu_helpers.h"

namespace {

// A small pool with an archetype array of its own; no picture needed.
struct ParticlePool : testing::Test {
  // With four slots, a pair-by-pair emission goes round the whole pool in two calls, so every wrap
  // can be followed slot by slot.
  enum { kCapacity = 4 };
  GameObject archetypes[20] = {};
  Particle pool[kCapacity] = {};
  // The pool's owner keeps the cursor. EmitParticles reads it and leaves in it the slot it took
  // last.
  unsigned cursor = 0;
  KVVec2 size = {20.0f, 20.0f};
  float savedDelta = 0.0f;

  void SetUp() override {
    // Step overwrites the global frame time, so the old value is kept here and put back in
    // TearDown for whatever runs next in this process.
    savedDelta = gDeltaTime;
    // The entry's type equals its index, and the tests expect the particles of type 12 to point at
    // this entry.
    archetypes[12].type = 12;
    FillParticles(12, &size, archetypes, pool, kCapacity);
  }
  void TearDown() override { gDeltaTime = savedDelta; }

  // One update of the whole pool with a frame time of the test's choosing. No game frame runs, so
  // nothing else moves the particles.
  void Step(float dt) {
    gDeltaTime = dt;
    UpdateParticles(pool, kCapacity);
  }
};

// Active and alive are separate here: a filled slot is in use (active 1) yet spent (life 0), which
// is what lets an emission take it.
TEST_F(ParticlePool, FillingMakesEveryParticleInvisibleAtTheOrigin) {
  for (const Particle& p : pool) {
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.pObj, &archetypes[12]);
    EXPECT_EQ(p.life, 0.0f);
    EXPECT_EQ(p.pos.x, 0.0f);
    EXPECT_EQ(p.pos.y, 0.0f);
    EXPECT_EQ(p.transform.m[0][0], 20.0f);
    EXPECT_EQ(p.transform.m[1][1], 20.0f);
    EXPECT_EQ(p.transform.m[0][2], 0.0f);
  }
}

TEST_F(ParticlePool, CreatingIntoAFullPoolEmptiesItAndTheNextCreationTakesSlotZero) {
  // Filling the full pool again: the first creation empties it, so one slot ends free.
  FillParticles(12, &size, archetypes, pool, kCapacity);
  // SetUp left all four slots in use. Of the four creations in the refill, the first empties the
  // pool and places nothing, and the other three take slots 0, 1 and 2.
  for (int i = 0; i < kCapacity; ++i) EXPECT_EQ(pool[i].active, i < kCapacity - 1 ? 1 : 0) << i;

  EXPECT_EQ(CreateParticle(12, &size, 0.0f, archetypes, pool, kCapacity), &pool[kCapacity - 1]);
  // The creation that finds the pool full gives back null, so a caller must be ready for no
  // particle even though the pool is empty afterwards.
  EXPECT_EQ(CreateParticle(12, &size, 0.0f, archetypes, pool, kCapacity), nullptr);
  for (const Particle& p : pool) EXPECT_EQ(p.active, 0);
  EXPECT_EQ(CreateParticle(12, &size, 0.0f, archetypes, pool, kCapacity), &pool[0]);
}

TEST_F(ParticlePool, EmissionTakesDeadSlotsAfterTheCursorThenWrapsThenFallsBackToSlotZero) {
  // The arguments after the capacity are the position (1, 2) and the velocity (10, 0). One call
  // emits two particles, and the cursor ends on the second one's slot.
  EmitParticles(pool, &cursor, kCapacity, 1, 2, 10, 0);
  EXPECT_EQ(pool[0].life, 1.0f);
  EXPECT_EQ(pool[1].life, 1.0f);
  EXPECT_EQ(cursor, 1u);
  EXPECT_EQ(pool[1].pos.x, 1.0f);
  EXPECT_EQ(pool[1].pos.y, 2.0f);

  // Slot 0 dies; the next pair takes 2 and 3, the one after wraps to 0 and finds nothing else.
  pool[0].life = 0.0f;
  EmitParticles(pool, &cursor, kCapacity, 0, 0, 10, 0);
  EXPECT_EQ(cursor, 3u);
  EXPECT_EQ(pool[2].life, 1.0f);
  EXPECT_EQ(pool[3].life, 1.0f);

  // A marker value: it must turn into 7, which proves that slot 0 was written again.
  pool[0].pos.x = 99.0f;
  EmitParticles(pool, &cursor, kCapacity, 7, 7, 10, 0);
  // The first particle took dead slot 0; with every slot alive the second reuses slot 0 too.
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(pool[0].pos.x, 7.0f);
  for (const Particle& p : pool) EXPECT_EQ(p.life, 1.0f);
}

TEST_F(ParticlePool, ACursorBeyondThePoolStaysInside) {
  // Used as an index, 1000 would reach far outside the four slots. The pair must land in slots 0
  // and 1 instead.
  cursor = 1000;
  EmitParticles(pool, &cursor, kCapacity, 0, 0, 1, 1);
  EXPECT_LT(cursor, (unsigned)kCapacity);
  EXPECT_EQ(pool[0].life, 1.0f);
  EXPECT_EQ(pool[1].life, 1.0f);
}

TEST_F(ParticlePool, AStillEmissionKeepsTheSlotsOldVelocity) {
  EmitParticles(pool, &cursor, kCapacity, 0, 0, 10, 0);
  // Killing every slot and setting the cursor back makes the next emission reuse slot 0, which
  // still holds the velocity (10, 0).
  for (Particle& p : pool) p.life = 0.0f;
  cursor = 0;
  EmitParticles(pool, &cursor, kCapacity, 0, 0, 0.000001f, 0);
  EXPECT_EQ(pool[0].vel.x, 10.0f);
  EXPECT_EQ(pool[0].vel.y, 0.0f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(pool[0].pos.x, -10.0f) << "moves against its velocity, to the left";
}

TEST_F(ParticlePool, AParticleMovesAgainstItsVelocityAndFadesOutInOneSecond) {
  // Position loses velocity times time: after half a second x is 100 - 50 * 0.5 = 75 and y is 50 +
  // 20 * 0.5 = 60.
  EmitParticles(pool, &cursor, kCapacity, 100, 50, 50, -20);
  Step(0.5f);
  EXPECT_FLOAT_EQ(pool[0].pos.x, 75.0f);
  EXPECT_FLOAT_EQ(pool[0].pos.y, 60.0f);
  EXPECT_FLOAT_EQ(pool[0].life, 0.5f);
  EXPECT_FLOAT_EQ(pool[0].transform.m[0][2], 75.0f);
  EXPECT_FLOAT_EQ(pool[0].transform.m[1][2], 60.0f);
  EXPECT_FLOAT_EQ(pool[0].transform.m[0][0], 20.0f);
  EXPECT_FLOAT_EQ(pool[0].transform.m[0][1], 0.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(pool[0].pos.x, 50.0f);
  EXPECT_LE(pool[0].life, 0.0f);
  // Dead slots keep moving and their life keeps falling; nothing clamps it.
  Step(0.5f);
  EXPECT_FLOAT_EQ(pool[0].life, -0.5f);
}

TEST_F(ParticlePool, AParticleEmittedAfterTheUpdateIsDrawnWhereItWasEmitted) {
  EmitParticles(pool, &cursor, kCapacity, 100, 50, 50, -20);
  Step(2.0f);  // spent, drifted to (0, 90)
  for (Particle& p : pool) p.life = std::min(p.life, 0.0f);
  cursor = 0;
  // The last update left the slot's matrix at (0, 90). No update follows this emission, so the
  // emission itself must write the new place into the matrix.
  EmitParticles(pool, &cursor, kCapacity, -30, 40, 0, 0);
  EXPECT_FLOAT_EQ(pool[0].transform.m[0][2], -30.0f);
  EXPECT_FLOAT_EQ(pool[0].transform.m[1][2], 40.0f);
}

TEST_F(ParticlePool, ATurnedParticleIsScaledThenRotatedThenMoved) {
  pool[0].dir = 1.5707963f;
  pool[0].pos = KVVec2{5, 6};
  // With no time passing the position stays at (5, 6) and only the matrix is rebuilt. The point
  // (1, 0) scales to (20, 0), turns a quarter to (0, 20) and moves to (5, 26).
  Step(0.0f);
  const KVMtx33& m = pool[0].transform;
  // (1, 0) of the unit quad lands 20 units straight up from the centre.
  EXPECT_NEAR(m.m[0][0] * 1 + m.m[0][2], 5.0f, 1e-4);
  EXPECT_NEAR(m.m[1][0] * 1 + m.m[1][2], 26.0f, 1e-4);
}

TEST(ParticleVelocity, StaysWithinFiftyOnEachAxisAndVaries) {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const KVVec2 v = RandomParticleVelocity();
    minX = std::fmin(minX, v.x);
    maxX = std::fmax(maxX, v.x);
    minY = std::fmin(minY, v.y);
    maxY = std::fmax(maxY, v.y);
  }
  EXPECT_GE(minX, -50.0f);
  EXPECT_LE(maxX, 50.0f);
  EXPECT_GE(minY, -50.0f);
  EXPECT_LE(maxY, 50.0f);
  // The samples must also come within five units of each end, so a constant or a much narrower
  // range fails.
  EXPECT_LT(minX, -45.0f);
  EXPECT_GT(maxX, 45.0f);
  EXPECT_LT(minY, -45.0f);
  EXPECT_GT(maxY, 45.0f);
}

// The cursor as the platform reports it, in screen pixels, for a window-unit position.
void PutCursor(int x, int y) {
  // Rounding up keeps the unit through the way back. At a scale of 1.5, unit 101 is 151.5 pixels:
  // 152 / 1.5 has the whole part 101, while 151 / 1.5 has only 100.
  KVInputPlatformSetCursor((int)std::ceil(x * KVSysGetFullScreenScaleX()),
                           (int)std::ceil(y * KVSysGetFullScreenScaleY()));
}

// Measured through the real main menu, which updates the pointer once a frame.
TEST(Pointer, WindowPositionsBecomeCentredUnitsWithYUp) {
  menu::Enter(STATE_MAIN_MENU);
  struct Case {
    int cx, cy, px, py;
  } cases[] = {{640, 360, 0, 0}, {0, 0, -640, 360}, {1279, 719, 639, -359}, {641, 359, 1, 1}};
  // The expected values are x - 640 and 360 - y, so the last pixel (1279, 719) gives (639, -359).
  for (const Case& c : cases) {
    PutCursor(c.cx, c.cy);
    fd::Frame();
    EXPECT_EQ(gPointerX, c.px) << c.cx << "," << c.cy;
    EXPECT_EQ(gPointerY, c.py) << c.cx << "," << c.cy;
  }
}

TEST(Pointer, ActiveOnlyInFramesWithMovementOrANewlyPressedButton) {
  menu::Enter(STATE_MAIN_MENU);
  PutCursor(100, 100);
  fd::Frame();
  EXPECT_TRUE(gPointerActive);
  fd::Frame();
  EXPECT_FALSE(gPointerActive) << "resting";
  PutCursor(101, 100);
  fd::Frame();
  EXPECT_TRUE(gPointerActive) << "moved one unit";
  fd::Frame();
  EXPECT_FALSE(gPointerActive);

  // Buttons are pressed where the frame driver last put the pointer: park it there first.
  fd::MouseMove(200, 200);
  // The first frame takes up the move to the parking place, and the second finds the pointer at
  // rest.
  fd::Frames(2);
  EXPECT_FALSE(gPointerActive);
  for (int button : {KV_VK_LBUTTON, KV_VK_RBUTTON}) {
    fd::KeyDown(button);
    fd::Frame();
    EXPECT_TRUE(gPointerActive) << "button " << button << " newly pressed";
    fd::Frame();
    EXPECT_FALSE(gPointerActive) << "button " << button << " held";
    fd::KeyUp(button);
    fd::Frame();
    EXPECT_FALSE(gPointerActive) << "button " << button << " released";
  }
  fd::KeyDown(KV_VK_RETURN);
  fd::Frame();
  EXPECT_FALSE(gPointerActive) << "a key is not the mouse";
  fd::KeyUp(KV_VK_RETURN);
  fd::Frame();
}

TEST(Pointer, IsOverOnlyStrictlyInsideAndAlwaysRefreshesTheBox) {
  ObjectInstance button = {};
  button.scale = KVVec2{200, 58};
  button.pos = KVVec2{-500, -310};
  // The pointer position is global, so the test puts it back at its end.
  const int savedX = gPointerX, savedY = gPointerY;
  struct Case {
    int x, y;
    bool over;
  } cases[] = {{-450, -300, true},  {-400, -310, false}, {-600, -310, false}, {-401, -282, true},
               {-500, -281, false}, {-500, -339, false}, {-599, -338, true},  {0, 0, false}};
  // Half of 200 by 58 around (-500, -310) gives a box from (-600, -339) to (-400, -281). A point
  // on an edge is outside, and one unit further in is inside.
  for (const Case& c : cases) {
    gPointerX = c.x;
    gPointerY = c.y;
    // A nonsense box before each call shows that it is computed afresh, on a miss as well as on a
    // hit.
    button.aabbMin = button.aabbMax = KVVec2{1234, 1234};
    EXPECT_EQ(IsPointerOver(&button), c.over) << c.x << "," << c.y;
    EXPECT_EQ(button.aabbMin.x, -600.0f);
    EXPECT_EQ(button.aabbMin.y, -339.0f);
    EXPECT_EQ(button.aabbMax.x, -400.0f);
    EXPECT_EQ(button.aabbMax.y, -281.0f);
  }
  // An inactive instance answers all the same: screens ask only about what they show.
  button.active = 0;
  gPointerX = -450;
  gPointerY = -300;
  EXPECT_TRUE(IsPointerOver(&button));
  gPointerX = savedX;
  gPointerY = savedY;
}

// Checks all nine cells: scale on the diagonal, translation in the third column, and zeros
// elsewhere but for the corner 1.
void ExpectMatrix(const KVMtx33& m, float sx, float sy, float tx, float ty) {
  const float want[3][3] = {{sx, 0, tx}, {0, sy, ty}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(m.m[r][c], want[r][c]) << r << "," << c;
}

TEST(Pointer, ScaledTransformsWriteScaleAndTranslationOnly) {
  ObjectInstance button = {}, parent = {};
  button.scale = KVVec2{200, 58};
  button.pos = KVVec2{0, 100};
  parent.pos = KVVec2{10, 20};
  // Any cell the helpers fail to write keeps its 7 and shows up in the comparison.
  const KVMtx33 garbage = {{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};

  button.transform = garbage;
  SetScaledTransform(&button, &parent, 1.2f);
  // The factor applies to the size only: 200 * 1.2 = 240 and 58 * 1.2 = 69.6, while the position
  // is the plain sum (0, 100) + (10, 20).
  ExpectMatrix(button.transform, 240, 69.6f, 10, 120);

  button.transform = garbage;
  SetScaledTransform(&button, nullptr, 1.2f);
  ExpectMatrix(button.transform, 240, 69.6f, 0, 100);

  button.transform = garbage;
  SetOffsetScaledTransform(&button, 1.0f, 0, 0);
  ExpectMatrix(button.transform, 200, 58, 0, 100);

  button.transform = garbage;
  SetOffsetScaledTransform(&button, 1.2f, -300, 40);
  ExpectMatrix(button.transform, 240, 69.6f, -300, 140);
}

}  // namespace
