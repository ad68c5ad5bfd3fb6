// The level table: what differs between the three levels, one row each, with the archetype
// numbers the rows and the gameplay modules share. The skeleton (Level.cpp) and every module
// read it; it calls none of them.
#pragma once

#include "GameState.h"
#include "LevelFile.h"
#include "SlotTable.h"

// Archetype indices of the level's archetype array.
enum {
  TYPE_PLAYER = 1,
  TYPE_KEYCARD = 2,
  TYPE_ESCAPE_POD = 3,
  TYPE_ELECTRIC_STRIP = 4,
  TYPE_STATIC_OBJECT_1 = 5,  // to 9
  TYPE_DYNAMIC_OBJECT_1 = 10,
  TYPE_DYNAMIC_OBJECT_2 = 11,
  TYPE_THRUST_PARTICLE = 12,
  TYPE_OXYGEN_TANK = 13,
  TYPE_BURST_1 = 14,
  TYPE_BURST_2 = 15,
  TYPE_TUTORIAL = 16
};

// The ship, the key card and the escape pod as every level places them (the editor shows and
// checks its markers at these sizes). The ship's box is its turned picture's, kShipBoxInset in
// from each side; the pod counts as reached only within kPodReach of its middle.
const KVVec2 kShipSize = {50.0f, 80.0f};
const KVVec2 kKeyCardSize = {50.0f, 50.0f};
const KVVec2 kPodSize = {300.0f, 300.0f};
const KVVec2 kShipBoxInset = {5.0f, 20.0f};
const float kPodReach = 150.0f;

// The largest pools any level uses; each level's row says how much of them it takes.
enum { LEVEL_ARCHETYPES = 21, LEVEL_STATIC_SLOTS = 65, LEVEL_DYNAMIC_SLOTS = 64 };

// Everything that differs between the levels.
struct LevelDef {
  GameState state;
  const char* staticFile;      // null: a custom level, which holds its objects (below)
  const char* staticMissing;   // printed when the file cannot be opened
  const char* dynamicFile;     // null: the level has no dynamic file
  const char* dynamicMissing;
  int archetypeCount;          // of the level's archetype array
  const ArchetypeDef* archetypes;  // in creation order, the player excepted
  int archetypeDefs;
  int staticSlots;             // the pool of the static file's objects, key card and pod
  int dynamicSlots;            // the player's pool: slot 0 is the player
  KVVec2 keyCard;
  KVVec2 escapePod;
  KVVec2 overviewCentre;
  float oxygen;                // seconds of oxygen
  int keyStarType;             // archetype of the key-card burst
  bool hasTanks;               // oxygen tanks and their burst (archetype 14)
  bool hasBeam;
  bool beamTutorial;           // its tutorial picture is the beam's, not the flight's
  bool hasEnemies;
  bool stripsAnimateInTour;
  GameState continueTo;        // where Continue on the result screen leads
  KVVec2 start;                // of the ship
  bool tour;                   // the level opens with the tour
  bool escapeLeaves;           // Escape leads to continueTo instead of pausing
  // A custom level's objects, placed as the shipped files' records are.
  LevelRecords staticRecords, dynamicRecords, enemyRecords;
};

// Movable objects and the beam pass over these.
inline bool IsPickupOrPod(int type) {
  return type == TYPE_KEYCARD || type == TYPE_ESCAPE_POD || type == TYPE_OXYGEN_TANK;
}

// The row of the level being played, or null outside a level.
const LevelDef* CurrentLevel();
// The row of a level state (STATE_LEVEL1 to STATE_LEVEL3, STATE_LEVEL_CUSTOM), or null.
const LevelDef* LevelDefOf(GameState state);
// The custom level's row, for the custom-level module to fill in: what every custom level
// shares is set, with the tutorial picture of the keyboard or of the mouse.
LevelDef* CustomLevelRow(bool mouseTutorial);
