// Everything the ship and the crates touch: the key card, the pod, strips and the injury that
// follows, obstacles and oxygen tanks.
#include <cmath>

#include "level_flight.h"

namespace {

// Puts the ship or a crate onto one object, runs a frame and reads what the contact did to
// velocity, oxygen, flags, sounds and bursts. Oxygen is counted as seconds used, so a frame's own
// 1/60 is part of the expected figures. The flags are globals that outlive a case, so looping
// tests reset the ones they depend on, and sounds are compared with a count taken just before.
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
  // Direction is the target less the ship: (525 - 1200, -225 - 300) = (-675, -525), about -2.48
  // radians, down and to the left.
  EXPECT_NEAR(wayPoint.dir, std::atan2(-225.0f - 300.0f, 525.0f - 1200.0f), 0.01);
  int stars = 0;
  for (const Particle& p : keyStarParticles) {
    // Slots without life left are free and hold no star.
    if (p.life <= 0) continue;
    ++stars;
    EXPECT_LT(std::fabs(p.pos.x - 1200), 10);
  }
  EXPECT_EQ(stars, 4);
  // Six frames of 0.2 s make 1.2 s, just past the burst's end.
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

// A strip's near edge lies 5 units inside the ship's box: 165 - 150 = 15 against 20. The ship
// leaves at 80 away from the strip, whatever its speed of 50 was, and keeps the 7 along the strip.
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
    // The injury of the case before would still be running, with the ship blinking and perhaps
    // hidden, so its whole state is put back before the next strip.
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
    // Taken away so that the next case touches its own strip alone.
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
  // Starts at 1/30 because one frame has already run. The limit of 2.5 s ends the loop if the
  // injury does not.
  for (t = 1.0 / 30; t < 2.5 && hurt; t += 1.0 / 30) {
    // Read before the frame: once the card is taken, later frames can no longer show whether a
    // hidden ship passes through it.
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
  // A toggle needs 0.1 s and one frame of 1/30, so two seconds hold about 2 / 0.133 = 15 of them.
  EXPECT_GE(toggles, 12);  // every 0.1 s and a frame
  EXPECT_LE(toggles, 21);
  // Makes sure the hidden case was really met; otherwise its check above could pass without ever
  // running.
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

// The refill is cut off at 0 before the frame's own use is added: with 4 used, 4 - 10 becomes 0
// and the frame ends at 1/60.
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
    // Clearing for each case keeps the crate from touching the object of the case before.
    level::ClearLayout();
    // Far from the ship: the crate's right edge reaches 2 units into the object.
    ObjectInstance* object = level::Add(c.type, c.w, c.h, -960 + c.w / 2 - 2, 1000);
    ObjectInstance* crate = level::Add(TYPE_DYNAMIC_OBJECT_1, 80, 80, -1000, 1000, true);
    ASSERT_NE(crate, nullptr);
    crate->vel = KVVec2{50, 0};
    fd::Frame();
    // Only the sign is compared: a bounce turns the crate back to the left, and passing through
    // leaves it moving right.
    EXPECT_EQ(crate->vel.x < 0, c.bounces) << crate->vel.x;
    EXPECT_FLOAT_EQ(crate->vel.y, 0);
    EXPECT_TRUE(object->active) << "a crate takes nothing";
    EXPECT_FALSE(itemsUsed && c.type == TYPE_OXYGEN_TANK);
  }
}

}  // namespace
