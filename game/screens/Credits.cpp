// Credits: the tall credits roll rises over the background, endlessly; Back leads home.
#include <cstring>

#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "States.h"

enum { ROLL = 0, BACK = 1, NONE = 2, STAR = 12 };
enum { ARCHETYPES = 20, SLOTS = 2, STARS = 100 };

// The roll starts just below the window and ends just above it.
static const float kRollBottom = -1010.0f;
static const float kRollTop = 1010.0f;
static const float kRollStep = 3.0f;  // per frame, not per second

static GameObject sArchetypes[ARCHETYPES];
static ObjectInstance sPool[SLOTS];
static Particle sStars[STARS];
static unsigned sStarCursor = 0;
static const MenuStars sStarTarget = {sStars, &sStarCursor, STARS, 0.0f, 0.0f};
static MenuBackButton sBack;

void CreditsLoad() {
  memset(sArchetypes, 0, sizeof sArchetypes);
  memset(sPool, 0, sizeof sPool);
  BackgroundLoad();
  const unsigned white = 0xFFFFFFFF;
  CreateMesh(ROLL, sArchetypes, 1, "Art Asset/Menu/Credits/Credits.png", white);
  CreateMesh(BACK, sArchetypes, 2, "Art Asset/Menu/Buttons/Back.png", white);
  CreateMesh(STAR, sArchetypes, 1, "Art Asset/Menu/Star.png", white);
}

void CreditsInit() {
  gHoverSoundPlayed = false;
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  const KVVec2 rollSize = {700.0f, 1283.0f};
  const KVVec2 rollPos = {0.0f, kRollBottom};
  const KVVec2 backSize = {200.0f, 58.0f};
  const KVVec2 backPos = {-500.0f, -310.0f};
  CreateInstance(ROLL, &rollSize, &rollPos, nullptr, 0.0f, sArchetypes, sPool, SLOTS, 0, 0, 1);
  CreateInstance(BACK, &backSize, &backPos, nullptr, 0.0f, sArchetypes, sPool, SLOTS, 0, 0, 1);
  MenuBackButtonInit(&sBack, &sPool[BACK], BACK, NONE);

  const KVVec2 starSize = {20.0f, 20.0f};
  FillParticles(STAR, &starSize, sArchetypes, sStars, STARS);
}

void CreditsUpdate() {
  ObjectInstance* roll = &sPool[ROLL];
  if (roll->pos.y > kRollTop) roll->pos.y = kRollBottom;
  roll->pos.y += kRollStep;
  SetOffsetScaledTransform(roll, 1.0f, 0.0f, 0.0f);

  UpdatePointer();
  if (MenuBackButtonUpdate(&sBack, &sStarTarget)) gStateNext = STATE_MAIN_MENU;
  MenuSetButtonTransform(sBack.instance, sBack.selection == BACK, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sStars, STARS);
}

void CreditsDraw() {
  BackgroundDraw();
  const bool backSelected = sBack.selection == BACK;
  MenuDrawInstance(&sPool[ROLL], false, 1.0f);
  MenuDrawInstance(&sPool[BACK], backSelected, backSelected ? 1.0f : 0.5f);
  DrawParticles(sStars, STARS);
}

void CreditsFree() {
  DeactivateInstances(sPool, SLOTS);
  DeactivateParticles(sStars, STARS);
}

void CreditsUnload() {
  FreeArchetypes(sArchetypes, ARCHETYPES);
  BackgroundUnload();
}

MenuScreenView CreditsView() {
  return MenuScreenView{sPool, SLOTS, sStars, STARS, sBack.selection, NONE, false};
}
