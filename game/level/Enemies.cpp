// The enemies are not built yet.
#include "Enemies.h"

GameObject enemyArchetypes[ENEMY_ARCHETYPES];
ObjectInstance enemyPool[ENEMY_SLOTS];
float fireTimer = 0.0f;

void Enemy_Load() {}
void EnemyInit() {}
void EnemyUpdate(ObjectInstance*) {}
void EnemyContacts(ObjectInstance*, ObjectInstance*, int, ObjectInstance*, int) {}
void EnemyDraw(const KVMtx33*) {}
void EnemyFree() {}
void EnemyUnload() {}
