// The main menu: the title and five buttons over the scrolling background, and the quit dialog.
#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "States.h"

// Runs a menu page and a quit dialog laid over it, both kept as slots of one pool. MainMenuLoad
// prepares the archetypes, MainMenuInit fills the slots and ties the buttons to them, and
// MainMenuUpdate passes a chosen button to Activate, which sets gStateNext or opens or closes the
// dialog. sDialogOpen decides which page takes input and how much of the pool is drawn as still.
// The values below serve both as archetype types and as pool indexes, so the slot definitions must
// keep this order.
enum {
  TITLE = 0,
  START = 1,
  HOW_TO_PLAY = 2,
  OPTIONS = 3,
  CREDITS = 4,
  QUIT = 5,
  OVERLAY = 6,
  QUESTION = 7,
  YES = 8,
  NO = 9,
  NONE = 10
};
enum { ARCHETYPES = 20, SLOTS = 17, STARS = 500 };

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;

static MenuButton sButtons[5];
static MenuButton sDialogButtons[2];
static MenuPage sPage;
static MenuPage sDialog;
static bool sDialogOpen = false;

static const int sCycle[] = {START, HOW_TO_PLAY, OPTIONS, CREDITS, QUIT};

// Both ends are included: SetActive(OVERLAY, NO, 0) switches slots 6 to 9.
static void SetActive(int first, int last, int active) {
  for (int i = first; i <= last; ++i) sScreen.pool[i].active = active;
}

static void OpenDialog() {
  sDialogOpen = true;
  SetActive(OVERLAY, NO, 1);
}

static void CloseDialog() {
  sDialogOpen = false;
  // Without this Quit would still be the selected button once the dialog is gone.
  sPage.selection = NONE;
  sDialog.selection = NONE;
  SetActive(START, QUIT, 1);
  SetActive(OVERLAY, NO, 0);
}

// Serves the page and the dialog alike. NONE falls through to default, so Return with nothing
// selected does nothing.
static void Activate(int button) {
  switch (button) {
    case START: gStateNext = STATE_LEVEL_SELECT; break;
    case HOW_TO_PLAY: gStateNext = STATE_HOW_TO_PLAY; break;
    case OPTIONS: gStateNext = STATE_OPTIONS; break;
    case CREDITS: gStateNext = STATE_CREDITS; break;
    case QUIT: OpenDialog(); break;
    case YES: gStateNext = STATE_QUIT; break;
    case NO: CloseDialog(); break;
    default: break;
  }
}

void MainMenuLoad() {
  static const ArchetypeDef archetypes[] = {
      {TITLE, 1, "Art Asset/Menu/Farvane.png"},
      {START, 2, "Art Asset/Menu/Buttons/Start.png"},
      {HOW_TO_PLAY, 2, "Art Asset/Menu/Buttons/HowToPlay.png"},
      {OPTIONS, 2, "Art Asset/Menu/Buttons/Options.png"},
      {CREDITS, 2, "Art Asset/Menu/Buttons/Credits.png"},
      {QUIT, 2, "Art Asset/Menu/Buttons/Quit.png"},
      {OVERLAY, 1, nullptr, 0xFF000000},
      {QUESTION, 1, "Art Asset/Menu/Buttons/ConfirmQuit.png"},
      {YES, 2, "Art Asset/Menu/Buttons/Yes.png"},
      {NO, 2, "Art Asset/Menu/Buttons/No.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
}

void MainMenuInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();
  MenuHoverSoundReset();
  // The flag is static and outlives a visit to the menu, so each arrival has to clear it.
  sDialogOpen = false;

  static const SlotDef slots[] = {
      {TITLE, 1009, 134, 0, 250},  {START, 201, 58, 0, 100},    {HOW_TO_PLAY, 488, 58, 0, 10},
      {OPTIONS, 310, 58, 0, -80},  {CREDITS, 280, 58, 0, -170}, {QUIT, 150, 58, 0, -260},
      {OVERLAY, 1280, 720, 0, 0},  {QUESTION, 486, 74, 0, 150}, {YES, 146, 71, -200, -50},
      {NO, 133, 71, 200, -50},
  };
  SlotTableInit(&sScreen.table, slots);
  SetActive(START, QUIT, 1);
  SetActive(OVERLAY, NO, 0);

  for (int i = 0; i < 5; ++i) {
    // Relies on START to QUIT being consecutive: i = 4 gives type 5 and slot 5, which is QUIT.
    sButtons[i] = MenuButton{START + i, &sScreen.pool[START + i], {}, false};
  }
  sDialogButtons[0] = MenuButton{YES, &sScreen.pool[YES], {}, false};
  sDialogButtons[1] = MenuButton{NO, &sScreen.pool[NO], {}, false};
  MenuPageInit(&sPage, sButtons, 5, NONE, NONE);
  MenuPageInit(&sDialog, sDialogButtons, 2, NONE, NONE);
}

static void UpdateMainPage() {
  if (gPointerActive) {
    // While the pointer is active the keys are not read. Otherwise Return counts only if
    // MenuPageCycleKeys returned false, so one step never both moves the selection and activates
    // it.
    Activate(MenuPagePointer(&sPage, &sScreen.starTarget));
  } else if (!MenuPageCycleKeys(&sPage, sCycle, 5) && KVInputCheckTriggered(KV_VK_RETURN)) {
    Activate(sPage.selection);
  }
}

static void UpdateDialog() {
  const int answer = MenuQuestionUpdate(&sDialog, &sScreen.starTarget, YES, NO);
  if (answer == MENU_QUESTION_CLOSED) {
    CloseDialog();
  } else {
    Activate(answer);
  }
}

void MainMenuUpdate() {
  // Escape on the menu itself ends the program without asking.
  if (!KVSysDoesWindowExist() || (!sDialogOpen && KVInputCheckTriggered(KV_VK_ESCAPE))) {
    // The step is not cut short here: input, button sizes and stars are still updated.
    gStateNext = STATE_QUIT;
  }
  UpdatePointer();
  if (!sDialogOpen) {
    UpdateMainPage();
  } else {
    UpdateDialog();
  }
  // The page left open re-sizes its buttons; under the dialog Quit stays enlarged.
  if (!sDialogOpen) {
    MenuPageTransforms(&sPage, 1.2f, 0.0f, 0.0f);
  } else {
    // sDialogOpen is read anew after the input, so the step that opens the dialog already sizes
    // the dialog's buttons.
    MenuPageTransforms(&sDialog, 1.2f, 0.0f, 0.0f);
  }
  UpdateParticles(sScreen.stars, STARS);
}

void MainMenuDraw() {
  BackgroundDraw();
  const int lit[] = {sPage.selection, sDialog.selection};
  // The title, and under the open dialog the whole menu with the dark backdrop, stand still:
  // they go into the kept picture with the background.
  const int stillSlots = sDialogOpen ? QUESTION : START;
  // With the dialog closed stillSlots is 1, the title alone; with it open it is 7, slots 0 to 6,
  // which leaves out the question and its two answers.
  MenuDrawPoolOverStill(sScreen.pool, SLOTS, stillSlots, lit, 2, OVERLAY);
  DrawParticles(sScreen.stars, STARS);
}

void MainMenuFree() { SlotTableFree(&sScreen.table); }

void MainMenuUnload() {
  SlotTableUnload(&sScreen.table);
  BackgroundUnload();
}

MenuScreenView MainMenuView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sPage.selection,
                        sDialog.selection, sDialogOpen};
}
