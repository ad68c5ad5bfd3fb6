// How to play: one full-window picture of the instructions and a Back button. The picture shows
// the hand in use: the keys and the mouse, the touch controls, or a pad's sticks and buttons as
// its maker labels them.
#include "Controls.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "States.h"

// The pads' pictures in PadLayoutFrame's order from PICTURE_PAD.
enum { PICTURE = 0, BACK = 1, NONE = 2, PICTURE_TOUCH = 3, PICTURE_PAD = 4 };
enum { ARCHETYPES = 20, SLOTS = 2, STARS = 100 };

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;
static MenuBackButton sBack;

void HowToPlayLoad() {
  static const ArchetypeDef archetypes[] = {
      {PICTURE, 1, "Art Asset/Menu/HowToPlay/H2P.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
      {PICTURE_TOUCH, 1, "Art Asset/Menu/HowToPlay/H2P_Touch.png"},
      {PICTURE_PAD, 1, "Art Asset/Menu/HowToPlay/H2P_Xbox.png"},
      {PICTURE_PAD + 1, 1, "Art Asset/Menu/HowToPlay/H2P_PlayStation.png"},
      {PICTURE_PAD + 2, 1, "Art Asset/Menu/HowToPlay/H2P_Nintendo.png"},
  };
  SlotTableLoad(&sScreen.table, archetypes);
}

void HowToPlayInit() {
  MenuHoverSoundReset();
  KVGfxSetCamPosition(0.0f, 0.0f);

  static const SlotDef slots[] = {{PICTURE, 1280, 720, 0, 0}, {BACK, 200, 58, -500, -310}};
  SlotTableInit(&sScreen.table, slots);
  MenuBackButtonInit(&sBack, &sScreen.pool[BACK], BACK, NONE);
}

void HowToPlayUpdate() {
  UpdatePointer();
  if (MenuBackButtonUpdate(&sBack, &sScreen.starTarget)) gStateNext = STATE_MAIN_MENU;
  MenuSetButtonTransform(sBack.instance, sBack.selection == BACK, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sScreen.stars, STARS);
}

void HowToPlayDraw() {
  const KVInputDevice device = KVInputLastDevice();
  const int picture = device == KV_DEVICE_TOUCH ? PICTURE_TOUCH
                      : device == KV_DEVICE_PAD ? PICTURE_PAD + PadLayoutFrame()
                                                : PICTURE;
  sScreen.pool[PICTURE].pObj = &sScreen.archetypes[picture];
  // The instructions never move: drawn once, kept and put back each frame.
  MenuDrawPoolOverStill(sScreen.pool, SLOTS, BACK, &sBack.selection, 1, -1);
  DrawParticles(sScreen.stars, STARS);
}

void HowToPlayFree() { SlotTableFree(&sScreen.table); }

void HowToPlayUnload() { SlotTableUnload(&sScreen.table); }

MenuScreenView HowToPlayView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sBack.selection, NONE, false};
}
