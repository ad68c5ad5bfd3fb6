// A digest of the level's state after a step, in three parts (the ship; the objects; the rules'
// own state), which a replay records at every step and a check compares: only what the rules
// read and write, never what is only drawn (animation frames, particles, the HUD's pictures).
#pragma once

#include "GameObject.h"
#include "ReplayFile.h"

StateDigest LevelDigest(const ObjectInstance* ship, const ObjectInstance* staticPool,
                        int staticSlots, const ObjectInstance* dynamicPool, int dynamicSlots,
                        int introActive, KVVec2 camera);
