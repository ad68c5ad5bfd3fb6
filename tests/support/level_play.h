// A level in play with its layout cleared away, for tests that place their own objects: the
// ship at rest at the origin, the key card and the pod parked far off, both pools otherwise
// empty. The designed layouts keep changing; these fixtures do not depend on them.
#pragma once

#include "Ship.h"
#include "level_helpers.h"

namespace level {

// Skips the tour in long frames: its three-second overview takes a dozen frames instead of
// two hundred. The next frame's time is a normal one again.
inline void FastPlay(int state) {
  EnterAndPlay(state, 0.25);
  fd::Frame();
}

struct ClearedLevel : testing::Test {
  LevelView v;
  void Play(int state) {
    FastPlay(state);
    ASSERT_EQ(gStateCurrent, state);
    ASSERT_FALSE(CurrentLevelView().introActive);
    v = CurrentLevelView();
    Clear();
    for (ObjectInstance* o : {v.keyCard, v.escapePod}) {
      o->pos = KVVec2{5000.0f, 5000.0f};
      UpdateInstanceBounds(o, 1);
    }
    v.player->pos = KVVec2{0.0f, 0.0f};
    v.player->vel = KVVec2{0.0f, 0.0f};
    v.player->dir = 0.0f;
    AimAt(200.0f, 0.0f);
    fd::Frame();  // the camera comes to the ship
    UpdateShipBox(v.player);
  }
  void Clear() { ClearLayout(); }
  void TearDown() override {
    fd::ReleaseAll();
    fd::Frame();
  }
};

}  // namespace level
