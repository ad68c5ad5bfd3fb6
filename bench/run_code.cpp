// Prints what run codes take: each golden run's code, in characters and per minute of play,
// and a minute flown as a person flies, the pointer never still (a slow sweep with a wobble of
// a unit or two each step) and the keys changing every third of a second or so; and how long
// coding and reading a five-minute run takes. Needs no display: ./bench_run_code [folder of
// replays, default ../../tests/replays].
#include <cstdio>
#include <cstring>
#include <vector>

#include "Controls.h"
#include "KVFrameRateController.h"
#include "ReplayCommand.h"
#include "RunCode.h"

static Replay sRun, sBack;

static size_t CodeSize(const Replay& run) {
  static std::vector<char> code(RunCodeLimit());
  const RunLevel level = {RUN_SHIPPED, RUN_ASSIST_NONE, 0, nullptr, 0};
  if (!MakeRunCode(run, level, code.data(), code.size())) return 0;
  return strlen(code.data());
}

// A person's flight of `steps`: the pointer drifts round the ship and wobbles, the keys change
// every 15 to 35 steps.
static void PersonLike(int steps) {
  sRun = Replay{};
  sRun.level = 1;
  sRun.end = REPLAY_WON;
  sRun.steps = steps;
  unsigned state = 12345;
  int x = 640, y = 360, dx = 3, dy = 1, until = 0;
  uint16_t held = 0;
  for (int i = 0; i < steps; ++i) {
    if (i >= until) {
      const uint16_t before = held;
      held = (uint16_t)(KVRandFrom(&state) & 0x0F);  // some of up, left, down, right
      if (KVRandFrom(&state) % 8 == 0) held |= 1u << ACTION_PULL;
      sRun.step[i].triggered = held & ~before;
      sRun.step[i].released = before & ~held;
      until = i + 15 + KVRandFrom(&state) % 21;
      dx = KVRandFrom(&state) % 7 - 3;
      dy = KVRandFrom(&state) % 5 - 2;
    }
    x += dx + KVRandFrom(&state) % 3 - 1;
    y += dy + KVRandFrom(&state) % 3 - 1;
    sRun.step[i].held = held;
    sRun.step[i].pointerX = (int16_t)x;
    sRun.step[i].pointerY = (int16_t)y;
  }
}

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : "../../tests/replays";
  for (const char* name : {"level1_fast", "level1_parked", "level2_fast", "level3_hit"}) {
    char path[1024];
    snprintf(path, sizeof path, "%s/%s.rpl", folder, name);
    if (!ReplayLoadFile(path, &sRun)) continue;
    const size_t size = CodeSize(sRun);
    printf("%-14s %5zu characters for %5.1f s: %5.0f a minute\n", name, size, sRun.steps / 60.0,
           size * 3600.0 / sRun.steps);
  }
  PersonLike(3600);
  printf("%-14s %5zu characters for a minute flown as a person flies\n", "person-like",
         CodeSize(sRun));

  PersonLike(REPLAY_MOST_STEPS);
  static std::vector<char> code(RunCodeLimit());
  const RunLevel level = {RUN_SHIPPED, RUN_ASSIST_NONE, 0, nullptr, 0};
  const int rounds = 20;
  double a = KVGetTime(nullptr);
  for (int i = 0; i < rounds; ++i) MakeRunCode(sRun, level, code.data(), code.size());
  const double make = (KVGetTime(nullptr) - a) / rounds;
  RunLevel read;
  a = KVGetTime(nullptr);
  for (int i = 0; i < rounds; ++i) ReadRunCode(code.data(), &sBack, &read);
  const double decode = (KVGetTime(nullptr) - a) / rounds;
  printf("five minutes as a person flies: %zu characters, coded in %.1f ms, read in %.1f ms\n",
         strlen(code.data()), make * 1000.0, decode * 1000.0);
  return 0;
}
