// Prompts for the hand in use: which of a prompt's pictures shows the device the player used
// last (the keys and the mouse, a pad by its maker's layout, touch), and which key cap shows an
// action's key as it is bound now. Every help picture, panel and page asks here.
#pragma once

#include "Controls.h"
#include "GameObject.h"

// Every key-cap picture (the controls page's and the help pictures') holds a frame per key a
// binding can take, in one order (assets/art/style.py KEYS), then the frame that asks for a key.
enum { PROMPT_KEYS = 58, PROMPT_ASK_FRAME = PROMPT_KEYS, PROMPT_KEY_FRAMES = PROMPT_KEYS + 1 };
// The frame of `key`'s cap, or -1 when no cap shows it (a key the game keeps for itself).
int PromptKeyFrame(int key);

// The frame of a pad prompt's picture for the pad used last: its pictures hold one frame per
// layout, Xbox's (also for any other pad), PlayStation's, Nintendo's.
enum { PROMPT_PAD_LAYOUTS = 3 };
int PadLayoutFrame();

// A pad's own control for an action, as the frame of a picture holding, for each layout in
// PadLayoutFrame's order, the left stick's four directions, the pulling and pushing triggers,
// the start button and a frame for none; -1 for an action the page shows no control of.
enum { PROMPT_PAD_CONTROLS = 8, PROMPT_PAD_FRAMES = PROMPT_PAD_CONTROLS * PROMPT_PAD_LAYOUTS };
int PromptPadFrame(Action action);

// A prompt's picture for each hand; a null one falls back to the keys' picture.
struct PromptPictures {
  GameObject* keys;
  GameObject* touch;
  GameObject* pad[PROMPT_PAD_LAYOUTS];  // in PadLayoutFrame's order
};
GameObject* PromptPicture(const PromptPictures& pictures);

// Where a keyboard picture leaves room for an action's key cap: the cap's centre in the
// picture's pixels, origin top left.
struct PromptKeyPlace {
  Action action;
  float x, y;
};
struct PromptKeys {
  const GameObject* caps;  // a key-cap picture of PROMPT_KEY_FRAMES square frames
  float size;              // a cap's side in the picture's pixels
  float width, height;     // the picture's size
  const PromptKeyPlace* places;
  int count;
};
// While the keys and the mouse are in hand, each place's cap showing its action's key, over the
// picture drawn with `picture` (its unit quad's transform, view included).
void PromptDrawKeys(const PromptKeys& keys, const KVMtx33& picture);
