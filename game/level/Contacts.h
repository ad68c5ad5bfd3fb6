// Everything the ship touches: pickups (key card, oxygen tanks, the escape pod), electric
// strips, obstacles and the movable objects, with one overlap test and one impulse response.
// Also the bursts of stars at a pickup. Harm and oxygen go through the HUD's door (Hud.h).
#pragma once

#include "GameObject.h"
#include "Particles.h"

struct Contact {
  ObjectInstance* a;  // the obstacle or pickup
  ObjectInstance* b;  // the ship or a movable object
  float depth;        // overlap on the contact side, as a fraction of a's size on that axis
  KVVec2 normal;      // unit axis from a toward b, or (0, 0) when no side was chosen
};

// Level flags, cleared by each level's Init.
extern int hasKeyCard;
extern int escaped;
// An oxygen tank was taken; cleared by the result screen through ContactsResetItemsUsed.
extern int itemsUsed;

enum { BURST_PARTICLES = 50 };
extern Particle keyStarParticles[BURST_PARTICLES];
extern Particle oxygenGainParticles[BURST_PARTICLES];
extern KVVec2 burstPos;
extern int keyBurstActive;
extern int oxygenBurstActive;

bool CollideRects(Contact* contact);
void ResolveCollision(Contact* contact);

// Clears the level flags.
void ContactsReset();
void ContactsResetItemsUsed();
// Fills the burst pools: the key stars from keyStarType, and with tanks the oxygen stars
// from archetype 14.
void BurstsInit(GameObject* levelArchetypes, int keyStarType, bool hasTanks);
void BurstsFree();
// Movement and contacts of one play frame: the movable objects move and collide, then every
// static object meets them; the ship (slot 0 of dynamicPool) acts by what it touches.
void LevelContacts(ObjectInstance* staticPool, int staticSlots, ObjectInstance* dynamicPool,
                   int dynamicSlots);
void UpdateBursts(bool hasTanks);
void DrawBursts(bool hasTanks);
