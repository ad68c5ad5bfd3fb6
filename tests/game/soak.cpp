// The whole game under seeded random input: keys, pointer (inside and outside the window),
// buttons, focus loss, window close and frame times from 0 to 2 seconds, through every screen
// and level. Now and then a screen is asked for directly, as a menu would, and in a level the
// ship is sometimes carried to the key card and then the pod, so that the ends of a level are
// reached too. A closed or quit game is started again. The run passes if nothing crashes,
// hangs or trips a sanitizer (under the sanitizer build) and the game still draws afterwards.
//
//   FARVANE_SOAK_SEED    first seed (1)
//   FARVANE_SOAK_SEEDS   how many seeds, one after another (1)
//   FARVANE_SOAK_FRAMES  frames per seed (300, the short soak of the test command)
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "FrameDriver.h"
#include "GameState.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "Level.h"

namespace {

// Mesa unloads its driver with the last GL context, before the leak check at exit; the
// driver's caches then look leaked, from code without a name. Kept loaded, they stay reachable.
void* const sKeepDriverLoaded =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);

int Setting(const char* name, int fallback) {
  const char* value = getenv(name);
  return value && *value ? atoi(value) : fallback;
}

// Every key the game reads, and one it does not.
const int kKeys[] = {'W', 'A', 'S', 'D', '1', '2', KV_VK_UP, KV_VK_DOWN, KV_VK_LEFT, KV_VK_RIGHT,
                     KV_VK_RETURN, KV_VK_ESCAPE, KV_VK_SPACE, KV_VK_BACK, KV_VK_SHIFT, 'Q',
                     KV_VK_LBUTTON, KV_VK_RBUTTON};

void PushWindowEvent(Uint8 event) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = SDL_GetWindowID((SDL_Window*)KVSysGetWindowHandle());
  SDL_PushEvent(&e);
  KVSysUpdate();
}

struct Soak {
  std::mt19937 random;
  long frames = 0;
  int restarts = 0;
  long framesIn[STATE_QUIT + 1] = {};

  explicit Soak(unsigned seed) : random(seed) {}

  int Below(int n) { return (int)(random() % (unsigned)n); }
  bool OneIn(int n) { return Below(n) == 0; }

  double FrameTime() {
    switch (Below(20)) {
      case 0: return 0.0;
      case 1: return Below(2001) / 1000.0;  // a stall of up to two seconds
      case 2: return Below(200) / 1000.0;
      default: return 1.0 / 60.0;
    }
  }

  void RandomInput() {
    if (OneIn(3)) {
      const int key = kKeys[Below((int)(sizeof(kKeys) / sizeof(kKeys[0])))];
      if (OneIn(2)) fd::KeyDown(key);
      else fd::KeyUp(key);
    }
    if (OneIn(4)) fd::MouseMove(Below(1480) - 100, Below(920) - 100);
    if (OneIn(300)) fd::ReleaseAll();
    if (OneIn(500)) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    if (OneIn(200)) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  }

  // As a menu would: a restart of the state running, a level (most often: the levels hold
  // the most code), or any screen.
  void Jump() {
    if (OneIn(8)) gStateNext = STATE_RESTART;
    else if (Below(5) < 3) gStateNext = STATE_LEVEL1 + Below(3);
    else gStateNext = STATE_MAIN_MENU + Below(STATE_LEVEL3);
  }

  // Carries the ship onto the key card, or with the card onto the pod.
  void Guide() {
    if (!CurrentLevel()) return;
    const LevelView view = CurrentLevelView();
    if (view.introActive || !view.player) return;
    const ObjectInstance* target = OneIn(2) ? view.keyCard : view.escapePod;
    if (target && target->active) view.player->pos = target->pos;
  }

  void CloseWindow() {
    if (OneIn(2)) {
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      KVSysUpdate();
    } else {
      PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
  }

  // A closed window or a quit ends the game as it ends the program; here it starts anew.
  bool StartAgain() {
    GameShutdown();
    ++restarts;
    return fd::StartGame();
  }

  bool Run(int count) {
    for (int i = 0; i < count; ++i) {
      RandomInput();
      if (OneIn(150)) Jump();
      if (OneIn(60)) Guide();
      if (OneIn(3000)) CloseWindow();
      ++frames;
      if (gStateCurrent >= 0 && gStateCurrent <= STATE_QUIT) ++framesIn[gStateCurrent];
      if (!fd::Frame(FrameTime()) && !StartAgain()) return false;
    }
    return true;
  }
};

TEST(Soak, RandomInputThroughEveryStateLeavesAWorkingGame) {
  const int first = Setting("FARVANE_SOAK_SEED", 1);
  const int seeds = Setting("FARVANE_SOAK_SEEDS", 1);
  const int count = Setting("FARVANE_SOAK_FRAMES", 300);
  long frames = 0, framesIn[STATE_QUIT + 1] = {};
  int restarts = 0;
  for (int seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Soak soak((unsigned)seed);
    ASSERT_TRUE(soak.Run(count)) << "the game could not start again";
    frames += soak.frames;
    restarts += soak.restarts;
    for (int s = 0; s <= STATE_QUIT; ++s) framesIn[s] += soak.framesIn[s];
  }
  printf("soak: seeds %d to %d, %ld frames, %d restarts; frames per state:", first,
         first + seeds - 1, frames, restarts);
  for (int s = 0; s <= STATE_QUIT; ++s) printf(" %d:%ld", s, framesIn[s]);
  printf("\n");

  // Afterwards the game still runs and draws its main menu.
  fd::ReleaseAll();
  fd::GoToState(STATE_MAIN_MENU);
  fd::Frames(30);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_EQ(KVSysDoesWindowExist(), 1);
}

}  // namespace
