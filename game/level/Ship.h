// The player's ship: facing the pointer, thrust along the world axes with a speed cap, its
// collision box and its exhaust.
#pragma once

#include "GameObject.h"
#include "Particles.h"

enum { THRUST_PARTICLES = 500 };
extern Particle thrustParticles[THRUST_PARTICLES];

// Fills the exhaust pool with invisible particles of the level's flat archetype.
void ShipInit(GameObject* levelArchetypes);
void ShipFree();
void SteerPlayer(ObjectInstance* player);
KVVec2 ExhaustPoint(const ObjectInstance* player);
void EmitThrust(KVVec2 point, KVVec2 velocity);
// The box of the rotated picture, 5 in from each side in x and 20 in y.
void UpdateShipBox(ObjectInstance* player);
