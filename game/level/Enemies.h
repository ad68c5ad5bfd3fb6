// The enemies of level 3: ships that hurt on contact, cannons that turn to the ship and fire
// every three seconds within 600 units when the shot starts in view, and their bullets.
#pragma once

#include "GameObject.h"

// The shipped enemies' file, level 3's.
inline const char* const kLevelEnemyFile = "Data/Level3Enemy.txt";

enum { ENEMY_SHIP = 0, ENEMY_CANNON = 1, ENEMY_BULLET = 2 };
enum { ENEMY_ARCHETYPES = 3, ENEMY_SLOTS = 32 };
extern GameObject enemyArchetypes[ENEMY_ARCHETYPES];
extern ObjectInstance enemyPool[ENEMY_SLOTS];
extern float fireTimer;

void Enemy_Load();
void EnemyInit();
void EnemyUpdate(ObjectInstance* player, KVVec2 camera);
// The contact step of a play frame, after the static contacts.
void EnemyContacts(ObjectInstance* player, ObjectInstance* dynamicPool, int dynamicSlots,
                   ObjectInstance* staticPool, int staticSlots);
void EnemyDraw(const KVMtx33* view);  // view null: as is
void EnemyFree();
void EnemyUnload();
