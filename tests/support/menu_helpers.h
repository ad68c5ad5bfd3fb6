// What the menu tests share: entering a screen afresh, pointing in world units, counting
// hover sounds and live stars.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Audio.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "MenuButtons.h"
#include "PictureCheck.h"
#include "Pointer.h"
#include "States.h"

namespace menu {

// A spot over no button of any menu screen (window units, top-left origin).
const int kRestX = 1260, kRestY = 20;

// Enters the screen from scratch: Init runs again even when it is already current.
// The pointer rests off every button and no key is down, so the screen starts untouched.
inline void Enter(int state) {
  fd::ReleaseAll();
  fd::MouseMove(kRestX, kRestY);
  fd::Frame();
  // The screen left may not follow the pointer (the splash, a level): let the pointer know
  // where it rests, so the new screen's first frame is not a pointer frame.
  UpdatePointer();
  if (gStateCurrent == state) {
    gStateNext = STATE_RESTART;
    fd::Frame();
  } else {
    fd::GoToState(state);
  }
  fd::Frame();
}

// The controls page from the options screen: Right selects Controls beside Back (the options
// screen's row 7), Enter opens it.
inline void OpenControlsPage() {
  Enter(STATE_OPTIONS);
  fd::Press(KV_VK_RIGHT);
  ASSERT_EQ(OptionsView().selection, 7);
  fd::Press(KV_VK_RETURN);
}

// Moves the pointer to a world position (camera at the origin) and runs one frame.
inline void PointAt(float x, float y) {
  fd::MouseMoveWorld(x, y);
  fd::Frame();
}

// A left click where the pointer is: one frame down, one frame up.
inline void Click() { fd::Press(KV_VK_LBUTTON); }

inline int HoverSounds() { return AudioGetPlayCount(gSoundMouse); }

inline int LiveStars(const MenuScreenView& view) {
  int live = 0;
  for (int i = 0; i < view.starCapacity; ++i) live += view.stars[i].life > 0.0f;
  return live;
}

// The width the instance is drawn at, as a multiple of its own width.
inline float DrawnFactor(const ObjectInstance& instance) {
  return instance.transform.m[0][0] / instance.scale.x;
}

// Keeps the picture of every Draw of the running screen for shot::Pixel, from the next frame
// on. `draw` is the screen's own Draw: a restarted screen is wrapped already.
inline void CaptureDraws(StateFunction draw) {
  if (StateDraw == draw) shot::CaptureStateDraw();
}

}  // namespace menu
