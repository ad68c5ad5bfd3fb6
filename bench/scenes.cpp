// Prints, for every scene, the frame work (Update + Draw + swap, without the cap's wait) on the
// shipped path and on the reference path side by side: median and p99 wall time and process
// CPU time per frame (the rasterizer's threads included). Then screen changes, the main
// thread's CPU while a menu waits for its frame, frame-length accuracy, start to first frame,
// the game's allocations and peak memory. Run it in the run folder under a display; the
// reference path's own pixel format (depth and stencil) needs QUORVEX_REFERENCE=1 for a run.
// Beside the figures, their ratios to the saved baseline (Baseline.h).
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "AllocationCount.h"
#include "Baseline.h"
#include "BenchFrame.h"
#include "KVFrameRateController.h"
#include "Scenes.h"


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

static double Seconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

struct Figures {
  double median = 0, p99 = 0, cpu = 0;  // ms per frame
  long news = 0;
};

static Figures Measure(int frames, double frameTime, void (*step)(int)) {
  std::vector<double> wall(frames);
  const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const long news0 = NewsStart();
  for (int i = 0; i < frames; ++i) {
    if (step) step(i);
    const double a = Seconds(CLOCK_MONOTONIC);
    BenchFrame(frameTime);
    wall[i] = (Seconds(CLOCK_MONOTONIC) - a) * 1000.0;
  }
  Figures f;
  f.cpu = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000.0 / frames;
  f.news = NewsSince(news0);
  std::sort(wall.begin(), wall.end());
  f.median = wall[frames / 2];
  f.p99 = wall[frames * 99 / 100];
  return f;
}

// A figure not measured (the reference path left out) shows as a dash, never as a zero.
static void PrintRow(const char* name, const Figures& shipped, const Figures* reference) {
  printf("| %-44s | %6.2f | %6.2f | %6.2f |", name, shipped.median, shipped.p99, shipped.cpu);
  if (reference) {
    printf(" %6.2f | %6.2f | %6.2f | %5.2f |", reference->median, reference->p99, reference->cpu,
           reference->cpu > 0 ? shipped.cpu / reference->cpu : 0.0);
  } else {
    printf(" - | - | - | - |");
  }
  printf(" %ld |", shipped.news);
  const char* versus[3] = {bench::VersusBaseline(name, "shipped median ms", shipped.median),
                           bench::VersusBaseline(name, "shipped CPU ms", shipped.cpu), "-"};
  bench::Baseline(name, "shipped p99 ms", shipped.p99);
  if (reference) {
    versus[2] = bench::VersusBaseline(name, "reference median ms", reference->median);
    bench::Baseline(name, "reference p99 ms", reference->p99);
    bench::Baseline(name, "reference CPU ms", reference->cpu);
  }
  printf(" %s | %s | %s |\n", versus[0], versus[1], versus[2]);
}

// Leaves the scene's state, so that entering it runs its Load on the path in force.
static void LeaveFor(int state) {
  fd::ReleaseAll();
  fd::GoToState(state == STATE_MAIN_MENU ? STATE_CREDITS : STATE_MAIN_MENU);
}

int main() {
  // Line by line, so a long run shows how far it got.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const int kFrames = 120;
  const double t0 = Seconds(CLOCK_MONOTONIC);
  if (!fd::StartGame()) {
    printf("no display\n");
    return 1;
  }
  BenchFrame(0.0);
  // BENCH_WINDOWED=1 draws the 1280 x 720 picture texel for pixel instead of full screen.
  if (getenv("BENCH_WINDOWED")) KVToogleFullScreen(false);
  const double firstFrame = (Seconds(CLOCK_MONOTONIC) - t0) * 1000.0;
  const bool referenceRun = KVGfxIsReferencePath();

  printf("load average at start: ");
  if (FILE* f = fopen("/proc/loadavg", "r")) {
    char line[128];
    if (fgets(line, sizeof line, f)) printf("%s", line);
    fclose(f);
  }
  printf("start to first presented frame: %.1f ms (%s path)\n", firstFrame,
         referenceRun ? "reference" : "shipped");
  bench::BaselineOpen("scenes");
  printf("\n");
  printf("frame work in ms, %d frames each; CPU is the whole process's per frame\n\n", kFrames);
  printf("| %-44s | shipped median | p99 | CPU | reference median | p99 | CPU | CPU shipped / "
         "reference | allocations | shipped median / baseline | CPU / baseline | reference "
         "median / baseline |\n",
         "scene");
  printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");

  // BENCH_SCENE=text times only the scenes whose name holds the text.
  const char* only = getenv("BENCH_SCENE");
  int count = 0;
  const scenes::Scene* all = scenes::All(&count);
  // BENCH_SHIPPED_ONLY=1 leaves the reference path out, for profiling the shipped one.
  const int ways_ = getenv("BENCH_SHIPPED_ONLY") ? 1 : 2;
  // The levels in play, against their goals: the worst scene of each figure.
  double levelMedian = 0, levelP99 = 0, levelShare = 0;
  for (int i = 0; i < count; ++i) {
    const scenes::Scene& scene = all[i];
    if (only && !strstr(scene.name, only)) continue;
    Figures ways[2];
    if (scene.state == STATE_SPLASH) {
      // Shown once: both ways in turn on the same textures, the splash timer held still.
      scene.reach();
      for (int way = 0; way < 2; ++way) {
        KVGfxSetReferencePath(referenceRun || way == 1);
        ways[way] = Measure(kFrames, 0.0, scene.step);
      }
    } else {
      for (int way = 0; way < ways_; ++way) {
        KVGfxSetReferencePath(referenceRun || way == 1);
        LeaveFor(scene.state);
        scene.reach();
        ways[way] = Measure(kFrames, 1.0 / 60.0, scene.step);
      }
    }
    KVGfxSetReferencePath(referenceRun);
    PrintRow(scene.name, ways[0], ways_ == 2 || scene.state == STATE_SPLASH ? &ways[1] : nullptr);
    if (strncmp(scene.name, "level ", 6) == 0 && scene.state != STATE_LEVEL_SELECT) {
      levelMedian = std::max(levelMedian, ways[0].median);
      levelP99 = std::max(levelP99, ways[0].p99);
      if (ways_ == 2) levelShare = std::max(levelShare, ways[0].cpu / ways[1].cpu);
    }
  }
  if (levelMedian > 0) {
    printf("\nlevels, the worst scene: median %.2f ms (goal at most 14), p99 %.2f ms (goal under "
           "16.7)",
           levelMedian, levelP99);
    if (levelShare > 0) printf(", CPU %.2f of the reference path's (goal at most 0.5)", levelShare);
    printf("\n");
  }

  // Screen changes: the frame in which the next menu is entered (Free, Unload, Load, Init).
  printf("\nscreen change, ms for the frame that changes (median of 5)\n\n");
  const int changes[][2] = {{STATE_MAIN_MENU, STATE_OPTIONS}, {STATE_OPTIONS, STATE_MAIN_MENU},
                            {STATE_MAIN_MENU, STATE_CREDITS}, {STATE_MAIN_MENU, STATE_LEVEL_SELECT},
                            {STATE_LEVEL_SELECT, STATE_MAIN_MENU}};
  for (const auto& change : changes) {
    double ms[2];
    for (int way = 0; way < 2; ++way) {
      KVGfxSetReferencePath(referenceRun || way == 1);
      std::vector<double> times;
      for (int k = 0; k < 5; ++k) {
        fd::GoToState(change[0]);
        BenchFrames(2);
        gStateNext = change[1];
        const double a = Seconds(CLOCK_MONOTONIC);
        BenchFrame();
        times.push_back((Seconds(CLOCK_MONOTONIC) - a) * 1000.0);
      }
      std::sort(times.begin(), times.end());
      ms[way] = times[2];
    }
    char name[32];
    snprintf(name, sizeof name, "state %d -> %d", change[0], change[1]);
    const char* shippedRatio = bench::VersusBaseline(name, "shipped ms", ms[0]);
    const char* referenceRatio = bench::VersusBaseline(name, "reference ms", ms[1]);
    printf("%s: shipped %.1f ms, reference %.1f ms; of the baseline %s and %s\n", name, ms[0],
           ms[1], shippedRatio, referenceRatio);
  }
  KVGfxSetReferencePath(referenceRun);

  // The real cap with no work in the frame: how long frames last, and what the main thread
  // spends while it waits for them.
  KVFrameRateControllerSetFixedFrameTime(-1.0);
  const int kWaits = 120;
  double worst = 0, sum = 0;
  const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
  const double wall0 = Seconds(CLOCK_MONOTONIC);
  for (int i = 0; i < kWaits; ++i) {
    KVFrameRateControllerStart();
    KVFrameRateControllerEnd();
    const double length = KVFrameRateControllerGetFrameTime();
    worst = std::max(worst, std::fabs(length - 1.0 / 60.0));
    sum += length;
  }
  const double waitShare =
      (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / (Seconds(CLOCK_MONOTONIC) - wall0);
  printf("\nwaiting at the 60 Hz cap, %d frames: mean frame %.4f ms, worst deviation from "
         "16.6667 ms %.4f ms; main thread CPU while waiting %.1f %% of a core\n",
         kWaits, sum / kWaits * 1000.0, worst * 1000.0, waitShare * 100.0);
  printf("peak resident memory: %.1f MiB\n", PeakKiB() / 1024.0);
  GameShutdown();
  return 0;
}
