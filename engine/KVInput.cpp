#include "KVInput.h"

#include <SDL.h>

#include <cstring>

#include "KVSystem.h"

static unsigned char sCurr[256];
static unsigned char sPrev[256];
static int sCursorX, sCursorY;
static int sDeltaX, sDeltaY;

// What the event pump has seen since the last sample; the game only sees it at KVInputUpdate.
static unsigned char sLive[256];
static int sLiveX, sLiveY;
static unsigned char sPadLive[KV_INPUT_MAX_PADS][256];

static int sCursorCounter = 0;  // the cursor display counter: visible while >= 0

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
    sCurr[k] = state;
  }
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
  if (x) *x = (int)((float)sCursorX / KVSysGetFullScreenScaleX());
  if (y) *y = (int)((float)sCursorY / KVSysGetFullScreenScaleY());
}

void KVInputGetCursorPositionDelta(int* dx, int* dy) {
  if (dx) *dx = (int)((float)sDeltaX / KVSysGetFullScreenScaleX());
  if (dy) *dy = (int)((float)sDeltaY / KVSysGetFullScreenScaleY());
}

int KVInputShowCursor(int show) {
  sCursorCounter += show ? 1 : -1;
  SDL_ShowCursor(sCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return sCursorCounter;
}

void KVInputPlatformSetKey(int key, bool down) {
  sLive[key & 0xFF] = down ? 0x80 : 0;
}

void KVInputPlatformSetCursor(int x, int y) {
  sLiveX = x;
  sLiveY = y;
}

void KVInputPlatformClearKeys() {
  memset(sLive, 0, sizeof sLive);
  memset(sPadLive, 0, sizeof sPadLive);
}

void KVInputPlatformSetPadKey(int pad, int key, bool down) {
  if (pad < 0 || pad >= KV_INPUT_MAX_PADS) return;
  sPadLive[pad][key & 0xFF] = down ? 0x80 : 0;
}

void KVInputPlatformClearPad(int pad) {
  if (pad < 0 || pad >= KV_INPUT_MAX_PADS) return;
  memset(sPadLive[pad], 0, sizeof sPadLive[pad]);
}
