// Prints, for each level: Load + Init time, frame work during play (Update + Draw + swap,
// without the cap's wait) with the pointer circling the ship, and the game's allocations
// meanwhile; then level 3 with every cannon firing every frame and the beam held.
// Run it in the run folder under a 1920 x 1080 display.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationCount.h"
#include "BenchFrame.h"
#include "Enemies.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "Hud.h"
#include "KVFrameRateController.h"
#include "KVInput.h"
#include "Level.h"

static double Now() { return KVGetTime(nullptr); }

template <typename Step>
static void PlayFrames(const char* what, Step step) {
  const int frames = 600;
  std::vector<double> ms(frames);
  const long before = sNews;
  for (int i = 0; i < frames; ++i) {
    step(i);
    oxygenUsed = 0.0f;  // nobody runs out during the measurement
    const double a = Now();
    BenchFrame(1.0 / 60.0);
    ms[i] = (Now() - a) * 1000.0;
  }
  const long news = sNews - before;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  printf("  %s: mean %.3f ms, p99 %.3f ms over %d frames; allocations by the game: %ld\n", what,
         sum / frames, ms[frames * 99 / 100], frames, news);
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
  for (int state : {STATE_LEVEL1, STATE_LEVEL2, STATE_LEVEL3}) {
    fd::GoToState(STATE_MAIN_MENU);
    const double a = Now();
    fd::GoToState(state);
    printf("level %d: Load + Init (with the frame that asked for it): %.1f ms\n",
           state - STATE_LEVEL1 + 1, (Now() - a) * 1000.0);
    SkipTour();
    PlayFrames("play, pointer circling", Circle);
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
