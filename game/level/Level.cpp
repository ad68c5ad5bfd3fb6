// The level skeleton: the six state functions once, for the three levels. What differs
// between them is their row of the level table; every gameplay rule lives in its own module.
#include "Level.h"

#include <cstdio>
#include <cstring>

#include "Assist.h"
#include "Audio.h"
#include "Background.h"
#include "Contacts.h"
#include "Controls.h"
#include "Enemies.h"
#include "Hud.h"
#include "HudTimer.h"
#include "KVSystem.h"
#include "LevelDigest.h"
#include "LevelFile.h"
#include "Pause.h"
#include "Progress.h"
#include "Raycast.h"
#include "Replay.h"
#include "Result.h"
#include "Ship.h"
#include "States.h"
#include "Tour.h"
#include "TouchControls.h"
#include "TutorialPanel.h"

// The level being played. Only one level is ever loaded, so the three share this storage;
// level 1's player pool is a dynamic pool of one slot.
static GameObject levelArchetypes[LEVEL_ARCHETYPES];
static ObjectInstance staticPool[LEVEL_STATIC_SLOTS];
static ObjectInstance dynamicPool[LEVEL_DYNAMIC_SLOTS];
static ObjectInstance* player;
static ObjectInstance* keyCard;
static ObjectInstance* escapePod;
static FILE* staticFile;
static FILE* dynamicFile;
static int introActive;
static KVMtx33 tourMatrix;
// Where the view is centred: the rules' own state (the digest mixes it), handed to the renderer.
static KVVec2 camera;

static FILE* OpenLevelFile(const char* path, const char* missing) {
  FILE* file = OpenInstanceFile(path);
  if (!file) DebugPrintf("%s\n", missing);
  return file;
}

// Clears the handle too: LevelLoad leaves it alone in a level without such a file, and LevelInit
// rewinds whatever is not null.
static void CloseLevelFile(FILE** file) {
  if (*file) fclose(*file);
  *file = nullptr;
}

// A shipped level reads its file; a custom one places the records it holds.
static void PlaceObjects(FILE* file, const char* path, const LevelRecords& records,
                         ObjectInstance* pool, int slots) {
  // CurrentLevel goes by gStateCurrent, so the game must already be in the level's own state when
  // LevelInit runs, or this is null or another level's row.
  const int count = CurrentLevel()->archetypeCount;
  if (path) {
    LoadInstanceFile(file, path, levelArchetypes, count, pool, slots);
  } else {
    PlaceLevelRecords(records.records, records.count, "level", levelArchetypes, count, pool, slots);
  }
}

static void LevelLoad(const LevelDef* L) {
  if (L->staticFile) staticFile = OpenLevelFile(L->staticFile, L->staticMissing);
  if (L->dynamicFile) dynamicFile = OpenLevelFile(L->dynamicFile, L->dynamicMissing);

  memset(levelArchetypes, 0, sizeof levelArchetypes);
  memset(staticPool, 0, sizeof staticPool);
  memset(dynamicPool, 0, sizeof dynamicPool);
  CreateMesh(TYPE_PLAYER, levelArchetypes, 1, "Art Asset/Level/Player.png", 0xFFFFFFFF);
  if (L->hasBeam) RaycastLoad();
  BackgroundLoad();
  HudLoad();
  HudTimerLoad();
  ResultLoad();
  PauseLoad();
  TouchControlsLoad();
  TutorialPanelLoad();
  if (L->hasEnemies) Enemy_Load();
  for (int i = 0; i < L->archetypeDefs; ++i) {
    const ArchetypeDef& a = L->archetypes[i];
    CreateMesh(a.type, levelArchetypes, a.frames, a.picture, a.color);
  }
  player = keyCard = escapePod = nullptr;
  IntroTourLoad();
}

static void LevelInit(const LevelDef* L) {
  ReplayAttemptStart(L);
  ContactsReset();

  player = CreateInstance(TYPE_PLAYER, &kShipSize, &L->start, nullptr, 0.0f, levelArchetypes,
                          dynamicPool, L->dynamicSlots, 1.0f, 0.5f, 1.0f);
  keyCard = CreateInstance(TYPE_KEYCARD, &kKeyCardSize, &L->keyCard, nullptr, 0.0f, levelArchetypes,
                           staticPool, L->staticSlots, 1.0f, 0.5f, 1.0f);
  escapePod = CreateInstance(TYPE_ESCAPE_POD, &kPodSize, &L->escapePod, nullptr, 0.0f,
                             levelArchetypes, staticPool, L->staticSlots, 1.0f, 0.5f, 1.0f);
  if (L->hasBeam) RaycastReset();

  HudInit();
  BackgroundReset();
  ResultInit();
  PauseInit();
  if (L->hasEnemies) EnemyInit();

  ShipInit(levelArchetypes);
  BurstsInit(levelArchetypes, L->keyStarType, L->hasTanks);

  // Both files are rewound before either is read.
  if (staticFile) rewind(staticFile);
  if (dynamicFile) rewind(dynamicFile);
  PlaceObjects(staticFile, L->staticFile, L->staticRecords, staticPool, L->staticSlots);
  if (L->dynamicFile || L->dynamicRecords.records) {
    PlaceObjects(dynamicFile, L->dynamicFile, L->dynamicRecords, dynamicPool, L->dynamicSlots);
  }
  UpdateInstanceBounds(staticPool, L->staticSlots);
  // The first step of play tests the ship and each crate against the boxes the later slots
  // had before their turn: every attempt meets them as the first after Load does, empty boxes
  // at the origin (where the ship starts, so that step pushes the crates a little, as every
  // recorded run has it), never as an attempt before left them.
  for (int i = 1; i < L->dynamicSlots; ++i) {
    dynamicPool[i].aabbMin = dynamicPool[i].aabbMax = KVVec2{0.0f, 0.0f};
  }

  // The pod counts as reached only near its middle.
  escapePod->aabbMin.x += kPodReach;
  escapePod->aabbMin.y += kPodReach;
  escapePod->aabbMax.x -= kPodReach;
  escapePod->aabbMax.y -= kPodReach;

  KVMtx33Identity(&tourMatrix);
  camera = KVVec2{0.0f, 0.0f};
  IntroTourSetup(*keyCard, *escapePod, *player);
  for (int i = 0; i < L->staticSlots; ++i) {
    if (staticPool[i].active && staticPool[i].pObj == &levelArchetypes[TYPE_TUTORIAL]) {
      IntroTourPanel(&staticPool[i]);
      break;
    }
  }
  introActive = L->tour;
}

// The active test comes first because a slot never filled since LevelLoad cleared the pool has a
// null pObj.
static void AnimateStrips(const LevelDef* L) {
  for (int i = 0; i < L->staticSlots; ++i) {
    ObjectInstance* o = &staticPool[i];
    if (o->active && o->pObj->type == TYPE_ELECTRIC_STRIP) UpdateInstanceAnimation(o, gDeltaTime);
  }
}

// The way point leads to the key card first and to the pod once the card is held.
static const ObjectInstance* WayPointTarget() { return hasKeyCard ? escapePod : keyCard; }

// One step of the level's rules.
static void LevelRules(const LevelDef* L) {
  if (introActive) {
    IntroTourUpdate(&introActive, &tourMatrix, &camera);
    BackgroundFollow(&camera);
    if (L->stripsAnimateInTour) AnimateStrips(L);
    if (L->hasEnemies) {
      EnemyUpdate(player, camera);
      AudioSilence(gSoundEnemy);
    }
    return;
  }

  InjuryBlink(player);
  int pointerX, pointerY;
  ReplayPointer(&pointerX, &pointerY);
  SteerPlayer(player, pointerX, pointerY, camera);
  EmitThrust(ExhaustPoint(player), KVVec2{0.0f, 0.0f});
  UpdateParticles(thrustParticles, THRUST_PARTICLES);
  if (L->hasBeam) RaycastBeam(player, dynamicPool, staticPool, L->staticSlots);
  LevelContacts(staticPool, L->staticSlots, dynamicPool, L->dynamicSlots);
  if (L->hasEnemies) {
    EnemyContacts(player, dynamicPool, L->dynamicSlots, staticPool, L->staticSlots);
  }
  HudUpdate(player, WayPointTarget());
  UpdateBursts(L->hasTanks);

  camera = player->pos;
  BackgroundFollow(&player->pos);
  if (L->hasEnemies) EnemyUpdate(player, camera);
}

static void LevelUpdate(const LevelDef* L) {
  // The pause and the result place their pages by the view the last step left.
  KVGfxSetCamPosition(camera.x, camera.y);
  ControlsSample();
  ReplayWatchInput();
  // Behind the result screen and the pause overlay the level stands still.
  const bool resultShown = ResultUpdate(player, escaped);
  if (!resultShown && L->escapeLeaves && ActionTriggered(ACTION_PAUSE)) {
    gStateNext = L->continueTo;
    return;
  }
  const bool standing = resultShown || PauseUpdate(!introActive);
  // A slower game speed slows the flight, never the pages over it nor a replay watched.
  GameStateManagerSetPace(standing || ReplayPlaying() ? 1.0 : gAssist.speed / 100.0);
  TouchControlsUpdate(standing ? TOUCH_MENUS : introActive ? TOUCH_TOUR : TOUCH_FLIGHT, L->hasBeam);
  if (standing) {
    // Settings, wins and bests change only behind the pause or the result screen.
    ProgressKeep();
    // The beam is not drawn behind them.
    if (L->hasBeam) RaycastStop();
    return;
  }
  // Each step is recorded, or played back (several per Update while a replay is watched fast).
  for (int due = ReplayStepsDue(); due > 0; --due) {
    ReplayStepStart();
    LevelRules(L);
    const StateDigest after = LevelDigest(player, staticPool, L->staticSlots, dynamicPool,
                                          L->dynamicSlots, introActive, camera);
    if (!ReplayStepEnd(after, player, !introActive, escaped || outOfOxygen)) break;
  }
}

// The result screen and the pause overlay each keep the standing level with their own
// backdrop (KVGfxScreenCopyKeep).
static void LevelDraw(const LevelDef* L) {
  KVGfxSetCamPosition(camera.x, camera.y);
  TutorialPanelShow(&levelArchetypes[TYPE_TUTORIAL], L->beamTutorial);
  BackgroundDraw();
  if (introActive) {
    DrawInstancesWithView(staticPool, L->staticSlots, &tourMatrix);
    TutorialPanelDrawKeys(staticPool, L->staticSlots, &tourMatrix);
    DrawInstancesWithView(dynamicPool, L->dynamicSlots, &tourMatrix);
    if (L->hasEnemies) EnemyDraw(&tourMatrix);
    IntroTourDraw();
  } else {
    DrawParticles(thrustParticles, THRUST_PARTICLES);
    HudDrawDrift(player);
    DrawInstances(staticPool, L->staticSlots);
    TutorialPanelDrawKeys(staticPool, L->staticSlots, nullptr);
    HudDrawDockMark();
    DrawInstances(dynamicPool, L->dynamicSlots);
    if (L->hasEnemies) EnemyDraw(nullptr);
    if (L->hasBeam && beamMode != 0) RaycastDraw(beamMode);
    ReplayDrawGhost(player);
    const HudUnder under[] = {{staticPool, L->staticSlots},
                              {dynamicPool, L->dynamicSlots},
                              {enemyPool, L->hasEnemies ? (int)ENEMY_SLOTS : 0}};
    HudDraw(player, WayPointTarget(), under, 3);
    HudTimerDraw();
    TouchControlsDraw();
    ResultDraw(escaped);
  }
  DrawBursts(L->hasTanks);
  PauseDraw();
}

static void LevelFree(const LevelDef* L) {
  GameStateManagerSetPace(1.0);
  DeactivateInstances(dynamicPool, L->dynamicSlots);
  DeactivateInstances(staticPool, L->staticSlots);
  ShipFree();
  BurstsFree();
  HudFree();
  ResultFree();
  PauseFree();
  TouchControlsFree();
  TutorialPanelFree();
  if (L->hasEnemies) EnemyFree();
  IntroTourFree();
}

static void LevelUnload(const LevelDef* L) {
  IntroTourUnload();
  CloseLevelFile(&staticFile);
  CloseLevelFile(&dynamicFile);
  FreeArchetypes(levelArchetypes, L->archetypeCount);
  BackgroundUnload();
  if (L->hasBeam) RaycastUnload();
  HudUnload();
  HudTimerUnload();
  ResultUnload();
  PauseUnload();
  TouchControlsUnload();
  TutorialPanelUnload();
  if (L->hasEnemies) EnemyUnload();
}

LevelView CurrentLevelView() {
  const LevelDef* L = CurrentLevel();
  return LevelView{staticPool, L ? L->staticSlots : 0, dynamicPool, L ? L->dynamicSlots : 0,
                   player, keyCard, escapePod, levelArchetypes, introActive, tourMatrix, &camera};
}

#define LEVEL_STATE(Name, state)                                   \
  void Name##Load() { LevelLoad(LevelDefOf(state)); }              \
  void Name##Init() { LevelInit(LevelDefOf(state)); }              \
  void Name##Update() { LevelUpdate(LevelDefOf(state)); }          \
  void Name##Draw() { LevelDraw(LevelDefOf(state)); }              \
  void Name##Free() { LevelFree(LevelDefOf(state)); }              \
  void Name##Unload() { LevelUnload(LevelDefOf(state)); }
LEVEL_STATE(Level1, STATE_LEVEL1)
LEVEL_STATE(Level2, STATE_LEVEL2)
LEVEL_STATE(Level3, STATE_LEVEL3)
LEVEL_STATE(LevelCustom, STATE_LEVEL_CUSTOM)
#undef LEVEL_STATE
