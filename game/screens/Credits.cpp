// Credits: the tall credits roll rises over the background, endlessly; Back leads home.
#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "SlotTable.h"
#include "States.h"

enum { ROLL = 0, BACK = 1, NONE = 2 };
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
static const SlotTable kScreen = {sArchetypes, ARCHETYPES, sPool, SLOTS,
                                  sStars, STARS, sArchetypes, ARCHETYPES};
static MenuBackButton sBack;

void CreditsLoad() {
  static const ArchetypeDef archetypes[] = {
      {ROLL, 1, "Art Asset/Menu/Credits/Credits.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&kScreen, archetypes, 2);
}

void CreditsInit() {
  gHoverSoundPlayed = false;
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  static const SlotDef slots[] = {{ROLL, 700, 1283, 0, kRollBottom},
                                   {BACK, 200, 58, -500, -310}};
  SlotTableInit(&kScreen, slots, 2);
  MenuBackButtonInit(&sBack, &sPool[BACK], BACK, NONE);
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

void CreditsFree() { SlotTableFree(&kScreen); }

void CreditsUnload() {
  SlotTableUnload(&kScreen);
  BackgroundUnload();
}

MenuScreenView CreditsView() {
  return MenuScreenView{sPool, SLOTS, sStars, STARS, sBack.selection, NONE, false};
}
