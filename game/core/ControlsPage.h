// The controls page: the flight, beam and pause keys rebound, the beam on a press instead of
// held, steady lights and the ghost. The options screen and the pause overlay both show it over
// their own backdrop. Everything it changes lasts for the run; nothing is saved.
#pragma once

#include "GameObject.h"
#include "MenuButtons.h"

// Archetypes; a row is selected by its label's type.
enum {
  CONTROLS_HEADING = 0,
  CONTROLS_ROW_FIRST = 1,  // the rows that rebind, in the order of their actions (Controls.h)
  CONTROLS_BEAM_TOGGLE = 8,
  CONTROLS_STEADY_LIGHTS = 9,
  CONTROLS_GHOST = 10,
  CONTROLS_BOX_OFF = 11,
  CONTROLS_BOX_ON = 12,
  CONTROLS_KEYS = 13,
  CONTROLS_REFUSED = 14,
  CONTROLS_BACK = 15,
  CONTROLS_NONE = 16
};
// The actions the page rebinds: up, left, down, right, pull, push, pause.
enum { CONTROLS_REBOUND = 7, CONTROLS_ARCHETYPES = 16 };
// Slots of the pool.
enum {
  CONTROLS_SLOT_ROW = 1,       // seven labels
  CONTROLS_SLOT_KEY = 8,       // seven key caps
  CONTROLS_SLOT_REFUSED = 15,
  CONTROLS_SLOT_SWITCH = 16,   // three labels
  CONTROLS_SLOT_BOX = 19,      // an unticked and a ticked box for each
  CONTROLS_SLOT_BACK = 25,
  CONTROLS_SLOTS = 26
};

void ControlsPageLoad();
// Shown afresh: nothing selected, no key awaited, no mark.
void ControlsPageInit();
// One step, the page placed at (dx, dy) (the camera, over a level), stars sent to `stars`. The
// caller has run UpdatePointer. Returns true when the player leaves the page: Back, Escape or
// Backspace.
bool ControlsPageUpdate(const MenuStars* stars, float dx, float dy);
void ControlsPageDraw();
void ControlsPageFree();
void ControlsPageUnload();

// What the page holds right now, for tests.
struct ControlsPageView {
  const ObjectInstance* pool;
  int selection;  // a row's label type, or CONTROLS_NONE
  int awaited;    // the action whose new key the page waits for, or -1
  int refused;    // the action whose last new key was refused (its row shows the mark), or -1
};
ControlsPageView CurrentControlsPage();
