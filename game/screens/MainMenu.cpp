// The main menu: the title and five buttons over the scrolling background, and the quit dialog.
#include <cstring>

#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "States.h"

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
  NONE = 10,
  STAR = 12
};
enum { ARCHETYPES = 20, SLOTS = 17, STARS = 500 };

static GameObject sArchetypes[ARCHETYPES];
static ObjectInstance sPool[SLOTS];
static Particle sStars[STARS];
static unsigned sStarCursor = 0;
static const MenuStars sStarTarget = {sStars, &sStarCursor, STARS, 0.0f, 0.0f};

static MenuButton sButtons[5];
static MenuButton sDialogButtons[2];
static MenuPage sPage;
static MenuPage sDialog;
static bool sDialogOpen = false;

static const int sCycle[] = {START, HOW_TO_PLAY, OPTIONS, CREDITS, QUIT};

static void SetActive(int first, int last, int active) {
  for (int i = first; i <= last; ++i) sPool[i].active = active;
}

static void OpenDialog() {
  sDialogOpen = true;
  SetActive(OVERLAY, NO, 1);
}

static void CloseDialog() {
  sDialogOpen = false;
  sPage.selection = NONE;
  sDialog.selection = NONE;
  SetActive(START, QUIT, 1);
  SetActive(OVERLAY, NO, 0);
}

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
  memset(sArchetypes, 0, sizeof sArchetypes);
  memset(sPool, 0, sizeof sPool);
  BackgroundLoad();
  const unsigned white = 0xFFFFFFFF;
  CreateMesh(TITLE, sArchetypes, 1, "Art Asset/Menu/Farvane.png", white);
  CreateMesh(START, sArchetypes, 2, "Art Asset/Menu/Buttons/Start.png", white);
  CreateMesh(HOW_TO_PLAY, sArchetypes, 2, "Art Asset/Menu/Buttons/HowToPlay.png", white);
  CreateMesh(OPTIONS, sArchetypes, 2, "Art Asset/Menu/Buttons/Options.png", white);
  CreateMesh(CREDITS, sArchetypes, 2, "Art Asset/Menu/Buttons/Credits.png", white);
  CreateMesh(QUIT, sArchetypes, 2, "Art Asset/Menu/Buttons/Quit.png", white);
  CreateMesh(OVERLAY, sArchetypes, 1, nullptr, 0xFF000000);
  CreateMesh(QUESTION, sArchetypes, 1, "Art Asset/Menu/Buttons/ConfirmQuit.png", white);
  CreateMesh(YES, sArchetypes, 2, "Art Asset/Menu/Buttons/Yes.png", white);
  CreateMesh(NO, sArchetypes, 2, "Art Asset/Menu/Buttons/No.png", white);
  CreateMesh(STAR, sArchetypes, 1, "Art Asset/Menu/Star.png", white);
}

void MainMenuInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();
  gHoverSoundPlayed = false;
  sDialogOpen = false;

  const KVVec2 starSize = {20.0f, 20.0f};
  FillParticles(STAR, &starSize, sArchetypes, sStars, STARS);

  struct Slot {
    float w, h, x, y;
  };
  static const Slot slots[] = {
      {1009, 134, 0, 250}, {201, 58, 0, 100},  {488, 58, 0, 10},    {310, 58, 0, -80},
      {280, 58, 0, -170},  {150, 58, 0, -260}, {1280, 720, 0, 0},   {486, 74, 0, 150},
      {146, 71, -200, -50}, {133, 71, 200, -50},
  };
  for (int type = TITLE; type <= NO; ++type) {
    const KVVec2 size = {slots[type].w, slots[type].h};
    const KVVec2 pos = {slots[type].x, slots[type].y};
    CreateInstance(type, &size, &pos, nullptr, 0.0f, sArchetypes, sPool, SLOTS, 0, 0, 1);
  }
  SetActive(START, QUIT, 1);
  SetActive(OVERLAY, NO, 0);

  for (int i = 0; i < 5; ++i) sButtons[i] = MenuButton{START + i, &sPool[START + i], {}, false};
  sDialogButtons[0] = MenuButton{YES, &sPool[YES], {}, false};
  sDialogButtons[1] = MenuButton{NO, &sPool[NO], {}, false};
  MenuPageInit(&sPage, sButtons, 5, NONE, NONE);
  MenuPageInit(&sDialog, sDialogButtons, 2, NONE, NONE);
}

static void UpdateMainPage() {
  if (gPointerActive) {
    Activate(MenuPagePointer(&sPage, &sStarTarget));
  } else if (!MenuPageCycleKeys(&sPage, sCycle, 5) && KVInputCheckTriggered(KV_VK_RETURN)) {
    Activate(sPage.selection);
  }
}

static void UpdateDialog() {
  if (gPointerActive) {
    Activate(MenuPagePointer(&sDialog, &sStarTarget));
  } else if (!MenuPageYesNoKeys(&sDialog, YES, NO)) {
    if (KVInputCheckTriggered(KV_VK_ESCAPE)) {
      CloseDialog();
    } else if (KVInputCheckTriggered(KV_VK_RETURN)) {
      Activate(sDialog.selection);
    }
  }
}

void MainMenuUpdate() {
  // Escape on the menu itself ends the program without asking.
  if (!KVSysDoesWindowExist() || (!sDialogOpen && KVInputCheckTriggered(KV_VK_ESCAPE))) {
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
    MenuPageTransforms(&sDialog, 1.2f, 0.0f, 0.0f);
  }
  UpdateParticles(sStars, STARS);
}

void MainMenuDraw() {
  BackgroundDraw();
  const int lit[] = {sPage.selection, sDialog.selection};
  MenuDrawPool(sPool, SLOTS, lit, 2, OVERLAY);
  DrawParticles(sStars, STARS);
}

void MainMenuFree() {
  DeactivateInstances(sPool, SLOTS);
  DeactivateParticles(sStars, STARS);
}

void MainMenuUnload() {
  FreeArchetypes(sArchetypes, ARCHETYPES);
  BackgroundUnload();
}

MenuScreenView MainMenuView() {
  return MenuScreenView{sPool, SLOTS, sStars, STARS, sPage.selection, sDialog.selection,
                        sDialogOpen};
}
