/*
 * Steps the game loop one frame at a time and feeds it made-up SDL events, so a test can act as
 * the player. StartGame has to succeed first: before that, and once the game has quit, Frame
 * returns false and runs nothing. The input helpers push an event and pump it at once, so the next
 * frame finds it. Picture positions are scaled by the full-screen factors on the way in, and Pixel
 * applies the same factors when it reads back.
 */
#include "FrameDriver.h"

#include <GL/gl.h>
#include <SDL.h>

#include "EnginePolicy.h"
#include "GameState.h"
#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"

namespace fd {

static bool sRunning = false;

bool StartGame() {
  EnginePolicySet();
  if (!GameStartup(nullptr, 0)) return false;
  GameStateManagerStart();
  sRunning = true;
  return true;
}

bool Frame(double seconds) {
  if (!sRunning) return false;
  KVFrameRateControllerSetFixedFrameTime(seconds);
  sRunning = GameStateManagerFrame() != 0;
  return sRunning;
}

void Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) Frame(seconds);
}

void GoToState(int state) {
  gStateNext = state;
  // Ten frames at most, so a state that sends the game elsewhere cannot hang the test. Nothing is
  // returned; callers check gStateCurrent.
  for (int i = 0; i < 10 && gStateCurrent != state && sRunning; ++i) Frame();
  // A request written outside Update is noticed at the end of the next frame.
  if (gStateCurrent != state) Frame();
}

static SDL_Scancode ScancodeOf(int vk) {
  if (vk >= 'A' && vk <= 'Z') return (SDL_Scancode)(SDL_SCANCODE_A + (vk - 'A'));
  // '0' is left to the switch because SDL puts its scancode after 9, not before 1.
  if (vk >= '1' && vk <= '9') return (SDL_Scancode)(SDL_SCANCODE_1 + (vk - '1'));
  if (vk >= KV_VK_F1 && vk < KV_VK_F1 + 12) return (SDL_Scancode)(SDL_SCANCODE_F1 + (vk - KV_VK_F1));
  switch (vk) {
    case '0': return SDL_SCANCODE_0;
    case KV_VK_BACK: return SDL_SCANCODE_BACKSPACE;
    case KV_VK_TAB: return SDL_SCANCODE_TAB;
    case KV_VK_RETURN: return SDL_SCANCODE_RETURN;
    case KV_VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case KV_VK_SPACE: return SDL_SCANCODE_SPACE;
    case KV_VK_LEFT: return SDL_SCANCODE_LEFT;
    case KV_VK_UP: return SDL_SCANCODE_UP;
    case KV_VK_RIGHT: return SDL_SCANCODE_RIGHT;
    case KV_VK_DOWN: return SDL_SCANCODE_DOWN;
    case KV_VK_SHIFT: return SDL_SCANCODE_LSHIFT;
    case KV_VK_CONTROL: return SDL_SCANCODE_LCTRL;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// Kept between calls because button events carry a position: a click lands where the mouse last
// moved.
static int sMouseX = 0, sMouseY = 0;  // screen pixels of the window

static void Push(bool down, int vk) {
  SDL_Event e = {};
  if (vk == KV_VK_LBUTTON || vk == KV_VK_RBUTTON || vk == KV_VK_MBUTTON) {
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = vk == KV_VK_LBUTTON ? SDL_BUTTON_LEFT
                      : vk == KV_VK_RBUTTON ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = sMouseX;
    e.button.y = sMouseY;
  } else {
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the scancode is filled in; keysym.sym stays zero.
    e.key.keysym.scancode = ScancodeOf(vk);
  }
  SDL_PushEvent(&e);
  KVSysUpdate();  // through the real pump, so the next frame samples it
}

void KeyDown(int vk) { Push(true, vk); }
void KeyUp(int vk) { Push(false, vk); }

void Press(int vk) {
  KeyDown(vk);
  Frame();
  KeyUp(vk);
  Frame();
}

void MouseMove(int x, int y) {
  // Fractions are cut off: at scale 1.5, (101, 51) becomes (151, 76).
  MouseMoveScreen((int)((float)x * KVSysGetFullScreenScaleX()),
                  (int)((float)y * KVSysGetFullScreenScaleY()));
}

void MouseMoveScreen(int x, int y) {
  sMouseX = x;
  sMouseY = y;
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = sMouseX;
  e.motion.y = sMouseY;
  SDL_PushEvent(&e);
  KVSysUpdate();
}

void MouseMoveWorld(float x, float y) {
  // The world has its origin in the centre and y upwards, so (100, 50) is window (740, 310).
  MouseMove((int)(x + gScreenWidth / 2), (int)(gScreenHeight / 2 - y));
}

void WindowEvent(int event) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = (Uint8)event;
  e.window.windowID = SDL_GetWindowID((SDL_Window*)KVSysGetWindowHandle());
  SDL_PushEvent(&e);
  KVSysUpdate();
}

// SDL gives fingers as fractions of the window.
static void PushFinger(Uint32 type, int finger, float x, float y) {
  int w = 0, h = 0;
  SDL_GetWindowSize((SDL_Window*)KVSysGetWindowHandle(), &w, &h);
  SDL_Event e = {};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // Scaled to screen pixels, then divided by the window's size: x = 640 at scale 1.5 is 960 of
  // 1920, or 0.5.
  e.tfinger.x = x * KVSysGetFullScreenScaleX() / (float)w;
  e.tfinger.y = y * KVSysGetFullScreenScaleY() / (float)h;
  e.tfinger.pressure = 1.0f;
  SDL_PushEvent(&e);
  KVSysUpdate();
}

void TouchDown(int finger, float x, float y) { PushFinger(SDL_FINGERDOWN, finger, x, y); }
void TouchMove(int finger, float x, float y) { PushFinger(SDL_FINGERMOTION, finger, x, y); }
void TouchUp(int finger, float x, float y) { PushFinger(SDL_FINGERUP, finger, x, y); }

void ReleaseAll() {
  KVInputPlatformClearKeys();
}

// Mesa's software swap copies the back buffer out and leaves it as it was, so after a frame
// the back buffer still holds exactly the picture just presented.
uint32_t Pixel(int x, int y) {
  const float sx = KVSysGetFullScreenScaleX(), sy = KVSysGetFullScreenScaleY();
  const int screenH = (int)(gScreenHeight * sy);
  // GL counts rows from the bottom. On a 1080-pixel screen at scale 1.5, y = 0 reads row 1079 and
  // y = 719 reads row 1.
  const int px = (int)((float)x * sx), py = screenH - 1 - (int)((float)y * sy);
  unsigned char rgba[4] = {0, 0, 0, 0};
  KVGfxFlush();
  glReadBuffer(GL_BACK);
  glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The bytes arrive as R, G, B, A, so 255, 128, 0, 255 packs to 0xFFFF8000. The casts keep the
  // shift by 24 out of a signed int's sign bit.
  return (uint32_t)rgba[3] << 24 | (uint32_t)rgba[0] << 16 | (uint32_t)rgba[1] << 8 | rgba[2];
}

uint8_t Red(uint32_t c) { return (uint8_t)(c >> 16); }
uint8_t Green(uint32_t c) { return (uint8_t)(c >> 8); }
uint8_t Blue(uint32_t c) { return (uint8_t)c; }

}  // namespace fd
