#include "EnginePolicy.h"

#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

void EnginePolicySet() {
  // A confirms, B steps back (the menus' Backspace), X fires the beam, Start pauses; the right
  // trigger turns on the thrusters as the left mouse button does.
  unsigned char pad[KV_PAD_BUTTON_COUNT] = {};
  pad[KV_PAD_A] = KV_VK_RETURN;
  pad[KV_PAD_B] = KV_VK_BACK;
  pad[KV_PAD_X] = KV_VK_SPACE;
  pad[KV_PAD_START] = KV_VK_ESCAPE;
  pad[KV_PAD_DPAD_UP] = KV_VK_UP;
  pad[KV_PAD_DPAD_DOWN] = KV_VK_DOWN;
  pad[KV_PAD_DPAD_LEFT] = KV_VK_LEFT;
  pad[KV_PAD_DPAD_RIGHT] = KV_VK_RIGHT;
  pad[KV_PAD_RIGHT_TRIGGER] = KV_VK_LBUTTON;
  pad[KV_PAD_LEFT_TRIGGER] = KV_VK_RBUTTON;
  KVInputSetPadButtonKeys(pad);
  // A level keeps the ship at the window's centre; the pointer it faces circles it.
  KVInputSetAimRing(0.5f, 0.5f, 0.35f);
#ifdef __EMSCRIPTEN__
  // The page preloads exactly these into "Fonts/".
  static const KVGfxFontFile kFonts[] = {
      {"DejaVu Sans", false, "Fonts/DejaVuSans.ttf"},
      {"DejaVu Sans", true, "Fonts/DejaVuSans-Bold.ttf"},
  };
  KVGfxSetFontFiles(kFonts, 2);
#endif
}

#ifdef __EMSCRIPTEN__
// What the page's tests read of a running game: whether the window has focus, the camera (the
// ship's place in flight) and the pointer the ship faces (window units, origin top left).
extern "C" EMSCRIPTEN_KEEPALIVE int KVWebProbeActive() { return gKVSysAppActive; }
extern "C" EMSCRIPTEN_KEEPALIVE float KVWebProbeCameraX() {
  float x, y;
  KVGfxGetCamPosition(&x, &y);
  return x;
}
extern "C" EMSCRIPTEN_KEEPALIVE float KVWebProbeCameraY() {
  float x, y;
  KVGfxGetCamPosition(&x, &y);
  return y;
}
extern "C" EMSCRIPTEN_KEEPALIVE int KVWebProbeCursorX() {
  int x, y;
  KVInputGetCursorPosition(&x, &y);
  return x;
}
#endif
