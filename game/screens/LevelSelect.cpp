// Level select: one button per level, the editor, today's flight and Back. Locked levels are faded and cannot
// be chosen. The player's saved levels are listed on the right; a click plays one.
#include <cmath>
#include <cstring>

#include "Background.h"
#include "CustomLevel.h"
#include "DailyFlight.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "RunCommand.h"
#include "SavedLevels.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "Settings.h"
#include "States.h"

// Archetype types, which are also the selections and the pool slots.
enum { LEVEL1 = 0, LEVEL2 = 1, LEVEL3 = 2, BACK = 3, EDITOR = 4, TODAY = 5, NONE = 6 };
enum { ARCHETYPES = 20, SLOTS = 6, STARS = 500 };

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;

static MenuButton sButtons[SLOTS];
static MenuPage sPage;

// The saved levels shown, read when the screen opens.
enum { SHOWN_LEVELS = 10 };
static char sSaved[SHOWN_LEVELS][SAVED_NAME_SIZE];
static int sSavedCount;
static int sSavedOver;  // under the pointer, or -1
static int sFont;
static const float kListX = 400.0f, kListTop = 220.0f, kListLine = 30.0f;

static int SavedUnderPointer() {
  if (gPointerX < kListX - 10.0f || gPointerX > 630.0f) return -1;
  const int line = (int)floorf((kListTop - 8.0f - (float)gPointerY) / kListLine);
  return line >= 0 && line < sSavedCount && gPointerY < kListTop - 8.0f ? line : -1;
}

static void PlaySaved(int i) {
  static CustomLevel level;
  if (!ReadSavedLevel(sSaved[i], &level)) return;
  CustomLevelPlay(&level);
  gStateNext = STATE_LEVEL_CUSTOM;
}

static bool IsUnlocked(int button) { return button <= LEVEL3 && gLevelsUnlocked >= button + 1; }

static void Activate(int button) {
  switch (button) {
    case LEVEL1: gStateNext = STATE_LEVEL1; break;
    case LEVEL2: gStateNext = STATE_LEVEL2; break;
    case LEVEL3: gStateNext = STATE_LEVEL3; break;
    case BACK: gStateNext = STATE_MAIN_MENU; break;
    case EDITOR: gStateNext = STATE_EDITOR; break;
    case TODAY:
      if (RunPlayDaily(DailyToday())) gStateNext = STATE_LEVEL_CUSTOM;
      break;
    default: break;
  }
}

// The keys never reach a locked level: past the last unlocked one they go to the editor, then
// today's flight, then Back.
static int StepUp(int selection) {
  if (selection == NONE) return LEVEL1;
  if (selection == LEVEL1) return BACK;
  if (selection == BACK) return TODAY;
  if (selection == TODAY) return EDITOR;
  if (selection == EDITOR) return gLevelsUnlocked - 1;
  return selection - 1;
}

static int StepDown(int selection) {
  if (selection == NONE || selection == BACK) return LEVEL1;
  if (selection == EDITOR) return TODAY;
  if (selection == TODAY) return BACK;
  return IsUnlocked(selection + 1) ? selection + 1 : EDITOR;
}

void LevelSelectLoad() {
  static const ArchetypeDef archetypes[] = {
      {LEVEL1, 2, "Art Asset/Menu/Buttons/Level1.png"},
      {LEVEL2, 2, "Art Asset/Menu/Buttons/Level2.png"},
      {LEVEL3, 2, "Art Asset/Menu/Buttons/Level3.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
      {EDITOR, 2, "Art Asset/Menu/Buttons/Editor.png"},
      {TODAY, 2, "Art Asset/Menu/Buttons/TodaysFlight.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
  sFont = KVGfxCreateFont("DejaVu Sans", 18, true, false);
}

void LevelSelectInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  static const SlotDef slots[] = {{LEVEL1, 338, 136, 0, 200}, {LEVEL2, 338, 136, 0, 0},
                                   {LEVEL3, 338, 136, 0, -200}, {BACK, 200, 58, -500, -310},
                                   {EDITOR, 200, 58, 500, -310}, {TODAY, 300, 58, 450, -240}};
  SlotTableInit(&sScreen.table, slots);

  for (int i = LEVEL1; i <= TODAY; ++i) sButtons[i] = MenuButton{i, &sScreen.pool[i], {}, false};
  MenuPageInit(&sPage, sButtons, SLOTS, NONE, LEVEL1);
  sSavedCount = SavedLevelNames(sSaved, SHOWN_LEVELS);
  sSavedOver = -1;
}

void LevelSelectUpdate() {
  if (KVInputCheckTriggered('1')) {
    DebugPrintf("CHEAT ENABLED: UNLOCK ALL LEVEL!\n");
    UnlockLevel(3);
  }
  UpdatePointer();
  sSavedOver = SavedUnderPointer();
  if (gPointerActive && sSavedOver >= 0) {
    if (KVInputCheckTriggered(KV_VK_LBUTTON)) PlaySaved(sSavedOver);
  } else if (gPointerActive) {
    for (int i = LEVEL1; i <= LEVEL3; ++i) sButtons[i].locked = !IsUnlocked(i);
    Activate(MenuPagePointer(&sPage, &sScreen.starTarget));
  } else if (KVInputCheckTriggered(KV_VK_UP)) {
    sPage.selection = StepUp(sPage.selection);
    MenuPlayHoverSound();
  } else if (KVInputCheckTriggered(KV_VK_DOWN)) {
    sPage.selection = StepDown(sPage.selection);
    MenuPlayHoverSound();
  } else if (KVInputCheckTriggered(KV_VK_RETURN)) {
    Activate(sPage.selection);
  }
  MenuPageTransforms(&sPage, 1.1f, 0.0f, 0.0f);
  UpdateParticles(sScreen.stars, STARS);
}

void LevelSelectDraw() {
  BackgroundDraw();
  // The background stands still: the engine keeps it.
  KVGfxScreenCopyKeep();
  // An unlocked level shows its unlocked look at full strength whether selected or not;
  // the selection shows only as the enlargement.
  for (int i = 0; i < SLOTS; ++i) {
    const ObjectInstance* instance = &sScreen.pool[i];
    if (!instance->active) continue;
    const int type = instance->pObj->type;
    const bool lit = IsUnlocked(type) || (type >= BACK && sPage.selection == type);
    MenuDrawInstance(instance, lit, lit ? 1.0f : 0.3f);
  }
  if (sSavedCount > 0) {
    KVGfxPrint(sFont, "%s", (int)kListX, (int)kListTop, 0.44f, 0.89f, 1.0f, "YOUR LEVELS");
    for (int i = 0; i < sSavedCount; ++i) {
      // The file name without ".level".
      const float lit = i == sSavedOver ? 1.0f : 0.75f;
      KVGfxPrint(sFont, "%.*s", (int)kListX, (int)(kListTop - kListLine * (float)(i + 1)), lit,
                 lit, i == sSavedOver ? 0.3f : lit, (int)strlen(sSaved[i]) - 6, sSaved[i]);
    }
  }
  DrawParticles(sScreen.stars, STARS);
  // The level loads after this frame; its picture stays up meanwhile.
  if ((gStateNext >= STATE_LEVEL1 && gStateNext <= STATE_LEVEL3) ||
      gStateNext == STATE_LEVEL_CUSTOM) {
    DrawLoadingScreen();
  }
}

void LevelSelectFree() { SlotTableFree(&sScreen.table); }

void LevelSelectUnload() {
  KVGfxDestroyFont(sFont);
  SlotTableUnload(&sScreen.table);
  BackgroundUnload();
}

MenuScreenView LevelSelectView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sPage.selection, NONE, false};
}
