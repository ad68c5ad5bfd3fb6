// How to play: one full-window picture of the instructions and a Back button.
#include "GameState.h"
#include "KVGraphics.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "SlotTable.h"
#include "States.h"

enum { PICTURE = 0, BACK = 1, NONE = 2 };
enum { ARCHETYPES = 20, SLOTS = 2, STARS = 100 };

static GameObject sArchetypes[ARCHETYPES];
static ObjectInstance sPool[SLOTS];
static Particle sStars[STARS];
static unsigned sStarCursor = 0;
static const MenuStars sStarTarget = {sStars, &sStarCursor, STARS, 0.0f, 0.0f};
static const SlotTable kScreen = {sArchetypes, ARCHETYPES, sPool, SLOTS,
                                  sStars, STARS, sArchetypes, ARCHETYPES};
static MenuBackButton sBack;

void HowToPlayLoad() {
  static const ArchetypeDef archetypes[] = {
      {PICTURE, 1, "Art Asset/Menu/HowToPlay/H2P.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
  };
  SlotTableLoad(&kScreen, archetypes, 2);
}

void HowToPlayInit() {
  gHoverSoundPlayed = false;
  KVGfxSetCamPosition(0.0f, 0.0f);
  KVGfxScreenCopyForget();

  static const SlotDef slots[] = {{PICTURE, 1280, 720, 0, 0}, {BACK, 200, 58, -500, -310}};
  SlotTableInit(&kScreen, slots, 2);
  MenuBackButtonInit(&sBack, &sPool[BACK], BACK, NONE);
}

void HowToPlayUpdate() {
  UpdatePointer();
  if (MenuBackButtonUpdate(&sBack, &sStarTarget)) gStateNext = STATE_MAIN_MENU;
  MenuSetButtonTransform(sBack.instance, sBack.selection == BACK, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sStars, STARS);
}

void HowToPlayDraw() {
  // The instructions never move: drawn once, kept and put back each frame.
  const StillPicture still = KVGfxScreenCopyDraw() ? StillPicture::kKept : StillPicture::kKeep;
  MenuDrawPoolOverStill(sPool, SLOTS, BACK, still, &sBack.selection, 1, -1);
  DrawParticles(sStars, STARS);
}

void HowToPlayFree() { SlotTableFree(&kScreen); }

void HowToPlayUnload() { SlotTableUnload(&kScreen); }

MenuScreenView HowToPlayView() {
  return MenuScreenView{sPool, SLOTS, sStars, STARS, sBack.selection, NONE, false};
}
