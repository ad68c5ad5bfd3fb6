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

enum { HUD_ARCHETYPES = 6, HUD_SLOTS = 6 };
enum {
  HUD_OXYGEN_BAR_BG = 0,
  HUD_OXYGEN_BAR_LEVEL,
  HUD_WAY_POINT,
  HUD_KEY_CARD_ICON,
  HUD_RED_ALERT,
  HUD_DOCK_MARK  // lit over the pod's mark while the ship brings the key card near
};
extern ObjectInstance hudPool[HUD_SLOTS];

void HudLoad();
void HudInit();
void HudUpdate(ObjectInstance* player, const ObjectInstance* target);
void HudDraw(const ObjectInstance* target);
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
