// Level select: one button per level, the editor, today's flight and Back. Locked levels are
// faded and cannot be chosen. The player's saved levels are listed on the right, a page at a
// time; a click plays one.
#include <cmath>
#include <cstdio>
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
#include "Progress.h"
#include "Replay.h"
#include "RunCommand.h"
#include "SavedLevels.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "Settings.h"
#include "States.h"

// Archetype types, which are also the selections and the pool slots.
enum { LEVEL1 = 0, LEVEL2 = 1, LEVEL3 = 2, BACK = 3, EDITOR = 4, TODAY = 5, NONE = 6 };
// Pictures that are no buttons: the title, and each level's stars beside it.
enum { TITLE = 7, LEVEL_STARS = 8 };
// The level buttons with their small words larger, drawn while touch is in use.
enum { LEVEL1_TOUCH = 9 };
enum { SLOT_TITLE = 6, SLOT_STARS = 7 };  // three, one per level
enum { ARCHETYPES = 20, SLOTS = 10, STARS = 500 };

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;

static MenuButton sButtons[SLOTS];
static MenuPage sPage;

// The saved levels, read when the screen opens, shown ten to a page: Left and Right, or a
// click on the page line's arrows, turn the pages.
enum { SHOWN_LEVELS = 10 };
static char sSaved[SAVED_LEVELS][SAVED_NAME_SIZE];
static int sSavedCount;
static int sSavedFirst;  // of the page shown
static int sSavedOver;   // under the pointer, or -1
static MenuText sText;
static const float kListX = 400.0f, kListTop = 220.0f, kListLine = 30.0f;
enum { kPageLine = SHOWN_LEVELS + 1 };

static int ShownOnPage() {
  const int left = sSavedCount - sSavedFirst;
  return left < SHOWN_LEVELS ? left : SHOWN_LEVELS;
}

static int Pages() { return (sSavedCount + SHOWN_LEVELS - 1) / SHOWN_LEVELS; }

static void TurnPage(int by) {
  const int pages = Pages();
  if (pages < 2) return;
  sSavedFirst = (sSavedFirst / SHOWN_LEVELS + by + pages) % pages * SHOWN_LEVELS;
  MenuPlayHoverSound();
}

// The line of the list under the pointer (0 the first shown), or -1.
static int LineUnderPointer() {
  if (gPointerX < kListX - 10.0f || gPointerX > 630.0f || gPointerY >= kListTop - 8.0f) return -1;
  return (int)floorf((kListTop - 8.0f - (float)gPointerY) / kListLine);
}

static int SavedUnderPointer() {
  const int line = LineUnderPointer();
  return line >= 0 && line < ShownOnPage() ? sSavedFirst + line : -1;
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
      {TITLE, 1, "Art Asset/Menu/Buttons/SelectLevel.png"},
      {LEVEL_STARS, 4, "Art Asset/Menu/Buttons/LevelStars.png"},
      {LEVEL1_TOUCH + LEVEL1, 2, "Art Asset/Menu/Buttons/Level1_Touch.png"},
      {LEVEL1_TOUCH + LEVEL2, 2, "Art Asset/Menu/Buttons/Level2_Touch.png"},
      {LEVEL1_TOUCH + LEVEL3, 2, "Art Asset/Menu/Buttons/Level3_Touch.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
  sText = MenuTextLoad(18);
}

// The best win at a shipped level without help (kind 0) or with it (kind 1), as the result
// screen measures each against its own kind; no stars when there is none.
static AttemptSummary BestOfKind(int level, int kind) {
  int firstPlay;
  AttemptSummary best{};
  return ReplayBestKept(level, kind, &firstPlay, &best) ? best : AttemptSummary{};
}

void LevelSelectInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  static const SlotDef slots[] = {{LEVEL1, 338, 136, 0, 200}, {LEVEL2, 338, 136, 0, 0},
                                   {LEVEL3, 338, 136, 0, -200}, {BACK, 200, 58, -500, -310},
                                   {EDITOR, 200, 58, 500, -310}, {TODAY, 300, 58, 450, -240},
                                   {TITLE, 520, 90, 0, 310},
                                   {LEVEL_STARS, 120, 40, -290, 215},
                                   {LEVEL_STARS, 120, 40, -290, 15},
                                   {LEVEL_STARS, 120, 40, -290, -185}};
  SlotTableInit(&sScreen.table, slots);

  for (int i = LEVEL1; i <= TODAY; ++i) sButtons[i] = MenuButton{i, &sScreen.pool[i], {}, false};
  MenuPageInit(&sPage, sButtons, TODAY + 1, NONE, LEVEL1);
  // Stars only beside a level won without help.
  for (int i = LEVEL1; i <= LEVEL3; ++i) {
    ObjectInstance& stars = sScreen.pool[SLOT_STARS + i];
    const AttemptSummary best = BestOfKind(i, 0);
    stars.active = best.stars > 0;
    stars.frameOffset = (float)best.stars / 4.0f;
  }
  sSavedCount = SavedLevelNames(sSaved, SAVED_LEVELS);
  if (sSavedFirst >= sSavedCount) sSavedFirst = 0;
  sSavedOver = -1;
}

void LevelSelectUpdate() {
  if (KVInputCheckTriggered('1')) {
    DebugPrintf("CHEAT ENABLED: UNLOCK ALL LEVEL!\n");
    UnlockLevel(3);
    ProgressKeep();
  }
  UpdatePointer();
  sSavedOver = SavedUnderPointer();
  const bool onPageLine = Pages() > 1 && LineUnderPointer() == kPageLine - 1;
  if (KVInputCheckTriggered(KV_VK_LEFT)) TurnPage(-1);
  if (KVInputCheckTriggered(KV_VK_RIGHT)) TurnPage(1);
  if (gPointerActive && sSavedOver >= 0) {
    if (KVInputCheckTriggered(KV_VK_LBUTTON)) PlaySaved(sSavedOver);
  } else if (gPointerActive && onPageLine) {
    // The line's left half turns back, its right half on.
    if (KVInputCheckTriggered(KV_VK_LBUTTON)) TurnPage(gPointerX < 515.0f ? -1 : 1);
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
    if (type >= TITLE) {
      MenuDrawInstance(instance, false, 1.0f);
      continue;
    }
    const bool lit = IsUnlocked(type) || (type >= BACK && sPage.selection == type);
    ObjectInstance shown = *instance;
    if (type <= LEVEL3 && KVInputTouchInUse() && sScreen.archetypes[LEVEL1_TOUCH + type].pTex) {
      shown.pObj = &sScreen.archetypes[LEVEL1_TOUCH + type];
    }
    MenuDrawInstance(&shown, lit, lit ? 1.0f : 0.3f);
  }
  const int font = MenuTextFont(sText);
  // Under each level's stars, its best time; under that, in the result screen's green, the best
  // win flown with help.
  for (int i = LEVEL1; i <= LEVEL3; ++i) {
    const ObjectInstance& stars = sScreen.pool[SLOT_STARS + i];
    const AttemptSummary best = BestOfKind(i, 0), helped = BestOfKind(i, 1);
    const int x = (int)(stars.pos.x - 52.0f), y = (int)(stars.pos.y - 30.0f);
    if (best.stars > 0) KVGfxPrint(font, "BEST %.1f s", x, y, 0.9f, 0.88f, 0.55f, best.seconds);
    if (helped.stars > 0) {
      char line[48];
      snprintf(line, sizeof line, "ASSISTED %d STAR%s, %.1f s", helped.stars,
               helped.stars == 1 ? "" : "S", helped.seconds);
      // Centred under the stars, clear of the button.
      MenuPrintCentred(sText, (int)stars.pos.x, best.stars > 0 ? y - 24 : y, 0.6f, 0.95f, 0.6f,
                       line);
    }
  }
  if (sSavedCount > 0) {
    KVGfxPrint(font, "%s", (int)kListX, (int)kListTop, 0.44f, 0.89f, 1.0f, "YOUR LEVELS");
    for (int line = 0; line < ShownOnPage(); ++line) {
      // The file name without ".level".
      const int i = sSavedFirst + line;
      const float lit = i == sSavedOver ? 1.0f : 0.75f;
      KVGfxPrint(font, "%.*s", (int)kListX, (int)(kListTop - kListLine * (float)(line + 1)), lit,
                 lit, i == sSavedOver ? 0.3f : lit, (int)strlen(sSaved[i]) - 6, sSaved[i]);
    }
    if (Pages() > 1) {
      KVGfxPrint(font, "<  PAGE %d OF %d  >", (int)kListX, (int)(kListTop - kListLine * kPageLine),
                 0.44f, 0.89f, 1.0f, sSavedFirst / SHOWN_LEVELS + 1, Pages());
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
  MenuTextUnload(&sText);
  SlotTableUnload(&sScreen.table);
  BackgroundUnload();
}

MenuScreenView LevelSelectView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sPage.selection, NONE, false};
}
