// The result screen over a finished level: the win with its stars, or the loss with its
// static; Replay, Continue and Quit with its confirmation; watching the attempt again (V, or
// 4 for four times speed), sharing it as a run code (C), and a line with its time, its oxygen
// left and this run's best.
#pragma once

#include "Background.h"
#include "GameObject.h"
#include "Particles.h"

// Archetypes of the screen; a button is selected by its archetype.
enum {
  RESULT_WIN_BG = 0,
  RESULT_ESCAPE_SUCCESS = 1,
  RESULT_TIME_BONUS = 2,
  RESULT_NO_ITEMS_USED = 3,
  RESULT_LOSE_STATIC = 4,
  RESULT_LOSE_TEXT = 5,
  RESULT_STAR = 6,
  RESULT_TICK = 7,
  RESULT_CROSS = 8,
  RESULT_REPLAY = 9,
  RESULT_CONTINUE = 10,
  RESULT_QUIT = 11,
  RESULT_LOSE_REPLAY = 12,
  RESULT_LOSE_QUIT = 13,
  RESULT_BACKDROP = 14,
  RESULT_CONFIRM_QUIT = 15,
  RESULT_YES = 16,
  RESULT_NO = 17,
  RESULT_WATCH = 18,       // the attempt just ended, played back
  RESULT_WATCH_FAST = 19,  // the same at four times speed
  RESULT_SHARE = 20,       // its run code (C)
  RESULT_NONE = 21
};
enum { RESULT_ARCHETYPES = 21, RESULT_SLOTS = 25, RESULT_STARS = 5000 };
// Slots of the pool that tests and the screen itself name.
enum {
  RESULT_SLOT_FIRST_STAR = 6,
  RESULT_SLOT_TIME_TICK = 9,
  RESULT_SLOT_ITEMS_TICK = 10,
  RESULT_SLOT_TIME_CROSS = 11,
  RESULT_SLOT_ITEMS_CROSS = 12,
  RESULT_SLOT_REPLAY = 13,
  RESULT_SLOT_CONTINUE = 14,
  RESULT_SLOT_QUIT = 15,
  RESULT_SLOT_LOSE_REPLAY = 16,
  RESULT_SLOT_LOSE_QUIT = 17,
  RESULT_SLOT_BACKDROP = 18,
  RESULT_SLOT_YES = 20,
  RESULT_SLOT_NO = 21,
  RESULT_SLOT_WATCH = 22,
  RESULT_SLOT_WATCH_FAST = 23,
  RESULT_SLOT_SHARE = 24
};

// SHARE (C, or its button beside the watch buttons): the attempt's code shared, forgotten as
// the screen opens, drawn at the top.
struct ResultShare {
  void (*share)();
  void (*forget)();
  void (*draw)(int font, float x, float y);
  // While a shared run is watched, the line saying whether it verified; empty otherwise.
  const char* (*watching)();
};
void ResultSetShare(const ResultShare& share);

void ResultLoad();
void ResultInit();
// True while the screen shows; the level's Update then stops.
bool ResultUpdate(ObjectInstance* player, int escaped);
// Over the standing level a win's backdrop picture goes into the kept picture; a loss's
// static flickers, so only the level does.
void ResultDraw(int escaped);
void ResultFree();
void ResultUnload();

// What the screen holds right now, for tests and benchmarks.
struct ResultView {
  const ObjectInstance* pool;
  const Particle* stars;
  bool started;
  bool interactive;
  bool dialogOpen;
  int starCount;       // stars earned
  int selectedButton;  // RESULT_NONE when none
  int dialogSelected;
  float fade;
};
ResultView CurrentResultView();
