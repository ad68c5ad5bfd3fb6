// Farvane: entry point. Start-up, the main loop, shutdown.
#include <cstdio>

#include "GameState.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (!GameStartup(nullptr, 0)) {
    printf("Farvane could not open its window: no display or no OpenGL 2.0 context.\n");
    return 1;
  }
  GameStateManagerStart();
  while (GameStateManagerFrame()) {
  }
  GameShutdown();
  return 0;
}
