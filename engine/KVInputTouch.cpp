// Quorvex input, touch screens: fingers take the roles of the regions the game lays out
// (KVInput.h).
#include "KVInputParts.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "KVScreen.h"

using namespace kvinput;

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
static int sWindowW = 0, sWindowH = 0;  // window pixels, as the last pump saw them

void kvinput::SetTouchWindowSize(int w, int h) {
  sWindowW = w;
  sWindowH = h;
}

int KVInputTouchCount() { return sTouchCount; }
const KVTouch* KVInputGetTouch(int index) {
  return index >= 0 && index < sTouchCount ? &sTouches[index] : nullptr;
}
bool KVInputTouchInUse() { return sLastDevice == KV_DEVICE_TOUCH; }
KVInputDevice KVInputLastDevice() { return sLastDevice; }

// A lifted finger is seen by one sample, so a tap between two samples still counts, then its
// slot is free again.
void kvinput::SampleTouches() {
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
  const KVScreen& screen = KVScreenGet();
  KVInputPlatformSetCursor((int)(x * screen.scaleX), (int)(y * screen.scaleY));
}

// Whatever the finger holds is let go; it keeps its place in the table until the next sample.
static void LetGo(Finger& f) {
  KVTouch& t = f.touch;
  if (t.role == KV_TOUCH_KEY) SetTouchKey(sRegions[t.region].key, false);
  if (t.role == KV_TOUCH_STICK) SetStickKeys(0.0f, 0.0f, 0.0f);
  if (t.role == KV_TOUCH_MOUSE) SetTouchKey(KV_VK_LBUTTON, false);
  t.role = KV_TOUCH_NONE;
}

void kvinput::LetGoOfTouches() {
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
void kvinput::TouchEvent(const void* sdlEvent) {
  const SDL_Event& e = *(const SDL_Event*)sdlEvent;
  const KVScreen& screen = KVScreenGet();
  const float x = e.tfinger.x * (float)sWindowW / screen.scaleX;
  const float y = e.tfinger.y * (float)sWindowH / screen.scaleY;
  Finger* f = FingerOf(e.tfinger);
  if (e.type == SDL_FINGERDOWN) {
    sLastDevice = KV_DEVICE_TOUCH;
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
