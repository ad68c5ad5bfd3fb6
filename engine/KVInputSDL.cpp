// Quorvex input: SDL's keys, mouse buttons, cursor and game controllers in the engine's key codes.
#include "KVInputParts.h"

#include <SDL.h>

using namespace kvinput;

static_assert((int)KV_PAD_DPAD_RIGHT == (int)SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              "the pad buttons are numbered as SDL numbers them");

static int sCursorCounter = 0;  // the cursor display counter: visible while >= 0

int KVInputShowCursor(int show) {
  sCursorCounter += show ? 1 : -1;
  SDL_ShowCursor(sCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return sCursorCounter;
}

static int KeyCodeOf(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return KV_VK_F1 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_BACKSPACE: return KV_VK_BACK;
    case SDL_SCANCODE_TAB: return KV_VK_TAB;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KV_VK_RETURN;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return KV_VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return KV_VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return KV_VK_MENU;
    case SDL_SCANCODE_ESCAPE: return KV_VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return KV_VK_SPACE;
    case SDL_SCANCODE_LEFT: return KV_VK_LEFT;
    case SDL_SCANCODE_UP: return KV_VK_UP;
    case SDL_SCANCODE_RIGHT: return KV_VK_RIGHT;
    case SDL_SCANCODE_DOWN: return KV_VK_DOWN;
    default: return 0;
  }
}

static int ButtonCodeOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return KV_VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return KV_VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return KV_VK_MBUTTON;
    default: return 0;
  }
}

// Game controllers stand in for keyboard and mouse: the game sees only the key table and the
// cursor. A pad without a mapping never becomes a game controller, so it is never opened.
struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;
  Sint16 aimX, aimY;
  bool aimMoved;
  KVPadKind kind;
};
static Pad sPads[KV_INPUT_MAX_PADS];
static KVPadKind sPadKind = KV_PADKIND_OTHER;

KVPadKind KVInputPadKind() { return sPadKind; }

static KVPadKind KindOf(SDL_GameController* controller) {
  switch (SDL_GameControllerGetType(controller)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return KV_PADKIND_XBOX;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
#if SDL_VERSION_ATLEAST(2, 0, 14)
    case SDL_CONTROLLER_TYPE_PS5:
#endif
      return KV_PADKIND_PLAYSTATION;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return KV_PADKIND_NINTENDO;
    default: return KV_PADKIND_OTHER;
  }
}

// The pad in the player's hands from now on, for the prompts.
static void PadUsed(int slot) {
  sLastDevice = KV_DEVICE_PAD;
  sPadKind = sPads[slot].kind;
}

static const Sint16 kStickDeadZone = 8000;  // about a quarter of the travel
static const Sint16 kTriggerPressed = 8000;

static int PadSlotOf(SDL_JoystickID id) {
  for (int i = 0; i < KV_INPUT_MAX_PADS; ++i)
    if (sPads[i].controller && sPads[i].id == id) return i;
  return -1;
}

static void PadAdded(int deviceIndex) {
  if (PadSlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
  for (Pad& pad : sPads) {
    if (pad.controller) continue;
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller) {
      pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
      pad.kind = KindOf(pad.controller);
    }
    return;
  }
}

static int sPadsRemoved = 0;

int KVInputPadsRemoved() { return sPadsRemoved; }

static void PadRemoved(SDL_JoystickID id) {
  const int slot = PadSlotOf(id);
  if (slot < 0) return;
  ++sPadsRemoved;
  SDL_GameControllerClose(sPads[slot].controller);
  sPads[slot] = Pad{};
  KVInputPlatformClearPad(slot);  // whatever it held is let go
}

static void PadButton(int slot, Uint8 button, bool down) {
  if (const int key = button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? PadButtonKey(button) : 0)
    KVInputPlatformSetPadKey(slot, key, down);
}

static void PadTrigger(int slot, int button, Sint16 value) {
  if (const int key = PadButtonKey(button)) SetPadAxisKey(slot, key, value > kTriggerPressed);
}

// Every key follows the axis's latest value alone, so no sequence of values can leave one down.
static void PadAxis(int slot, Uint8 axis, Sint16 value) {
  Pad& pad = sPads[slot];
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      SetPadAxisKey(slot, KV_VK_STICK_LEFT, value < -kStickDeadZone);
      SetPadAxisKey(slot, KV_VK_STICK_RIGHT, value > kStickDeadZone);
      return;
    case SDL_CONTROLLER_AXIS_LEFTY:  // down is positive
      SetPadAxisKey(slot, KV_VK_STICK_UP, value < -kStickDeadZone);
      SetPadAxisKey(slot, KV_VK_STICK_DOWN, value > kStickDeadZone);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      PadTrigger(slot, KV_PAD_RIGHT_TRIGGER, value);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      PadTrigger(slot, KV_PAD_LEFT_TRIGGER, value);
      return;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      pad.aimX = value;
      pad.aimMoved = true;
      return;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      pad.aimY = value;
      pad.aimMoved = true;
      return;
    default:
      return;
  }
}

// The right stick places the pointer on the aim ring; at rest it leaves the pointer where it
// was, so whatever follows the pointer keeps its heading. Applied once both axes of a pump are
// in, so a stick let go across a diagonal does not swing the aim.
static void PadAim(Pad& pad, int w, int h) {
  if (!pad.aimMoved) return;
  pad.aimMoved = false;
  const float x = (float)pad.aimX / 32768.0f, y = (float)pad.aimY / 32768.0f;
  const float deadZone = (float)kStickDeadZone / 32768.0f;
  if (x * x + y * y <= deadZone * deadZone) return;
  PlaceAimCursor(x, y, w, h);
}

void KVInputPlatformEvent(const void* event) {
  const SDL_Event& e = *(const SDL_Event*)event;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      PadAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadRemoved(e.cdevice.which);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TouchEvent(&e);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const int slot = PadSlotOf(e.cbutton.which); slot >= 0) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) PadUsed(slot);
        PadButton(slot, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const int slot = PadSlotOf(e.caxis.which); slot >= 0) {
        if (e.caxis.value > kStickDeadZone || e.caxis.value < -kStickDeadZone) PadUsed(slot);
        PadAxis(slot, e.caxis.axis, e.caxis.value);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.type == SDL_KEYDOWN) sLastDevice = KV_DEVICE_KEYBOARD;
      if (int code = KeyCodeOf(e.key.keysym.scancode)) KVInputPlatformSetKey(code, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL's own mouse made from touches: the touch roles stand for it.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      sLastDevice = KV_DEVICE_KEYBOARD;
      if (int code = ButtonCodeOf(e.button.button))
        KVInputPlatformSetKey(code, e.type == SDL_MOUSEBUTTONDOWN);
      KVInputPlatformSetCursor(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      sLastDevice = KV_DEVICE_KEYBOARD;
      KVInputPlatformSetCursor(e.motion.x, e.motion.y);
      break;
    default:
      break;
  }
}

void KVInputPlatformAim(int windowWidth, int windowHeight) {
  SetTouchWindowSize(windowWidth, windowHeight);
  for (Pad& pad : sPads) PadAim(pad, windowWidth, windowHeight);
}

void KVInputPlatformClosePads() {
  for (Pad& pad : sPads) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }
}
