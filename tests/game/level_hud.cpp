// Oxygen and the HUD: the bar under the ship, the low-oxygen alarm and blinking, running out,
// and the infinite-oxygen cheat key; the way point short of its goal, and the bar and slot
// turning see-through over the level's objects. (The drift's picture: level_docking.)
#include <string>

#include "level_flight.h"

namespace {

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

// The arrow's tip stays off the goal, the rim of its picture and 10 units more; a goal close
// enough that the arrow would reach back to the ship fades it out.
TEST_F(Flight, TheWayPointStopsShortOfTheGoalAndFadesBesideIt) {
  ObjectInstance* card = CurrentLevelView().keyCard;  // 50 x 50
  struct Case {
    float distance;
    bool shortened;  // the tip short of its usual 300 units or so
    float strength, within;
  } cases[] = {{800, false, 1, 0},  {330, true, 1, 0},  {260, true, 1, 0},
               {220, true, 0.5f, 0.15f}, {110, true, 0, 0}, {60, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    level::PlaceAt(card, c.distance, 0);
    fd::Frame();
    const HudArrowView a = HudArrow(ship, card);
    const float tip = a.tip.x - ship->pos.x;
    EXPECT_NEAR(a.tip.y, ship->pos.y, 0.01);
    EXPECT_LE(tip, c.distance - ship->pos.x - 25.0f - 9.99f) << "the arrow lies over the goal";
    if (!c.shortened) {
      EXPECT_GE(tip, 0.5f * 580.0f);
    }
    EXPECT_NEAR(a.strength, c.strength, c.within + 0.01f);
  }
}

// The bar and the key-card slot see-through over any object of the level, the ship aside.
TEST_F(Flight, TheBarAndTheSlotTurnSeeThroughOverAnyObject) {
  const LevelView v = CurrentLevelView();
  const HudUnder under[] = {{v.staticPool, v.staticSlots}, {v.dynamicPool, v.dynamicSlots}};
  level::PlaceAt(v.keyCard, 2000, 2000);
  level::PlaceAt(v.escapePod, -2000, 2000);
  fd::Frame();
  EXPECT_FALSE(HudOverAnything(ship, under, 2)) << "see-through over nothing";
  struct Case {
    const char* what;
    float x, y;
  } cases[] = {{"under the bar's left end", -200, -300}, {"under the slot", 255, -325},
               {"across the bar's top edge", 0, -230}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectInstance* rock = level::Add(TYPE_STATIC_OBJECT_1, 50, 50, c.x, c.y);
    ASSERT_TRUE(rock);
    fd::Frame();
    EXPECT_TRUE(HudOverAnything(ship, under, 2));
    rock->active = 0;
  }
  ObjectInstance* above = level::Add(TYPE_STATIC_OBJECT_1, 50, 50, 0, -190);
  fd::Frame();
  EXPECT_FALSE(HudOverAnything(ship, under, 2)) << "an object clear of the bar";
  above->active = 0;
}

}  // namespace
