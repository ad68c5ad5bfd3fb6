#include "Prompts.h"

#include "Background.h"
#include "KVInput.h"

// The keys a cap can show, in the frames of every key-cap picture (assets/art/style.py draws
// them in this order).
static const unsigned char kKeyFrames[PROMPT_KEYS] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
    'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '3', '4', '5', '6', '7', '8', '9',
    KV_VK_F1, KV_VK_F1 + 1, KV_VK_F1 + 2, KV_VK_F1 + 3, KV_VK_F1 + 4, KV_VK_F1 + 5,
    KV_VK_F1 + 6, KV_VK_F1 + 7, KV_VK_F1 + 8, KV_VK_F1 + 9, KV_VK_F1 + 10, KV_VK_F1 + 11,
    KV_VK_BACK, KV_VK_TAB, KV_VK_RETURN, KV_VK_SHIFT, KV_VK_CONTROL, KV_VK_MENU,
    KV_VK_LEFT, KV_VK_UP, KV_VK_RIGHT, KV_VK_DOWN, KV_VK_ESCAPE};

int PromptKeyFrame(int key) {
  for (int i = 0; i < PROMPT_KEYS; ++i)
    if (kKeyFrames[i] == key) return i;
  return -1;
}

int PadLayoutFrame() {
  switch (KVInputPadKind()) {
    case KV_PADKIND_PLAYSTATION: return 1;
    case KV_PADKIND_NINTENDO: return 2;
    default: return 0;
  }
}

int PromptPadFrame(Action action) {
  // The pad as the game sets it (EnginePolicy.cpp): the left stick thrusts, the right trigger
  // pulls as the left button does, the left one pushes, Start pauses. Restart has no button.
  static const Action kControls[PROMPT_PAD_CONTROLS - 1] = {
      ACTION_UP, ACTION_LEFT, ACTION_DOWN, ACTION_RIGHT, ACTION_PULL, ACTION_PUSH, ACTION_PAUSE};
  int control = PROMPT_PAD_CONTROLS - 1;
  for (int i = 0; i < PROMPT_PAD_CONTROLS - 1; ++i)
    if (kControls[i] == action) control = i;
  if (action != ACTION_RESTART && control == PROMPT_PAD_CONTROLS - 1) return -1;
  return PadLayoutFrame() * PROMPT_PAD_CONTROLS + control;
}

GameObject* PromptPicture(const PromptPictures& pictures) {
  GameObject* shown = nullptr;
  switch (KVInputLastDevice()) {
    case KV_DEVICE_TOUCH: shown = pictures.touch; break;
    case KV_DEVICE_PAD: shown = pictures.pad[PadLayoutFrame()]; break;
    case KV_DEVICE_KEYBOARD: break;
  }
  return shown ? shown : pictures.keys;
}

void PromptDrawKeys(const PromptKeys& keys, const KVMtx33& picture) {
  if (KVInputLastDevice() != KV_DEVICE_KEYBOARD || !keys.caps) return;
  for (int i = 0; i < keys.count; ++i) {
    const PromptKeyPlace& at = keys.places[i];
    const int frame = PromptKeyFrame(ActionKey(at.action));
    // The cap within the picture's unit quad: its size and its centre, y up.
    KVMtx33 place, m;
    KVMtx33Identity(&place);
    place.m[0][0] = keys.size / keys.width;
    place.m[1][1] = keys.size / keys.height;
    place.m[0][2] = at.x / keys.width - 0.5f;
    place.m[1][2] = 0.5f - at.y / keys.height;
    KVMtx33Concat(&m, &picture, &place);
    DrawQuad(keys.caps, KV_RENDER_MODE_TEXTURE,
             (float)(frame >= 0 ? frame : PROMPT_ASK_FRAME) / (float)PROMPT_KEY_FRAMES, 1.0f, 1.0f, &m);
  }
}
