/*
 * Turns the cursor's window position into centred, y-up coordinates, tests objects against them
 * and builds scaled transforms for those objects. The hit test reads the globals the last
 * UpdatePointer left, so that call has to come first in a frame.
 */
#include "Pointer.h"

#include "KVGraphics.h"
#include "KVInput.h"

int gPointerX = 0;
int gPointerY = 0;
bool gPointerActive = false;

static int sPreviousX = 0;
static int sPreviousY = 0;

void UpdatePointer() {
  KVInputShowCursor(1);
  int x, y;
  KVInputGetCursorPosition(&x, &y);
  // In a 1280 x 720 window the cursor at (640, 0) becomes (0, 360): x loses half the width and y
  // is flipped.
  gPointerX = x - KVGetWindowWidth() / 2;
  gPointerY = KVGetWindowHeight() / 2 - y;
  // The previous position starts at (0, 0), so a first call with the cursor off centre counts as
  // movement.
  gPointerActive = gPointerX != sPreviousX || gPointerY != sPreviousY ||
                   KVInputCheckTriggered(KV_VK_LBUTTON) || KVInputCheckTriggered(KV_VK_RBUTTON);
  sPreviousX = gPointerX;
  sPreviousY = gPointerY;
}

bool IsPointerOver(ObjectInstance* instance) {
  const float halfW = instance->scale.x * 0.5f, halfH = instance->scale.y * 0.5f;
  instance->aabbMin = KVVec2{instance->pos.x - halfW, instance->pos.y - halfH};
  instance->aabbMax = KVVec2{instance->pos.x + halfW, instance->pos.y + halfH};
  const float x = (float)gPointerX, y = (float)gPointerY;
  return instance->aabbMin.x < x && x < instance->aabbMax.x && instance->aabbMin.y < y &&
         y < instance->aabbMax.y;
}

void SetOffsetScaledTransform(ObjectInstance* instance, float factor, float dx, float dy) {
  instance->transform = KVMtx33{{{instance->scale.x * factor, 0.0f, instance->pos.x + dx},
                                 {0.0f, instance->scale.y * factor, instance->pos.y + dy},
                                 {0.0f, 0.0f, 1.0f}}};
}

void SetScaledTransform(ObjectInstance* instance, const ObjectInstance* parent, float factor) {
  if (parent) {
    SetOffsetScaledTransform(instance, factor, parent->pos.x, parent->pos.y);
  } else {
    SetOffsetScaledTransform(instance, factor, 0.0f, 0.0f);
  }
}
