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
// One step while *introActive; clears it when the tour is over. *camera is where the tour
// looks (the level hands it to the renderer).
// The level's controls panel (an instance of its tutorial picture), shown on screen during the
// tour; after the setup, if the level has one.
void IntroTourPanel(const ObjectInstance* panel);
// Whether the tour's copy of the panel is drawn this frame.
bool IntroTourPanelShown();
void IntroTourUpdate(int* introActive, KVMtx33* tourMatrix, KVVec2* camera);
void IntroTourDraw();
void IntroTourFree();
