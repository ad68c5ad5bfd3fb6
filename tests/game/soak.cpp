// The whole game under seeded random input: keys, pointer (inside and outside the window),
// buttons, focus loss, window close and frame times from 0 to 2 seconds, through every screen
// and level, the editor and a custom level among them. Now and then a screen is asked for
// directly, as a menu would. In a level the ship
// is sometimes carried to the key card and then the pod (a win) or its oxygen runs out (a
// loss), and the pause overlay is opened and walked by keys to each of its pages. A closed or
// quit game is started again. The run passes if nothing crashes, hangs or trips a sanitizer
// (under the sanitizer build) and the game still draws afterwards. It prints the frames spent
// in each state and, in the levels, in each part: tour, play, pause page, win or loss.
//
//   FARVANE_SOAK_SEED    first seed (1)
//   FARVANE_SOAK_SEEDS   how many seeds, one after another (1)
//   FARVANE_SOAK_FRAMES  frames per seed (300, the short soak of the test command)
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "FrameDriver.h"
#include "Contacts.h"
#include "CustomLevel.h"
#include "EditorDoc.h"
#include "GameState.h"
#include "Hud.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "Level.h"
#include "Pause.h"
#include "Result.h"

namespace {

// Mesa unloads its driver with the last GL context, before the leak check at exit; the
// driver's caches then look leaked, from code without a name. Kept loaded, they stay reachable.
void* const sKeepDriverLoaded =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);

int Setting(const char* name, int fallback) {
  const char* value = getenv(name);
  return value && *value ? atoi(value) : fallback;
}

// Every key the game reads (the editor's among them), and one it does not ('J').
const int kKeys[] = {'W', 'A', 'S', 'D', '1', '2', KV_VK_UP, KV_VK_DOWN, KV_VK_LEFT, KV_VK_RIGHT,
                     KV_VK_RETURN, KV_VK_ESCAPE, KV_VK_SPACE, KV_VK_BACK, KV_VK_SHIFT, 'Q',
                     KV_VK_LBUTTON, KV_VK_RBUTTON, KV_VK_CONTROL, KV_VK_TAB, KV_VK_F1,
                     KV_VK_F1 + 4, 'Z', 'Y', 'X', 'E', 'F', 'G', 'C', 'V', 'K', 'L', 'O', 'P', 'J'};

void PushWindowEvent(Uint8 event) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = SDL_GetWindowID((SDL_Window*)KVSysGetWindowHandle());
  SDL_PushEvent(&e);
  KVSysUpdate();
}

// Where a frame is spent: a screen, or a part of a level.
enum Part { kScreen, kTour, kPlay, kPauseMain, kPauseHelp, kPauseOptions, kPauseQuit, kWin, kLoss,
            kParts };
const char* const kPartNames[kParts] = {"screen", "tour",  "play", "pause", "help",
                                        "options", "quit", "win",  "loss"};
enum { kStates = STATE_COUNT };

Part PartNow() {
  if (!CurrentLevel()) return kScreen;
  if (CurrentResultView().started) return escaped ? kWin : kLoss;
  switch (CurrentPauseView().page) {
    case PAUSE_MAIN_PAGE: return kPauseMain;
    case PAUSE_HELP_PAGE: return kPauseHelp;
    case PAUSE_OPTIONS_PAGE: return kPauseOptions;
    case PAUSE_QUIT_PAGE: return kPauseQuit;
    default: return CurrentLevelView().introActive ? kTour : kPlay;
  }
}

struct Tally {
  long frames = 0;
  int restarts = 0;
  int wins = 0, losses = 0;
  long framesIn[kStates][kParts] = {};

  void Add(const Tally& t) {
    frames += t.frames;
    restarts += t.restarts;
    wins += t.wins;
    losses += t.losses;
    for (int s = 0; s < kStates; ++s)
      for (int p = 0; p < kParts; ++p) framesIn[s][p] += t.framesIn[s][p];
  }

  void Print() const {
    printf("soak: %ld frames, %d restarts, %d wins, %d losses\n%-6s", frames, restarts, wins,
           losses, "state");
    for (const char* name : kPartNames) printf(" %8s", name);
    printf("\n");
    for (int s = 0; s < kStates; ++s) {
      printf("%-6d", s);
      for (long n : framesIn[s]) printf(" %8ld", n);
      printf("\n");
    }
  }
};

struct Soak {
  std::mt19937 random;
  Tally tally;
  Part part = kScreen;
  std::deque<int> script;  // keys pressed one after another, each down one frame and up the next
  bool scriptKeyDown = false;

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
  // the most code), the editor's level as its Fly button plays it, or any screen.
  void Jump() {
    if (OneIn(8)) {
      gStateNext = STATE_RESTART;
    } else if (Below(6) < 3) {
      gStateNext = STATE_LEVEL1 + Below(3);
    } else if (OneIn(3)) {
      static CustomLevel level;
      if (EditorLevel()->oxygen > 0.0f) level = *EditorLevel();
      else CustomLevelBlank(&level);
      CustomLevelPlay(&level, OneIn(2), level.start);
      gStateNext = STATE_LEVEL_CUSTOM;
    } else if (OneIn(2)) {
      gStateNext = STATE_EDITOR;
    } else {
      gStateNext = STATE_MAIN_MENU + Below(STATE_EDITOR);
      if (gStateNext == STATE_LEVEL_CUSTOM) gStateNext = STATE_EDITOR;
    }
  }

  // Carries the ship onto the key card, and with the card onto the pod; now and then the
  // oxygen runs out instead.
  void Guide() {
    // The tour ends sooner with Space held, so more of the run is play.
    if (part == kTour) fd::KeyDown(KV_VK_SPACE);
    if (part != kPlay) return;
    const LevelView view = CurrentLevelView();
    if (!view.player) return;
    if (OneIn(4)) {
      oxygenUsed = oxygenCapacity + 1.0f;
      return;
    }
    const ObjectInstance* target = hasKeyCard ? view.escapePod : view.keyCard;
    if (target && target->active) view.player->pos = target->pos;
  }

  // Escape opens the overlay; on its main page (nothing selected) the keys walk to one of the
  // other pages, as the pause tests do; Escape leaves a page and closes the overlay.
  void Pause() {
    const int U = KV_VK_UP, D = KV_VK_DOWN, E = KV_VK_RETURN;
    if (part == kPlay || part == kPauseMain || part == kPauseHelp || part == kPauseOptions ||
        part == kPauseQuit)
      fd::ReleaseAll();
    if (part == kPlay) {
      script = {KV_VK_ESCAPE};
    } else if (part == kPauseMain) {
      switch (CurrentPauseView().selection == PAUSE_NONE ? Below(4) : 3) {
        case 0: script = {D, D, E}; break;     // help
        case 1: script = {U, U, U, E}; break;  // options
        case 2: script = {U, U, E}; break;     // quit
        default: script = {KV_VK_ESCAPE}; break;
      }
    } else if (part == kPauseHelp || part == kPauseOptions || part == kPauseQuit) {
      script = {KV_VK_ESCAPE};
    }
  }

  // One step of the script: true while it runs, and then the random input waits.
  bool Scripted() {
    if (script.empty()) return false;
    if (scriptKeyDown) {
      fd::KeyUp(script.front());
      script.pop_front();
    } else {
      fd::KeyDown(script.front());
    }
    scriptKeyDown = !scriptKeyDown;
    return true;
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
    ++tally.restarts;
    script.clear();
    scriptKeyDown = false;
    return fd::StartGame();
  }

  bool Run(int count) {
    for (int i = 0; i < count; ++i) {
      if (!Scripted()) {
        RandomInput();
        if (OneIn(150)) Jump();
        if (OneIn(part == kTour ? 10 : 60)) Guide();
        if (OneIn(part == kPlay ? 200 : 15)) Pause();
        if (OneIn(3000)) CloseWindow();
      }
      ++tally.frames;
      if (!fd::Frame(FrameTime()) && !StartAgain()) return false;
      const Part now = PartNow();
      if (now == kWin && part != kWin) ++tally.wins;
      if (now == kLoss && part != kLoss) ++tally.losses;
      part = now;
      if (gStateCurrent >= 0 && gStateCurrent < kStates) ++tally.framesIn[gStateCurrent][part];
    }
    return true;
  }
};

TEST(Soak, RandomInputThroughEveryStateLeavesAWorkingGame) {
  const int first = Setting("FARVANE_SOAK_SEED", 1);
  const int seeds = Setting("FARVANE_SOAK_SEEDS", 1);
  const int count = Setting("FARVANE_SOAK_FRAMES", 300);
  // The editor saves when Ctrl+S comes up: into a folder of the run's own.
  char data[] = "/tmp/farvane_soak_XXXXXX";
  ASSERT_NE(mkdtemp(data), nullptr);
  setenv("XDG_DATA_HOME", data, 1);
  Tally all;
  for (int seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Soak soak((unsigned)seed);
    ASSERT_TRUE(soak.Run(count)) << "the game could not start again";
    all.Add(soak.tally);
  }
  printf("seeds %d to %d\n", first, first + seeds - 1);
  all.Print();

  // Afterwards the game still runs and draws its main menu.
  fd::ReleaseAll();
  fd::GoToState(STATE_MAIN_MENU);
  fd::Frames(30);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_EQ(KVSysDoesWindowExist(), 1);
  EXPECT_EQ(std::system((std::string("rm -rf ") + data).c_str()), 0);
}

}  // namespace
