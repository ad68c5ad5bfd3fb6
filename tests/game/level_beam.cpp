// The tractor beam of levels 2 and 3 (tried in level 2): what it finds, how far it reaches, how it pulls and
// pushes, its keys, its sound and the latch it shares with the low-oxygen alarm, its picture.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Raycast.h"
#include "level_play.h"

namespace {

// Checks the beam on hand-placed objects in two ways. The search is called directly, with no frame
// run, and leaves its reach in beamLength as a fraction of 250 units. The other level tests hold
// keys, step frames and read beamMode, the crate's velocity, the sound counters and
// soundLoopLatch; a press or release takes a frame before its effect is checked. The texture test
// runs the loading in a child process, because a failure there ends the program.
const KVVec2 kCrate = {40.0f, 40.0f};

// SetUp runs before each test, so a test begins with its own start of level 2. Tests that loop
// over cases have to remove the previous crate themselves.
struct Beam : level::ClearedLevel {
  void SetUp() override { Play(STATE_LEVEL2); }

  // The type picks the pool: the two movable kinds go to the dynamic pool, everything else to the
  // static one, and the search is handed both.
  ObjectInstance* Place(int type, KVVec2 pos, KVVec2 size = kCrate) {
    const bool movable = type == TYPE_DYNAMIC_OBJECT_1 || type == TYPE_DYNAMIC_OBJECT_2;
    ObjectInstance* pool = movable ? v.dynamicPool : v.staticPool;
    const int slots = movable ? v.dynamicSlots : v.staticSlots;
    ObjectInstance* o = CreateInstance(type, &size, &pos, nullptr, 0.0f, v.archetypes, pool, slots,
                                       1.0f, 0.5f, 1.0f);
    EXPECT_NE(o, nullptr);
    // The box is brought up to date here because Find runs no frame that could do it, and the
    // beam's length is measured to the box's near edge.
    UpdateInstanceBounds(o, 1);
    return o;
  }
  // Facing along +x from the origin, an object's x is its distance ahead and its y its offset from
  // the beam's axis.
  ObjectInstance* Find() {
    v.player->dir = 0.0f;
    return RaycastFindTarget(v.player, v.dynamicPool, v.staticPool, v.staticSlots);
  }
};

TEST_F(Beam, FindsTheFirstMovableObjectAndEndsAtTheNearestEdgeOfWhatItMeets) {
  struct Placed {
    int type;
    KVVec2 pos, size;
  };
  // A length is the centre's distance less half the object's width: 100 - 20 = 80 for a crate at
  // 100. The long obstacle at 200 begins at 200 - 150 = 50, yet the crate at 150 is chosen and the
  // beam ends at 150 - 20 = 130.
  struct Case {
    const char* what;
    std::vector<Placed> objects;
    int target;    // index into objects, or -1 for nothing
    float length;  // units from the ship's centre
  } cases[] = {
      {"nothing ahead", {}, -1, 250.0f},
      {"a crate over the 100-unit probe only", {{TYPE_DYNAMIC_OBJECT_1, {100, 0}, kCrate}}, 0,
       80.0f},
      {"the other movable kind, off the axis but over a probe",
       {{TYPE_DYNAMIC_OBJECT_2, {200, 15}, kCrate}}, 0, 180.0f},
      {"a crate beyond the last probe", {{TYPE_DYNAMIC_OBJECT_1, {300, 0}, kCrate}}, -1, 250.0f},
      {"an obstacle at 100 in front of a crate at 150",
       {{5, {100, 0}, kCrate}, {TYPE_DYNAMIC_OBJECT_1, {150, 0}, kCrate}}, -1, 80.0f},
      {"a long obstacle met first, but a crate whose centre is nearer than the obstacle's",
       {{7, {200, 0}, {300, 20}}, {TYPE_DYNAMIC_OBJECT_1, {150, 0}, kCrate}}, 1, 130.0f},
      {"an electric strip stops it", {{TYPE_ELECTRIC_STRIP, {100, 0}, kCrate}}, -1, 80.0f},
      {"a key card does not", {{TYPE_KEYCARD, {50, 0}, kCrate}, {TYPE_DYNAMIC_OBJECT_1, {150, 0}, kCrate}},
       1, 130.0f},
      {"an escape pod does not",
       {{TYPE_ESCAPE_POD, {100, 0}, {120, 120}}, {TYPE_DYNAMIC_OBJECT_1, {200, 0}, kCrate}}, 1,
       180.0f},
      {"an oxygen tank does not",
       {{TYPE_OXYGEN_TANK, {100, 0}, kCrate}, {TYPE_DYNAMIC_OBJECT_2, {250, 0}, kCrate}}, 1, 230.0f},
      {"the ship's centre inside the obstacle met", {{5, {100, 0}, {300, 300}}}, -1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    std::vector<ObjectInstance*> placed;
    for (const Placed& p : c.objects) placed.push_back(Place(p.type, p.pos, p.size));
    // A stale value of 125 units, which no case expects, so the search has to write the length
    // even when it finds nothing.
    beamLength = 0.5f;
    ObjectInstance* target = Find();
    EXPECT_EQ(target, c.target < 0 ? nullptr : placed[(size_t)c.target]);
    EXPECT_NEAR(beamLength * 250.0f, c.length, 0.01f);
  }
}

// Each frame of pulling adds 100 / 60, about 1.67, towards the ship, so a crate starting at rest
// needs 42 frames to reach 70.
TEST_F(Beam, PullingAFreeCrateAcceleratesItToTheShipCappedAtSeventyUntilItBumpsIntoIt) {
  ObjectInstance* crate = Place(TYPE_DYNAMIC_OBJECT_1, {150, 0});
  fd::KeyDown(KV_VK_LBUTTON);
  fd::Frame();
  EXPECT_EQ(beamMode, 1);
  EXPECT_NEAR(crate->vel.x, -100.0f / 60.0f, 1e-3f) << "100 units per second each second";
  EXPECT_EQ(crate->vel.y, 0.0f);

  float fastest = 0.0f;
  // The ship stands still until the crate bumps it, so its first movement ends the loop; 300
  // frames bound the wait. Pulling gives negative speeds, so the fastest one is the minimum.
  for (int i = 0; i < 300 && v.player->vel.x == 0.0f; ++i) {
    fd::Frame();
    fastest = fminf(fastest, crate->vel.x);
  }
  EXPECT_EQ(fastest, -70.0f) << "capped at 70";
  EXPECT_LT(v.player->vel.x, 0.0f) << "the crate reached the ship and pushed it";
  EXPECT_GT(crate->aabbMin.x, v.player->aabbMin.x) << "and did not pass through it";
}

TEST_F(Beam, EachKeyPullsOrPushesAlongTheLineBetweenTheCentres) {
  struct Case {
    int key;
    int mode;
    float sign;
  } cases[] = {{KV_VK_LBUTTON, 1, -1.0f}, {KV_VK_UP, 1, -1.0f},
               {KV_VK_RBUTTON, 2, 1.0f},  {KV_VK_DOWN, 2, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Without this the last case's crate would still lie in the beam. The pool's first slot is
    // left alone.
    DeactivateInstances(v.dynamicPool + 1, v.dynamicSlots - 1);
    // 3-4-5 from the ship, so both axes move.
    ObjectInstance* crate = Place(TYPE_DYNAMIC_OBJECT_1, {120, 90}, {60, 60});
    level::AimAt(120.0f, 90.0f);
    // A frame on the new aim before the key goes down, so the crate has gained exactly one step of
    // speed when it is checked.
    fd::Frame();
    fd::KeyDown(c.key);
    fd::Frame();
    EXPECT_EQ(beamMode, c.mode);
    // The offset (120, 90) is 150 long, which gives the direction (0.8, 0.6): one step of 1.667
    // splits into 1.333 and 1.0.
    EXPECT_NEAR(crate->vel.x, c.sign * 100.0f / 60.0f * 0.8f, 1e-3f);
    EXPECT_NEAR(crate->vel.y, c.sign * 100.0f / 60.0f * 0.6f, 1e-3f);
    fd::KeyUp(c.key);
    // The mode has to fall back to 0 here, or the next key would inherit it.
    fd::Frame();
    EXPECT_EQ(beamMode, 0);
  }
}

// One step would take x from 69.5 to about 71.2, which is cut to 70. The push has no y part, yet y
// is cut from -80 to -70: the limit holds for each axis by itself, whatever gave the crate its
// speed.
TEST_F(Beam, PushingCapsEachAxisAtSeventy) {
  ObjectInstance* crate = Place(TYPE_DYNAMIC_OBJECT_1, {110, 0}, {160, 160});
  crate->vel = KVVec2{69.5f, -80.0f};
  fd::KeyDown(KV_VK_RBUTTON);
  fd::Frame();
  EXPECT_EQ(crate->vel.x, 70.0f);
  EXPECT_EQ(crate->vel.y, -70.0f);
}

TEST_F(Beam, AnObstacleInFrontStopsTheBeamAndNothingMoves) {
  Place(5, {100, 0});
  ObjectInstance* crate = Place(TYPE_DYNAMIC_OBJECT_1, {150, 0});
  fd::KeyDown(KV_VK_LBUTTON);
  fd::Frames(30);
  EXPECT_EQ(crate->vel.x, 0.0f);
  EXPECT_EQ(crate->pos.x, 150.0f);
  EXPECT_NEAR(beamLength * 250.0f, 80.0f, 0.01f);
}

// A crate whose centre is the ship's gives no direction to pull along: left as it is.
TEST_F(Beam, ATargetCentredOnTheShipIsLeftAlone) {
  for (int key : {KV_VK_LBUTTON, KV_VK_RBUTTON}) {
    ObjectInstance* crate = Place(TYPE_DYNAMIC_OBJECT_1, {0, 0}, {200, 200});
    fd::KeyDown(key);
    fd::Frame();
    // Dividing by the zero distance would give NaN, which is not equal to 0 and so fails these
    // checks too.
    EXPECT_EQ(crate->vel.x, 0.0f) << key;
    EXPECT_EQ(crate->vel.y, 0.0f) << key;
    EXPECT_EQ(beamLength, 0.0f);
    fd::KeyUp(key);
    fd::Frame();
    // Removed by hand so that the next key meets one crate, not two.
    crate->active = 0;
  }
}

TEST_F(Beam, TheModeStaysWithTheFirstKeyHeldWhilePullWinsTheMotion) {
  ObjectInstance* crate = Place(TYPE_DYNAMIC_OBJECT_1, {150, 0});
  fd::KeyDown(KV_VK_DOWN);
  fd::Frame();
  EXPECT_EQ(beamMode, 2);
  const float pushed = crate->vel.x;
  EXPECT_GT(pushed, 0.0f);

  fd::KeyDown(KV_VK_UP);
  fd::Frame();
  EXPECT_EQ(beamMode, 2) << "the outward picture stays";
  EXPECT_LT(crate->vel.x, pushed) << "but the crate is pulled";

  // Silencing the loop is itself a play at volume 0, so the release counts one play for the
  // silence and one for the new start. The last volume of 0.03 shows that the silence came first.
  const int plays = AudioGetPlayCount(gSoundRaycast);
  fd::KeyUp(KV_VK_DOWN);
  fd::Frame();
  EXPECT_EQ(beamMode, 1) << "a release starts over with the key still held";
  EXPECT_EQ(AudioGetPlayCount(gSoundRaycast) - plays, 2) << "silenced, then started again";
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundRaycast), 0.03f);
}

// The latch set on the first frame keeps the nine after it from starting the loop again. The
// second play counted after the release is the silencing one, at volume 0.
TEST_F(Beam, TheLoopingSoundStartsOnceAndStopsOnRelease) {
  const int plays = AudioGetPlayCount(gSoundRaycast);
  fd::KeyDown(KV_VK_LBUTTON);
  fd::Frames(10);
  EXPECT_EQ(AudioGetPlayCount(gSoundRaycast) - plays, 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundRaycast), 0.03f);
  EXPECT_TRUE(AudioIsPlaying(gSoundRaycast));
  EXPECT_EQ(soundLoopLatch, 1);

  fd::KeyUp(KV_VK_LBUTTON);
  fd::Frame();
  EXPECT_EQ(AudioGetPlayCount(gSoundRaycast) - plays, 2);
  EXPECT_EQ(AudioGetLastVolume(gSoundRaycast), 0.0f) << "silenced";
  EXPECT_EQ(soundLoopLatch, 0);
}

// Releasing a beam key clears the latch even when the alarm holds it. Oxygen is still low, so
// within the same frame the alarm finds the latch free, starts again and takes it back.
TEST_F(Beam, TheAlarmHoldsTheLatchAndRestartsWhenABeamKeyIsReleased) {
  oxygenUsed = oxygenCapacity * 0.9f;  // the bar below a fifth: the alarm sounds
  fd::Frame();
  ASSERT_EQ(soundLoopLatch, 1);
  // Counted after the alarm's first frame, so that its own start is left out.
  const int beamPlays = AudioGetPlayCount(gSoundRaycast);
  const int alarmPlays = AudioGetPlayCount(gSoundLowO2);

  fd::KeyDown(KV_VK_RBUTTON);
  fd::Frames(5);
  EXPECT_EQ(AudioGetPlayCount(gSoundRaycast), beamPlays) << "no beam sound over the alarm";
  EXPECT_EQ(beamMode, 2);

  fd::KeyUp(KV_VK_RBUTTON);
  fd::Frame();
  EXPECT_EQ(AudioGetPlayCount(gSoundLowO2) - alarmPlays, 1) << "the alarm from its beginning";
  EXPECT_EQ(soundLoopLatch, 1);
  EXPECT_EQ(AudioGetLastVolume(gSoundRaycast), 0.0f);
}

TEST_F(Beam, TheBeamIsDrawnFromTheNoseToWhereItEnds) {
  const int row = 360;  // the ship's axis on screen, the camera on the ship
  auto lit = [&](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = fd::Pixel(x, row);
      if (fd::Red(c) + fd::Green(c) + fd::Blue(c) > 200) ++n;
    }
    return n;
  };
  fd::Frame();
  // Counts from a frame without the beam, because the background may light pixels of this row as
  // well.
  const int before = lit(680, 880), beforeFar = lit(855, 880);

  fd::KeyDown(KV_VK_LBUTTON);
  fd::Frame();
  level::SaveFrame("level_beam_full.png");
  EXPECT_GT(lit(680, 880), before + 100) << "a beam 250 units long lights the axis";
  EXPECT_NEAR(beamTransform.m[0][0], 1.0f, 1e-5f);
  EXPECT_EQ(beamTransform.m[0][2], v.player->pos.x);

  // The key is still held, so one frame is enough to shorten the beam. The obstacle spans 190 to
  // 210 units, and the beam must end at its near edge.
  Place(5, {200, 0}, {20, 200});
  fd::Frame();
  level::SaveFrame("level_beam_short.png");
  EXPECT_NEAR(beamLength * 250.0f, 190.0f, 0.01f);
  EXPECT_LE(lit(855, 880), beforeFar + 2) << "nothing past the obstacle";
}

// Each missing texture ends the program with its report; the outward texture's names the
// inward one, at its own line. Run in a folder holding only the textures the case keeps.
TEST(BeamDeathTest, AMissingTextureEndsTheProgramWithItsReport) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string run = cwd;
  const std::string beamDir = "/Art Asset/Level/Objects/Raycast/";
  struct Case {
    const char* kept;  // the one texture found, or null
    int line;
  } cases[] = {{nullptr, 67}, {"RaycastOutwardsTexture.png", 67}, {"RaycastInwardsTexture.png", 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array, made
    // afresh for each case.
    char pattern[] = "/tmp/farvane_nobeam_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(std::system(("mkdir -p '" + dir + beamDir + "'").c_str()), 0);
    if (c.kept) {
      // The target is an absolute path because a relative one would be resolved from the link's
      // own folder.
      ASSERT_EQ(symlink((run + beamDir + c.kept).c_str(), (dir + beamDir + c.kept).c_str()), 0);
    }
    const std::string report = "KV_ASSERT_MESG: tRaycastInwards\nLine: " +
                               std::to_string(c.line) +
                               "\nFunc: RaycastLoad\nFile: Raycast\n"
                               "Mesg: Failed to create tRaycastInwards texture!!\n";
    // The report goes to standard output; the death test reads the error stream.
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          if (chdir(dir.c_str()) == 0) RaycastLoad();
        },
        testing::ExitedWithCode(1), report);
    // The child's change of folder does not reach this process, so the parent can remove the
    // folder and go on to the next case.
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
  }
}

}  // namespace
