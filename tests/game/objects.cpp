// Archetypes and instance pools, run inside the started game (meshes need the GL context).
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <set>

#include "GameObject.h"
#include "KVGraphics.h"

namespace {

// As a float this is not exactly pi, so quarter turns leave tiny remainders where zeros are
// expected. The rotated cases are therefore compared within 1e-4.
const float kPi = 3.14159265358979f;

// Sparse ids as the states make them: entry 1 is never created.
struct Objects : testing::Test {
  GameObject archetypes[3] = {};
  // Five slots, though some tests pass a smaller capacity. The spare slots are real memory in
  // which a write past the capacity can be detected.
  ObjectInstance pool[5] = {};

  void SetUp() override {
    CreateMesh(0, archetypes, 1.0f, nullptr, 0xFFFFFFFF);
    CreateMesh(2, archetypes, 4.0f, nullptr, 0xFF000000);
  }
  // The count covers the whole array, including entry 1, which most tests leave empty and one
  // fills.
  void TearDown() override { FreeArchetypes(archetypes, 3); }

  // Creates an instance of archetype 0 with a fixed size, and returns the slot it landed in, or
  // null when the first capacity slots are all taken.
  ObjectInstance* Create(int capacity, float x = 0.0f, float y = 0.0f) {
    const KVVec2 scale = {10.0f, 20.0f}, pos = {x, y};
    return CreateInstance(0, &scale, &pos, nullptr, 0.0f, archetypes, pool, capacity, 0.0f, 0.0f,
                          1.0f);
  }
};

TEST_F(Objects, CreateMeshFillsOnlyItsEntry) {
  EXPECT_EQ(2, archetypes[2].type);
  ASSERT_NE(nullptr, archetypes[2].pMesh);
  // Two triangles of three vertices make up the quad.
  EXPECT_EQ(6u, archetypes[2].pMesh->vertexCount);
  EXPECT_EQ(nullptr, archetypes[2].pTex);
  EXPECT_EQ(nullptr, archetypes[1].pMesh) << "entries never created stay zero";

  // The failed load must cost only the texture. The mesh is still built, so the entry can be drawn
  // without a picture.
  CreateMesh(1, archetypes, 1.0f, "Art Asset/no such picture.png", 0xFFFFFFFF);
  EXPECT_NE(nullptr, archetypes[1].pMesh) << "a missing picture leaves the archetype usable";
  EXPECT_EQ(nullptr, archetypes[1].pTex);
}

TEST_F(Objects, CreationTakesTheFirstFreeSlot) {
  EXPECT_EQ(&pool[0], Create(4));
  EXPECT_EQ(&pool[1], Create(4));
  EXPECT_EQ(&pool[2], Create(4));
  // Clearing the flag is all it takes to free a slot, because creation searches from the start for
  // the first inactive one. The hole at 1 is therefore filled before slot 3 is used.
  pool[1].active = 0;
  EXPECT_EQ(&pool[1], Create(4)) << "a hole in the middle is reused first";
  EXPECT_EQ(&pool[3], Create(4));

  DeactivateInstances(pool, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, pool[i].active);
  EXPECT_EQ(&pool[0], Create(4)) << "a freed pool fills from the start again";
}

TEST_F(Objects, FullPoolReturnsNullAndChangesNothing) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, Create(3, (float)i));
  ObjectInstance before[5];
  // Copies the whole array rather than just the three used slots, so the comparison also notices a
  // write to slot 3 or 4.
  memcpy(before, pool, sizeof pool);

  EXPECT_EQ(nullptr, Create(3, 99.0f)) << "slot 3 is free but beyond the capacity";
  EXPECT_EQ(0, memcmp(before, pool, sizeof pool));
}

TEST_F(Objects, CreationSetsEveryField) {
  // Recognisable bounds are planted before creation. They must survive it, which means that new
  // instances carry old bounds until UpdateInstanceBounds runs.
  pool[0].aabbMin = {-7.0f, -7.0f};
  pool[0].aabbMax = {7.0f, 7.0f};
  const KVVec2 scale = {30.0f, 40.0f}, pos = {5.0f, -6.0f}, vel = {1.5f, 2.5f};
  // After the capacity come the mass-from-size switch, the restitution and the frame count. All
  // three are floats, so swapping them compiles silently.
  ObjectInstance* inst = CreateInstance(2, &scale, &pos, &vel, 0.0f, archetypes, pool, 5, 0.0f,
                                        0.75f, 4.0f);
  ASSERT_EQ(&pool[0], inst);
  EXPECT_EQ(1, inst->active);
  EXPECT_EQ(&archetypes[2], inst->pObj);
  EXPECT_EQ(30.0f, inst->scale.x);
  EXPECT_EQ(40.0f, inst->scale.y);
  EXPECT_EQ(5.0f, inst->pos.x);
  EXPECT_EQ(-6.0f, inst->pos.y);
  EXPECT_EQ(1.5f, inst->vel.x);
  EXPECT_EQ(2.5f, inst->vel.y);
  EXPECT_EQ(0.75f, inst->restitution);
  EXPECT_EQ(4.0f, inst->frameCount);
  EXPECT_EQ(1.0f, inst->animPeriod);
  // The starting timer is not a fixed value, so only its range is checked: from 0 to the period of
  // 1.
  EXPECT_GE(inst->animTimer, 0.0f);
  EXPECT_LE(inst->animTimer, 1.0f);
  EXPECT_EQ(-7.0f, inst->aabbMin.x) << "creation leaves the bounds alone";
  EXPECT_EQ(7.0f, inst->aabbMax.y);

  // Dirties the slot before freeing it. The null arguments below must then write zeros over the 9s
  // instead of skipping the fields.
  pool[0].pos = {9.0f, 9.0f};
  pool[0].vel = {9.0f, 9.0f};
  pool[0].active = 0;
  inst = CreateInstance(0, &scale, nullptr, nullptr, 0.0f, archetypes, pool, 5, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(0.0f, inst->pos.x) << "a null position means the origin";
  EXPECT_EQ(0.0f, inst->pos.y);
  EXPECT_EQ(0.0f, inst->vel.x) << "a null velocity means at rest";
  EXPECT_EQ(0.0f, inst->vel.y);
  EXPECT_EQ(0.0f, inst->transform.m[0][2]);
}

TEST_F(Objects, MassComesFromSizeOnlyWhenAsked) {
  // Zero asks for the fixed mass of 15 whatever the size. Otherwise the mass is width x height /
  // 1000, so 50 x 80 gives 4 and 200 x 10 gives 2.
  struct Case { float massFromSize, w, h, mass; };
  const Case cases[] = {
      {0.0f, 50.0f, 80.0f, 15.0f},
      {0.0f, 1000.0f, 1000.0f, 15.0f},
      {1.0f, 50.0f, 80.0f, 4.0f},
      {1.0f, 200.0f, 10.0f, 2.0f},
      {-1.0f, 100.0f, 100.0f, 10.0f},  // any non-zero value is "yes"
  };
  for (const Case& c : cases) {
    DeactivateInstances(pool, 5);
    const KVVec2 scale = {c.w, c.h};
    ObjectInstance* inst = CreateInstance(0, &scale, nullptr, nullptr, 0.0f, archetypes, pool, 5,
                                          c.massFromSize, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(c.mass, inst->mass) << c.massFromSize << " " << c.w << "x" << c.h;
  }
}

TEST_F(Objects, AnimationStartsOnARandomWholeFrame) {
  struct Case { float frameCount; std::set<float> offsets; };
  // The offset is a whole frame number divided by the frame count, so four frames give 0, 0.25,
  // 0.5 and 0.75. These fractions are exact as floats, which lets the sets be compared without a
  // tolerance.
  const Case cases[] = {
      {1.0f, {0.0f}},
      {2.0f, {0.0f, 0.5f}},
      {4.0f, {0.0f, 0.25f, 0.5f, 0.75f}},
  };
  const KVVec2 scale = {1.0f, 1.0f};
  for (const Case& c : cases) {
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
      // Without this the pool would be full after five rounds, and creation would return null.
      DeactivateInstances(pool, 5);
      ObjectInstance* inst = CreateInstance(0, &scale, nullptr, nullptr, 0.0f, archetypes, pool,
                                            5, 0.0f, 0.0f, c.frameCount);
      seen.insert(inst->frameOffset);
    }
    // Equality works in both directions: no offset outside the list may appear, and 200 draws must
    // have produced every one in it.
    EXPECT_EQ(c.offsets, seen) << "frameCount " << c.frameCount;
  }
}

struct TransformCase {
  KVVec2 scale, pos;
  float dir;
  KVVec2 point, expected;  // a point of the unit quad and where it lands in the world
};

// The third case tells the orders apart. Scaling first takes (1, 0) to (2, 0) and the turn takes
// that to (0, 2); turning first would give (0, 1), which a scale of (2, 1) leaves there. The last
// case scales to (2, 1) and a quarter turn clockwise gives (1, -2).
const TransformCase kTransforms[] = {
    {{50, 80}, {10, -20}, 0.0f, {0.5f, 0.5f}, {35, 20}},
    {{50, 80}, {10, -20}, 0.0f, {-0.5f, 0.0f}, {-15, -20}},
    {{2, 1}, {0, 0}, kPi / 2, {1, 0}, {0, 2}},  // scaled first, then rotated
    {{2, 1}, {0, 0}, kPi / 2, {0, 1}, {-1, 0}},
    {{2, 1}, {5, 7}, kPi / 2, {1, 0}, {5, 9}},
    {{3, 3}, {1, 1}, kPi, {1, 0}, {-2, 1}},
    {{4, 2}, {0, 0}, -kPi / 2, {0.5f, 0.5f}, {1, -2}},
};

// Checks the matrix by what it does to a point, then requires the bottom row to be exactly 0, 0,
// 1, as a plain two-dimensional placement needs.
void ExpectMaps(const KVMtx33& m, const TransformCase& c) {
  KVVec2 out;
  KVMtx33MultVec(&out, &m, &c.point);
  EXPECT_NEAR(c.expected.x, out.x, 1e-4f) << "dir " << c.dir << " point " << c.point.x << "," << c.point.y;
  EXPECT_NEAR(c.expected.y, out.y, 1e-4f) << "dir " << c.dir << " point " << c.point.x << "," << c.point.y;
  EXPECT_EQ(0.0f, m.m[2][0]);
  EXPECT_EQ(0.0f, m.m[2][1]);
  EXPECT_EQ(1.0f, m.m[2][2]);
}

TEST_F(Objects, CreationAndUpdateComposeTheSameTransform) {
  for (const TransformCase& c : kTransforms) {
    DeactivateInstances(pool, 5);
    ObjectInstance* inst = CreateInstance(0, &c.scale, &c.pos, nullptr, c.dir, archetypes, pool,
                                          5, 0.0f, 0.0f, 1.0f);
    ExpectMaps(inst->transform, c);

    // The same instance moved there from elsewhere.
    inst->scale = {1.0f, 1.0f};
    inst->pos = {300.0f, 300.0f};
    inst->dir = 1.0f;
    UpdateInstanceTransform(inst);
    inst->scale = c.scale;
    inst->pos = c.pos;
    inst->dir = c.dir;
    UpdateInstanceTransform(inst);
    ExpectMaps(inst->transform, c);
  }
}

TEST_F(Objects, UnrotatedTransformHasNoRotationTerms) {
  const KVVec2 scale = {50.0f, 80.0f}, pos = {10.0f, -20.0f};
  ObjectInstance* inst = CreateInstance(0, &scale, &pos, nullptr, 0.0f, archetypes, pool, 5, 0.0f,
                                        0.0f, 1.0f);
  inst->dir = 0.0f;
  UpdateInstanceTransform(inst);
  // Compared exactly, with no tolerance: at dir 0 the sine is 0 and the cosine is 1, so scale and
  // position must arrive unchanged.
  const float expected[3][3] = {{50, 0, 10}, {0, 80, -20}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(expected[r][c], inst->transform.m[r][c]) << r << c;
}

TEST_F(Objects, BoundsCoverActiveSlotsOnly) {
  const KVVec2 scale = {50.0f, 80.0f}, pos = {10.0f, -20.0f};
  CreateInstance(0, &scale, &pos, nullptr, 0.0f, archetypes, pool, 5, 0.0f, 0.0f, 1.0f);
  CreateInstance(0, &scale, &pos, nullptr, kPi / 4, archetypes, pool, 5, 0.0f, 0.0f, 1.0f);
  CreateInstance(0, &scale, &pos, nullptr, 0.0f, archetypes, pool, 5, 0.0f, 0.0f, 1.0f);
  // Freed after creation and given bounds of its own, so an update that ignores the active flag
  // would overwrite them.
  pool[2].active = 0;
  pool[2].aabbMin = {-1.0f, -2.0f};
  pool[2].aabbMax = {3.0f, 4.0f};

  // Each box is the position plus and minus half the scale: 10 ± 25 gives -15 to 35, and -20 ± 40
  // gives -60 to 20.
  UpdateInstanceBounds(pool, 5);
  for (int i = 0; i < 2; ++i) {  // the rotated one too: the box ignores dir
    EXPECT_EQ(-15.0f, pool[i].aabbMin.x) << i;
    EXPECT_EQ(-60.0f, pool[i].aabbMin.y) << i;
    EXPECT_EQ(35.0f, pool[i].aabbMax.x) << i;
    EXPECT_EQ(20.0f, pool[i].aabbMax.y) << i;
  }
  EXPECT_EQ(-1.0f, pool[2].aabbMin.x);
  EXPECT_EQ(-2.0f, pool[2].aabbMin.y);
  EXPECT_EQ(3.0f, pool[2].aabbMax.x);
  EXPECT_EQ(4.0f, pool[2].aabbMax.y);
}

TEST(Animation, OneStep) {
  struct Case {
    float frameCount, animPeriod, timer, offset, dt;
    float nextOffset, nextTimer;
  };
  // A frame lasts animPeriod / frameCount, here 0.25 seconds for four frames. The old timer is
  // compared with that before the step is added, which is why 0.25 stays on its frame and grows to
  // 0.27. Past the limit the timer restarts from zero and then gains the step, so 0.26 becomes
  // 0.02 and the excess is dropped.
  const Case cases[] = {
      {4, 1.0f, 0.10f, 0.25f, 0.02f, 0.25f, 0.12f},  // within the frame
      {4, 1.0f, 0.25f, 0.25f, 0.02f, 0.25f, 0.27f},  // exactly a frame's time: not yet
      {4, 1.0f, 0.26f, 0.25f, 0.02f, 0.50f, 0.02f},  // past it: next frame, timer restarts
      {4, 1.0f, 0.26f, 0.75f, 0.02f, 0.00f, 0.02f},  // the last frame wraps to the first
      {2, 0.5f, 0.26f, 0.50f, 0.01f, 0.00f, 0.01f},  // an enemy ship: two frames, half a second
      {2, 0.5f, 0.24f, 0.00f, 0.01f, 0.00f, 0.25f},
      {1, 1.0f, 1.50f, 0.00f, 0.01f, 0.00f, 0.01f},  // one frame never moves off 0
  };
  for (const Case& c : cases) {
    ObjectInstance inst = {};
    inst.frameCount = c.frameCount;
    inst.animPeriod = c.animPeriod;
    inst.animTimer = c.timer;
    inst.frameOffset = c.offset;
    UpdateInstanceAnimation(&inst, c.dt);
    EXPECT_FLOAT_EQ(c.nextOffset, inst.frameOffset) << c.frameCount << " " << c.timer;
    EXPECT_FLOAT_EQ(c.nextTimer, inst.animTimer) << c.frameCount << " " << c.timer;
  }
}

TEST(Animation, ElectricStripCyclesAboutFourTimesASecond) {
  // A zeroed instance starts on frame 0 with an empty timer, so the counts below are repeatable.
  // CreateInstance would pick a random starting frame.
  ObjectInstance strip = {};
  strip.frameCount = 4.0f;
  strip.animPeriod = 1.0f;
  float offset = strip.frameOffset;
  int changes = 0, wraps = 0;
  for (int frame = 0; frame < 120; ++frame) {  // two seconds at 60 frames per second
    UpdateInstanceAnimation(&strip, 1.0f / 60.0f);
    if (strip.frameOffset != offset) {
      ++changes;
      if (strip.frameOffset == 0.0f) {
        ++wraps;
        // The variable still holds the previous offset at this point; it is brought up to date
        // only after the checks.
        EXPECT_FLOAT_EQ(0.75f, offset) << "wraps only from the last frame";
      } else {
        EXPECT_FLOAT_EQ(offset + 0.25f, strip.frameOffset);
      }
      offset = strip.frameOffset;
    }
  }
  // A frame is left on the first update past a quarter second: every 16 or 17 updates here.
  EXPECT_EQ(7, changes);
  // Starting from frame 0, the seven changes lead to 1, 2, 3, 0, 1, 2, 3, which passes the end
  // just once.
  EXPECT_EQ(1, wraps);
}

TEST(Archetypes, FreeReleasesMeshesAndTexturesOfTheCountedEntries) {
  GameObject archetypes[4] = {};
  const unsigned char pixels[4] = {255, 0, 0, 255};
  for (int type : {0, 2, 3}) {
    CreateMesh(type, archetypes, 1.0f, nullptr, 0xFFFFFFFF);
    // The mesh was made without a picture, so a one-pixel texture is attached by hand to give the
    // release something to delete.
    archetypes[type].pTex = KVGfxTextureLoadFromMemory(pixels, 1, 1);
  }
  // The GL names are copied out beforehand, because the meshes and textures that hold them are
  // gone after the release.
  GLuint buffers[4][3], textures[4];
  for (int type : {0, 2, 3}) {
    for (int b = 0; b < 3; ++b) buffers[type][b] = archetypes[type].pMesh->buffers[b];
    textures[type] = *archetypes[type].pTex->name;
  }

  FreeArchetypes(archetypes, 3);  // entry 1 empty, entry 3 beyond the count
  for (int type : {0, 2}) {
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(glIsBuffer(buffers[type][b])) << type;
    EXPECT_FALSE(glIsTexture(textures[type])) << type;
  }
  // Entry 3 is in use but lies past the count of 3, so its buffers and texture must still exist.
  for (int b = 0; b < 3; ++b) EXPECT_TRUE(glIsBuffer(buffers[3][b]));
  EXPECT_TRUE(glIsTexture(textures[3]));

  // Releases the entry left over, by passing a pointer to it as an array of one.
  FreeArchetypes(archetypes + 3, 1);
}

}  // namespace
