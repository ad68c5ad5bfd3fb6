// The page's side of the platform interface: the canvas as the window, full screen as the
// browser gives it, and a frame wait that yields to the browser at its animation frames.
#include "KVPlatform.h"

#include <SDL.h>
#include <emscripten/emscripten.h>


// In web/library.js: returns at the browser's next animation frame.
extern "C" void KVWebWaitFrame();
// In web/library.js: tells the page that the game has ended, so that it can say goodbye.
extern "C" void KVWebEnded();
// In web/library.js: the drawing buffer the page asks for (its box times devicePixelRatio,
// capped), 0 x 0 before it knows.
extern "C" void KVWebWantedSize(int* width, int* height);

static SDL_Window* sWindow = nullptr;

// A page starts in its tab, filling it; full screen waits for the player to ask. The browser
// leaves full screen at its own Escape. A page without cross-origin isolation has no threads.
// Its sounds are OGG Vorbis under the WAVs' names, a tenth of the download.
const KVPlatformTraits kKVPlatform = {false, true, false, ".ogg"};

void KVPlatformBeforeInit() {
  // The frame-rate controller alone yields to the browser, once a frame; SDL's own yields
  // (in the buffer swap) would come through calls the asyncify build does not instrument.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

void KVPlatformWithoutWindow() {}

SDL_Window* KVPlatformCreateWindow(int width, int height) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // An opaque canvas: one with alpha would let the page show through where the picture's
  // alpha falls below one, which a window on the desktop never does.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  sWindow = SDL_CreateWindow("Quorvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  return sWindow;
}

// The canvas's drawing buffer follows the page: a sharp picture on a dense screen, a cheap one
// in a small tab. The new size reaches the game as a size change, as a desktop window's does;
// in full screen the browser sizes the canvas itself.
static void FollowPageSize() {
  int w = 0, h = 0, now_w = 0, now_h = 0;
  KVWebWantedSize(&w, &h);
  if (!sWindow || w <= 0 || h <= 0 || (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_FULLSCREEN)) return;
  SDL_GetWindowSize(sWindow, &now_w, &now_h);
  if (w != now_w || h != now_h) SDL_SetWindowSize(sWindow, w, h);
}

// In a page full screen is the browser's to give: asked for here, it comes (or not) at the
// player's next key or click, and the canvas's new size arrives as a size change.
void KVPlatformSetFullScreen(SDL_Window* window, bool on, int, int, bool, float*, float*) {
  SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The browser leaves full screen on its own too, at its Escape; SDL's flags follow it.
bool KVPlatformIsFullScreen(SDL_Window* window, bool asked) {
  return window ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 : asked;
}

// A browser shows a frame only once control returns to it: the loop yields at each of its
// animation frames until the frame's time is up. A screen faster than the cap is shown every
// other frame or so; the quarter frame of slack keeps a 60 Hz one from skipping on its jitter.
double KVPlatformWaitFrameEnd(uint64_t frameStart, double secondsPerTick, double minFrameTime) {
  double frameTime;
  FollowPageSize();
  do {
    KVWebWaitFrame();
    frameTime = (double)(SDL_GetPerformanceCounter() - frameStart) * secondsPerTick;
  } while (frameTime < minFrameTime * 0.75);
  return frameTime;
}

void KVPlatformEnded() { KVWebEnded(); }
