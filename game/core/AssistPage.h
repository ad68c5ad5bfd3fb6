// The assist page: game speed, oxygen use and whether strips hurt, opened by a few words that
// say what the help is for. The options screen and the pause overlay both show it over their
// own backdrop; a change applies at once.
#pragma once

#include "GameObject.h"
#include "MenuButtons.h"

// Archetypes; a row is selected by its label's type.
enum {
  ASSIST_HEADING = 0,
  ASSIST_INTRO = 1,
  ASSIST_SPEED = 2,
  ASSIST_OXYGEN = 3,
  ASSIST_STRIPS = 4,
  ASSIST_VALUE = 5,
  ASSIST_BOX_OFF = 6,
  ASSIST_BOX_ON = 7,
  ASSIST_BACK = 8,
  ASSIST_NONE = 9,
  ASSIST_ARCHETYPES = 9
};
// Slots of the pool.
enum {
  ASSIST_SLOT_SPEED = 2,
  ASSIST_SLOT_OXYGEN = 3,
  ASSIST_SLOT_STRIPS = 4,
  ASSIST_SLOT_SPEED_VALUE = 5,
  ASSIST_SLOT_OXYGEN_VALUE = 6,
  ASSIST_SLOT_STRIPS_OFF = 7,
  ASSIST_SLOT_STRIPS_ON = 8,
  ASSIST_SLOT_BACK = 9,
  ASSIST_SLOTS = 10
};

void AssistPageLoad();
// Shown afresh: nothing selected.
void AssistPageInit();
// One step, the page placed at (dx, dy) (the camera, over a level), stars sent to `stars`. The
// caller has run UpdatePointer. A click or Enter on a row steps it round; Left and Right give
// less or more help. Returns true when the player leaves the page: Back, Escape or Backspace.
bool AssistPageUpdate(const MenuStars* stars, float dx, float dy);
void AssistPageDraw();
void AssistPageFree();
void AssistPageUnload();

// What the page holds right now, for tests.
struct AssistPageView {
  const ObjectInstance* pool;
  int selection;  // a row's label type, or ASSIST_NONE
};
AssistPageView CurrentAssistPage();
