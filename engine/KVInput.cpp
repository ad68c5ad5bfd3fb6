// Quorvex input: the key tables, the sample the game reads and the choices a game makes (what
// pad buttons mean, where a stick aims). SDL's events come in through KVInputSDL.cpp.
#include "KVInputParts.h"

#include <cstring>

#include "KVScreen.h"

namespace kvinput {
unsigned char sPressed[256];
unsigned char sTouchLive[256];
KVInputDevice sLastDevice = KV_DEVICE_KEYBOARD;
}  // namespace kvinput

using namespace kvinput;

static unsigned char sCurr[256];
static unsigned char sPrev[256];
static int sCursorX, sCursorY;
static int sDeltaX, sDeltaY;

// What the event pump has seen since the last sample; the game only sees it at KVInputUpdate.
static unsigned char sLive[256];
static int sLiveX, sLiveY;
static unsigned char sPadLive[KV_INPUT_MAX_PADS][256];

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

// The cursor is kept in window pixels; the game reads window units.
void KVInputGetCursorPosition(int* x, int* y) {
  const KVScreen& screen = KVScreenGet();
  if (x) *x = (int)((float)sCursorX / screen.scaleX);
  if (y) *y = (int)((float)sCursorY / screen.scaleY);
}

void KVInputGetCursorPositionDelta(int* dx, int* dy) {
  const KVScreen& screen = KVScreenGet();
  if (dx) *dx = (int)((float)sDeltaX / screen.scaleX);
  if (dy) *dy = (int)((float)sDeltaY / screen.scaleY);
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
  LetGoOfTouches();
}

void kvinput::SetPadAxisKey(int pad, int key, bool down) {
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
// The game's choices

static unsigned char sPadButtonKeys[KV_PAD_BUTTON_COUNT] = {
    KV_VK_RETURN, KV_VK_ESCAPE, KV_VK_SPACE, 0,  // A, B, X, Y
    0, 0, KV_VK_ESCAPE,                          // back, guide, start
    0, 0, 0, 0,                                  // the sticks' and shoulders' buttons
    KV_VK_UP, KV_VK_DOWN, KV_VK_LEFT, KV_VK_RIGHT,
    KV_VK_RBUTTON, KV_VK_LBUTTON};  // left and right triggers
static float sAimX = 0.5f, sAimY = 0.5f, sAimRadius = 0.35f;

void KVInputSetPadButtonKeys(const unsigned char keys[KV_PAD_BUTTON_COUNT]) {
  if (keys) memcpy(sPadButtonKeys, keys, sizeof sPadButtonKeys);
}

int kvinput::PadButtonKey(int button) {
  return button >= 0 && button < KV_PAD_BUTTON_COUNT ? sPadButtonKeys[button] : 0;
}

void KVInputSetAimRing(float centreX, float centreY, float radius) {
  sAimX = centreX;
  sAimY = centreY;
  sAimRadius = radius > 0.0f ? radius : 0.0f;
}

void kvinput::PlaceAimCursor(float x, float y, int w, int h) {
  if (w <= 0 || h <= 0 || sAimRadius <= 0.0f) return;
  const float radius = sAimRadius * (float)h;
  KVInputPlatformSetCursor((int)(sAimX * (float)w) + (int)(x * radius),
                           (int)(sAimY * (float)h) + (int)(y * radius));
}
