// The same play at any frame rate: the same input over the same real time flies the ship the
// same way, fires the same bullets, uses the same oxygen and lands the result stars at the
// same moments at 60, 45, 30 and 20 frames a second. At 60 every Update is one frame, so the
// rules' per-frame figures hold exactly there.
#include <cmath>
#include <cstdio>
#include <functional>

#include "Enemies.h"
#include "level_play.h"

namespace {

const double kRates[] = {60, 45, 30, 20};

// `seconds` of real time in frames of 1 / fps; `after` sees each frame's end time.
void RunFor(double fps, double seconds, const std::function<void(double)>& after = nullptr) {
  const int frames = (int)std::lround(seconds * fps);
  for (int i = 1; i <= frames; ++i) {
    fd::Frame(1.0 / fps);
    if (after) after(i / fps);
  }
}

// A frame of no time runs the steps the last frames still owe, so the world stands at the
// real time the frames covered; the frames after it run as before.
void CatchUp() { fd::Frame(0.0); }

// Within `percent` of the 60-fps figure.
void ExpectClose(double got, double at60, double percent, const char* what) {
  EXPECT_LE(std::fabs(got - at60), std::fabs(at60) * percent / 100.0)
      << what << ": " << got << " against " << at60 << " at 60 fps";
}

// Windowed, the software rasterizer draws the many frames in half the time.
struct FrameRates : level::ClearedLevel {
  void SetUp() override { shot::UseWindowedMode(); }
};

// W and D held two seconds, then a second of coasting. The keys are seen at a frame's start:
// at 20 fps letting go is seen up to two steps late.
TEST_F(FrameRates, FlightWithHeldKeysFollowsTheSamePathAndUsesTheSameOxygen) {
  struct Flight {
    double x, y, topSpeed, oxygenTo200;
  } at60 = {};
  for (double fps : kRates) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    Play(STATE_LEVEL1);
    ObjectInstance* ship = v.player;
    const float oxygenAtStart = oxygenUsed;
    Flight f = {0, 0, 0, -1};
    const auto watch = [&](double) {
      f.topSpeed = std::fmax(f.topSpeed, ship->vel.x);
      if (f.oxygenTo200 < 0 && ship->pos.x >= 200) f.oxygenTo200 = oxygenUsed - oxygenAtStart;
    };
    fd::KeyDown('W');
    fd::KeyDown('D');
    RunFor(fps, 2.0, watch);
    fd::KeyUp('W');
    fd::KeyUp('D');
    RunFor(fps, 1.0, watch);
    CatchUp();
    f.x = ship->pos.x;
    f.y = ship->pos.y;
    std::printf("flight    %2.0f fps: at 3 s (%.1f, %.1f), top speed %.0f, oxygen to x 200 %.3f s\n",
                fps, f.x, f.y, f.topSpeed, f.oxygenTo200);
    if (fps == 60) {
      // One unit per frame: the cap of 120 after exactly 120 frames, then coasting.
      EXPECT_FLOAT_EQ(f.topSpeed, 120);
      EXPECT_FLOAT_EQ(ship->vel.y, 120);
      at60 = f;
      continue;
    }
    ExpectClose(f.x, at60.x, 2, "x");
    ExpectClose(f.y, at60.y, 2, "y");
    ExpectClose(f.topSpeed, at60.topSpeed, 2, "top speed");
    ExpectClose(f.oxygenTo200, at60.oxygenTo200, 3, "oxygen used to reach x 200");
  }
}

// A cannon 400 units right of the ship fires at once; the bullet comes at five units a step,
// hits and knocks the ship away, and the next volley, three seconds after the first, follows it.
TEST_F(FrameRates, BulletsFlyTheSamePathsAndVolleysComeAtTheSameTimes) {
  struct Shots {
    double bulletX, shipX, secondBulletX;
    int volleys;
  } at60 = {};
  for (double fps : kRates) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    Play(STATE_LEVEL3);
    // Nothing the level's own cannons did before they went may linger.
    DeactivateInstances(enemyPool, ENEMY_SLOTS);
    v.player->vel = KVVec2{0, 0};
    v.player->active = 1;
    hurt = 0;
    const KVVec2 size = {80, 80}, at = {400, 0};
    ASSERT_NE(CreateInstance(ENEMY_CANNON, &size, &at, nullptr, 0.0f, enemyArchetypes, enemyPool,
                             ENEMY_SLOTS, 1.0f, 0.5f, 1.0f),
              nullptr);
    fireTimer = -0.001f;
    const int shotsBefore = AudioGetPlayCount(gSoundEnemy);
    const auto bulletX = [] {
      for (const ObjectInstance& e : enemyPool) {
        if (e.active && e.pObj->type == ENEMY_BULLET) return (double)e.pos.x;
      }
      return 0.0;
    };

    RunFor(fps, 1.0);
    CatchUp();
    Shots s = {bulletX(), 0, 0, 0};
    RunFor(fps, 3.0);
    CatchUp();
    s.shipX = v.player->pos.x;
    s.secondBulletX = bulletX();
    s.volleys = AudioGetPlayCount(gSoundEnemy) - shotsBefore;
    std::printf("bullets   %2.0f fps: bullet at 1 s x %.1f; at 4 s ship x %.1f, second bullet x "
                "%.1f, volleys %d\n", fps, s.bulletX, s.shipX, s.secondBulletX, s.volleys);
    EXPECT_EQ(s.volleys, 2);
    EXPECT_LT(s.shipX, -50) << "the first bullet hit and knocked the ship away";
    if (fps == 60) {
      // Fired from the muzzle 40 short of the cannon, then five units a frame.
      EXPECT_NEAR(s.bulletX, 360 - 5 * 60, 5.01);
      at60 = s;
      continue;
    }
    ExpectClose(s.bulletX, at60.bulletX, 2, "first bullet");
    ExpectClose(s.shipX, at60.shipX, 2, "ship");
    ExpectClose(s.secondBulletX, at60.secondBulletX, 2, "second bullet");
  }
}

// The win's three stars, 14 steps apart. Each frame runs the steps of the frame before, and a
// landing shows at the end of the frame that runs its step: up to two frames later than at 60.
TEST_F(FrameRates, ResultStarsLandAtTheSameTimes) {
  double at60[3] = {};
  for (double fps : kRates) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    Play(STATE_LEVEL1);
    escaped = 1;
    double landed[3] = {-1, -1, -1};
    int seen = 0;
    const int before = AudioGetPlayCount(gSoundStar);
    RunFor(fps, 1.0, [&](double t) {
      while (seen < 3 && AudioGetPlayCount(gSoundStar) - before > seen) landed[seen++] = t;
    });
    std::printf("stars     %2.0f fps: landed at %.3f, %.3f, %.3f s\n", fps, landed[0], landed[1],
                landed[2]);
    ASSERT_EQ(seen, 3);
    if (fps == 60) {
      // The opening frame scores, the next 14 fly the first star in; then 14 frames apart.
      EXPECT_NEAR(landed[0], 15 / 60.0, 1e-9);
      EXPECT_NEAR(landed[1] - landed[0], 14 / 60.0, 1e-9);
      EXPECT_NEAR(landed[2] - landed[1], 14 / 60.0, 1e-9);
      for (int i = 0; i < 3; ++i) at60[i] = landed[i];
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(landed[i], at60[i] - 1e-9) << "star " << i + 1;
      EXPECT_LE(landed[i], at60[i] + 2.0 / fps + 1e-9) << "star " << i + 1;
    }
  }
}

}  // namespace
