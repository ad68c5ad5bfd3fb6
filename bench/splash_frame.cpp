// Prints: time from start to the first presented frame, frame work on the splash (Update +
// Draw + swap, without the cap's wait) and peak memory. Run it in the run folder under a display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "FrameDriver.h"
#include "GameState.h"
#include "KVFrameRateController.h"

// Counts the game's own C++ allocations (the drivers allocate in C and are not counted).
static long sNews = 0;
void* operator new(size_t size) {
  ++sNews;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

static long PeakKiB() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) sscanf(line + 6, "%ld", &kib);
  fclose(f);
  return kib;
}

int main() {
  const double t0 = KVGetTime(nullptr);
  if (!fd::StartGame()) {
    printf("no display\n");
    return 1;
  }
  fd::Frame(0.0);
  const double t1 = KVGetTime(nullptr);

  // Stay inside the first logo's two seconds: frame time 0 keeps the splash timer still.
  const int frames = 600;
  std::vector<double> ms(frames);
  const long newsBefore = sNews;
  for (int i = 0; i < frames; ++i) {
    const double a = KVGetTime(nullptr);
    fd::Frame(0.0);
    ms[i] = (KVGetTime(nullptr) - a) * 1000.0;
  }
  const long newsDuringFrames = sNews - newsBefore;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  printf("start to first presented frame: %.1f ms\n", (t1 - t0) * 1000.0);
  printf("splash frame work over %d frames: mean %.3f ms, median %.3f ms, p99 %.3f ms\n", frames,
         sum / frames, ms[frames / 2], ms[frames * 99 / 100]);
  printf("allocations by the game during those frames: %ld\n", newsDuringFrames);
  printf("peak resident memory: %.1f MiB\n", PeakKiB() / 1024.0);
  GameShutdown();
  return 0;
}
