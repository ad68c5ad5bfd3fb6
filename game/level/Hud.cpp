#include "Hud.h"

#include <cmath>

#include "Assist.h"
#include "Audio.h"
#include "Background.h"
#include "Controls.h"
#include "GameState.h"
#include "HudArt.h"
#include "KVSystem.h"
#include "LevelTable.h"
#include "Settings.h"
#include "SlotTable.h"

float oxygenCapacity = 100.0f;
float oxygenUsed = 0.0f;
int outOfOxygen = 0;
int barBlink = 0;
float barBlinkTimer = 0.0f;
float barAlpha = 1.0f;
int alertActive = 0;
float alertAlpha = 1.0f;
static int wayPointGrowing = 0;  // keeps its phase across levels
int hurt = 0;
float hurtTimer = 0.0f;
float nextBlinkTime = 0.0f;
int soundLoopLatch = 0;
// 300 units below the ship: 2.5 sixths of the 720-unit design height.
static const float barOffsetY = -(720.0f * 2.5f / 6.0f);

static GameObject hudArchetypes[HUD_ARCHETYPES];
ObjectInstance hudPool[HUD_SLOTS];

static const float kBarWidth = 450.0f;
static const float kAlarmWidth = 90.0f;  // 20 % of the bar
static const float kAlarmVolume = 0.07f;
// Within this of the pod's centre with the key card, its mark lights up.
static const float kDockMarkReach = 240.0f;
// How long the key-card slot flashes when the ship comes to the pod without the card, and
// how long each flash lasts.
static const float kKeyMissingTime = 1.2f;
static const float kKeyMissingFlash = 0.1f;

static float keyMissingTimer;
// Whether the ship was at the pod without the card this frame and the frame before.
static int atPodWithoutCard, wasAtPodWithoutCard;

static const SlotTable kHud = {hudArchetypes, HUD_ARCHETYPES, hudPool, HUD_SLOTS,
                               nullptr, 0, nullptr, 0};

static ObjectInstance* const barBg = &hudPool[HUD_OXYGEN_BAR_BG];
static ObjectInstance* const barLevel = &hudPool[HUD_OXYGEN_BAR_LEVEL];
static ObjectInstance* const wayPoint = &hudPool[HUD_WAY_POINT];
static ObjectInstance* const keyCardIcon = &hudPool[HUD_KEY_CARD_ICON];
static ObjectInstance* const redAlert = &hudPool[HUD_RED_ALERT];
static ObjectInstance* const dockMark = &hudPool[HUD_DOCK_MARK];

enum {
  BAR_BG = 0,
  BAR_LEVEL = 1,
  RED_ALERT = 2,
  WAY_POINT = 3,
  KEY_CARD = 4,
  DOCK_MARK = 5,
  DRIFT_DOT = 6,
  DRIFT_MARK = 7
};
static GameObject* const driftDot = &hudArchetypes[DRIFT_DOT];
static GameObject* const driftMark = &hudArchetypes[DRIFT_MARK];

// The drift shown ahead of the ship, in seconds, a dot every quarter; and how see-through the
// bar and the slot are over an object.
static const float kDriftAhead = 1.5f;
static const int kDriftDots = 6;
static const float kSeeThrough = 0.35f;

void HudLoad() {
  static const ArchetypeDef archetypes[] = {
      {WAY_POINT, 1, "Art Asset/Level/HUD/WayPoint.png"},
      {BAR_BG, 1, "Art Asset/Level/HUD/OxygenBarBg.png"},
      {BAR_LEVEL, 1, "Art Asset/Level/HUD/OxygenBarLevel.png"},
      {RED_ALERT, 1, "Art Asset/Level/HUD/RedAlert.png"},
      {KEY_CARD, 2, "Art Asset/Level/HUD/KeyCard.png"},
      {DOCK_MARK, 1, "Art Asset/Level/HUD/DockMark.png"},
      {DRIFT_DOT, 1, "Art Asset/Level/HUD/DriftDot.png"},
      {DRIFT_MARK, 1, "Art Asset/Level/HUD/DriftMark.png"},
  };
  SlotTableLoad(&kHud, archetypes);
}

void HudInit() {
  static const SlotDef slots[] = {
      {BAR_BG, 450, 100, 0, 0},      {BAR_LEVEL, 450, 100, 0, 0},
      {WAY_POINT, 600, 300, 0, 0},   {KEY_CARD, 70, 70, 0, 0, 2},
      {RED_ALERT, 1280, 720, 0, 0},  {DOCK_MARK, 64, 64, 0, 0},
  };
  SlotTableInit(&kHud, slots);
  keyCardIcon->frameOffset = 0.0f;
  redAlert->active = 0;
  dockMark->active = 0;
  keyMissingTimer = 0.0f;
  atPodWithoutCard = wasAtPodWithoutCard = 0;

  const LevelDef* level = CurrentLevel();
  oxygenCapacity = level ? level->oxygen : 100.0f;
  oxygenUsed = 0.0f;
  outOfOxygen = 0;
  barBlink = 0;
  barBlinkTimer = 0.0f;
  alertActive = 0;
  alertAlpha = 1.0f;
  soundLoopLatch = 0;
  hurt = 0;
  hurtTimer = 0.0f;
  nextBlinkTime = 0.0f;
}

void HudQuietAlarm(bool quiet) { AudioChannelSetVolume(gAlarmChannel, quiet ? 0.0f : kAlarmVolume); }

void HudSilenceAlarm() { AudioSilence(gSoundLowO2); }

void HudShowKeyCardHeld() { keyCardIcon->frameOffset = 0.5f; }

void HudKeyCardMissing() {
  if (!wasAtPodWithoutCard) {
    keyMissingTimer = kKeyMissingTime;
    AudioPlay(gSoundBounce, 0.15f, false);
  }
  atPodWithoutCard = 1;
}

// While the key card is missing, the slot shows in red every other flash (all the while with
// steady lights).
static bool KeyMissingShown() {
  if (gSteadyLights) return keyMissingTimer > 0.0f;
  return fmodf(keyMissingTimer, 2.0f * kKeyMissingFlash) > kKeyMissingFlash;
}

void HudInjure() {
  hurt = 1;
  oxygenUsed += 2.0f * AssistOxygenFactor();
  barBlink = 1;
  alertActive = 1;
  AudioPlay(gSoundInjured, 0.1f, false);
}

void HudRefill() {
  oxygenUsed -= 10.0f;
  if (oxygenUsed < 0.0f) oxygenUsed = 0.0f;
  AudioPlay(gSoundO2Refill, 0.06f, false);
}

void HudLatchSoundLoop() { soundLoopLatch = 1; }

void HudReleaseSoundLoop() { soundLoopLatch = 0; }

void InjuryBlink(ObjectInstance* player) {
  if (!hurt) return;
  hurtTimer += gDeltaTime;
  if (hurtTimer < 2.0f) {
    if (gSteadyLights) {
      player->active = 1;
    } else if (hurtTimer > nextBlinkTime) {
      nextBlinkTime = hurtTimer + 0.1f;
      player->active = !player->active;
    }
  } else {
    hurtTimer = 0.0f;
    nextBlinkTime = 0.0f;
    hurt = 0;
    player->active = 1;
  }
}

static void PulseWayPoint() {
  if (wayPointGrowing) {
    if (wayPoint->scale.x > 620.0f) {
      wayPointGrowing = 0;
    } else {
      wayPoint->scale.x += 1.0f;
      wayPoint->scale.y += 1.0f;
    }
  } else if (wayPoint->scale.x < 580.0f) {
    wayPointGrowing = 1;
  } else {
    wayPoint->scale.x -= 1.0f;
    wayPoint->scale.y -= 1.0f;
  }
}

void HudUpdate(ObjectInstance* player, const ObjectInstance* target) {
  if (ActionTriggered(ACTION_CHEAT)) {
    DebugPrintf("CHEAT ENABLED: INFINITE OXYGEN!\n");
    oxygenCapacity = 10000.0f;
  }
  const float capacity = oxygenCapacity, used = oxygenUsed;

  wayPoint->pos = player->pos;
  wayPoint->dir = atan2f(target->pos.y - wayPoint->pos.y, target->pos.x - wayPoint->pos.x);
  PulseWayPoint();
  UpdateInstanceTransform(wayPoint);

  const KVVec2 barPos = {player->pos.x, player->pos.y + barOffsetY};
  barBg->pos = barPos;
  barLevel->pos = barPos;
  if (capacity >= used) {
    // The fill shrinks from the right, its left edge on the background's.
    barLevel->scale.x = (capacity - used) * kBarWidth / capacity;
    oxygenUsed = used + gDeltaTime * AssistOxygenFactor();
    barLevel->pos.x -= (kBarWidth - barLevel->scale.x) * 0.5f;
  } else {
    barLevel->scale = KVVec2{0.0f, 0.0f};
    outOfOxygen = 1;
  }
  const float fill = barLevel->scale.x;

  keyCardIcon->pos = KVVec2{barBg->pos.x + 255.0f, barBg->pos.y - 25.0f};
  // The contacts of this frame came first: a new arrival at the pod has started the flash.
  wasAtPodWithoutCard = atPodWithoutCard;
  atPodWithoutCard = 0;
  keyMissingTimer = keyMissingTimer > gDeltaTime ? keyMissingTimer - gDeltaTime : 0.0f;
  UpdateInstanceTransform(keyCardIcon);
  UpdateInstanceTransform(barBg);
  UpdateInstanceTransform(barLevel);

  if (fill <= 0.0f) {
    HudSilenceAlarm();
  } else if (fill <= kAlarmWidth) {
    if (!soundLoopLatch) {
      // The alarm sounds even when muted.
      AudioPlayAlarm(gSoundLowO2, kAlarmVolume);
      soundLoopLatch = 1;
    }
    barBlink = 1;
  }

  if (barBlink && !gSteadyLights) {
    barBlinkTimer += gDeltaTime;
    if (barBlinkTimer > 0.15f) {
      barAlpha = barAlpha == 1.0f ? 0.0f : 1.0f;
      barBlinkTimer = 0.0f;
    }
  } else {
    barAlpha = 1.0f;
  }

  // The pod's mark lights up as the ship brings the key card near.
  dockMark->active = target->pObj && target->pObj->type == TYPE_ESCAPE_POD &&
                     KVVec2Distance(&player->pos, &target->pos) < kDockMarkReach;
  if (dockMark->active) {
    dockMark->pos = target->pos;
    UpdateInstanceTransform(dockMark);
  }

  if (alertActive) {
    redAlert->active = 1;
    redAlert->transform = KVMtx33{{{redAlert->scale.x, 0.0f, player->pos.x},
                                   {0.0f, redAlert->scale.y, player->pos.y},
                                   {0.0f, 0.0f, 1.0f}}};
    alertAlpha -= 0.02f;
    if (alertAlpha <= 0.0f) {
      alertActive = 0;
      redAlert->active = 0;
      barBlink = 0;
      alertAlpha = 1.0f;
    }
  }
}

void DrawWithAlpha(const ObjectInstance* instance, float alpha) {
  DrawQuad(instance->pObj, KV_RENDER_MODE_TEXTURE, 0.0f, alpha, 1.0f, &instance->transform);
}

// The alert at the given strength, its quad (-0.5 to 0.5) drawn less its clear middle, with a
// texel to spare on each side for the nearest texel a pixel on the box's edge may pick.
static void DrawRedAlert(float alpha) {
  const float halfW = 0.5f - (float)(kRedAlertBand + 1) / (float)kRedAlertWidth;
  const float halfH = 0.5f - (float)(kRedAlertBand + 1) / (float)kRedAlertHeight;
  SetQuadState(redAlert->pObj, KV_RENDER_MODE_TEXTURE, 0.0f, alpha, 1.0f, &redAlert->transform);
  KVGfxMeshDrawAround(redAlert->pObj->pMesh, KV_MESH_TRIANGLES, -halfW, -halfH, halfW, halfH);
}

// A quad of `w` x `h` turned by `dir` about its centre at (x, y).
static KVMtx33 Turned(float w, float h, float dir, float x, float y) {
  const float c = cosf(dir), s = sinf(dir);
  return KVMtx33{{{w * c, -h * s, x}, {w * s, h * c, y}, {0.0f, 0.0f, 1.0f}}};
}

// Half the larger side of an object: how far its picture reaches from its centre.
static float Reach(const ObjectInstance* o) { return 0.5f * fmaxf(o->scale.x, o->scale.y); }

void HudDrawDrift(const ObjectInstance* player) {
  const KVVec2 v = player->vel;
  const float speed = sqrtf(v.x * v.x + v.y * v.y);
  // Nothing ahead of the ship at rest or too slow to leave its own picture.
  const float clear = Reach(player) + 6.0f;
  if (speed * kDriftAhead < clear + 20.0f) return;
  const float dir = atan2f(v.y, v.x);
  for (int k = 1; k <= kDriftDots; ++k) {
    const float t = kDriftAhead * (float)k / (float)kDriftDots;
    if (speed * t < clear) continue;
    const bool last = k == kDriftDots;
    const float size = last ? 24.0f : 8.0f;
    const KVMtx33 at = Turned(size, size, dir, player->pos.x + v.x * t, player->pos.y + v.y * t);
    DrawQuad(last ? driftMark : driftDot, KV_RENDER_MODE_TEXTURE, 0.0f, last ? 0.75f : 0.55f,
             1.0f, &at);
  }
}

void HudDrawDockMark() {
  if (!dockMark->active) return;
  DrawQuad(dockMark->pObj, KV_RENDER_MODE_TEXTURE, 0.0f, 1.0f, 1.0f, &dockMark->transform);
}

// Boxes that touch count: an edge shared is a row of pixels covered.
static bool Covers(const ObjectInstance* hud, const ObjectInstance* o) {
  const float hx = 0.5f * hud->scale.x, hy = 0.5f * hud->scale.y;
  const float ox = 0.5f * o->scale.x, oy = 0.5f * o->scale.y;
  return hud->pos.x - hx <= o->pos.x + ox && o->pos.x - ox <= hud->pos.x + hx &&
         hud->pos.y - hy <= o->pos.y + oy && o->pos.y - oy <= hud->pos.y + hy;
}

bool HudOverAnything(const ObjectInstance* player, const HudUnder* under, int pools) {
  for (int p = 0; p < pools; ++p)
    for (int i = 0; i < under[p].count; ++i) {
      const ObjectInstance* o = &under[p].pool[i];
      if (!o->active || o == player || !o->pObj) continue;
      if (Covers(barBg, o) || Covers(keyCardIcon, o)) return true;
    }
  return false;
}

// The arrow's transform and strength: its tip no nearer the goal than the goal's rim, so it
// never lies over it, and fading out as that leaves it no room beside the ship.
static float PlaceWayPoint(const ObjectInstance* player, const ObjectInstance* target,
                           KVMtx33* at) {
  const float dx = target->pos.x - player->pos.x, dy = target->pos.y - player->pos.y;
  const float distance = sqrtf(dx * dx + dy * dy);
  const float tip = 0.5f * wayPoint->scale.x;
  const float length = (1.0f - (float)kWayPointArrowLeft / kWayPointWidth) * wayPoint->scale.x;
  const float room = distance - Reach(target) - 10.0f;
  const float shift = fminf(0.0f, room - tip);
  const float base = tip + shift - length - (Reach(player) + 6.0f);
  const float c = cosf(wayPoint->dir), s = sinf(wayPoint->dir);
  *at = Turned(wayPoint->scale.x, wayPoint->scale.y, wayPoint->dir,
               wayPoint->pos.x + c * shift, wayPoint->pos.y + s * shift);
  return fminf(1.0f, fmaxf(0.0f, base / 40.0f));
}

HudArrowView HudArrow(const ObjectInstance* player, const ObjectInstance* target) {
  KVMtx33 at;
  const float strength = PlaceWayPoint(player, target, &at);
  // The quad's right end, on its axis.
  const KVVec2 tip = {at.m[0][2] + 0.5f * at.m[0][0], at.m[1][2] + 0.5f * at.m[1][0]};
  return HudArrowView{tip, strength};
}

void HudDraw(const ObjectInstance* player, const ObjectInstance* target, const HudUnder* under,
             int pools) {
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  KVGfxSetTransparency(1.0f);
  const float bar = HudOverAnything(player, under, pools) ? kSeeThrough : 1.0f;
  for (int i = 0; i < HUD_SLOTS; ++i) {
    const ObjectInstance* o = &hudPool[i];
    if (!o->active || o == barLevel || o == dockMark) continue;
    if (o == redAlert) {
      DrawRedAlert(1.0f);
      continue;
    }
    const KVMtx33* transform = &o->transform;
    KVMtx33 arrow;
    if (o == wayPoint) {
      const float strength = PlaceWayPoint(player, target, &arrow);
      if (strength <= 0.0f) continue;
      transform = &arrow;
      // Yellow toward the key card, green toward the pod.
      const int type = target->pObj ? target->pObj->type : -1;
      if (type == TYPE_KEYCARD) KVGfxSetTintColor(1.0f, 1.0f, 0.0f, 0.6f * strength);
      else if (type == TYPE_ESCAPE_POD) KVGfxSetTintColor(0.0f, 1.0f, 0.0f, 0.6f * strength);
      else KVGfxSetTintColor(1.0f, 1.0f, 1.0f, strength);
    } else if (o == keyCardIcon && KeyMissingShown()) {
      KVGfxSetTintColor(1.0f, 0.3f, 0.25f, bar);
    } else {
      KVGfxSetTintColor(1.0f, 1.0f, 1.0f, o == barBg || o == keyCardIcon ? bar : 1.0f);
    }
    KVGfxTextureSet(o->pObj->pTex, o->frameCount != 1.0f ? o->frameOffset : 0.0f, 0.0f);
    KVGfxSetTransform(transform);
    if (o == wayPoint) {
      // The arrow at its right end, in the quad's own units (-0.5 to 0.5).
      KVGfxMeshDrawWithin(o->pObj->pMesh, KV_MESH_TRIANGLES,
                          (float)kWayPointArrowLeft / kWayPointWidth - 0.5f,
                          0.5f - (float)kWayPointArrowBottom / kWayPointHeight, 0.5f,
                          0.5f - (float)kWayPointArrowTop / kWayPointHeight);
    } else {
      KVGfxMeshDraw(o->pObj->pMesh, KV_MESH_TRIANGLES);
    }
  }
  if (barBlink && gSteadyLights) {
    // Low or hurt, the bar turns red instead of blinking.
    SetQuadState(barLevel->pObj, KV_RENDER_MODE_TEXTURE, 0.0f, bar, 1.0f, &barLevel->transform);
    KVGfxSetTintColor(1.0f, 0.3f, 0.25f, bar);
    KVGfxMeshDraw(barLevel->pObj->pMesh, KV_MESH_TRIANGLES);
  } else {
    DrawWithAlpha(barLevel, barAlpha * bar);
  }
  // While the alert runs it was drawn in full above too: the flash shows twice. Steady, the
  // border alone stands for the alert's time.
  if (alertActive && !gSteadyLights) DrawRedAlert(alertAlpha);
}

void HudFree() { SlotTableFree(&kHud); }

void HudUnload() { SlotTableUnload(&kHud); }
