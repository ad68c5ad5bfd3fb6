// Quorvex system module: the one window, the frame bracket, full screen and the fatal reports.
#pragma once

#include <cstdlib>

typedef void* KVInstanceHandle;   // opaque on Linux; kept for the interface
typedef void* KVWindowHandle;     // the SDL_Window behind the game's window
typedef int (*KVWindowProc)(void* event); // an SDL_Event*, seen before the engine's own handling; 0 = also let the engine handle it

extern int gKVSysAppActive;

int  KVSysInit(KVInstanceHandle instance, int show, int width, int height, int createConsole,
               unsigned int frameRate, KVWindowProc windowProc);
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

// Read by the graphics and input modules.
bool  KVSysIsFullScreen();
float KVSysGetFullScreenScaleX();
float KVSysGetFullScreenScaleY();

void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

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

// Waits for one key on the console when one was asked for and stdin is a terminal.
void KVSysConsoleWaitKey();
// Prints one CHECK_GL_ERROR block per pending error; waits and exits when there was any.
void KVSysCheckGLError(int line, const char* func, const char* file);

// The reports print the line they are written on; the _AT forms print the line they are given,
// for a report whose line number callers and players already know.
#define KV_ASSERT(x) KV_ASSERT_REPORT(x, #x, __LINE__)
#define KV_ASSERT_AT(line, x) KV_ASSERT_REPORT(x, #x, line)
#define KV_ASSERT_MESG(x, msg) KV_ASSERT_MESG_REPORT(x, #x, __LINE__, msg)
#define KV_ASSERT_MESG_AT(line, x, msg) KV_ASSERT_MESG_REPORT(x, #x, line, msg)

#define KV_ASSERT_REPORT(x, text, line)                                                     \
  do {                                                                                      \
    if (!(x)) {                                                                             \
      DebugPrintf("KV_ASSERT: %s\nLine: %d\nFunc: %s\nFile: %s\n", text, line, __func__,    \
                  KV_FILE);                                                                 \
      std::exit(1);                                                                         \
    }                                                                                       \
  } while (0)

#define KV_ASSERT_MESG_REPORT(x, text, line, msg)                                           \
  do {                                                                                      \
    if (!(x)) {                                                                             \
      DebugPrintf("KV_ASSERT_MESG: %s\nLine: %d\nFunc: %s\nFile: %s\n", text, line,         \
                  __func__, KV_FILE);                                                       \
      DebugPrintf("Mesg: %s\n", msg);                                                       \
      std::exit(1);                                                                         \
    }                                                                                       \
  } while (0)

#define HALT(msg)                                                                           \
  do {                                                                                      \
    DebugPrintf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", __LINE__, __func__, KV_FILE);       \
    DebugPrintf("Mesg: %s\n", msg);                                                         \
    KVSysConsoleWaitKey();                                                                  \
    std::exit(1);                                                                           \
  } while (0)

#define CHECK_GL_ERROR() KVSysCheckGLError(__LINE__, __func__, KV_FILE)

// The reports name the source file without directory or extension ("KVGraphics");
// a file defines KV_FILE before including this header to say so.
#ifndef KV_FILE
#define KV_FILE "Quorvex"
#endif
