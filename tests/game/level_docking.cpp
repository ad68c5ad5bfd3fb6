// Docking at the escape pod, as the player can read it: the pod's green square is the zone in
// which the ship's centre docks (its box turns with its facing), the square lights up as the
// ship brings the key card near, and a ship that comes without the card hears a knock and
// sees the card slot under its oxygen bar flash. And what the HUD draws beside it: the drift
// ahead of a moving ship, the way point short of its goal, the bar see-through over objects.
#include <cmath>

#include "HudArt.h"
#include "level_play.h"

namespace {

struct Docking : level::ClearedLevel {
  ObjectInstance* pod = nullptr;
  void SetUp() override {
    Play(STATE_LEVEL1);
    pod = v.escapePod;
    // The pod 300 right of the ship, its box shrunk to its centre as the level makes it.
    pod->pos = KVVec2{300.0f, 0.0f};
    UpdateInstanceBounds(pod, 1);
    pod->aabbMin = pod->aabbMax = pod->pos;
    hasKeyCard = 0;
  }
  // The ship at rest at an offset from the pod's centre, facing along (ax, ay), for a frame.
  void ShipAt(float dx, float dy, float ax = 200.0f, float ay = 0.0f) {
    v.player->vel = KVVec2{0.0f, 0.0f};
    level::PlaceAt(v.player, pod->pos.x + dx, pod->pos.y + dy);
    // The pointer turns the ship from the view: the view comes with it.
    *v.camera = v.player->pos;
    level::AimAt(ax, ay);
    fd::Frame();
  }
};

// The green square on the pod's picture spans exactly the zone: its centre row and column
// turn green kDockZone / 2 from the middle and no further.
TEST(DockingPicture, ThePodsGreenSquareIsTheDockingZone) {
  Picture pod;
  ASSERT_TRUE(LoadPicture("Art Asset/Level/Objects/EscapePod.png", &pod));
  ASSERT_EQ(pod.width, 300);
  auto green = [&](int x, int y) {
    const uint8_t* p = &pod.rgba[((size_t)y * pod.width + x) * 4];
    return p[3] > 200 && p[1] > 150 && p[1] > p[0] + 60 && p[1] > p[2] + 40;
  };
  int left = pod.width, right = -1, top = pod.height, bottom = -1;
  for (int i = 100; i < 200; ++i) {
    if (green(i, 150)) left = std::min(left, i), right = std::max(right, i);
    if (green(150, i)) top = std::min(top, i), bottom = std::max(bottom, i);
  }
  EXPECT_EQ(left, 150 - kDockZone / 2);
  EXPECT_EQ(right, 150 + kDockZone / 2 - 1);
  EXPECT_EQ(top, 150 - kDockZone / 2);
  EXPECT_EQ(bottom, 150 + kDockZone / 2 - 1);
}

// With the key card, the ship docks when the pod's centre lies in its box: anywhere over the
// square while it faces sideways; facing up, its box is wide and flat.
TEST_F(Docking, TheShipDocksWhereItsBoxCoversThePodsCentre) {
  const float h = kDockZone / 2.0f;
  const struct {
    float dx, dy;
    bool up;  // facing up rather than right
    bool docks;
  } cases[] = {
      {0, 0, false, true},        {h - 1, h - 1, false, true}, {1 - h, h - 1, false, true},
      {h + 1, 0, false, false},   {0, -h - 1, false, false},   {33, 0, true, true},
      {0, 6, true, false},        {0, -4, true, true},
  };
  hasKeyCard = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy << (c.up ? " facing up" : ""));
    escaped = 0;
    // The facing comes from the pointer in the frame's steering, before the contacts.
    ShipAt(c.dx, c.dy, c.up ? 0.0f : 200.0f, c.up ? 200.0f : 0.0f);
    EXPECT_EQ(escaped != 0, c.docks);
    escaped = 0;
  }
}

// The lit mark shows over the pod's square once the ship brings the card within reach.
TEST_F(Docking, TheSquareLightsUpAsTheShipBringsTheKeyCardNear) {
  const ObjectInstance& mark = hudPool[HUD_DOCK_MARK];
  const struct {
    bool card;
    float distance;
    bool lit;
  } cases[] = {{false, 100, false}, {true, 100, true}, {true, 230, true}, {true, 250, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.card ? "card, " : "no card, ") << c.distance);
    hasKeyCard = c.card;
    ShipAt(-c.distance, 0.0f);
    EXPECT_EQ(mark.active != 0, c.lit);
    if (c.lit) {
      EXPECT_EQ(mark.pos.x, pod->pos.x);
      EXPECT_EQ(mark.pos.y, pod->pos.y);
    }
  }

  // On screen: the square's edge, 150 right of the ship at the centre of the view, is white
  // while lit and the pod's own green without the card.
  for (bool card : {false, true}) {
    hasKeyCard = card;
    ShipAt(-150.0f, 0.0f);
    shot::CaptureStateDraw();
    fd::Frame();
    StateDraw = shot::WrappedDraw();
    const uint32_t edge = shot::Pixel(640 + 150 - kDockZone / 2 + 1, 360);
    EXPECT_EQ(fd::Red(edge) > 200 && fd::Green(edge) > 200 && fd::Blue(edge) > 200, card)
        << std::hex << edge;
  }
}

// Each time the ship comes to the pod without the card it hears one knock, and the card slot
// flashes red for a moment; staying there repeats neither.
TEST_F(Docking, WithoutTheCardThePodKnocksOnceAndTheCardSlotFlashes) {
  const int knocks = AudioGetPlayCount(gSoundBounce);
  // A texel of the slot's rim: the slot sits 255 right of and 325 below the ship.
  auto slotIsRed = [] {
    const uint32_t rim = shot::Pixel(640 + 255 - 31, 360 + 325);
    return fd::Red(rim) > fd::Green(rim) + 50;
  };
  ShipAt(0.0f, 0.0f);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(AudioGetPlayCount(gSoundBounce), knocks + 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundBounce), 0.15f);

  // 1.2 s of flashing, then none.
  int red = 0, redLate = 0;
  shot::CaptureStateDraw();
  for (int i = 0; i < 130; ++i) {
    fd::Frame();
    (i < 75 ? red : redLate) += slotIsRed();
  }
  StateDraw = shot::WrappedDraw();
  EXPECT_EQ(AudioGetPlayCount(gSoundBounce), knocks + 1) << "staying at the pod";
  EXPECT_GT(red, 10) << "the slot flashes";
  EXPECT_LT(red, 60) << "on and off";
  EXPECT_EQ(redLate, 0) << "for a moment only";

  ShipAt(-200.0f, 0.0f);
  ShipAt(0.0f, 0.0f);
  EXPECT_EQ(AudioGetPlayCount(gSoundBounce), knocks + 2) << "coming back";
  EXPECT_FALSE(escaped);
}

// Moving, dots and a chevron lie ahead of the ship where it will be in a second and a half;
// at rest nothing does.
struct HudPictures : level::ClearedLevel {
  void SetUp() override { Play(STATE_LEVEL1); }
};

TEST_F(HudPictures, TheDriftShowsAheadOfAMovingShipOnly) {
  auto lit = [](int x, int y) {
    const uint32_t p = shot::Pixel(x, y);
    return (int)(p >> 16 & 0xFF) + (int)(p >> 8 & 0xFF) + (int)(p & 0xFF);
  };
  // The chevron's stroke crosses the ship's axis 1.5 s ahead, a little short of its centre.
  level::SaveFrame("hud_drift_rest.png");
  const int rest = lit(640 + 150 + 4, 360);
  v.player->vel = KVVec2{100.0f, 0.0f};
  level::SaveFrame("hud_drift.png");
  const int ahead = lit(640 + 150 + 4, 360);
  EXPECT_GT(ahead, rest + 200) << "no chevron where the ship will be";
  v.player->vel = KVVec2{0.0f, 0.0f};
  // For a person to look at: the way point beside a near key card, the bar over a rock.
  level::PlaceAt(v.keyCard, 230, 60);
  level::SaveFrame("hud_way_point_near.png");
  level::Add(TYPE_STATIC_OBJECT_1, 50, 50, -200, -300);
  level::SaveFrame("hud_see_through.png");
}

}  // namespace
