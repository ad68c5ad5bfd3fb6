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
// Thrust from the step's actions, and the heading toward the step's pointer (window units of
// the 1280 x 720 picture, as a replay keeps it) in the view centred on camera.
void SteerPlayer(ObjectInstance* player, int pointerX, int pointerY, KVVec2 camera);
KVVec2 ExhaustPoint(const ObjectInstance* player);
void EmitThrust(KVVec2 point, KVVec2 velocity);
// The box of the rotated picture, 5 in from each side in x and 20 in y.
void UpdateShipBox(ObjectInstance* player);
