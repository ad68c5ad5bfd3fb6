// Prints: time from start to the first presented frame, frame work on the splash and on the
// main menu with the pointer sweeping over the buttons (Update + Draw + swap, without the cap's
// wait), the game's allocations meanwhile, and peak memory. Run it in the run folder under a display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AllocationCount.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVFrameRateController.h"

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

template <typename Step>
static void Measure(const char* what, double frameTime, Step step) {
  const int frames = 600;
  std::vector<double> ms(frames);
  const long newsBefore = sNews;
  for (int i = 0; i < frames; ++i) {
    step(i);
    const double a = KVGetTime(nullptr);
    fd::Frame(frameTime);
    ms[i] = (KVGetTime(nullptr) - a) * 1000.0;
  }
  const long news = sNews - newsBefore;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  printf("%s, frame work over %d frames: mean %.3f ms, median %.3f ms, p99 %.3f ms; "
         "allocations by the game: %ld\n",
         what, frames, sum / frames, ms[frames / 2], ms[frames * 99 / 100], news);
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
  printf("start to first presented frame: %.1f ms\n", (t1 - t0) * 1000.0);
  Measure("splash", 0.0, [](int) {});
  fd::GoToState(STATE_MAIN_MENU);
  // Up and down across the buttons, so stars burst and the hover sound plays.
  // The fixed frame time is reported without waiting for it.
  Measure("main menu, pointer still", 1.0 / 60.0, [](int) {});
  Measure("main menu, pointer sweeping", 1.0 / 60.0, [](int i) { fd::MouseMove(640, 180 + (i * 7) % 420); });
  printf("peak resident memory: %.1f MiB\n", PeakKiB() / 1024.0);
  GameShutdown();
  return 0;
}
