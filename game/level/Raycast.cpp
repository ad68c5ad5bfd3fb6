// The tractor beam: a textured cone from the ship's nose, cut short by the first thing it
// meets, that pulls or pushes the movable object it ends on.
#define KV_FILE "Raycast"

#include "Raycast.h"

#include <cmath>

#include "Audio.h"
#include "Background.h"
#include "Controls.h"
#include "GameState.h"
#include "Hud.h"
#include "KVSystem.h"
#include "LevelTable.h"
#include "RuleMath.h"

int beamMode = 0;
float beamLength = 1.0f;
static float beamWidth = 1.0f;
float beamScroll = 0.0f;
KVMtx33 beamTransform;

static KVGfxVertexList* mRaycastBeam;
static KVGfxTexture* tRaycastInwards;
static KVGfxTexture* tRaycastOutwards;

static const float kBeamReach = 250.0f;
static const float kProbeStep = 50.0f;
static const float kTugAcceleration = 100.0f;  // units per second, each second
static const float kTugSpeedLimit = 70.0f;     // per axis

void RaycastLoad() {
  // A point at the nose widening to 20 units at the far end; the texture's v runs across.
  KVGfxTriAdd(0.0f, 0.0f, 0xFFFFFFFF, 0.0f, 0.5f,
              kBeamReach, -10.0f, 0xFFFFFFFF, 1.0f, 0.0f,
              kBeamReach, 10.0f, 0xFFFFFFFF, 1.0f, 1.0f);
  mRaycastBeam = KVGfxMeshEnd();
  // The reports keep their established line numbers whatever is edited above them; the
  // mesh's message says "line mesh" although it is a triangle, as it always has.
  KV_ASSERT_MESG_AT(64, mRaycastBeam, "Failed to create line mesh!!");
  tRaycastInwards = KVGfxTextureLoad("Art Asset/Level/Objects/Raycast/RaycastInwardsTexture.png");
  KV_ASSERT_MESG_AT(67, tRaycastInwards, "Failed to create tRaycastInwards texture!!");
  {
    // The outward texture's report is the inward one's word for word, at its own line.
    KVGfxTexture* tRaycastInwards =
        KVGfxTextureLoad("Art Asset/Level/Objects/Raycast/RaycastOutwardsTexture.png");
    KV_ASSERT_MESG_AT(70, tRaycastInwards, "Failed to create tRaycastInwards texture!!");
    tRaycastOutwards = tRaycastInwards;
  }
}

void RaycastReset() {
  beamLength = 1.0f;
  beamWidth = 1.0f;
  beamScroll = 0.0f;
  // A beam left on by the toggle does not follow the player into another level.
  beamMode = 0;
  ControlsReleaseBeam();
}

static bool IsMovable(const ObjectInstance* o) {
  return o->pObj->type == TYPE_DYNAMIC_OBJECT_1 || o->pObj->type == TYPE_DYNAMIC_OBJECT_2;
}

// Slot 0 is the ship in the dynamic pool and the key card in the static one.
static ObjectInstance* FirstContaining(ObjectInstance* pool, int capacity, const KVVec2& p,
                                       bool skipPickups) {
  for (int i = 1; i < capacity; ++i) {
    ObjectInstance* o = &pool[i];
    if (o->active && !(skipPickups && IsPickupOrPod(o->pObj->type)) && BoxContains(o, p)) return o;
  }
  return nullptr;
}

ObjectInstance* RaycastFindTarget(ObjectInstance* ship, ObjectInstance* dynamicPool,
                                  ObjectInstance* staticPool, int staticSlots) {
  const KVVec2 ahead = {RuleCos(ship->dir), RuleSin(ship->dir)};
  // Remembered from probe to probe: an obstacle met early stays the static candidate.
  ObjectInstance* dynamicHit = nullptr;
  ObjectInstance* staticHit = nullptr;
  for (int s = 1; s <= 5; ++s) {
    KVVec2 p;
    KVVec2ScaleAdd(&p, &ahead, &ship->pos, s * kProbeStep);
    if (ObjectInstance* o = FirstContaining(dynamicPool, LEVEL_DYNAMIC_SLOTS, p, false)) {
      dynamicHit = o;
    }
    if (ObjectInstance* o = FirstContaining(staticPool, staticSlots, p, true)) staticHit = o;

    ObjectInstance* chosen = staticHit ? staticHit : dynamicHit;
    if (dynamicHit && staticHit &&
        KVVec2SquareDistance(&dynamicHit->pos, &ship->pos) <
            KVVec2SquareDistance(&staticHit->pos, &ship->pos)) {
      chosen = dynamicHit;
    }
    if (!chosen) {
      beamLength = 1.0f;
      continue;
    }
    // The beam ends where the chosen box begins, seen from the ship's centre.
    const KVVec2 nearest = {fminf(fmaxf(ship->pos.x, chosen->aabbMin.x), chosen->aabbMax.x),
                            fminf(fmaxf(ship->pos.y, chosen->aabbMin.y), chosen->aabbMax.y)};
    beamLength = KVVec2Distance(&nearest, &ship->pos) / kBeamReach;
    if (IsMovable(chosen)) return chosen;
  }
  return nullptr;
}

void RaycastUpdate(const ObjectInstance* ship) {
  const float c = cosf(ship->dir), s = sinf(ship->dir);
  beamTransform = KVMtx33{{{beamLength * c, -beamWidth * s, ship->pos.x},
                           {beamLength * s, beamWidth * c, ship->pos.y},
                           {0.0f, 0.0f, 1.0f}}};
}

// Pulls (sign 1) or pushes (sign -1) the target along the line between the centres. A target
// centred on the ship has no such line and is left as it is.
static void Tug(const ObjectInstance* ship, ObjectInstance* target, float sign) {
  KVVec2 d;
  KVVec2Sub(&d, &ship->pos, &target->pos);
  const float length = KVVec2Length(&d);
  if (length < 0.00001f) return;
  KVVec2ScaleAdd(&target->vel, &d, &target->vel, sign * kTugAcceleration * gDeltaTime / length);
  target->vel.x = fminf(fmaxf(target->vel.x, -kTugSpeedLimit), kTugSpeedLimit);
  target->vel.y = fminf(fmaxf(target->vel.y, -kTugSpeedLimit), kTugSpeedLimit);
}

void RaycastBeam(ObjectInstance* ship, ObjectInstance* dynamicPool, ObjectInstance* staticPool,
                 int staticSlots) {
  if (ActionReleased(ACTION_PULL) || ActionReleased(ACTION_PUSH)) {
    beamMode = 0;
    HudReleaseSoundLoop();
    RaycastSilence();
  }

  // Pull wins when both are held; the picture keeps the mode of the first key held.
  int mode = 0;
  if (ActionHeld(ACTION_PULL)) {
    mode = 1;
  } else if (ActionHeld(ACTION_PUSH)) {
    mode = 2;
  }
  if (mode == 0) return;

  ObjectInstance* target = RaycastFindTarget(ship, dynamicPool, staticPool, staticSlots);
  if (beamMode == 0) beamMode = mode;
  RaycastUpdate(ship);
  if (target) Tug(ship, target, mode == 1 ? 1.0f : -1.0f);
  if (!soundLoopLatch) {
    AudioPlay(gSoundRaycast, 0.03f, true);
    HudLatchSoundLoop();
  }
}

void RaycastStop() { beamMode = 0; }

void RaycastSilence() { AudioSilence(gSoundRaycast); }

void RaycastDraw(int mode) {
  // The pattern runs toward the ship while pulling and away from it while pushing.
  const GameObject beam = {0, mRaycastBeam, mode == 1 ? tRaycastInwards : tRaycastOutwards};
  DrawQuad(&beam, KV_RENDER_MODE_TEXTURE, beamScroll, 1.0f, 0.9f, &beamTransform);
  beamScroll += mode == 1 ? gDrawTime : -gDrawTime;
}

void RaycastUnload() {
  KVGfxMeshFree(mRaycastBeam);
  KVGfxTextureUnload(tRaycastInwards);
  KVGfxTextureUnload(tRaycastOutwards);
}
