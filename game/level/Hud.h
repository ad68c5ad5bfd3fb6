// Oxygen and the heads-up display: the bar under the ship, the way point, the key-card icon,
// the red alert after an injury and the pod's lit mark; the low-oxygen alarm; the
// infinite-oxygen cheat; the ship's injury blink. Harm and oxygen change only through this
// module: the variables below are written here alone (tests aside), and others read them.
#pragma once

#include "GameObject.h"

extern float oxygenCapacity;
extern float oxygenUsed;
extern int outOfOxygen;
extern int barBlink;
extern float barBlinkTimer;
extern float barAlpha;
extern int alertActive;
extern float alertAlpha;
// The injury blink.
extern int hurt;
extern float hurtTimer;
extern float nextBlinkTime;
// Set once a looping sound has been started: the low-oxygen alarm or the beam share it. The
// beam sets and clears it through HudLatchSoundLoop and HudReleaseSoundLoop.
extern int soundLoopLatch;

enum { HUD_ARCHETYPES = 8, HUD_SLOTS = 6 };
enum {
  HUD_OXYGEN_BAR_BG = 0,
  HUD_OXYGEN_BAR_LEVEL,
  HUD_WAY_POINT,
  HUD_KEY_CARD_ICON,
  HUD_RED_ALERT,
  HUD_DOCK_MARK  // lit over the pod's mark while the ship brings the key card near
};
extern ObjectInstance hudPool[HUD_SLOTS];

// A pool of the level's objects that the HUD must not hide.
struct HudUnder {
  const ObjectInstance* pool;
  int count;
};

void HudLoad();
void HudInit();
void HudUpdate(ObjectInstance* player, const ObjectInstance* target);
// Where the ship drifts: dots for the next second and a half, a chevron where it will be. Drawn
// under the level's objects, so that it never hides the goal.
void HudDrawDrift(const ObjectInstance* player);
// The pod's lit mark, drawn over the pod and under the ship.
void HudDrawDockMark();
// The way-point arrow stops short of the goal's rim and fades as the ship comes near it; the
// bar and the key-card slot turn see-through while anything in `under` (the ship aside) lies
// beneath them.
void HudDraw(const ObjectInstance* player, const ObjectInstance* target, const HudUnder* under,
             int pools);
// Where the way-point arrow's tip is drawn toward `target` and how strongly (0: not at all).
struct HudArrowView {
  KVVec2 tip;
  float strength;
};
HudArrowView HudArrow(const ObjectInstance* player, const ObjectInstance* target);
// Whether the bar or the slot lies over an object of the pools, the ship aside.
bool HudOverAnything(const ObjectInstance* player, const HudUnder* under, int pools);
void HudFree();
void HudUnload();
// The icon's second frame: the key card is held.
void HudShowKeyCardHeld();
// The ship is at the pod without the key card: the key-card slot flashes and a knock sounds,
// once each time it comes in.
void HudKeyCardMissing();
// The ship is hurt: two seconds of oxygen, the blink, the red alert, the blinking bar and the
// injury sound.
void HudInjure();
// An oxygen tank: ten seconds back, never above a full bar, and the refill sound.
void HudRefill();
// The low-oxygen alarm is the HUD's: quieted while the pause overlay shows (and back at its
// volume after), or ended outright (the result screen).
void HudQuietAlarm(bool quiet);
void HudSilenceAlarm();
// The beam's looping sound has started, or has ended.
void HudLatchSoundLoop();
void HudReleaseSoundLoop();
// Once per play frame: while hurt, the ship blinks for two seconds.
void InjuryBlink(ObjectInstance* player);
void DrawWithAlpha(const ObjectInstance* instance, float alpha);
