// The intro camera tour: the whole level zoomed out, then a flight from the ship to the key
// card, the escape pod and back, skippable with the space bar.
#pragma once

#include "GameObject.h"

extern ObjectInstance skipButton;

// The level's Load: the path's four points and the skip picture.
void IntroTourLoad();
// The level's Unload: releases both.
void IntroTourUnload();
// Copies of the key card, the escape pod and the player, in that order.
void IntroTourSetup(ObjectInstance keyCard, ObjectInstance escapePod, ObjectInstance player);
// Once per frame while *introActive; clears it when the tour is over.
void IntroTourUpdate(int* introActive, KVMtx33* tourMatrix);
void IntroTourDraw();
void IntroTourFree();
