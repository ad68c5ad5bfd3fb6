// The logo splash: the Dunmarl logo for two seconds, then the Ostrel logo until a key or
// button is pressed or four seconds have passed; then the main menu, with the music started.
#include <cstring>

#include "Audio.h"
#include "Background.h"
#include "GameObject.h"
#include "GameState.h"
#include "KVInput.h"
#include "States.h"

enum { SPLASH_ARCHETYPES = 2, SPLASH_OBJECTS = 2 };

static GameObject sArchetypes[SPLASH_ARCHETYPES];
static ObjectInstance sObjects[SPLASH_OBJECTS];
// Never reset: the splash is shown once per run.
static double sTimer = 0.0;

void SplashLoad() {
  memset(sArchetypes, 0, sizeof sArchetypes);
  memset(sObjects, 0, sizeof sObjects);
  CreateMesh(0, sArchetypes, 1.0f, "Art Asset/Logo/DunmarlLogo.png", 0xFFFFFFFF);
  CreateMesh(1, sArchetypes, 1.0f, "Art Asset/Logo/OstrelLogo.png", 0xFFFFFFFF);
}

void SplashInit() {
  KVInputShowCursor(0);

  const KVVec2 firstSize = {600.0f, 200.0f};
  const KVVec2 secondSize = {581.0f, 250.0f};
  CreateInstance(0, &firstSize, nullptr, nullptr, 0.0f, sArchetypes, sObjects, SPLASH_OBJECTS,
                 0.0f, 0.0f, 1.0f);
  ObjectInstance* second = CreateInstance(1, &secondSize, nullptr, nullptr, 0.0f, sArchetypes,
                                          sObjects, SPLASH_OBJECTS, 0.0f, 0.0f, 1.0f);
  if (second) second->active = 0;
}

void SplashUpdate() {
  // Each Update covers one step of real time, the program's very first one too.
  sTimer += gStepTime;
  if (sTimer <= 2.0) return;

  sObjects[0].active = 0;
  sObjects[1].active = 1;
  KVInputShowCursor(1);

  // Triggered, not held: a key already down during the first logo does not skip the second.
  const bool skip = KVInputCheckTriggered(KV_VK_RETURN) || KVInputCheckTriggered(KV_VK_SPACE) ||
                    KVInputCheckTriggered(KV_VK_ESCAPE) ||
                    KVInputCheckTriggered(KV_VK_LBUTTON) || KVInputCheckTriggered(KV_VK_RBUTTON);
  if (skip || sTimer > 4.0) gStateNext = STATE_MAIN_MENU;
}

void SplashDraw() { DrawInstances(sObjects, SPLASH_OBJECTS); }

void SplashFree() { DeactivateInstances(sObjects, SPLASH_OBJECTS); }

void SplashUnload() {
  FreeArchetypes(sArchetypes, SPLASH_ARCHETYPES);
  // The only place the music starts; it plays for the rest of the run.
  AudioPlayMusic(gSoundBgm, 0.05f);
}
