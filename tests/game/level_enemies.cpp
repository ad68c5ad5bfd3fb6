// Level 3's enemies: volleys on the shared timer, the 600-unit range and the view a shot must
// start in, bullets leaving the view, hits on the ship, enemy ships bouncing it, enemies
// removed inside obstacles, the bullet's picture, and a missing enemy file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Enemies.h"
#include "level_play.h"

namespace {

int Active(int type) {
  int n = 0;
  for (const ObjectInstance& e : enemyPool) n += e.active && e.pObj->type == type;
  return n;
}

ObjectInstance* PlaceEnemy(int type, KVVec2 pos, KVVec2 vel = {0.0f, 0.0f}) {
  const KVVec2 sizes[] = {{96, 96}, {80, 80}, {10, 10}};
  ObjectInstance* e = CreateInstance(type, &sizes[type], &pos, &vel, 0.0f, enemyArchetypes,
                                     enemyPool, ENEMY_SLOTS, type == ENEMY_BULLET ? 0.0f : 1.0f,
                                     type == ENEMY_BULLET ? 0.0f : 0.5f, 1.0f);
  EXPECT_NE(e, nullptr);
  UpdateInstanceBounds(e, 1);
  return e;
}

// Level 3 cleared, without enemies, the cannons' timer far from running out.
struct Enemies : level::ClearedLevel {
  void SetUp() override {
    Play(STATE_LEVEL3);
    DeactivateInstances(enemyPool, ENEMY_SLOTS);
    fireTimer = 100.0f;
  }
};

TEST(EnemiesTour, TheFirstVolleyComesOnTheSecondUpdateSilencedDuringTheTour) {
  level::Enter(STATE_LEVEL3);
  ASSERT_TRUE(CurrentLevelView().introActive);
  DeactivateInstances(enemyPool, ENEMY_SLOTS);
  // The cannon in slot 1 and its bullet in slot 0, so that the tour's view (wherever the
  // camera is) cannot take the bullet away in the update that fires it.
  PlaceEnemy(ENEMY_SHIP, {5000, 5000})->active = 0;
  PlaceEnemy(ENEMY_CANNON, {300, 0});
  const int plays = AudioGetPlayCount(gSoundEnemy);

  fd::Frame();
  EXPECT_EQ(Active(ENEMY_BULLET), 0) << "a timer of 0 has not run out";
  fd::Frame();
  EXPECT_EQ(Active(ENEMY_BULLET), 1);
  EXPECT_GT(AudioGetPlayCount(gSoundEnemy) - plays, 1) << "the shot, then the tour's silence";
  EXPECT_EQ(AudioGetLastVolume(gSoundEnemy), 0.0f);
}

// Within 600 units when the timer has run out, and only where the bullet starts inside the
// view (360 units up and down): a shot is never heard without being seen.
TEST_F(Enemies, ACannonFiresWithinSixHundredUnitsWhenTheTimerHasRunOutAndItsShotStartsInView) {
  struct Case {
    KVVec2 cannon;
    int bullets;
  } cases[] = {{{599, 0}, 1},    {{600, 0}, 0},     {{0, -601}, 0}, {{480, 300}, 1},
               {{-420, -300}, 1}, {{0, -395}, 1},    {{0, 405}, 0},  {{300, -390}, 1},
               {{200, 450}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cannon.x << ", " << c.cannon.y);
    DeactivateInstances(enemyPool, ENEMY_SLOTS);
    const ObjectInstance* cannon = PlaceEnemy(ENEMY_CANNON, c.cannon);
    fireTimer = -0.001f;
    const int plays = AudioGetPlayCount(gSoundEnemy);
    EnemyUpdate(v.player, *v.camera);
    EXPECT_EQ(Active(ENEMY_BULLET), c.bullets);
    EXPECT_EQ(AudioGetPlayCount(gSoundEnemy) - plays, c.bullets);
    const float d = hypotf(c.cannon.x, c.cannon.y);
    EXPECT_NEAR(cosf(cannon->dir), -c.cannon.x / d, 1e-5f) << "turned to the ship";
    EXPECT_NEAR(sinf(cannon->dir), -c.cannon.y / d, 1e-5f) << "turned to the ship";
    for (const ObjectInstance& b : enemyPool) {
      if (!b.active || b.pObj->type != ENEMY_BULLET) continue;
      EXPECT_NEAR(b.vel.x, -c.cannon.x / d, 1e-5f);
      EXPECT_NEAR(b.vel.y, -c.cannon.y / d, 1e-5f);
      EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundEnemy), 0.13f);
    }
  }
}

TEST_F(Enemies, CannonsInRangeFireTogetherAndTheNextVolleyComesThreeSecondsLater) {
  PlaceEnemy(ENEMY_CANNON, {300, 0});
  PlaceEnemy(ENEMY_CANNON, {0, -300});
  PlaceEnemy(ENEMY_CANNON, {900, 0});
  fireTimer = -0.001f;
  const int plays = AudioGetPlayCount(gSoundEnemy);
  EnemyUpdate(v.player, *v.camera);
  EXPECT_EQ(Active(ENEMY_BULLET), 2);
  EXPECT_EQ(AudioGetPlayCount(gSoundEnemy) - plays, 2) << "each shot plays, the second restarting";
  EXPECT_NEAR(fireTimer, 3.0f - gDeltaTime, 1e-6f);

  DeactivateInstances(enemyPool + 3, ENEMY_SLOTS - 3);
  int updates = 1;
  while (Active(ENEMY_BULLET) == 0 && updates < 400) {
    EnemyUpdate(v.player, *v.camera);
    ++updates;
  }
  // 3 s at 60 updates a second, plus the one that finds it run out; the sum of 180 frame
  // times lands on either side of 3 in floats.
  EXPECT_NEAR(updates, 182, 1);
}

// A ship on the cannon's centre gives no direction to fire along: no shot and no sound.
TEST_F(Enemies, ACannonUnderTheShipsCentreDoesNotFire) {
  PlaceEnemy(ENEMY_CANNON, v.player->pos);
  fireTimer = -0.001f;
  const int plays = AudioGetPlayCount(gSoundEnemy);
  EnemyUpdate(v.player, *v.camera);
  EXPECT_EQ(Active(ENEMY_BULLET), 0);
  EXPECT_EQ(AudioGetPlayCount(gSoundEnemy), plays);
}

TEST_F(Enemies, BulletsFlyFiveUnitsAFrameAndVanishOnceOutOfView) {
  ObjectInstance* inside = PlaceEnemy(ENEMY_BULLET, {v.camera->x + 638.0f, 0.0f}, {1.0f, 0.0f});
  ObjectInstance* returning = PlaceEnemy(ENEMY_BULLET, {0.0f, v.camera->y - 361.0f}, {0.0f, 1.0f});
  const float startX = inside->pos.x;
  EnemyUpdate(v.player, *v.camera);
  EXPECT_FALSE(returning->active) << "gone though it was heading back in";
  ASSERT_TRUE(inside->active);
  EXPECT_EQ(inside->pos.x, startX + 5.0f);
  EnemyUpdate(v.player, *v.camera);
  EXPECT_FALSE(inside->active);
}

TEST_F(Enemies, ABulletHitCostsTwoSecondsKnocksTheShipBackAndStartsTheAlertAndBlink) {
  struct Case {
    KVVec2 bullet;
    KVVec2 knockBack;
  } cases[] = {
      {{-10, 0}, {60, 0}},
      {{6, -8}, {-36, 48}},
      // Centred on the ship: no direction to be knocked along, the rest all the same.
      {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bullet.x << ", " << c.bullet.y);
    SetUp();
    if (HasFatalFailure()) return;
    ObjectInstance* bullet = PlaceEnemy(ENEMY_BULLET, c.bullet);
    const float used = oxygenUsed;
    const int injured = AudioGetPlayCount(gSoundInjured);
    fd::Frame();
    EXPECT_FALSE(bullet->active);
    EXPECT_NEAR(v.player->vel.x, c.knockBack.x, 1e-4f);
    EXPECT_NEAR(v.player->vel.y, c.knockBack.y, 1e-4f);
    EXPECT_NEAR(oxygenUsed - used, 2.0f + gDeltaTime, 1e-4f);
    EXPECT_EQ(hurt, 1);
    EXPECT_EQ(alertActive, 1);
    EXPECT_EQ(barBlink, 1);
    EXPECT_EQ(AudioGetPlayCount(gSoundInjured) - injured, 1);
    EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundInjured), 0.1f);
    bool blinked = false;
    for (int i = 0; i < 120 && !blinked; ++i) {  // within the 2 s of injury
      fd::Frame();
      blinked = !v.player->active;
    }
    EXPECT_TRUE(blinked);
  }
}

TEST_F(Enemies, AnEnemyShipTouchingOnlyTheBoxesBouncesTheShipWithoutInjury) {
  ObjectInstance* enemy = PlaceEnemy(ENEMY_SHIP, {60, 0});
  v.player->vel = KVVec2{30.0f, 0.0f};
  const int injured = AudioGetPlayCount(gSoundInjured);
  fd::Frame();
  EXPECT_LT(v.player->vel.x, 0.0f) << "bounced back";
  EXPECT_EQ(hurt, 0);
  EXPECT_EQ(AudioGetPlayCount(gSoundInjured), injured);
  EXPECT_TRUE(enemy->active);
  EXPECT_EQ(enemy->pos.x, 60.0f) << "enemy ships hang in place";
}

TEST_F(Enemies, EnemiesInsideObstaclesAndBulletsOnCratesAreRemoved) {
  const KVVec2 wallSize = {200, 200}, crateSize = {40, 40};
  const KVVec2 wallPos = {400, 0}, cratePos = {-300, 0};
  CreateInstance(5, &wallSize, &wallPos, nullptr, 0.0f, v.archetypes, v.staticPool,
                 v.staticSlots, 1.0f, 0.5f, 1.0f);
  CreateInstance(TYPE_DYNAMIC_OBJECT_1, &crateSize, &cratePos, nullptr, 0.0f, v.archetypes,
                 v.dynamicPool, v.dynamicSlots, 1.0f, 0.5f, 1.0f);
  UpdateInstanceBounds(v.staticPool, v.staticSlots);
  UpdateInstanceBounds(v.dynamicPool + 1, v.dynamicSlots - 1);
  const struct {
    int type;
    KVVec2 pos;
    bool stays;
  } cases[] = {
      {ENEMY_SHIP, {420, 0}, false},     {ENEMY_CANNON, {350, 90}, false},
      {ENEMY_BULLET, {400, 0}, false},   {ENEMY_BULLET, {-300, 10}, false},
      {ENEMY_SHIP, {0, 300}, true},      {ENEMY_CANNON, {-500, -300}, true},
      {ENEMY_BULLET, {0, -200}, true},
  };
  ObjectInstance* placed[sizeof cases / sizeof cases[0]];
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    placed[i] = PlaceEnemy(cases[i].type, cases[i].pos);
  }
  fd::Frame();
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(placed[i]->active != 0, cases[i].stays) << "case " << i;
  }
  EXPECT_EQ(hurt, 0);
}

// A bullet reads at a glance at its 10 x 10 size: solid across its whole width, a white-hot
// core in a saturated red ring.
TEST(EnemyPictures, ABulletIsSolidToItsEdgeWithAWhiteCoreInARedRing) {
  Picture bullet;
  ASSERT_TRUE(LoadPicture("Art Asset/Level/Objects/EnemyBullet.png", &bullet));
  ASSERT_EQ(bullet.width, 10);
  auto texel = [&](int x, int y) { return &bullet.rgba[((size_t)y * bullet.width + x) * 4]; };
  for (int x = 0; x < bullet.width; ++x) EXPECT_GT(texel(x, 4)[3], 200) << "column " << x;
  const uint8_t* core = texel(4, 4);
  EXPECT_GT(std::min({core[0], core[1], core[2]}), 200);
  const uint8_t* ring = texel(1, 4);
  EXPECT_GT(ring[0], 200);
  EXPECT_LT(ring[1], 80);
}

// Runs level 3 from a folder whose Data lacks the enemy file.
TEST(EnemiesFile, AMissingFileIsReportedAndTheLevelRunsWithoutEnemies) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string run = cwd;
  char pattern[] = "/tmp/farvane_noenemies_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(mkdir((dir + "/Data").c_str(), 0755), 0);
  for (const char* f : {"Level3InstanceStatic.txt", "Level3InstanceDynamic.txt"}) {
    ASSERT_EQ(symlink((run + "/Data/" + f).c_str(), (dir + "/Data/" + f).c_str()), 0);
  }
  ASSERT_EQ(symlink((run + "/Art Asset").c_str(), (dir + "/Art Asset").c_str()), 0);

  fd::GoToState(STATE_MAIN_MENU);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  testing::internal::CaptureStdout();
  fd::GoToState(STATE_LEVEL3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("No level 3 enemy file loaded\n"), std::string::npos) << out;
  level::SkipTour(0.25);
  fd::Frame();
  fd::Frames(30);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL3);
  for (const ObjectInstance& e : enemyPool) EXPECT_FALSE(e.active);

  fd::GoToState(STATE_MAIN_MENU);
  EXPECT_EQ(chdir(run.c_str()), 0);
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
