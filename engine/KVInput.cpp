#include "KVInput.h"

#include <SDL.h>

#include <cstring>

static unsigned char sCurr[256];
static unsigned char sPrev[256];
static int sCursorX, sCursorY;
static int sDeltaX, sDeltaY;

// What the event pump has seen since the last sample; the game only sees it at KVInputUpdate.
static unsigned char sLive[256];
static int sLiveX, sLiveY;
static unsigned char sPadLive[KV_INPUT_MAX_PADS][256];
// Keys that went down since the last sample: a tap that begins and ends between two samples
// (a quick click, a phone's tap, any key on a machine slow enough) still counts as a press.
static unsigned char sPressed[256];

static int sCursorCounter = 0;  // the cursor display counter: visible while >= 0
static float sScaleX = 1.0f, sScaleY = 1.0f;

int KVInputInit() { return 1; }

void KVInputReset() {
  memset(sCurr, 0, sizeof sCurr);
  memset(sPrev, 0, sizeof sPrev);
  sCursorX = sCursorY = 0;
  sDeltaX = sDeltaY = 0;
}

void KVInputUpdate() {
  memcpy(sPrev, sCurr, sizeof sCurr);
  for (int k = 0; k < 256; ++k) {
    unsigned char state = sLive[k];
    for (const auto& pad : sPadLive) state |= pad[k];
    sCurr[k] = state | sPressed[k];
  }
  memset(sPressed, 0, sizeof sPressed);
  sDeltaX = sLiveX - sCursorX;
  sDeltaY = sLiveY - sCursorY;
  sCursorX = sLiveX;
  sCursorY = sLiveY;
}

void KVInputRepeatSample() {
  memcpy(sPrev, sCurr, sizeof sCurr);
  sDeltaX = sDeltaY = 0;
}

void KVInputExit() {}

int KVInputCheckCurr(unsigned char key) { return (sCurr[key] & 0x80) ? 1 : 0; }
int KVInputCheckPrev(unsigned char key) { return (sPrev[key] & 0x80) ? 1 : 0; }
int KVInputCheckTriggered(unsigned char key) { return KVInputCheckCurr(key) && !KVInputCheckPrev(key); }
int KVInputCheckReleased(unsigned char key) { return !KVInputCheckCurr(key) && KVInputCheckPrev(key); }

void KVInputGetCursorPosition(int* x, int* y) {
  if (x) *x = (int)((float)sCursorX / sScaleX);
  if (y) *y = (int)((float)sCursorY / sScaleY);
}

void KVInputGetCursorPositionDelta(int* dx, int* dy) {
  if (dx) *dx = (int)((float)sDeltaX / sScaleX);
  if (dy) *dy = (int)((float)sDeltaY / sScaleY);
}

void KVInputSetFullScreenScale(float x, float y) {
  sScaleX = x;
  sScaleY = y;
}

int KVInputShowCursor(int show) {
  sCursorCounter += show ? 1 : -1;
  SDL_ShowCursor(sCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return sCursorCounter;
}

void KVInputPlatformSetKey(int key, bool down) {
  sLive[key & 0xFF] = down ? 0x80 : 0;
  if (down) sPressed[key & 0xFF] = 0x80;
}

void KVInputPlatformSetCursor(int x, int y) {
  sLiveX = x;
  sLiveY = y;
}

void KVInputPlatformClearKeys() {
  memset(sLive, 0, sizeof sLive);
  memset(sPressed, 0, sizeof sPressed);
  memset(sPadLive, 0, sizeof sPadLive);
}

// A stick or trigger is a position, not a press: its keys follow the latest value alone.
static void SetPadAxisKey(int pad, int key, bool down) {
  sPadLive[pad][key & 0xFF] = down ? 0x80 : 0;
}

void KVInputPlatformSetPadKey(int pad, int key, bool down) {
  if (pad < 0 || pad >= KV_INPUT_MAX_PADS) return;
  SetPadAxisKey(pad, key, down);
  if (down) sPressed[key & 0xFF] = 0x80;
}

void KVInputPlatformClearPad(int pad) {
  if (pad < 0 || pad >= KV_INPUT_MAX_PADS) return;
  memset(sPadLive[pad], 0, sizeof sPadLive[pad]);
}

// ---------------------------------------------------------------------------------------------
// SDL's keys, mouse buttons and game controllers in the engine's key codes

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
};
static Pad sPads[KV_INPUT_MAX_PADS];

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
    if (pad.controller)
      pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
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

static int PadKeyOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KV_VK_RETURN;
    case SDL_CONTROLLER_BUTTON_B: return KV_VK_BACK;
    case SDL_CONTROLLER_BUTTON_X: return KV_VK_SPACE;
    case SDL_CONTROLLER_BUTTON_START: return KV_VK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KV_VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KV_VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KV_VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KV_VK_DOWN;
    default: return 0;
  }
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
      SetPadAxisKey(slot, KV_VK_LBUTTON, value > kTriggerPressed);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      SetPadAxisKey(slot, KV_VK_RBUTTON, value > kTriggerPressed);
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

// The right stick places the pointer around the window's centre, where a level keeps the
// ship; at rest it leaves the pointer where it was, so the ship keeps its heading. Applied
// once both axes of a pump are in, so a stick let go across a diagonal does not swing the aim.
static void PadAim(Pad& pad, int w, int h) {
  if (!pad.aimMoved) return;
  pad.aimMoved = false;
  const float x = (float)pad.aimX / 32768.0f, y = (float)pad.aimY / 32768.0f;
  const float deadZone = (float)kStickDeadZone / 32768.0f;
  if (x * x + y * y <= deadZone * deadZone || w <= 0 || h <= 0) return;
  const float radius = 0.35f * (float)h;
  KVInputPlatformSetCursor(w / 2 + (int)(x * radius), h / 2 + (int)(y * radius));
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
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int slot = PadSlotOf(e.cbutton.which);
      if (int code = PadKeyOf(e.cbutton.button); code && slot >= 0)
        KVInputPlatformSetPadKey(slot, code, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (const int slot = PadSlotOf(e.caxis.which); slot >= 0) PadAxis(slot, e.caxis.axis, e.caxis.value);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (int code = KeyCodeOf(e.key.keysym.scancode)) KVInputPlatformSetKey(code, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (int code = ButtonCodeOf(e.button.button))
        KVInputPlatformSetKey(code, e.type == SDL_MOUSEBUTTONDOWN);
      KVInputPlatformSetCursor(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      KVInputPlatformSetCursor(e.motion.x, e.motion.y);
      break;
    default:
      break;
  }
}

void KVInputPlatformAim(int windowWidth, int windowHeight) {
  for (Pad& pad : sPads) PadAim(pad, windowWidth, windowHeight);
}

void KVInputPlatformClosePads() {
  for (Pad& pad : sPads) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }
}
