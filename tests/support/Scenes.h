// Every scene the game shows, reached by playing it through the frame driver: the reference
// picture test draws each both ways, the scene benchmark times each.
#pragma once

#include "Enemies.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace scenes {

struct Scene {
  const char* name;
  int state;                 // the state the scene is shown in
  void (*reach)();           // brings the game there from wherever it is
  void (*step)(int frame);   // keeps it busy from frame to frame; may be null
};

inline void EnterMenu(int state) {
  menu::Enter(state);
  fd::Frames(3);
}

// Up and down over a column of buttons, so they light up and stars burst.
inline void SweepPointer(float x, float fromY, float toY, int frame) {
  const int i = frame % 24, leg = i < 12 ? i : 24 - i;
  fd::MouseMoveWorld(x + (float)(frame % 3) * 20.0f, fromY + (toY - fromY) * (float)leg / 12.0f);
}

// W and D stay held, so the exhaust keeps coming.
inline void ThrustFor(int frames) {
  fd::KeyDown('W');
  fd::KeyDown('D');
  fd::Frames(frames);
}

#define SWEEP(x, fromY, toY) [](int frame) { SweepPointer(x, fromY, toY, frame); }
#define SWEPT_MENU(state, x, fromY, toY)                                   \
  [] {                                                                     \
    EnterMenu(state);                                                      \
    for (int i = 0; i < 13; ++i) {                                         \
      SweepPointer(x, fromY, toY, i);                                      \
      fd::Frame();                                                         \
    }                                                                      \
  }

// Level 3 with the ship a little left of its first cannon, so a volley comes every three
// seconds.
inline void BesideACannon() {
  level::EnterAndPlay(STATE_LEVEL3);
  for (const ObjectInstance& e : enemyPool) {
    if (!e.active || e.pObj->type != ENEMY_CANNON) continue;
    ObjectInstance* ship = CurrentLevelView().player;
    level::PlaceAt(ship, e.pos.x - 350.0f, e.pos.y);
    ship->vel = KVVec2{0.0f, 0.0f};
    break;
  }
  level::AimAt(300.0f, 0.0f);
  fd::Frames(200);
}

// The splash comes first: it is shown once per run.
inline const Scene* All(int* count) {
  static const Scene scenes[] = {
      {"splash, first logo", STATE_SPLASH, [] {}, nullptr},
      {"splash, second logo", STATE_SPLASH, [] {
         fd::Frames(9, 0.25);  // past two seconds
         fd::Frames(2, 0.0);
       }, nullptr},
      {"main menu, pointer still", STATE_MAIN_MENU, [] { EnterMenu(STATE_MAIN_MENU); }, nullptr},
      {"main menu, pointer sweeping", STATE_MAIN_MENU,
       SWEPT_MENU(STATE_MAIN_MENU, 0.0f, 260.0f, -260.0f), SWEEP(0.0f, 260.0f, -260.0f)},
      {"main menu, quit dialog", STATE_MAIN_MENU, [] {
         EnterMenu(STATE_MAIN_MENU);
         menu::PointAt(0.0f, -260.0f);
         menu::Click();
         menu::PointAt(-200.0f, -50.0f);
       }, SWEEP(-200.0f, -50.0f, -50.0f)},
      {"options, pointer sweeping", STATE_OPTIONS,
       SWEPT_MENU(STATE_OPTIONS, 250.0f, 100.0f, -310.0f), SWEEP(250.0f, 100.0f, -310.0f)},
      {"level select, pointer sweeping", STATE_LEVEL_SELECT,
       SWEPT_MENU(STATE_LEVEL_SELECT, -300.0f, 200.0f, -310.0f), SWEEP(-300.0f, 200.0f, -310.0f)},
      {"how to play", STATE_HOW_TO_PLAY, SWEPT_MENU(STATE_HOW_TO_PLAY, -500.0f, -250.0f, -330.0f),
       SWEEP(-500.0f, -250.0f, -330.0f)},
      {"credits, roll rising", STATE_CREDITS, [] {
         EnterMenu(STATE_CREDITS);
         fd::Frames(200);
       }, SWEEP(-500.0f, -280.0f, -330.0f)},
      {"level 1, tour", STATE_LEVEL1, [] {
         level::Enter(STATE_LEVEL1);
         fd::Frames(20);
       }, nullptr},
      {"level 1, thrusting", STATE_LEVEL1, [] {
         level::EnterAndPlay(STATE_LEVEL1);
         ThrustFor(40);
       }, nullptr},
      {"level 2, thrusting", STATE_LEVEL2, [] {
         level::EnterAndPlay(STATE_LEVEL2);
         level::AimAt(-200.0f, 120.0f);
         ThrustFor(40);
       }, nullptr},
      {"level 3, thrusting", STATE_LEVEL3, [] {
         level::EnterAndPlay(STATE_LEVEL3);
         level::AimAt(150.0f, -200.0f);
         ThrustFor(60);
       }, nullptr},
      {"level 2, beam held", STATE_LEVEL2, [] {
         level::EnterAndPlay(STATE_LEVEL2);
         level::AimAt(200.0f, 0.0f);
         fd::KeyDown(KV_VK_LBUTTON);
         fd::Frames(30);
       }, nullptr},
      {"level 3, cannons firing", STATE_LEVEL3, BesideACannon, nullptr},
      {"pause overlay, stars busy", STATE_LEVEL1, [] {
         level::EnterAndPlay(STATE_LEVEL1);
         fd::Press(KV_VK_ESCAPE);
         for (int i = 0; i < 13; ++i) {
           SweepPointer(0.0f, 50.0f, -210.0f, i);
           fd::Frame();
         }
       }, SWEEP(0.0f, 50.0f, -210.0f)},
      {"result screen, stars busy", STATE_LEVEL1, [] {
         level::EnterAndPlay(STATE_LEVEL1);
         escaped = 1;
         fd::Frames(150);
         for (int i = 0; i < 13; ++i) {
           SweepPointer(-450.0f + (float)i * 70.0f, -280.0f, -280.0f, i);
           fd::Frame();
         }
       }, [](int frame) { SweepPointer(-450.0f + (float)(frame % 13) * 70.0f, -280.0f, -280.0f, frame); }},
      {"main menu after a level, background scrolled", STATE_MAIN_MENU,
       SWEPT_MENU(STATE_MAIN_MENU, 0.0f, 100.0f, 10.0f), SWEEP(0.0f, 100.0f, 10.0f)},
  };
  *count = (int)(sizeof scenes / sizeof scenes[0]);
  return scenes;
}

#undef SWEEP
#undef SWEPT_MENU

}  // namespace scenes
