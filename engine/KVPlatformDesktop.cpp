// The desktop's side of the platform interface: an X11 or Wayland window, full screen as a
// borderless window over the screen, and a frame wait that sleeps and then spins.
#include "KVPlatform.h"

#include <SDL.h>

#include <chrono>
#include <thread>

const KVPlatformTraits kKVPlatform = {true, false, true, ".wav"};

void KVPlatformBeforeInit() {
  // Only a real display will do: left to itself SDL falls back to an invisible offscreen
  // window when there is none. A driver the user names still wins.
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
}

void KVPlatformWithoutWindow() {
  // The offscreen driver still gives a GL context (EGL), so pictures load; nothing is shown.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The screen the window sits on, or the primary one before there is a window; `width` x
// `height` when it cannot be read.
static void ScreenSize(SDL_Window* window, int width, int height, int* w, int* h) {
  SDL_DisplayMode mode;
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
    *w = width;
    *h = height;
    return;
  }
  *w = mode.w;
  *h = mode.h;
}

SDL_Window* KVPlatformCreateWindow(int width, int height) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  int screenW, screenH;
  ScreenSize(nullptr, width, height, &screenW, &screenH);
  return SDL_CreateWindow("Quorvex", screenW / 2 - width / 2, screenH / 2 - height / 2, width,
                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
}

// Full screen is a borderless window over the whole screen, as on the desktop the game was
// made for. SDL's own desktop full screen needs a window manager to honour it; this does not.
void KVPlatformSetFullScreen(SDL_Window* window, bool on, int width, int height, bool shown,
                             float* scaleX, float* scaleY) {
  int screenW, screenH;
  ScreenSize(window, width, height, &screenW, &screenH);
  if (on) {
    *scaleX = (float)screenW / (float)width;
    *scaleY = (float)screenH / (float)height;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
    SDL_SetWindowSize(window, screenW, screenH);
    SDL_SetWindowPosition(window, 0, 0);
  } else {
    *scaleX = 1.0f;
    *scaleY = 1.0f;
    SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, screenW / 2 - width / 2, screenH / 2 - height / 2);
  }
  if (shown) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
  }
}

bool KVPlatformIsFullScreen(SDL_Window*, bool asked) { return asked; }

static double ElapsedSeconds(uint64_t frameStart, double secondsPerTick) {
  return (double)(SDL_GetPerformanceCounter() - frameStart) * secondsPerTick;
}

// How late the sleeps woke lately: the spin before the deadline starts that much earlier.
static double sOversleep = 0.0005;

// Sleeps through most of the wait, handing the core to the rasterizer's threads, and spins
// only over the last stretch, so the frame still ends on the counter's tick.
double KVPlatformWaitFrameEnd(uint64_t frameStart, double secondsPerTick, double minFrameTime) {
  for (;;) {
    const double remaining = minFrameTime - ElapsedSeconds(frameStart, secondsPerTick);
    const double margin = sOversleep + 0.0005;
    if (remaining <= margin) break;
    const double asked = remaining - margin;
    const double before = ElapsedSeconds(frameStart, secondsPerTick);
    std::this_thread::sleep_for(std::chrono::duration<double>(asked));
    const double late = ElapsedSeconds(frameStart, secondsPerTick) - before - asked;
    // Follow a late wake-up at once, forget it slowly.
    sOversleep = late > sOversleep ? late : sOversleep * 0.95 + late * 0.05;
    if (sOversleep > 0.004) sOversleep = 0.004;
    if (sOversleep < 0.0002) sOversleep = 0.0002;
  }
  double frameTime;
  do {
    frameTime = ElapsedSeconds(frameStart, secondsPerTick);
  } while (frameTime < minFrameTime);
  return frameTime;
}

void KVPlatformEnded() {}
