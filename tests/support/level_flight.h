// The level-1 ship in play with the layout cleared away, for the ship, HUD and contact tests:
// objects of the test's own are written into the pools, so the level files' contents do not
// matter.
#pragma once

#include "Ship.h"
#include "level_helpers.h"

struct Flight : testing::Test {
  ObjectInstance* ship = nullptr;

  void SetUp() override { Play(STATE_LEVEL1); }

  void Play(int state) {
    level::EnterAndPlay(state, 0.5);
    ASSERT_EQ(gStateCurrent, state);
    ASSERT_FALSE(CurrentLevelView().introActive);
    level::ClearLayout();
    ship = CurrentLevelView().player;
    Rest();
  }

  // Ship at rest at the origin, facing right, the camera on it.
  void Rest() {
    fd::ReleaseAll();
    level::AimAt(200, 0);
    ship->vel = KVVec2{0, 0};
    level::PlaceAt(ship, 0, 0);
    fd::Frame();
    ship->vel = KVVec2{0, 0};
    level::PlaceAt(ship, 0, 0);
  }

  static int FreshExhaust() {
    int n = 0;
    for (const Particle& p : thrustParticles) n += p.life > 1.0f - gDeltaTime - 0.0001f;
    return n;
  }
};

