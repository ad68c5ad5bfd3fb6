// Oxygen and the HUD: the bar under the ship, the low-oxygen alarm and blinking, running out,
// and the infinite-oxygen cheat key.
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

}  // namespace
