// What the engine does differently on the desktop and in a browser's page, behind one small
// interface inside the engine: KVPlatformDesktop.cpp and KVPlatformWeb.cpp each implement all
// of it, and the build compiles one of them. The system and frame-rate modules call it; it
// calls nothing else of the engine.
#pragma once

#include <cstdint>

struct SDL_Window;

// Before SDL starts: the hints the target needs.
void KVPlatformBeforeInit();
// Before SDL starts: no window to be seen and no sound to be heard (the page's canvas stays).
void KVPlatformWithoutWindow();

// The game's window of width x height, with the GL attributes only the target decides (its
// profile and whether the picture has alpha) added to the ones already set; null on failure.
SDL_Window* KVPlatformCreateWindow(int width, int height);

// Full screen on or off for a window of width x height, `shown` unless a close request hid
// it. Where the window takes its new size at once, the scales (screen size / window size,
// or 1 when windowed) are set too; elsewhere the size comes later as a size change.
void KVPlatformSetFullScreen(SDL_Window* window, bool on, int width, int height, bool shown,
                             float* scaleX, float* scaleY);
// Whether the window is full screen now, given what was asked last.
bool KVPlatformIsFullScreen(SDL_Window* window, bool asked);

// Returns once the frame begun at counter tick `frameStart` has lasted `minFrameTime`
// seconds (or as the target's frames allow), with the seconds it lasted.
double KVPlatformWaitFrameEnd(uint64_t frameStart, double secondsPerTick, double minFrameTime);

// The game's loop has ended and its window is gone.
void KVPlatformEnded();

// What the game asks of the target (through KVSystem.h).
struct KVPlatformTraits {
  bool startsFullScreen;     // the game's first full-screen setting
  bool fullScreenEndsAlone;  // the window may leave full screen without the game asking
  bool threads;              // a loader may run on a thread of its own
  const char* soundExtension;  // sounds are files of the WAV's name with this extension
};
extern const KVPlatformTraits kKVPlatform;
