// Prints the time from the program's start to its first presented frame, and what it is
// spent on: SDL's video and the X connection, loading the GL library (Mesa and its LLVM), the
// window, context and programs with the icon, title and full screen (GameStartup), the
// splash's Load and Init, and the first frame (its draws, the rasterizer's first shaders,
// the present). The sounds load on a thread of their own meanwhile; the last line says when
// they were ready. One start per process: `for i in $(seq 7); do ./bench_startup; done`.
// `./bench_startup --floor` times the least any program can do here with a window like the
// game's: SDL, a GL window shown, made full screen as the game makes it, a context and one
// cleared frame, nothing of the engine.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "Audio.h"
#include "GameState.h"
#include "KVFrameRateController.h"

static double Ms() {
  return (double)SDL_GetPerformanceCounter() * 1000.0 / (double)SDL_GetPerformanceFrequency();
}

// SDL, a GL window shown in the middle of the screen, then made a borderless window over the
// whole screen, a context, one cleared frame presented.
static int Floor(double start) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    printf("no display\n");
    return 1;
  }
  SDL_DisplayMode mode;
  SDL_GetDesktopDisplayMode(0, &mode);
  SDL_Window* window = SDL_CreateWindow("floor", mode.w / 2 - 640, mode.h / 2 - 360, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowSize(window, mode.w, mode.h);
    SDL_SetWindowPosition(window, 0, 0);
  }
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    printf("no display\n");
    return 1;
  }
  using Call = void (*)(unsigned);
  using Bare = void (*)();
  ((Call)SDL_GL_GetProcAddress("glClear"))(0x4000);  // GL_COLOR_BUFFER_BIT
  ((Bare)SDL_GL_GetProcAddress("glFinish"))();
  SDL_GL_SwapWindow(window);
  printf("a bare GL window's first cleared frame: %.1f ms after the start\n", Ms() - start);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

int main(int argc, char** argv) {
  const double start = Ms();
  if (argc > 1 && strcmp(argv[1], "--floor") == 0) return Floor(start);
  double last = start;
  double parts[5];
  int n = 0;
  auto mark = [&] {
    const double now = Ms();
    parts[n++] = now - last;
    last = now;
  };
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    printf("no display\n");
    return 1;
  }
  mark();
  SDL_GL_LoadLibrary(nullptr);
  mark();
  if (!GameStartup(nullptr, 0)) {
    printf("no display\n");
    return 1;
  }
  mark();
  GameStateManagerStart();
  mark();
  KVFrameRateControllerSetFixedFrameTime(0.0);
  GameStateManagerFrame();
  mark();
  const double total = last - start;
  AudioIsPlaying(gSoundBgm);  // waits for the sounds' thread
  const double sounds = Ms() - start;

  static const char* const kNames[] = {
      "SDL video and the X connection", "GL library (Mesa, LLVM)",
      "window, context, programs, full screen", "splash Load and Init",
      "first frame, drawn and presented"};
  printf("start to first presented frame: %.1f ms\n", total);
  for (int i = 0; i < n; ++i) {
    printf("  %-40s %6.1f ms  %4.1f %%\n", kNames[i], parts[i], parts[i] * 100.0 / total);
  }
  printf("sounds ready, on their own thread: %.1f ms after the start\n", sounds);
  GameShutdown();
  SDL_GL_UnloadLibrary();
  SDL_Quit();
  return 0;
}
