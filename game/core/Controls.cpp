#include "Controls.h"

#include <initializer_list>

#include "KVInput.h"

namespace {

struct Bindings {
  int key[ACTION_COUNT];
};
const Bindings kDefaults = {
    {'W', 'A', 'S', 'D', KV_VK_UP, KV_VK_DOWN, KV_VK_ESCAPE, KV_VK_SPACE, '2', 'R'}};
// Held alongside the bound key whatever the binding: a stick's direction, a mouse button (or a
// pad's trigger), Escape. Restart has none (0: no key).
const int kFixedKeys[ACTION_COUNT] = {KV_VK_STICK_UP,    KV_VK_STICK_LEFT, KV_VK_STICK_DOWN,
                                      KV_VK_STICK_RIGHT, KV_VK_LBUTTON,    KV_VK_RBUTTON,
                                      KV_VK_ESCAPE,      KV_VK_SPACE,      '2',
                                      0};

Bindings sBindings = kDefaults;

ActionSample sNow;

bool sBeamToggle = false;
unsigned short sBeamLatched;  // the toggled beam's bit, or 0
const unsigned short kBeamBits = 1u << ACTION_PULL | 1u << ACTION_PUSH;

unsigned short Bits(int (*check)(unsigned char)) {
  unsigned short bits = 0;
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (check((unsigned char)sBindings.key[a]) || (kFixedKeys[a] && check((unsigned char)kFixedKeys[a])))
      bits |= 1u << a;
  return bits;
}

// The range test comes first because Bits narrows keys to unsigned char: 0x157 would otherwise be
// polled as 0x57, which is 'W'.
bool Reserved(int key) {
  if (key <= 0 || key > 0xFF) return true;
  for (int fixed : kFixedKeys)
    if (key == fixed) return true;
  return key == KV_VK_MBUTTON;
}

}  // namespace

// With the toggle, the beam's held bit is the latch its presses flip, not the button.
static void ToggleBeam() {
  // Works on a copy, so the old latch is still there to derive the edges from. With pull latched
  // (16), a push press gives 32: push triggers and pull releases in the same step.
  unsigned short latched = sBeamLatched;
  for (int action : {ACTION_PULL, ACTION_PUSH}) {
    const unsigned short bit = (unsigned short)(1u << action);
    // If both are pressed in one step, push is handled last and ends up latched.
    if (sNow.triggered & bit) latched = (latched & bit) ? 0 : bit;
  }
  sNow.held = (unsigned short)((sNow.held & ~kBeamBits) | latched);
  sNow.triggered = (unsigned short)((sNow.triggered & ~kBeamBits) | (latched & ~sBeamLatched));
  sNow.released = (unsigned short)((sNow.released & ~kBeamBits) | (sBeamLatched & ~latched));
  sBeamLatched = latched;
}

void ControlsSample() {
  sNow.held = Bits(KVInputCheckCurr);
  sNow.triggered = Bits(KVInputCheckTriggered);
  sNow.released = Bits(KVInputCheckReleased);
  if (sBeamToggle) ToggleBeam();
}

ActionSample CurrentActions() { return sNow; }
// Leaves the latch alone; a recorded sample already has the toggle applied.
void SetActions(const ActionSample& sample) { sNow = sample; }

bool ActionHeld(Action action) { return sNow.held >> action & 1; }
bool ActionTriggered(Action action) { return sNow.triggered >> action & 1; }
bool ActionReleased(Action action) { return sNow.released >> action & 1; }

int ActionKey(Action action) { return sBindings.key[action]; }

bool BindAction(Action action, int key) {
  if (action < 0 || action >= ACTION_COUNT) return false;
  if (sBindings.key[action] == key) return true;
  // Escape, kept for pause, can be pause's key again.
  if (key != kFixedKeys[action] && Reserved(key)) return false;
  for (int other : sBindings.key)
    if (other == key) return false;
  sBindings.key[action] = key;
  return true;
}

void ResetBindings() { sBindings = kDefaults; }

bool SetBindings(const int (&keys)[ACTION_COUNT]) {
  const Bindings before = sBindings;
  // Each key in turn on a board cleared of the others, so that swapped keys bind too.
  for (int& key : sBindings.key) key = 0;
  for (int a = 0; a < ACTION_COUNT; ++a) {
    if (!BindAction((Action)a, keys[a])) {
      sBindings = before;
      return false;
    }
  }
  return true;
}

void SetBeamToggle(bool on) {
  sBeamToggle = on;
  sBeamLatched = 0;
}

bool BeamToggle() { return sBeamToggle; }

// The current sample keeps its beam bits until the next ControlsSample.
void ControlsReleaseBeam() { sBeamLatched = 0; }
