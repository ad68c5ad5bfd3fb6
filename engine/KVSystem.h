// Quorvex system module: the one window, the frame bracket and full screen, over the platform
// interface (KVPlatform.h); its reports (KVReport.h) come with it.
#pragma once

#include <cstddef>

#include "KVReport.h"

typedef void* KVInstanceHandle;   // opaque on Linux; kept for the interface
typedef void* KVWindowHandle;     // the SDL_Window behind the game's window
typedef int (*KVWindowProc)(void* event); // an SDL_Event*, seen before the engine's own handling; 0 = also let the engine handle it

extern int gKVSysAppActive;

int  KVSysInit(KVInstanceHandle instance, int show, int width, int height, int createConsole,
               unsigned int frameRate, KVWindowProc windowProc);
// For runs without a player: the next KVSysInit shows no window and plays no sound.
void KVSysWithoutWindow();
// Before KVSysInit: no window, no GL context and no GL call; pictures read for sizes, draws ignored.
void KVSysHeadless();
void KVSysReset();
void KVSysUpdate();
void KVSysFrameStart();
int  KVSysFrameEnd();
void KVSysExit();
KVWindowHandle KVSysGetWindowHandle();
void KVSysSetWindowTitle(const char* title);
// The program's own icon from a PNG file; a missing file leaves the default icon.
void KVSysSetWindowIcon(const char* pngPath);
int  KVSysDoesWindowExist();
void KVToogleFullScreen(bool on);

// Whether the window is full screen now; in a page the browser may have ended it on its own.
bool  KVSysIsFullScreen();
// The picture's stretch over the window: screen size / window size while full screen, 1 in
// the window; the graphics and input modules read the same ones.
float KVSysGetFullScreenScaleX();
float KVSysGetFullScreenScaleY();

// What differs between the desktop and a page, for the game to ask rather than tell apart.
// The game's first full-screen setting: the desktop starts full screen, a page in its tab.
bool KVSysStartsFullScreen();
// Whether the window may leave full screen without the game asking (a browser's Escape): a
// setting that shows it then follows KVSysIsFullScreen.
bool KVSysFullScreenEndsAlone();
// Whether a loader may run on a thread of its own (a page without cross-origin isolation
// has no threads).
bool KVSysHasThreads();
// The file a sound named by its WAV path is read from: that path on the desktop, the OGG
// Vorbis file of the same name in a page. Returns `buffer`, which holds the name.
const char* KVSysSoundFile(const char* wavPath, char* buffer, size_t size);

// The engine's version, as the banner prints it; the build reads it from here too.
#define QUORVEX_VERSION "3.05"
// QUORVEX_VERSION of the library linked in (a program built against other headers sees it differ).
const char* KVSysGetVersion();
// The version banner KVSysInit prints first.
void KVSysPrintVersion();

// The running program's path from /proc/self/exe, or "" when it cannot be read.
const char* KVSysExecutablePath();
// The game's files are named relative to the working directory. Started from anywhere else
// (a desktop entry, another folder), it moves to the first folder that holds `marker`: the
// working directory, the folder of `exePath`, or `dataFromExe` taken from there (an installed
// game's data). Returns 1 when found; otherwise prints one line naming the folders it looked
// in, stays where it is and returns 0. An empty or null `exePath` leaves only the working directory.
int KVSysChangeToDataFolder(const char* marker, const char* exePath, const char* dataFromExe);
