// The player's controls in a level: ten actions, each a rebindable keyboard key plus the
// sources no binding changes (a stick's direction, a mouse button, Escape for pause; Space and
// '2' are fixed outright). The level's rules read actions, never keys, so any binding, pad or
// touch stick flies the same. Bindings last for the run unless the player asks for them to be
// kept (Progress.h).
#pragma once

enum Action {
  ACTION_UP,
  ACTION_LEFT,
  ACTION_DOWN,
  ACTION_RIGHT,
  ACTION_PULL,   // the beam pulls
  ACTION_PUSH,   // the beam pushes
  ACTION_PAUSE,
  ACTION_SKIP,   // skips the level's tour: Space, not rebindable
  ACTION_CHEAT,  // the oxygen cheat: '2', not rebindable
  ACTION_RESTART,  // starts the attempt again: R; last, so that recorded runs keep their bits
  ACTION_COUNT
};

// The actions of one game step, sampled from the devices once at the step's start: everything
// the level's rules read of the controls lies here, so a step can be replayed from it alone.
struct ActionSample {
  unsigned short held;  // bit (1 << action) per action
  unsigned short triggered;
  unsigned short released;
};

// Samples the devices into this step's actions; the level calls it first thing every step.
void ControlsSample();
// This step's actions, and setting them in place of a sample (a recorded step played back).
ActionSample CurrentActions();
void SetActions(const ActionSample& sample);

bool ActionHeld(Action action);
bool ActionTriggered(Action action);
bool ActionReleased(Action action);

// The keyboard key bound to an action (a KVInput virtual key).
int ActionKey(Action action);
// Binds `key` to `action`. Refused (false, nothing changes) when another action has the key or
// the key is kept for something else: Escape (always pause, and pause's own key again), Space,
// '2', mouse buttons, the sticks.
bool BindAction(Action action, int key);
// Every action back on its first key: W A S D, Up, Down, Escape, R.
void ResetBindings();
// Every action's key at once, as a kept file gives them; refused (false, nothing changes) when
// any key could not be bound or two actions share one.
bool SetBindings(const int (&keys)[ACTION_COUNT]);

// The beam as a toggle (off at start): a press of pull or push starts that beam, a second
// press of the same stops it, the other switches to it. The rules see a held beam as before.
void SetBeamToggle(bool on);
bool BeamToggle();
// Lets go of a beam the toggle holds (a new level starts without one).
void ControlsReleaseBeam();
