// Help a player may ask for, so that every pilot can reach the pod: a slower game (the rules
// keep their steps of 1/60 s; fewer of them run each second), less oxygen used, strips that
// only push. Off at start. A run records the help it had; its bests are its own.
#pragma once

struct Assist {
  int speed;        // percent of the game's pace: 100 to 50 in steps of 10
  int oxygenUse;    // percent of the oxygen spent: 100, 75 or 50
  bool stripsHurt;  // false: a strip throws the ship off without harm
};

// The player's choice, changed by the assist page, applied at once.
extern Assist gAssist;

// Each assist as one small number, 0 for none, below ASSIST_CODES: what a replay, a run code
// and the kept settings store.
enum { ASSIST_CODES = 36 };
int AssistCode(const Assist& assist);
// False (and `out` untouched) for a number that names no assist.
bool AssistFromCode(int code, Assist* out);
bool AssistIsOn(const Assist& assist);
// The most help of the two: a run that had either had this.
Assist AssistMerge(const Assist& a, const Assist& b);
// What an assisted run had, in capitals for the result screen ("GAME SPEED 70 %, ...");
// empty for none. `out` holds at least 80 bytes.
void AssistDescribe(const Assist& assist, char* out, int size);

// The assist page's steps: speed and oxygen use go round from the least help to the most.
void AssistStepSpeed(int by, bool wrap);
void AssistStepOxygenUse(int by, bool wrap);
void AssistToggleStrips();

// What the rules read in the step being run, set before each step (from gAssist in play, from
// the replay while one plays).
void AssistRulesSet(int code);
float AssistOxygenFactor();
bool AssistStripsHurt();
