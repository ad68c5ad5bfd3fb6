// The level's tutorial panel (its archetype's picture, wherever the level file places it)
// shows the hand in use: the keys with their bound caps and the mouse, a pad's sticks and
// triggers as its maker labels them, or the touch controls; the flight's or the beam's, as
// the level's own picture is.
#pragma once

#include "GameObject.h"

void TutorialPanelLoad();
// Before the level's objects are drawn: the panel's picture for the hand in use. The level's
// own picture is put back at Free.
void TutorialPanelShow(GameObject* tutorial, bool beam);
// Over the panels among `pool` drawn with `view` (null for none): the bound keys' caps while
// the keys and the mouse are in hand.
void TutorialPanelDrawKeys(const ObjectInstance* pool, int capacity, const KVMtx33* view);
void TutorialPanelFree();
void TutorialPanelUnload();

// What the panels show, for tests: the picture's file (the level's own while the keys are in
// hand).
const char* TutorialPanelPicture();
