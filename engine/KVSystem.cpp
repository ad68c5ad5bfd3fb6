#define KV_FILE "KVSystem"
#include "KVSystem.h"

#include "KVGL.h"
#include <SDL.h>
#include <limits.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "KVImage.h"
#include "KVInput.h"

#ifdef __EMSCRIPTEN__
// In web/library.js: tells the page that the game has ended, so that it can say goodbye.
extern "C" void KVWebEnded();
#endif

int gKVSysAppActive = 0;

static KVInstanceHandle sInstance = nullptr;
static SDL_Window* sWindow = nullptr;
static KVWindowProc sWindowProc = nullptr;
static int sWindowExists = 0;
static int sConsole = 0;
static bool sFullScreen = false;
static float sScaleX = 1.0f;
static float sScaleY = 1.0f;
static int sWidth = 0;
static int sHeight = 0;

void DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  fflush(stdout);
}

void KVSysPrintVersion() { DebugPrintf("Quorvex version: %2.2f\n\n", 3.05); }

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

void KVSysConsoleWaitKey() {
  if (!sConsole || !isatty(STDIN_FILENO)) return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char c;
  if (read(STDIN_FILENO, &c, 1) < 0) c = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void KVSysCheckGLError(int line, const char* func, const char* file) {
  int reported = 0;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    DebugPrintf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, file);
    DebugPrintf("Code: 0x%08x\n", error);
    DebugPrintf("Mesg: \n");
    ++reported;
  }
  if (reported) {
    KVSysConsoleWaitKey();
    std::exit(1);
  }
}

// The screen the window sits on, or the primary one before there is a window.
static void ScreenSize(int* w, int* h) {
  SDL_DisplayMode mode;
  int display = sWindow ? SDL_GetWindowDisplayIndex(sWindow) : 0;
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
    *w = sWidth;
    *h = sHeight;
    return;
  }
  *w = mode.w;
  *h = mode.h;
}

int KVSysInit(KVInstanceHandle instance, int show, int width, int height, int createConsole,
              unsigned int frameRate, KVWindowProc windowProc) {
  (void)show;
  sInstance = instance;
  // Standard output is already the console on Linux; asking for one only enables the key wait.
  sConsole = createConsole != 0;
  KVSysPrintVersion();
  sWindowProc = windowProc;
  sWidth = width;
  sHeight = height;

#ifdef __EMSCRIPTEN__
  // The frame-rate controller alone yields to the browser, once a frame; SDL's own yields
  // (in the buffer swap) would come through calls the asyncify build does not instrument.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#else
  // Only a real display will do: left to itself SDL falls back to an invisible offscreen
  // window when there is none. A driver the user names still wins.
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 0;
  // Without controller support the game still plays from the keyboard.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#ifdef QUORVEX_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
  // An opaque canvas: one with alpha would let the page show through where the picture's
  // alpha falls below one, which a window on the desktop never does.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
  // Nothing is depth-tested or stenciled; without those buffers the software rasterizer keeps
  // its fast paths. The reference path keeps the buffers of the original pixel format.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, KVGfxIsReferencePath() ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, KVGfxIsReferencePath() ? 8 : 0);

  int screenW, screenH;
  ScreenSize(&screenW, &screenH);
  sWindow = SDL_CreateWindow("Quorvex", screenW / 2 - width / 2, screenH / 2 - height / 2, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!sWindow) {
    SDL_Quit();
    return 0;
  }
  sWindowExists = 1;
  gKVSysAppActive = 1;

  if (!KVGfxInit(width, height)) return 0;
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
  if (w <= 0 || h <= 0 || sWidth <= 0 || sHeight <= 0) return;
  sScaleX = (float)w / (float)sWidth;
  sScaleY = (float)h / (float)sHeight;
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
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        gKVSysAppActive = 0;
        KVInputPlatformClearKeys();  // no key may stay stuck down while another window has focus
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
  KVInputPlatformAim();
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
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_TIMER);
#ifdef __EMSCRIPTEN__
  KVWebEnded();
#endif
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

#ifdef __EMSCRIPTEN__
// In a page full screen is the browser's to give: asked for here, it comes (or not) at the
// player's next key or click, and the canvas's new size arrives as a size change.
void KVToogleFullScreen(bool on) {
  sFullScreen = on;
  if (sWindow) SDL_SetWindowFullscreen(sWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
#else
// Full screen is a borderless window over the whole screen, as on the desktop the game was
// made for. SDL's own desktop full screen needs a window manager to honour it; this does not.
void KVToogleFullScreen(bool on) {
  sFullScreen = on;
  if (!sWindow) return;
  int screenW, screenH;
  ScreenSize(&screenW, &screenH);
  if (on) {
    sScaleX = (float)screenW / (float)sWidth;
    sScaleY = (float)screenH / (float)sHeight;
    SDL_SetWindowBordered(sWindow, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(sWindow, SDL_TRUE);
    SDL_SetWindowSize(sWindow, screenW, screenH);
    SDL_SetWindowPosition(sWindow, 0, 0);
  } else {
    sScaleX = 1.0f;
    sScaleY = 1.0f;
    SDL_SetWindowAlwaysOnTop(sWindow, SDL_FALSE);
    SDL_SetWindowBordered(sWindow, SDL_TRUE);
    SDL_SetWindowSize(sWindow, sWidth, sHeight);
    SDL_SetWindowPosition(sWindow, screenW / 2 - sWidth / 2, screenH / 2 - sHeight / 2);
  }
  if (sWindowExists) {
    SDL_ShowWindow(sWindow);
    SDL_RaiseWindow(sWindow);
  }
}
#endif

bool KVSysIsFullScreen() {
#ifdef __EMSCRIPTEN__
  // The browser leaves full screen on its own too, at its Escape; SDL's flags follow it.
  if (sWindow) return (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_FULLSCREEN) != 0;
#endif
  return sFullScreen;
}
float KVSysGetFullScreenScaleX() { return sScaleX; }
float KVSysGetFullScreenScaleY() { return sScaleY; }
