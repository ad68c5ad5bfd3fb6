// The level skeleton: the six state functions of the three levels (declared in States.h),
// and what a level holds right now. What differs between the levels is in LevelTable.h.
#pragma once

#include "GameObject.h"
#include "LevelTable.h"

// What a level holds right now, for tests and benchmarks.
struct LevelView {
  ObjectInstance* staticPool;
  int staticSlots;
  ObjectInstance* dynamicPool;
  int dynamicSlots;
  ObjectInstance* player;
  ObjectInstance* keyCard;
  ObjectInstance* escapePod;
  GameObject* archetypes;
  int introActive;
  KVMtx33 tourMatrix;
  KVVec2* camera;  // where the rules centre the view
};
LevelView CurrentLevelView();
