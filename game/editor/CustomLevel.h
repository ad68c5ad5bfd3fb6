// Custom levels: one text file per level (docs/level-format.md). A header of `key value` lines
// before the first '#', then records "type width height x y" read by the shipped files' record
// reader. Every object goes to the pool it would have in a shipped level, within its slots.
#pragma once

#include <cstddef>
#include <cstdio>

#include "KVMath.h"
#include "LevelFile.h"
#include "LevelTable.h"

enum { CUSTOM_LEVEL_VERSION = 1 };

// Record types of the format. The shipped files' numbers, and two for the enemies, which the
// shipped levels keep in a file of their own.
enum {
  CUSTOM_STRIP = 4,
  CUSTOM_FIXED = 5,  // a fixed object, one of its five pictures at random; 7 to 9 pick one
  CUSTOM_CRATE = 6,  // a movable crate, one of its two pictures at random; 10 and 11 pick one
  CUSTOM_TANK = 13,
  CUSTOM_TUTORIAL = 16,
  CUSTOM_ENEMY_SHIP = 20,
  CUSTOM_CANNON = 21,
};

// Where each kind of object lives. The static pool also holds the key card and the pod, the
// dynamic pool the player; of the enemies' 32 slots, 20 are kept for the cannons' bullets.
enum CustomPool { CUSTOM_STATIC, CUSTOM_DYNAMIC, CUSTOM_ENEMIES, CUSTOM_POOLS };
enum {
  CUSTOM_STATIC_RECORDS = LEVEL_STATIC_SLOTS - 2,
  CUSTOM_DYNAMIC_RECORDS = LEVEL_DYNAMIC_SLOTS - 1,
  CUSTOM_ENEMY_RECORDS = 12,
  CUSTOM_RECORDS = CUSTOM_STATIC_RECORDS + CUSTOM_DYNAMIC_RECORDS + CUSTOM_ENEMY_RECORDS,
  CUSTOM_NAME_SIZE = 41,
  // A level file or a decoded share code larger than this is refused: a full level written
  // with long numbers stays well under it.
  CUSTOM_FILE_LIMIT = 16384,
};

static_assert(CUSTOM_DYNAMIC_RECORDS <= CUSTOM_STATIC_RECORDS &&
                  CUSTOM_ENEMY_RECORDS <= CUSTOM_STATIC_RECORDS,
              "the static pool is the largest");

// The capacity of each pool, in records.
extern const int kCustomPoolRecords[CUSTOM_POOLS];

struct CustomLevel {
  char name[CUSTOM_NAME_SIZE];
  float oxygen;  // seconds
  KVVec2 start, keyCard, escapePod;
  KVVec2 overview;  // the centre of the opening overview
  bool hasBeam, hasEnemies;
  bool mouseTutorial;  // the tutorial picture shows the mouse, not the keyboard
  // Per pool, in the order they are placed; types as in the file.
  LevelRecord records[CUSTOM_POOLS][CUSTOM_STATIC_RECORDS];
  int count[CUSTOM_POOLS];
};

// The pool a record type belongs to, or -1 when the format has no such type.
int CustomPoolOf(int type);
// Whether the type can be made wider and taller (strips, fixed objects, the tutorial picture).
bool CustomTypeResizes(int type);

// A blank level: the start, the key card and the pod, 60 s of oxygen, the beam.
void CustomLevelBlank(CustomLevel* level);
// Reads a custom level. A header that cannot be used refuses the level with one line naming
// `name` (false); bad records are skipped with a line each, as in the shipped files.
bool ReadCustomLevel(FILE* stream, const char* name, CustomLevel* level);
bool ReadCustomLevelText(const char* text, size_t size, const char* name, CustomLevel* level);
// Writes the level; false when the stream fails.
bool WriteCustomLevel(FILE* stream, const CustomLevel* level);
// The level as text in `text`; its length, or 0 when it does not fit.
size_t CustomLevelText(const CustomLevel* level, char* text, size_t capacity);
// A shipped level (STATE_LEVEL1 to STATE_LEVEL3) as a custom level, from its files; false,
// with a line, when one of them cannot be read.
bool ExportShippedLevel(GameState state, CustomLevel* level);

// Adds a record to its pool; false when the type is unknown or the pool is full.
bool CustomLevelAdd(CustomLevel* level, const LevelRecord& record);

// Makes `level` the one STATE_LEVEL_CUSTOM plays. `fromEditor`: no tour, Escape and Continue
// lead back to the editor, and the ship starts at `start` instead of the level's start.
void CustomLevelPlay(const CustomLevel* level, bool fromEditor, KVVec2 start);
void CustomLevelPlay(const CustomLevel* level);
// The level STATE_LEVEL_CUSTOM plays.
const CustomLevel* CustomLevelPlayed();
