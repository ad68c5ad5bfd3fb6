#define KV_FILE "KVSystem"
#include "KVSystem.h"

#include <SDL.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "KVImage.h"
#include "KVInput.h"
#include "KVPlatform.h"
#include "KVScreen.h"

int gKVSysAppActive = 0;

static KVInstanceHandle sInstance = nullptr;
static SDL_Window* sWindow = nullptr;
static KVWindowProc sWindowProc = nullptr;
static int sWindowExists = 0;
static bool sFullScreen = false;
static bool sHeadless = false;

const char* KVSysGetVersion() { return QUORVEX_VERSION; }
void KVSysPrintVersion() { DebugPrintf("Quorvex version: %s\n\n", KVSysGetVersion()); }

const char* KVSysExecutablePath() {
  static char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  path[n > 0 ? n : 0] = '\0';
  return path;
}

static bool HasFolder(const std::string& dir, const char* name) {
  struct stat st;
  return stat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int KVSysChangeToDataFolder(const char* marker, const char* exePath, const char* dataFromExe) {
  char cwd[PATH_MAX];
  const std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
  if (HasFolder(here, marker)) return 1;
  std::string looked = here;
  const std::string exe = exePath ? exePath : "";
  const size_t slash = exe.rfind('/');
  if (slash != std::string::npos) {
    const std::string exeDir = slash == 0 ? "/" : exe.substr(0, slash);
    std::string candidates[2] = {exeDir, exeDir + "/" + (dataFromExe ? dataFromExe : "")};
    char resolved[PATH_MAX];
    if (realpath(candidates[1].c_str(), resolved)) candidates[1] = resolved;
    for (const std::string& dir : candidates) {
      if (HasFolder(dir, marker) && chdir(dir.c_str()) == 0) return 1;
      looked += ", " + dir;
    }
  }
  DebugPrintf("No \"%s\" folder in %s: the game runs without its files.\n", marker, looked.c_str());
  return 0;
}

void KVSysWithoutWindow() { KVPlatformWithoutWindow(); }
void KVSysHeadless() { sHeadless = true; }

// Events and the timer only: input and frame timing work, nothing else is opened.
static int InitHeadless(int width, int height, unsigned int frameRate) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 0;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  sWindowExists = 1;
  gKVSysAppActive = 1;
  if (!KVGfxInit(nullptr, width, height)) return 0;
  KVFrameRateControllerInit(frameRate);
  return 1;
}

int KVSysInit(KVInstanceHandle instance, int show, int width, int height, int createConsole,
              unsigned int frameRate, KVWindowProc windowProc) {
  (void)show;
  sInstance = instance;
  KVSysSetConsole(createConsole);
  KVSysPrintVersion();
  sWindowProc = windowProc;
  KVScreenSetSize(width, height);
  if (sHeadless) return InitHeadless(width, height, frameRate);

  KVPlatformBeforeInit();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 0;
  // Without controller support the game still plays from the keyboard.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Nothing is depth-tested or stenciled; without those buffers the software rasterizer keeps
  // its fast paths. The reference path keeps the buffers of the original pixel format.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, KVGfxIsReferencePath() ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, KVGfxIsReferencePath() ? 8 : 0);

  sWindow = KVPlatformCreateWindow(width, height);
  if (!sWindow) {
    SDL_Quit();
    return 0;
  }
  sWindowExists = 1;
  gKVSysAppActive = 1;

  if (!KVGfxInit(sWindow, width, height)) return 0;
  KVFrameRateControllerInit(frameRate);
  return 1;
}

void KVSysReset() {
  KVFrameRateControllerReset();
  KVInputReset();
}

// A window manager may resize the window on its own (a tiling one does): the picture is then
// stretched over the window as full screen stretches it, and the pointer follows the same scales.
static void WindowSizeChanged(int w, int h) {
  const KVScreen& screen = KVScreenGet();
  if (w <= 0 || h <= 0 || screen.width <= 0 || screen.height <= 0) return;
  KVScreenSetScale((float)w / (float)screen.width, (float)h / (float)screen.height);
}

static void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // The close box or Alt+F4: the window is gone for the game, but the context stays
      // alive until KVSysExit so Free and Unload can still release GL objects.
      if (sWindowExists) {
        SDL_HideWindow(sWindow);
        sWindowExists = 0;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE && sWindowExists) {
        SDL_HideWindow(sWindow);
        sWindowExists = 0;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        gKVSysAppActive = 1;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                 e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                 e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        // The player looks elsewhere: the game notices through this flag and stops.
        gKVSysAppActive = 0;
        KVInputPlatformClearKeys();  // no key may stay stuck down while another window has focus
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        // Back from the task bar; a window manager that leaves the focus elsewhere sends no
        // focus event, and the game then waits for one.
        if (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_INPUT_FOCUS) gKVSysAppActive = 1;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        WindowSizeChanged(e.window.data1, e.window.data2);
      }
      break;
    default:
      KVInputPlatformEvent(&e);
      break;
  }
}

void KVSysUpdate() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (sWindowProc && sWindowProc(&e)) continue;
    HandleEvent(e);
  }
  int w = 0, h = 0;
  if (sWindow) SDL_GetWindowSize(sWindow, &w, &h);
  KVInputPlatformAim(w, h);
}

void KVSysFrameStart() {
  KVFrameRateControllerStart();
  KVGfxStart();
}

int KVSysFrameEnd() {
  KVGfxEnd();
  KVFrameRateControllerEnd();
  KVSysUpdate();
  return 0;
}

void KVSysExit() {
  KVInputPlatformClosePads();
  KVGfxExit();
  if (sWindow) SDL_DestroyWindow(sWindow);
  sWindow = nullptr;
  sWindowExists = 0;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER |
                    (sHeadless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO));
  KVPlatformEnded();
}

KVWindowHandle KVSysGetWindowHandle() { return sWindow; }

void KVSysSetWindowTitle(const char* title) {
  if (sWindow && title) SDL_SetWindowTitle(sWindow, title);
}

// X servers refuse a window icon property much above a megapixel (2048 x 2048 ends the
// game with an X error), and window managers show icons far smaller anyway.
enum { kIconMaxSide = 256 };

void KVSysSetWindowIcon(const char* pngPath) {
  if (!sWindow || !pngPath) return;
  KVImage image;
  char reason[160];
  if (!KVImageLoad(pngPath, 0, &image, reason, sizeof(reason))) {
    DebugPrintf("Cannot load window icon %s: %s\n", pngPath, reason);
    return;
  }
  KVImageShrinkToFit(&image, kIconMaxSide);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      image.pixels, image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    SDL_SetWindowIcon(sWindow, icon);
    SDL_FreeSurface(icon);
  }
  KVImageFree(&image);
}

int KVSysDoesWindowExist() { return sWindowExists; }

void KVToogleFullScreen(bool on) {
  sFullScreen = on;
  if (!sWindow) return;
  const KVScreen& screen = KVScreenGet();
  float x = screen.scaleX, y = screen.scaleY;
  KVPlatformSetFullScreen(sWindow, on, screen.width, screen.height, sWindowExists != 0, &x, &y);
  KVScreenSetScale(x, y);
}

bool KVSysIsFullScreen() { return KVPlatformIsFullScreen(sWindow, sFullScreen); }
float KVSysGetFullScreenScaleX() { return KVScreenGet().scaleX; }
float KVSysGetFullScreenScaleY() { return KVScreenGet().scaleY; }

bool KVSysStartsFullScreen() { return kKVPlatform.startsFullScreen; }
bool KVSysFullScreenEndsAlone() { return kKVPlatform.fullScreenEndsAlone; }
bool KVSysHasThreads() { return kKVPlatform.threads; }

const char* KVSysSoundFile(const char* wavPath, char* buffer, size_t size) {
  const int stem = (int)strlen(wavPath) - 4;  // without ".wav"
  snprintf(buffer, size, "%.*s%s", stem, wavPath, kKVPlatform.soundExtension);
  return buffer;
}
