// The controls page: the flight, beam and pause keys rebound, the beam on a press instead of
// held, steady lights, the ghost and the timer; while touch is in use, the touch controls' size
// and the left-handed layout; while a pad is, its own control beside each key. The options screen and the pause overlay both show it over their
// own backdrop. Everything it changes lasts for the run unless the player keeps progress.
#pragma once

#include "GameObject.h"
#include "MenuButtons.h"

// Archetypes; a row is selected by its label's type.
enum {
  CONTROLS_HEADING = 0,
  CONTROLS_ROW_FIRST = 1,  // the rows that rebind, in the order of ControlsRowAction
  CONTROLS_BEAM_TOGGLE = 9,
  CONTROLS_STEADY_LIGHTS = 10,
  CONTROLS_GHOST = 11,
  CONTROLS_TIMER = 12,
  CONTROLS_BOX_OFF = 13,
  CONTROLS_BOX_ON = 14,
  CONTROLS_KEYS = 15,
  CONTROLS_REFUSED = 16,
  CONTROLS_BACK = 17,
  CONTROLS_TOUCH_SIZE = 18,
  CONTROLS_LEFT_HANDED = 19,
  CONTROLS_SIZES = 20,
  CONTROLS_PAD = 21,  // a pad's own control beside each row's key while a pad is in hand
  CONTROLS_NONE = 22
};
// The actions the page rebinds: up, left, down, right, pull, push, pause, restart; the
// switches down the right: beam on a press, steady lights, ghost, timer.
enum { CONTROLS_REBOUND = 8, CONTROLS_SWITCHES = 4, CONTROLS_ARCHETYPES = 22 };
// Slots of the pool.
enum {
  CONTROLS_SLOT_ROW = 1,       // eight labels
  CONTROLS_SLOT_KEY = 9,       // eight key caps
  CONTROLS_SLOT_REFUSED = 17,
  CONTROLS_SLOT_SWITCH = 18,   // four labels
  CONTROLS_SLOT_BOX = 22,      // an unticked and a ticked box for each
  CONTROLS_SLOT_BACK = 30,
  CONTROLS_SLOT_TOUCH_SIZE = 31,    // its label and the size shown
  CONTROLS_SLOT_SIZE = 32,
  CONTROLS_SLOT_LEFT_HANDED = 33,   // its label and its two boxes
  CONTROLS_SLOT_LEFT_BOX = 34,
  CONTROLS_SLOT_PAD = 36,           // eight pad controls
  CONTROLS_SLOTS = 44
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
