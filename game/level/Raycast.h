// The tractor beam of levels 2 and 3: pulls (left button or Up) or pushes (right button or
// Down) the movable object the ship points at, cut short by the first thing it meets.
#pragma once

#include "GameObject.h"

extern int beamMode;  // 0 none, 1 pulling, 2 pushing
extern float beamLength;
extern float beamScroll;
extern KVMtx33 beamTransform;

void RaycastLoad();
// The level's Init: full length and width, no scroll, no beam.
void RaycastReset();
ObjectInstance* RaycastFindTarget(ObjectInstance* ship, ObjectInstance* dynamicPool,
                                  ObjectInstance* staticPool, int staticSlots);
void RaycastUpdate(const ObjectInstance* ship);
// The beam block of a play frame: keys, mode, target, pull or push, the looping sound.
void RaycastBeam(ObjectInstance* ship, ObjectInstance* dynamicPool, ObjectInstance* staticPool,
                 int staticSlots);
// The result screen or the pause overlay has taken over the frame: no beam is drawn behind
// them.
void RaycastStop();
// Ends the beam's loop (the pause, the result screen); the beam starts it again only on a
// fresh press.
void RaycastSilence();
void RaycastDraw(int mode);
void RaycastUnload();

