// The pause overlay: the in-level menu that Escape opens over the frozen level.
#pragma once

#include "Background.h"
#include "GameObject.h"
#include "Particles.h"

// Archetypes of the overlay; a button is selected by its archetype.
enum {
  PAUSE_OVERLAY = 0,
  PAUSE_TITLE = 1,
  PAUSE_RESUME = 2,
  PAUSE_HOW_TO_PLAY = 3,
  PAUSE_OPTIONS = 4,
  PAUSE_QUIT = 5,
  PAUSE_HELP = 6,
  PAUSE_BACK = 7,
  PAUSE_FULL_SCREEN = 8,
  PAUSE_MUTE = 9,
  PAUSE_BOX_OFF = 10,
  PAUSE_BOX_ON = 11,
  PAUSE_CONFIRM_QUIT = 12,
  PAUSE_YES = 13,
  PAUSE_NO = 14,
  PAUSE_NONE = 15,
  PAUSE_CONTROLS = 16,  // the options page's way to the controls page
  PAUSE_RESTART = 17,   // the attempt again, as the result screen's Replay
  PAUSE_MUSIC = 18,
  PAUSE_EFFECTS = 19,
  PAUSE_METER = 20,
  PAUSE_HELP_TOUCH = 21,  // the help page's picture while touch is in use
  PAUSE_ASSIST = 22,      // the options page's way to the assist page
  PAUSE_HELP_PAD = 23,    // the help page's pictures of the pads' layouts (three)
  PAUSE_KEYS_THRUST = 26,  // the help page's caps of the bound keys
  PAUSE_KEYS_BEAM = 27
};
enum { PAUSE_ARCHETYPES = 28, PAUSE_SLOTS = 24, PAUSE_STARS = 5000 };
// Slots of the pool that differ from their archetype's number.
enum {
  PAUSE_SLOT_FULL_SCREEN_OFF = 9,
  PAUSE_SLOT_FULL_SCREEN_ON = 10,
  PAUSE_SLOT_MUTE = 11,
  PAUSE_SLOT_MUTE_OFF = 12,
  PAUSE_SLOT_MUTE_ON = 13,
  PAUSE_SLOT_CONFIRM_QUIT = 14,
  PAUSE_SLOT_YES = 15,
  PAUSE_SLOT_NO = 16,
  PAUSE_SLOT_CONTROLS = 17,
  PAUSE_SLOT_RESTART = 18,
  PAUSE_SLOT_MUSIC = 19,
  PAUSE_SLOT_EFFECTS = 20,
  PAUSE_SLOT_MUSIC_METER = 21,
  PAUSE_SLOT_EFFECTS_METER = 22,
  PAUSE_SLOT_ASSIST = 23
};
enum PausePage {
  PAUSE_CLOSED,
  PAUSE_MAIN_PAGE,
  PAUSE_HELP_PAGE,
  PAUSE_OPTIONS_PAGE,
  PAUSE_QUIT_PAGE,
  PAUSE_CONTROLS_PAGE,  // the controls page (ControlsPage.h) over the overlay
  PAUSE_ASSIST_PAGE     // the assist page (AssistPage.h) over the overlay
};

void PauseLoad();
void PauseInit();
// True while the game is paused; the level's Update then stops. While `flying` (the tour
// is over) the overlay also opens by itself when the player looks away or unplugs a pad.
// The restart key, or the page's RESTART, asks for the attempt again (true from then on).
bool PauseUpdate(bool flying);
bool PauseIsOpen();
// Over the standing level the dark backdrop, the same on every page, goes into the kept
// picture.
void PauseDraw();
void PauseFree();
void PauseUnload();

// What the overlay holds right now, for tests and benchmarks.
struct PauseView {
  const ObjectInstance* pool;
  const Particle* stars;
  PausePage page;
  int selection;  // of the open page, PAUSE_NONE when none
};
PauseView CurrentPauseView();
