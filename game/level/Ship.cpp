/*
 * Turns a step's held actions and pointer into the ship's heading, velocity and position, and
 * derives the collision box and exhaust from them. SteerPlayer writes the state that ExhaustPoint
 * and UpdateShipBox read, so a box or nozzle taken before it belongs to the previous step.
 * ShipInit must fill the particle pool before EmitThrust draws on it.
 */
#include "Ship.h"

#include <cmath>

#include "Audio.h"
#include "Controls.h"
#include "GameState.h"
#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "LevelTable.h"
#include "RuleMath.h"

Particle thrustParticles[THRUST_PARTICLES];
static unsigned thrustCursor = 0;  // kept between levels

static const float kThrust = 1.0f;     // per frame, not scaled by the frame time
static const float kSpeedLimit = 120.0f;

static bool ThrustKeyDown() {
  return ActionHeld(ACTION_UP) || ActionHeld(ACTION_DOWN) || ActionHeld(ACTION_LEFT) ||
         ActionHeld(ACTION_RIGHT);
}

void ShipInit(GameObject* levelArchetypes) {
  const KVVec2 size = {4.0f, 4.0f};
  FillParticles(TYPE_THRUST_PARTICLE, &size, levelArchetypes, thrustParticles, THRUST_PARTICLES);
}

void ShipFree() { DeactivateParticles(thrustParticles, THRUST_PARTICLES); }

static float Clamp(float v, float limit) { return v > limit ? limit : (v < -limit ? -limit : v); }

void SteerPlayer(ObjectInstance* player, int px, int py, KVVec2 camera) {
  // With the view centred on the ship (the last step's camera), this is the angle from the
  // ship to the pointer.
  const float rx = camera.x + gScreenWidth * 0.5f - (float)px;
  const float ry = camera.y + gScreenHeight * 0.5f - (float)py;
  // Window y grows downward and world y upward, hence the minus. With the camera on the ship in a
  // 1280 x 720 window, a pointer at (640, 0) gives atan2(-360, 0), and dir becomes a quarter turn
  // up.
  player->dir = -RuleAtan2(player->pos.y - ry, player->pos.x - rx);

  if (ActionHeld(ACTION_UP)) player->vel.y += kThrust;
  else if (ActionHeld(ACTION_DOWN)) player->vel.y -= kThrust;
  if (ActionHeld(ACTION_RIGHT)) player->vel.x += kThrust;
  else if (ActionHeld(ACTION_LEFT)) player->vel.x -= kThrust;

  if (ActionTriggered(ACTION_UP) || ActionTriggered(ACTION_DOWN) ||
      ActionTriggered(ACTION_RIGHT) || ActionTriggered(ACTION_LEFT)) {
    AudioPlay(gSoundMove, 0.02f, false);
  }

  // Each axis is capped alone, so a diagonal can reach about 170. Nothing here slows the ship: it
  // drifts on once the keys are up.
  player->vel.x = Clamp(player->vel.x, kSpeedLimit);
  player->vel.y = Clamp(player->vel.y, kSpeedLimit);
  player->pos.x += player->vel.x * gDeltaTime;
  player->pos.y += player->vel.y * gDeltaTime;
  UpdateInstanceTransform(player);
}

KVVec2 ExhaustPoint(const ObjectInstance* player) {
  // One of two nozzles a quarter of the ship's height either side of its axis, at its back.
  const float ly = KVRand() % 2 == 0 ? -0.25f * player->scale.y : 0.25f * player->scale.y;
  const float lx = -0.5f * player->scale.x;
  const float c = cosf(player->dir), s = sinf(player->dir);
  const float wx = lx * c - ly * s, wy = lx * s + ly * c;
  const float jx = KVRandFloat() * 10.0f - 5.0f;
  const float jy = KVRandFloat() * 10.0f - 5.0f;
  return KVVec2{player->pos.x + wx + jx, player->pos.y + wy + jy};
}

void EmitThrust(KVVec2 point, KVVec2 velocity) {
  if (!ThrustKeyDown()) return;
  EmitParticles(thrustParticles, &thrustCursor, THRUST_PARTICLES, point.x, point.y, velocity.x,
                velocity.y);
}

void UpdateShipBox(ObjectInstance* player) {
  // Half extents of the upright box round the turned picture: at a quarter turn c is 0 and s is 1,
  // so width and height swap. The inset comes off along the world axes and does not turn with the
  // ship.
  const float c = fabsf(RuleCos(player->dir)), s = fabsf(RuleSin(player->dir));
  const float hx = (player->scale.x * c + player->scale.y * s) * 0.5f;
  const float hy = (player->scale.x * s + player->scale.y * c) * 0.5f;
  player->aabbMin =
      KVVec2{player->pos.x - hx + kShipBoxInset.x, player->pos.y - hy + kShipBoxInset.y};
  player->aabbMax =
      KVVec2{player->pos.x + hx - kShipBoxInset.x, player->pos.y + hy - kShipBoxInset.y};
}
