// The level's touch controls: where a finger thrusts, aims, pulls, pushes or pauses, laid out
// for the engine's touch regions, and their pictures, drawn while a touch screen is in use.
#pragma once

#include "GameObject.h"

enum TouchPhase {
  TOUCH_TOUR,    // a tap anywhere skips, as Space does
  TOUCH_FLIGHT,  // stick, aim, pause and (with the beam) pull and push
  TOUCH_MENUS    // the pause pages and the result screen: a tap is a click
};

void TouchControlsLoad();
// Once a level update, with the phase that update is in.
void TouchControlsUpdate(TouchPhase phase, bool hasBeam);
// In flight, over the HUD.
void TouchControlsDraw();
// Leaving the level: touches are the mouse again.
void TouchControlsFree();
void TouchControlsUnload();

// The layout in window units (1280 x 720, origin top left), for tests and the browser test:
// medium and right-handed.
struct TouchButton {
  float x, y, size;  // centre and side
};
extern const TouchButton kTouchPause, kTouchPull, kTouchPush;
extern const float kTouchStickTravel;  // how far the knob follows the finger
// A button as the settings place it (gTouchSize, gTouchLeftHanded): its size and its distance
// from its corner scaled, the beam's pair mirrored for the left hand; and the stick's travel.
TouchButton TouchButtonPlaced(const TouchButton& button);
float TouchStickTravel();
