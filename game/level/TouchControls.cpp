#include "TouchControls.h"

#include <cmath>
#include <cstring>

#include "Background.h"
#include "GameObject.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "Settings.h"

// Buttons at least 48 CSS pixels across and apart on a phone, where the 1280-unit picture
// spans some 650 CSS pixels: the beam's pair sits under the right thumb, pause in the corner.
const TouchButton kTouchPause = {1190.0f, 90.0f, 112.0f};
const TouchButton kTouchPull = {990.0f, 610.0f, 128.0f};
const TouchButton kTouchPush = {1170.0f, 460.0f, 128.0f};
const float kTouchStickTravel = 72.0f;
static const TouchButton kStickRest = {220.0f, 520.0f, 200.0f};
static const float kKnobSize = 96.0f;

enum { PIC_BASE, PIC_KNOB, PIC_PAUSE, PIC_PULL, PIC_PUSH, PIC_COUNT };
static GameObject sPictures[PIC_COUNT];
static TouchPhase sPhase = TOUCH_MENUS;
static bool sHasBeam = false;

static float Scale() {
  static const float kScales[TOUCH_SIZES] = {0.8f, 1.0f, 1.25f};
  return kScales[gTouchSize >= 0 && gTouchSize < TOUCH_SIZES ? gTouchSize : TOUCH_MEDIUM];
}

float TouchStickTravel() { return kTouchStickTravel * Scale(); }

TouchButton TouchButtonPlaced(const TouchButton& b) {
  const float s = Scale();
  const float cornerX = b.x > 640.0f ? 1280.0f : 0.0f, cornerY = b.y > 360.0f ? 720.0f : 0.0f;
  TouchButton placed = {cornerX + (b.x - cornerX) * s, cornerY + (b.y - cornerY) * s, b.size * s};
  // Pause stays in its corner, out of both thumbs' way; the rest go with their thumbs.
  if (gTouchLeftHanded && &b != &kTouchPause) placed.x = 1280.0f - placed.x;
  return placed;
}

static KVTouchRegion Square(const TouchButton& placed, int key) {
  const TouchButton b = TouchButtonPlaced(placed);
  const float h = b.size / 2.0f;
  return KVTouchRegion{b.x - h, b.y - h, b.x + h, b.y + h, KV_TOUCH_KEY, key, 0.0f};
}

void TouchControlsLoad() {
  memset(sPictures, 0, sizeof sPictures);
  CreateMesh(PIC_BASE, sPictures, 1, "Art Asset/Level/Touch/StickBase.png", 0xFFFFFFFF);
  CreateMesh(PIC_KNOB, sPictures, 1, "Art Asset/Level/Touch/StickKnob.png", 0xFFFFFFFF);
  CreateMesh(PIC_PAUSE, sPictures, 2, "Art Asset/Level/Touch/Pause.png", 0xFFFFFFFF);
  CreateMesh(PIC_PULL, sPictures, 2, "Art Asset/Level/Touch/Pull.png", 0xFFFFFFFF);
  CreateMesh(PIC_PUSH, sPictures, 2, "Art Asset/Level/Touch/Push.png", 0xFFFFFFFF);
}

// Buttons come before the halves of the screen, so a thumb on one never thrusts or aims.
void TouchControlsUpdate(TouchPhase phase, bool hasBeam) {
  sPhase = phase;
  sHasBeam = hasBeam;
  KVTouchRegion regions[5];
  int count = 0;
  if (phase == TOUCH_TOUR) {
    regions[count++] = KVTouchRegion{0.0f, 0.0f, 1280.0f, 720.0f, KV_TOUCH_KEY, KV_VK_SPACE, 0.0f};
  } else if (phase == TOUCH_FLIGHT) {
    regions[count++] = Square(kTouchPause, KV_VK_ESCAPE);
    if (hasBeam) {
      regions[count++] = Square(kTouchPull, KV_VK_LBUTTON);
      regions[count++] = Square(kTouchPush, KV_VK_RBUTTON);
    }
    // A quarter of the travel, as a pad's stick.
    const float deadZone = TouchStickTravel() / 4.0f;
    const float stick = gTouchLeftHanded ? 640.0f : 0.0f, aim = 640.0f - stick;
    regions[count++] = KVTouchRegion{stick, 0.0f, stick + 640.0f, 720.0f, KV_TOUCH_STICK, 0, deadZone};
    regions[count++] = KVTouchRegion{aim, 0.0f, aim + 640.0f, 720.0f, KV_TOUCH_AIM, 0, deadZone};
  }
  KVInputSetTouchRegions(regions, count);
}

// A picture of `size` units centred at window point (x, y), whatever the camera shows.
static void DrawAt(int picture, float x, float y, float size, bool held, float alpha) {
  size *= Scale();
  float camX, camY;
  KVGfxGetCamPosition(&camX, &camY);
  KVMtx33 m;
  KVMtx33Identity(&m);
  m.m[0][0] = size;
  m.m[1][1] = size;
  m.m[0][2] = camX + x - 640.0f;
  m.m[1][2] = camY + 360.0f - y;
  DrawQuad(&sPictures[picture], KV_RENDER_MODE_TEXTURE, held ? 0.5f : 0.0f, alpha, 1.0f, &m);
}

static bool KeyHeld(int region) {
  for (int i = 0; i < KVInputTouchCount(); ++i) {
    const KVTouch* t = KVInputGetTouch(i);
    if (t->region == region && t->role == KV_TOUCH_KEY) return true;
  }
  return false;
}

void TouchControlsDraw() {
  if (sPhase != TOUCH_FLIGHT || !KVInputTouchInUse()) return;
  // The stick where its finger landed, the knob under the finger within the ring's travel;
  // at rest a faint ring shows where a thumb goes.
  const KVTouch* stick = nullptr;
  for (int i = 0; i < KVInputTouchCount(); ++i) {
    const KVTouch* t = KVInputGetTouch(i);
    if (t->role == KV_TOUCH_STICK) stick = t;
  }
  if (stick) {
    float dx = stick->x - stick->startX, dy = stick->y - stick->startY;
    const float length = sqrtf(dx * dx + dy * dy);
    const float travel = TouchStickTravel();
    if (length > travel) {
      dx *= travel / length;
      dy *= travel / length;
    }
    DrawAt(PIC_BASE, stick->startX, stick->startY, kStickRest.size, false, 0.8f);
    DrawAt(PIC_KNOB, stick->startX + dx, stick->startY + dy, kKnobSize, false, 0.9f);
  } else {
    const TouchButton rest = TouchButtonPlaced(kStickRest);
    DrawAt(PIC_BASE, rest.x, rest.y, kStickRest.size, false, 0.35f);
  }
  // Regions in the order TouchControlsUpdate lays them out.
  const TouchButton pause = TouchButtonPlaced(kTouchPause);
  DrawAt(PIC_PAUSE, pause.x, pause.y, kTouchPause.size, KeyHeld(0), 0.85f);
  if (sHasBeam) {
    const TouchButton pull = TouchButtonPlaced(kTouchPull), push = TouchButtonPlaced(kTouchPush);
    DrawAt(PIC_PULL, pull.x, pull.y, kTouchPull.size, KeyHeld(1), 0.85f);
    DrawAt(PIC_PUSH, push.x, push.y, kTouchPush.size, KeyHeld(2), 0.85f);
  }
}

void TouchControlsFree() {
  sPhase = TOUCH_MENUS;
  KVInputSetTouchRegions(nullptr, 0);
}

void TouchControlsUnload() { FreeArchetypes(sPictures, PIC_COUNT); }
