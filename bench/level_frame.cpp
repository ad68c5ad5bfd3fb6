// Prints, for each level: Load + Init time, frame work during play (Update + Draw + swap,
// without the cap's wait) with the pointer circling the ship, and the game's allocations
// meanwhile; then level 3 with every cannon firing every frame and the beam held.
// Beside the figures, their ratios to the saved baseline (Baseline.h). Run it in the run
// folder under a 1920 x 1080 display.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationCount.h"
#include "Baseline.h"
#include "BenchFrame.h"
#include "Enemies.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "Hud.h"
#include "KVFrameRateController.h"
#include "KVInput.h"
#include "Level.h"

static double Now() { return KVGetTime(nullptr); }

// `what` names the scene in the baseline too.
template <typename Step>
static void PlayFrames(const char* what, Step step) {
  const int frames = 600;
  std::vector<double> ms(frames);
  const long before = NewsStart();
  for (int i = 0; i < frames; ++i) {
    step(i);
    oxygenUsed = 0.0f;  // nobody runs out during the measurement
    const double a = Now();
    BenchFrame(1.0 / 60.0);
    ms[i] = (Now() - a) * 1000.0;
  }
  const long news = NewsSince(before);
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  const double mean = sum / frames, p99 = ms[frames * 99 / 100];
  const char* meanRatio = bench::VersusBaseline(what, "mean ms", mean);
  const char* p99Ratio = bench::VersusBaseline(what, "p99 ms", p99);
  printf("  %s: mean %.3f ms, p99 %.3f ms over %d frames; allocations by the game: %ld; "
         "of the baseline: mean %s, p99 %s\n",
         what, mean, p99, frames, news, meanRatio, p99Ratio);
}

static void Circle(int i) {
  const float a = (float)i * 0.05f;
  fd::MouseMove((int)(640 + 200 * cosf(a)), (int)(360 - 200 * sinf(a)));
}

static void SkipTour() {
  fd::KeyDown(KV_VK_SPACE);
  while (CurrentLevelView().introActive) BenchFrame(0.25);
  fd::KeyUp(KV_VK_SPACE);
  BenchFrame();
}

int main() {
  if (!fd::StartGame()) {
    printf("no display\n");
    return 1;
  }
  bench::BaselineOpen("level_frame");
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    fd::GoToState(STATE_MAIN_MENU);
    const double a = Now();
    fd::GoToState(state);
    const double load = (Now() - a) * 1000.0;
    char level[24], play[64];
    snprintf(level, sizeof level, "level %d", state - STATE_LEVEL1 + 1);
    snprintf(play, sizeof play, "%s play, pointer circling", level);
    printf("%s: Load + Init (with the frame that asked for it): %.1f ms; of the baseline %s\n",
           level, load, bench::VersusBaseline(level, "Load + Init ms", load));
    SkipTour();
    PlayFrames(play, Circle);
  }

  // Eight cannons round the ship, all in range, firing every frame until the pool is full;
  // the beam held on whatever lies ahead.
  LevelView v = CurrentLevelView();
  const KVVec2 size = {80.0f, 80.0f};
  for (int k = 0; k < 8; ++k) {
    const float a = (float)k * 0.785f;
    const KVVec2 pos = {v.player->pos.x + 400.0f * cosf(a), v.player->pos.y + 400.0f * sinf(a)};
    CreateInstance(ENEMY_CANNON, &size, &pos, nullptr, 0.0f, enemyArchetypes, enemyPool,
                   ENEMY_SLOTS, 1.0f, 0.5f, 1.0f);
  }
  fd::KeyDown(KV_VK_LBUTTON);
  PlayFrames("level 3, every cannon firing, beam held", [](int i) {
    fireTimer = -1.0f;
    Circle(i);
  });
  fd::KeyUp(KV_VK_LBUTTON);
  GameShutdown();
  return 0;
}
