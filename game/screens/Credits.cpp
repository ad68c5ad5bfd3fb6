// Credits: the tall credits roll rises over the background, endlessly; Back leads home.
#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "States.h"

// ROLL and BACK serve as archetype types and as pool slots, so the slot list in CreditsInit must
// keep this order. NONE lies outside both and means no selection.
enum { ROLL = 0, BACK = 1, NONE = 2 };
enum { ARCHETYPES = 20, SLOTS = 2, STARS = 100 };

// The roll starts just below the window and ends just above it.
static const float kRollBottom = -1010.0f;
// The roll is 1283 high and the window 720, so their half heights add up to 1001.5; at 1010 the
// roll is just out of sight.
static const float kRollTop = 1010.0f;
static const float kRollStep = 3.0f;  // per frame, not per second

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;
static MenuBackButton sBack;

void CreditsLoad() {
  static const ArchetypeDef archetypes[] = {
      {ROLL, 1, "Art Asset/Menu/Credits/Credits.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
}

void CreditsInit() {
  MenuHoverSoundReset();
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  static const SlotDef slots[] = {{ROLL, 700, 1283, 0, kRollBottom},
                                   {BACK, 200, 58, -500, -310}};
  SlotTableInit(&sScreen.table, slots);
  MenuBackButtonInit(&sBack, &sScreen.pool[BACK], BACK, NONE);
}

void CreditsUpdate() {
  ObjectInstance* roll = &sScreen.pool[ROLL];
  // The wrap is tested before the step: after 674 frames the roll stands at 1012, and the next
  // frame puts it back to -1010 and moves it to -1007.
  if (roll->pos.y > kRollTop) roll->pos.y = kRollBottom;
  roll->pos.y += kRollStep;
  SetOffsetScaledTransform(roll, 1.0f, 0.0f, 0.0f);

  UpdatePointer();
  if (MenuBackButtonUpdate(&sBack, &sScreen.starTarget)) gStateNext = STATE_MAIN_MENU;
  MenuSetButtonTransform(sBack.instance, sBack.selection == BACK, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sScreen.stars, STARS);
}

void CreditsDraw() {
  BackgroundDraw();
  // The background stands still: the engine keeps it.
  KVGfxScreenCopyKeep();
  // Back at full strength, selected or not: half transparent it looked disabled.
  MenuDrawInstance(&sScreen.pool[ROLL], false, 1.0f);
  MenuDrawInstance(&sScreen.pool[BACK], sBack.selection == BACK, 1.0f);
  DrawParticles(sScreen.stars, STARS);
}

void CreditsFree() { SlotTableFree(&sScreen.table); }

void CreditsUnload() {
  SlotTableUnload(&sScreen.table);
  BackgroundUnload();
}

MenuScreenView CreditsView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sBack.selection, NONE, false};
}
