// Prints what recording costs during play: the time of a step's recording against a 60 Hz
// frame, and the game's allocations over 600 play frames with recording on (it always is);
// then how fast a replay is checked (the rules alone, as --verify runs them) for each golden
// run.
// Run it in the run folder under a display: ./bench_replay [folder of replays, default
// ../../tests/replays].
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "AllocationCount.h"
#include "BenchFrame.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "Hud.h"
#include "KVFrameRateController.h"
#include "KVInput.h"
#include "Level.h"
#include "LevelDigest.h"
#include "Replay.h"
#include "ReplayCommand.h"

static double Now() { return KVGetTime(nullptr); }

static Replay sReplay;
static uint8_t sBytes[REPLAY_FILE_MOST];

// Checks the replay as --verify does, the level run unseen and freed; returns the seconds it
// took. No frame runs after it: the game is left in no state to draw.
static double TimedVerify() {
  const double a = Now();
  ReplayVerify(sReplay);
  return Now() - a;
}

static void VerifySpeed(const char* folder, const char* name) {
  char path[1024];
  snprintf(path, sizeof path, "%s/%s.rpl", folder, name);
  FILE* file = fopen(path, "rb");
  const size_t size = file ? fread(sBytes, 1, sizeof sBytes, file) : 0;
  if (file) fclose(file);
  const char* why = ReplayDecode(sBytes, size, &sReplay);
  if (why) {
    printf("%s: %s\n", path, why);
    return;
  }
  const double whole = TimedVerify();
  // The same level with one step: loading and setting up alone.
  const int steps = sReplay.steps;
  sReplay.steps = 1;
  const double setUp = TimedVerify();
  sReplay.steps = steps;
  const double rules = whole - setUp;
  const double played = steps / 60.0;
  printf("  %s: %d steps (%.1f s of play) checked in %.0f ms, of which %.0f ms load and set "
         "up; the rules run %.0f times real time: a minute of play in %.0f ms\n\n",
         name, steps, played, whole * 1000.0, setUp * 1000.0, played / rules,
         rules / played * 60.0 * 1000.0);
}

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : "../../tests/replays";
  if (!fd::StartGame()) {
    printf("no display\n");
    return 1;
  }
  printf("Recording during play (level 3, the pointer circling, thrust held):\n");
  fd::GoToState(STATE_MAIN_MENU);
  fd::GoToState(STATE_LEVEL3);
  fd::KeyDown(KV_VK_SPACE);
  while (CurrentLevelView().introActive) BenchFrame(0.25);
  fd::KeyUp(KV_VK_SPACE);
  fd::KeyDown('W');
  const int frames = 600;
  const int stepsBefore = ReplayLast().steps;
  const long before = NewsStart();
  for (int i = 0; i < frames; ++i) {
    const float a = (float)i * 0.05f;
    fd::MouseMove((int)(640 + 200 * cosf(a)), (int)(360 - 200 * sinf(a)));
    oxygenUsed = 0.0f;  // nobody runs out during the measurement
    BenchFrame();
  }
  const long news = NewsSince(before);
  const int recorded = ReplayLast().steps - stepsBefore;
  fd::KeyUp('W');

  // A step's recording is its digest of the level's state plus a copy of 36 bytes.
  const int rounds = 20000;
  const LevelView view = CurrentLevelView();
  uint32_t keep = 0;
  const double a = Now();
  for (int i = 0; i < rounds; ++i) {
    keep += LevelDigest(view.player, view.staticPool, view.staticSlots, view.dynamicPool,
                        view.dynamicSlots, view.introActive, *view.camera).world;
  }
  const double perStep = (Now() - a) / rounds;
  printf("  %d frames played, %d steps recorded; allocations by the game: %ld\n", frames,
         recorded, news);
  printf("  recording a step: %.2f us, %.3f %% of a 60 Hz frame (digest sum %08x)\n", perStep * 1e6,
         perStep * 60.0 * 100.0, keep);

  // The checks last, as the replay command makes them: from the level select, each level run
  // unseen by the manager and freed, with no frame after it.
  GameStateManagerAsk(STATE_LEVEL_SELECT);
  BenchFrame();
  printf("\nChecking the golden runs (the rules alone, as --verify); each is checked whole, then\n"
         "cut to its first step, which times loading alone (and so differs at its end):\n");
  for (const char* name : {"level1_fast", "level2_fast", "level3_hit", "level1_parked"}) {
    VerifySpeed(folder, name);
  }
  return 0;
}
