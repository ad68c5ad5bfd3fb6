/*
 * Holds one row of settings per level, which the level skeleton reads in place of branching on the
 * level. The three built-in rows are compile-time constants, while the custom row is a single
 * mutable one that CustomLevelRow prepares and its caller completes. LevelDefOf finds a row by
 * game state, and CurrentLevel asks it for the state now running. Each row points at a table of
 * archetypes that LevelLoad turns into meshes; the player's is in none of them, because LevelLoad
 * creates it itself.
 */
#include "LevelTable.h"

// Each level loads exactly the file names of its own column; the cases differ between
// levels ("Keycard" and "KeyCard", "OxygenGain" and "oxygenGain") and both files exist.
#define LEVEL_COMMON_ARCHETYPES(keyCard)                                  \
  {TYPE_KEYCARD, 1, "Art Asset/Level/Objects/" keyCard},                  \
  {TYPE_ESCAPE_POD, 1, "Art Asset/Level/Objects/EscapePod.png"},          \
  {TYPE_ELECTRIC_STRIP, 4, "Art Asset/Level/Objects/ElectricStrip.png"},  \
  {5, 1, "Art Asset/Level/Objects/StaticObject1.png"},                    \
  {6, 1, "Art Asset/Level/Objects/StaticObject2.png"},                    \
  {7, 1, "Art Asset/Level/Objects/StaticObject3.png"},                    \
  {8, 1, "Art Asset/Level/Objects/StaticObject4.png"},                    \
  {9, 1, "Art Asset/Level/Objects/StaticObject5.png"}
#define LEVEL_MOVABLE_ARCHETYPES                                          \
  {TYPE_DYNAMIC_OBJECT_1, 1, "Art Asset/Level/Objects/DynamicObject1.png"}, \
  {TYPE_DYNAMIC_OBJECT_2, 1, "Art Asset/Level/Objects/DynamicObject2.png"}, \
  {TYPE_OXYGEN_TANK, 1, "Art Asset/Level/Objects/Oxygen.png"}

// The key star is TYPE_BURST_1 here but TYPE_BURST_2 in the tables with an oxygen burst, so a
// row's keyStarType has to agree with its table.
static const ArchetypeDef kLevel1Archetypes[] = {
    LEVEL_COMMON_ARCHETYPES("Keycard.png"),
    {TYPE_TUTORIAL, 1, "Art Asset/Level/InGameTutorial/Tutorial_Keyboard.png"},
    {TYPE_THRUST_PARTICLE, 1, nullptr},
    {TYPE_BURST_1, 1, "Art Asset/Level/Objects/KeyStar.png"},
};
static const ArchetypeDef kLevel2Archetypes[] = {
    LEVEL_COMMON_ARCHETYPES("KeyCard.png"),
    LEVEL_MOVABLE_ARCHETYPES,
    {TYPE_TUTORIAL, 1, "Art Asset/Level/InGameTutorial/Tutorial_Mouse.png"},
    {TYPE_THRUST_PARTICLE, 1, nullptr},
    {TYPE_BURST_1, 1, "Art Asset/Level/Objects/OxygenGain.png"},
    {TYPE_BURST_2, 1, "Art Asset/Level/Objects/KeyStar.png"},
};
// Without a TYPE_TUTORIAL row, the loop in LevelLoad builds no tutorial mesh for this level.
static const ArchetypeDef kLevel3Archetypes[] = {
    LEVEL_COMMON_ARCHETYPES("Keycard.png"),
    LEVEL_MOVABLE_ARCHETYPES,
    {TYPE_THRUST_PARTICLE, 1, nullptr},
    {TYPE_BURST_1, 1, "Art Asset/Level/Objects/oxygenGain.png"},
    {TYPE_BURST_2, 1, "Art Asset/Level/Objects/KeyStar.png"},
};
// A custom level may hold anything: every object is built.
#define CUSTOM_ARCHETYPES(tutorial)                                        \
  LEVEL_COMMON_ARCHETYPES("Keycard.png"), LEVEL_MOVABLE_ARCHETYPES,        \
      {TYPE_TUTORIAL, 1, "Art Asset/Level/InGameTutorial/" tutorial},      \
      {TYPE_THRUST_PARTICLE, 1, nullptr},                                  \
      {TYPE_BURST_1, 1, "Art Asset/Level/Objects/OxygenGain.png"},         \
      {TYPE_BURST_2, 1, "Art Asset/Level/Objects/KeyStar.png"}
static const ArchetypeDef kCustomKeyboardArchetypes[] = {CUSTOM_ARCHETYPES("Tutorial_Keyboard.png")};
static const ArchetypeDef kCustomMouseArchetypes[] = {CUSTOM_ARCHETYPES("Tutorial_Mouse.png")};
#undef CUSTOM_ARCHETYPES
#undef LEVEL_COMMON_ARCHETYPES
#undef LEVEL_MOVABLE_ARCHETYPES

// Taking the array by reference lets the compiler deduce its length, and a plain pointer is
// refused. kLevel1Archetypes gives 11: eight common rows and three of its own.
template <int N>
static constexpr int Rows(const ArchetypeDef (&)[N]) {
  return N;
}

// One function per row, so that every field is named where it is set.
static constexpr LevelDef Level1() {
  // The empty braces give every field a defined value, so one not set below, such as beamTutorial,
  // is false rather than garbage.
  LevelDef L{};
  L.state = STATE_LEVEL1;
  L.staticFile = "Data/Level1InstanceStatic.txt";
  L.staticMissing = "no level 1 instance static file loaded";
  L.dynamicFile = nullptr;
  L.dynamicMissing = nullptr;
  // The range of archetype slots that placing objects and FreeArchetypes work over, not the number
  // of table rows: 20 here against 11 in archetypeDefs.
  L.archetypeCount = 20;
  L.archetypes = kLevel1Archetypes;
  L.archetypeDefs = Rows(kLevel1Archetypes);
  // The key card and the pod take two of these slots before the file's objects are placed. The
  // pools are shared arrays, so no row may ask for more than LEVEL_STATIC_SLOTS or
  // LEVEL_DYNAMIC_SLOTS.
  L.staticSlots = 65;
  // The single slot is the ship's; with no dynamic file, LevelInit places nothing else in this
  // pool.
  L.dynamicSlots = 1;
  L.keyCard = {1200, 300};
  L.escapePod = {525, -225};
  L.overviewCentre = {625, -350};
  L.oxygen = 55.0f;
  L.keyStarType = TYPE_BURST_1;
  L.hasTanks = false;
  L.hasBeam = false;
  L.hasEnemies = false;
  L.stripsAnimateInTour = true;
  L.continueTo = STATE_LEVEL_SELECT;
  L.tour = true;
  return L;
}

static constexpr LevelDef Level2() {
  LevelDef L{};
  L.state = STATE_LEVEL2;
  L.staticFile = "Data/Level2InstanceStatic.txt";
  L.staticMissing = "no level 2 instance static file loaded";
  L.dynamicFile = "Data/Level2InstanceDynamic.txt";
  L.dynamicMissing = "no level 2 instance dynamic file loaded";
  L.archetypeCount = 20;
  L.archetypes = kLevel2Archetypes;
  L.archetypeDefs = Rows(kLevel2Archetypes);
  L.staticSlots = 64;
  L.dynamicSlots = 64;
  L.keyCard = {1000, 500};
  L.escapePod = {750, -750};
  L.overviewCentre = {550, -50};
  L.oxygen = 55.0f;
  L.keyStarType = TYPE_BURST_2;
  L.hasTanks = true;
  L.hasBeam = true;
  L.beamTutorial = true;
  L.hasEnemies = false;
  L.stripsAnimateInTour = true;
  L.continueTo = STATE_LEVEL_SELECT;
  L.tour = true;
  return L;
}

static constexpr LevelDef Level3() {
  LevelDef L{};
  L.state = STATE_LEVEL3;
  L.staticFile = "Data/Level3InstanceStatic.txt";
  L.staticMissing = "no level 3 instance static file loaded";
  L.dynamicFile = "Data/Level3InstanceDynamic.txt";
  L.dynamicMissing = "no level 3 instance dynamic file loaded";
  L.archetypeCount = 21;
  L.archetypes = kLevel3Archetypes;
  L.archetypeDefs = Rows(kLevel3Archetypes);
  L.staticSlots = 65;
  L.dynamicSlots = 64;
  L.keyCard = {2150, -300};
  L.escapePod = {50, -550};
  L.overviewCentre = {950, -250};
  L.oxygen = 90.0f;
  L.keyStarType = TYPE_BURST_2;
  L.hasTanks = true;
  L.hasBeam = true;
  L.hasEnemies = true;
  L.stripsAnimateInTour = false;
  L.continueTo = STATE_CREDITS;
  L.tour = true;
  return L;
}

// Built at compile time, so it is ready before any start-up code runs. LevelDefOf searches by
// state, so the order of the rows does not matter.
static constexpr LevelDef kLevels[] = {Level1(), Level2(), Level3()};

// Its state field doubles as the mark that CustomLevelRow has prepared it.
static LevelDef sCustom;

// Sets only what custom levels have in common and returns the shared row for the caller to fill
// in. Start positions, oxygen, records and flags such as hasBeam, hasEnemies and tour keep their
// values from the last use until the caller sets them. A pointer from an earlier call sees the
// changes too.
LevelDef* CustomLevelRow(bool mouseTutorial) {
  LevelDef& L = sCustom;
  L.state = STATE_LEVEL_CUSTOM;
  L.archetypeCount = LEVEL_ARCHETYPES;
  L.archetypes = mouseTutorial ? kCustomMouseArchetypes : kCustomKeyboardArchetypes;
  L.beamTutorial = mouseTutorial;
  // Both custom tables expand the same macro, so the length of either (15) holds for whichever was
  // picked above.
  L.archetypeDefs = Rows(kCustomKeyboardArchetypes);
  L.staticSlots = LEVEL_STATIC_SLOTS;
  L.dynamicSlots = LEVEL_DYNAMIC_SLOTS;
  L.keyStarType = TYPE_BURST_2;
  L.hasTanks = true;
  L.stripsAnimateInTour = true;
  return &L;
}

// Returns null for a state that is not a level, and for the custom level while its row is
// unprepared.
const LevelDef* LevelDefOf(GameState state) {
  if (state == STATE_LEVEL_CUSTOM) return sCustom.state == STATE_LEVEL_CUSTOM ? &sCustom : nullptr;
  for (const LevelDef& level : kLevels) {
    if (level.state == state) return &level;
  }
  return nullptr;
}

// Null while a menu or another state without a row is current, so callers that can run there must
// test it, as CurrentLevelView does.
const LevelDef* CurrentLevel() { return LevelDefOf(gStateCurrent); }
