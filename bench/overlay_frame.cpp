// Prints the frame work (Update + Draw + swap, without the cap's wait) in level 1 with the pause
// overlay open and on the result screen, the pointer sweeping across their buttons so that
// their star pools are busy; mean and p99, and the game's allocations meanwhile; beside them
// their ratios to the saved baseline (Baseline.h). Run it in the run folder under a
// 1920 x 1080 display.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AllocationCount.h"
#include "Baseline.h"
#include "BenchFrame.h"
#include "Contacts.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "KVFrameRateController.h"
#include "KVInput.h"
#include "Level.h"
#include "Particles.h"
#include "Pause.h"
#include "Result.h"


static int LiveStars(const Particle* pool, int count) {
  int live = 0;
  for (int i = 0; i < count; ++i) live += pool[i].life > 0.0f;
  return live;
}

// Window units of the 1280 x 720 picture for frame i of a sweep back and forth.
static int Sweep(int i, int from, int to) {
  const int span = to - from, t = (i * 9) % (2 * span);
  return from + (t < span ? t : 2 * span - t);
}

template <typename Point>
static void Measure(const char* what, const Particle* stars, int starCount, Point point) {
  const int frames = 300;
  std::vector<double> ms(frames);
  int busiest = 0;
  const long before = NewsStart();
  for (int i = 0; i < frames; ++i) {
    point(i);
    const double start = KVGetTime(nullptr);
    BenchFrame(1.0 / 60.0);
    ms[(size_t)i] = (KVGetTime(nullptr) - start) * 1000.0;
    busiest = std::max(busiest, LiveStars(stars, starCount));
  }
  const long allocations = NewsSince(before);
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  const double mean = sum / frames, p99 = ms[frames * 99 / 100];
  const char* meanRatio = bench::VersusBaseline(what, "mean ms", mean);
  const char* p99Ratio = bench::VersusBaseline(what, "p99 ms", p99);
  printf("%s, frame work over %d frames: mean %.3f ms, p99 %.3f ms; up to %d live stars; "
         "allocations by the game: %ld; of the baseline: mean %s, p99 %s\n",
         what, frames, mean, p99, busiest, allocations, meanRatio, p99Ratio);
}

int main() {
  if (!fd::StartGame()) {
    printf("no display\n");
    return 1;
  }
  bench::BaselineOpen("overlay_frame");
  fd::GoToState(STATE_LEVEL1);
  fd::KeyDown(KV_VK_SPACE);
  for (int i = 0; i < 400 && CurrentLevelView().introActive; ++i) BenchFrame();
  fd::KeyUp(KV_VK_SPACE);
  BenchFrame();

  fd::Press(KV_VK_ESCAPE);
  // Up and down the main page: Resume game at 50 to Quit game at -210.
  Measure("pause overlay, pointer sweeping", CurrentPauseView().stars, PAUSE_STARS,
          [](int i) { fd::MouseMove(640, Sweep(i, 140, 580)); });
  fd::Press(KV_VK_ESCAPE);

  escaped = 1;
  BenchFrames(130);
  // Across Replay, Continue and Quit at -280.
  Measure("result screen, pointer sweeping", CurrentResultView().stars, RESULT_STARS,
          [](int i) { fd::MouseMove(Sweep(i, 150, 1130), 640); });
  GameShutdown();
  return 0;
}
