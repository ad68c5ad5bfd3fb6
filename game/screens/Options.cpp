// The options screen: full screen and mute, each a label with a check box, and Back.
#include <cstring>

#include "Audio.h"
#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "Settings.h"
#include "States.h"

// Archetype types; the rows are selected by their label's type.
enum {
  HEADING = 0,
  FULL_SCREEN = 1,
  MUTE = 2,
  BOX_OFF = 3,
  BOX_ON = 4,
  BACK = 5,
  NONE = 6,
  STAR = 12
};
// Slots of the pool.
enum {
  SLOT_FULL_SCREEN = 1,
  SLOT_MUTE = 2,
  SLOT_FULL_SCREEN_OFF = 3,
  SLOT_FULL_SCREEN_ON = 4,
  SLOT_MUTE_OFF = 5,
  SLOT_MUTE_ON = 6,
  SLOT_BACK = 7
};
enum { ARCHETYPES = 20, SLOTS = 13, STARS = 500 };

static GameObject sArchetypes[ARCHETYPES];
static ObjectInstance sPool[SLOTS];
static Particle sStars[STARS];
static unsigned sStarCursor = 0;
static const MenuStars sStarTarget = {sStars, &sStarCursor, STARS, 0.0f, 0.0f};

static MenuButton sButtons[3];
static MenuPage sPage;
static const int sCycle[] = {FULL_SCREEN, MUTE, BACK};

// The boxes always show the settings, whichever screen changed them.
static void ShowSettings() {
  ShowCheckBox(&sPool[SLOT_FULL_SCREEN_OFF], &sPool[SLOT_FULL_SCREEN_ON], gFullScreen);
  ShowCheckBox(&sPool[SLOT_MUTE_OFF], &sPool[SLOT_MUTE_ON], gSoundMuted);
}

static void Activate(int row) {
  switch (row) {
    case FULL_SCREEN: ToggleFullScreen(); break;
    case MUTE: ToggleMute(); break;
    case BACK: gStateNext = STATE_MAIN_MENU; break;
    default: break;
  }
}

void OptionsLoad() {
  memset(sArchetypes, 0, sizeof sArchetypes);
  memset(sPool, 0, sizeof sPool);
  BackgroundLoad();
  const unsigned white = 0xFFFFFFFF;
  CreateMesh(HEADING, sArchetypes, 1, "Art Asset/Menu/Buttons/optionsHeader.png", white);
  CreateMesh(FULL_SCREEN, sArchetypes, 2, "Art Asset/Menu/Buttons/FullScreen.png", white);
  CreateMesh(MUTE, sArchetypes, 2, "Art Asset/Menu/Buttons/Mute.png", white);
  CreateMesh(BOX_OFF, sArchetypes, 1, "Art Asset/Menu/Buttons/CheckBoxOff.png", white);
  CreateMesh(BOX_ON, sArchetypes, 1, "Art Asset/Menu/Buttons/CheckBoxOn.png", white);
  CreateMesh(BACK, sArchetypes, 2, "Art Asset/Menu/Buttons/Back.png", white);
  CreateMesh(STAR, sArchetypes, 1, "Art Asset/Menu/Star.png", white);
}

void OptionsInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  const KVVec2 starSize = {20.0f, 20.0f};
  FillParticles(STAR, &starSize, sArchetypes, sStars, STARS);

  struct Slot {
    int type;
    float w, h, x, y;
  };
  static const Slot slots[] = {
      {HEADING, 559, 106, 0, 240},    {FULL_SCREEN, 414, 58, -100, 35},
      {MUTE, 181, 57, -220, -75},     {BOX_OFF, 106, 106, 250, 60},
      {BOX_ON, 106, 106, 250, 60},    {BOX_OFF, 106, 106, 250, -50},
      {BOX_ON, 106, 106, 250, -50},   {BACK, 200, 58, -500, -310},
  };
  for (const Slot& s : slots) {
    const KVVec2 size = {s.w, s.h};
    const KVVec2 pos = {s.x, s.y};
    CreateInstance(s.type, &size, &pos, nullptr, 0.0f, sArchetypes, sPool, SLOTS, 0, 0, 1);
  }
  ShowSettings();

  sButtons[0] = MenuButton{FULL_SCREEN, &sPool[SLOT_FULL_SCREEN],
                           {&sPool[SLOT_FULL_SCREEN_OFF], &sPool[SLOT_FULL_SCREEN_ON]}, false};
  sButtons[1] = MenuButton{MUTE, &sPool[SLOT_MUTE], {&sPool[SLOT_MUTE_OFF], &sPool[SLOT_MUTE_ON]},
                           false};
  sButtons[2] = MenuButton{BACK, &sPool[SLOT_BACK], {}, false};
  MenuPageInit(&sPage, sButtons, 3, NONE, NONE);
}

void OptionsUpdate() {
  UpdatePointer();
  if (gPointerActive) {
    Activate(MenuPagePointer(&sPage, &sStarTarget));
  } else if (!MenuPageCycleKeys(&sPage, sCycle, 3)) {
    if (KVInputCheckTriggered(KV_VK_BACK) || KVInputCheckTriggered(KV_VK_ESCAPE)) {
      gStateNext = STATE_MAIN_MENU;
    } else if (KVInputCheckTriggered(KV_VK_RETURN)) {
      Activate(sPage.selection);
    }
  }
  ShowSettings();
  MenuPageTransforms(&sPage, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sStars, STARS);
}

void OptionsDraw() {
  BackgroundDraw();
  MenuDrawPool(sPool, SLOTS, &sPage.selection, 1, -1);
  DrawParticles(sStars, STARS);
}

void OptionsFree() {
  DeactivateInstances(sPool, SLOTS);
  DeactivateParticles(sStars, STARS);
}

void OptionsUnload() {
  FreeArchetypes(sArchetypes, ARCHETYPES);
  BackgroundUnload();
}

MenuScreenView OptionsView() {
  return MenuScreenView{sPool, SLOTS, sStars, STARS, sPage.selection, NONE, false};
}
