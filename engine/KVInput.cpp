#include "KVInput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

static unsigned char sCurr[256];
static unsigned char sPrev[256];
static int sCursorX, sCursorY;
static int sDeltaX, sDeltaY;

// What the event pump has seen since the last sample; the game only sees it at KVInputUpdate.
static unsigned char sLive[256];
static int sLiveX, sLiveY;
static unsigned char sPadLive[KV_INPUT_MAX_PADS][256];
static unsigned char sTouchLive[256];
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

static void SampleTouches();

void KVInputUpdate() {
  memcpy(sPrev, sCurr, sizeof sCurr);
  for (int k = 0; k < 256; ++k) {
    unsigned char state = sLive[k];
    for (const auto& pad : sPadLive) state |= pad[k];
    state |= sTouchLive[k];
    sCurr[k] = state | sPressed[k];
  }
  memset(sPressed, 0, sizeof sPressed);
  SampleTouches();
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

static void LetGoOfTouches();

void KVInputPlatformClearKeys() {
  memset(sLive, 0, sizeof sLive);
  memset(sPressed, 0, sizeof sPressed);
  memset(sPadLive, 0, sizeof sPadLive);
  LetGoOfTouches();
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
// (x, y) within the unit circle, y down.
static void PlaceAimCursor(float x, float y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const float radius = 0.35f * (float)h;
  KVInputPlatformSetCursor(w / 2 + (int)(x * radius), h / 2 + (int)(y * radius));
}

static void PadAim(Pad& pad, int w, int h) {
  if (!pad.aimMoved) return;
  pad.aimMoved = false;
  const float x = (float)pad.aimX / 32768.0f, y = (float)pad.aimY / 32768.0f;
  const float deadZone = (float)kStickDeadZone / 32768.0f;
  if (x * x + y * y <= deadZone * deadZone) return;
  PlaceAimCursor(x, y, w, h);
}

// ---------------------------------------------------------------------------------------------
// Touch screens: fingers take the roles of the regions the game lays out (KVInput.h)

struct Finger {
  bool used;
  SDL_TouchID device;
  SDL_FingerID id;
  KVTouch touch;
};
static Finger sFingers[KV_INPUT_MAX_TOUCHES];
static KVTouch sTouches[KV_INPUT_MAX_TOUCHES];  // the last sample's
static int sTouchCount = 0;
static KVTouchRegion sRegions[KV_INPUT_MAX_TOUCH_REGIONS];
static int sRegionCount = 0;
static bool sTouchInUse = false;
static int sWindowW = 0, sWindowH = 0;  // window pixels, as the last pump saw them

int KVInputTouchCount() { return sTouchCount; }
const KVTouch* KVInputGetTouch(int index) {
  return index >= 0 && index < sTouchCount ? &sTouches[index] : nullptr;
}
bool KVInputTouchInUse() { return sTouchInUse; }

// A lifted finger is seen by one sample, so a tap between two samples still counts, then its
// slot is free again.
static void SampleTouches() {
  sTouchCount = 0;
  for (Finger& f : sFingers) {
    if (!f.used) continue;
    sTouches[sTouchCount++] = f.touch;
    if (f.touch.lifted) f.used = false;
  }
}

static void SetStickKeys(float dx, float dy, float deadZone) {
  sTouchLive[KV_VK_STICK_LEFT] = dx < -deadZone ? 0x80 : 0;
  sTouchLive[KV_VK_STICK_RIGHT] = dx > deadZone ? 0x80 : 0;
  sTouchLive[KV_VK_STICK_UP] = dy < -deadZone ? 0x80 : 0;
  sTouchLive[KV_VK_STICK_DOWN] = dy > deadZone ? 0x80 : 0;
}

static void SetTouchKey(int key, bool down) {
  sTouchLive[key & 0xFF] = down ? 0x80 : 0;
  if (down) sPressed[key & 0xFF] = 0x80;
}

static void SetTouchCursor(float x, float y) {
  KVInputPlatformSetCursor((int)(x * sScaleX), (int)(y * sScaleY));
}

// Whatever the finger holds is let go; it keeps its place in the table until the next sample.
static void LetGo(Finger& f) {
  KVTouch& t = f.touch;
  if (t.role == KV_TOUCH_KEY) SetTouchKey(sRegions[t.region].key, false);
  if (t.role == KV_TOUCH_STICK) SetStickKeys(0.0f, 0.0f, 0.0f);
  if (t.role == KV_TOUCH_MOUSE) SetTouchKey(KV_VK_LBUTTON, false);
  t.role = KV_TOUCH_NONE;
}

static void LetGoOfTouches() {
  for (Finger& f : sFingers) {
    if (f.used) LetGo(f);
    f.used = false;
  }
  memset(sTouchLive, 0, sizeof sTouchLive);
}

// A layout that differs from the last lets go of every finger: each does nothing more until it
// lifts, so a tap that resumed play does not go on as a click, nor a stick into a menu.
void KVInputSetTouchRegions(const KVTouchRegion* regions, int count) {
  if (!regions || count < 0) count = 0;
  if (count > KV_INPUT_MAX_TOUCH_REGIONS) count = KV_INPUT_MAX_TOUCH_REGIONS;
  const size_t bytes = (size_t)count * sizeof *regions;
  if (count == sRegionCount && (count == 0 || memcmp(regions, sRegions, bytes) == 0)) return;
  for (Finger& f : sFingers)
    if (f.used) LetGo(f);
  sRegionCount = count;
  for (int i = 0; i < count; ++i) sRegions[i] = regions[i];
}

static bool Inside(const KVTouchRegion& r, float x, float y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

static bool RoleTaken(int role, int region) {
  for (const Finger& f : sFingers) {
    if (!f.used || f.touch.lifted) continue;
    if (role == KV_TOUCH_MOUSE ? f.touch.role == KV_TOUCH_MOUSE
                               : f.touch.role != KV_TOUCH_NONE && f.touch.region == region)
      return true;
  }
  return false;
}

static void FingerMoved(Finger& f) {
  KVTouch& t = f.touch;
  if (t.role == KV_TOUCH_NONE) return;
  if (t.role == KV_TOUCH_MOUSE) {
    SetTouchCursor(t.x, t.y);
    return;
  }
  const KVTouchRegion& r = sRegions[t.region];
  const float dx = t.x - t.startX, dy = t.y - t.startY;
  if (t.role == KV_TOUCH_KEY && !Inside(r, t.x, t.y)) LetGo(f);
  if (t.role == KV_TOUCH_STICK) SetStickKeys(dx, dy, r.deadZone);
  if (t.role == KV_TOUCH_AIM && dx * dx + dy * dy > r.deadZone * r.deadZone) {
    const float length = sqrtf(dx * dx + dy * dy);
    PlaceAimCursor(dx / length, dy / length, sWindowW, sWindowH);
  }
}

static void FingerDown(Finger& f) {
  KVTouch& t = f.touch;
  t.region = -1;
  for (int i = 0; i < sRegionCount && t.region < 0; ++i)
    if (Inside(sRegions[i], t.x, t.y)) t.region = i;
  const int role = t.region < 0 ? KV_TOUCH_MOUSE : sRegions[t.region].role;
  t.role = RoleTaken(role, t.region) ? KV_TOUCH_NONE : role;
  if (t.role == KV_TOUCH_KEY) SetTouchKey(sRegions[t.region].key, true);
  if (t.role == KV_TOUCH_MOUSE) {
    SetTouchCursor(t.x, t.y);
    SetTouchKey(KV_VK_LBUTTON, true);
  }
}

static Finger* FingerOf(const SDL_TouchFingerEvent& e) {
  for (Finger& f : sFingers)
    if (f.used && !f.touch.lifted && f.device == e.touchId && f.id == e.fingerId) return &f;
  return nullptr;
}

// SDL gives a finger's place as fractions of the window.
static void TouchEvent(const SDL_Event& e) {
  const float x = e.tfinger.x * (float)sWindowW / sScaleX;
  const float y = e.tfinger.y * (float)sWindowH / sScaleY;
  Finger* f = FingerOf(e.tfinger);
  if (e.type == SDL_FINGERDOWN) {
    sTouchInUse = true;
    if (f) return;
    for (Finger& free : sFingers) {
      if (free.used) continue;
      free = Finger{true, e.tfinger.touchId, e.tfinger.fingerId, KVTouch{0, -1, x, y, x, y, false}};
      FingerDown(free);
      return;
    }
    return;  // more fingers than the table holds: the extra ones do nothing
  }
  if (!f) return;
  f->touch.x = x;
  f->touch.y = y;
  FingerMoved(*f);
  if (e.type == SDL_FINGERUP) {
    LetGo(*f);
    f->touch.lifted = true;
  }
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
      TouchEvent(e);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.type == SDL_CONTROLLERBUTTONDOWN) sTouchInUse = false;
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
      if (e.type == SDL_KEYDOWN) sTouchInUse = false;
      if (int code = KeyCodeOf(e.key.keysym.scancode)) KVInputPlatformSetKey(code, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL's own mouse made from touches: the touch roles above stand for it.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      sTouchInUse = false;
      if (int code = ButtonCodeOf(e.button.button))
        KVInputPlatformSetKey(code, e.type == SDL_MOUSEBUTTONDOWN);
      KVInputPlatformSetCursor(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      sTouchInUse = false;
      KVInputPlatformSetCursor(e.motion.x, e.motion.y);
      break;
    default:
      break;
  }
}

void KVInputPlatformAim(int windowWidth, int windowHeight) {
  sWindowW = windowWidth;
  sWindowH = windowHeight;
  for (Pad& pad : sPads) PadAim(pad, windowWidth, windowHeight);
}

void KVInputPlatformClosePads() {
  for (Pad& pad : sPads) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }
}
