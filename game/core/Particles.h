// Star particles: fixed pools of small fading sprites (menu stars, ship exhaust, pickup bursts).
// A pool is filled once at Init with invisible particles; emission brings them back in pairs.
#pragma once

#include "GameObject.h"

struct Particle {
  int active;
  GameObject* pObj;
  KVVec2 scale;
  KVVec2 pos;
  KVVec2 vel;  // the particle moves against it
  float dir;
  KVMtx33 transform;
  float life;  // seconds left, also the transparency; at or below 0 the slot is free to reuse
};

// Takes the first inactive slot. A full pool is emptied instead and null returned.
Particle* CreateParticle(int type, const KVVec2* scale, float dir, GameObject* archetypes,
                         Particle* pool, int capacity);
// CreateParticle capacity times, so every slot holds an invisible particle.
void FillParticles(int type, const KVVec2* scale, GameObject* archetypes, Particle* pool,
                   int capacity);
// Two particles at (x, y); a (0, 0) velocity keeps the slot's old one. cursor is the pool's
// own emission cursor, kept by its owner.
void EmitParticles(Particle* pool, unsigned* cursor, int capacity, float x, float y, float vx,
                   float vy);
void UpdateParticles(Particle* pool, int count);
void DrawParticles(const Particle* pool, int count);
void DeactivateParticles(Particle* pool, int count);
// Each component in [-50, 50], x drawn first.
KVVec2 RandomParticleVelocity();
