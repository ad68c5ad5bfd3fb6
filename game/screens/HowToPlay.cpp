// How to play: one full-window picture of the instructions over the menus' backdrop and a Back
// button. The picture shows the hand in use: the keys and the mouse, the touch controls, or a
// pad's sticks and buttons as its maker labels them, as parts over what every hand shares; the
// keys' parts show the keys as they are bound.
#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "Prompts.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "States.h"

// The picture's parts from PARTS in kParts' order; the bound keys' caps after.
enum { PICTURE = 0, BACK = 1, NONE = 2, PARTS = 3, KEYS_THRUST = 7, KEYS_BEAM = 8 };
enum { ARCHETYPES = 20, SLOTS = 2, STARS = 100 };

// Where the keys' picture leaves room for the bound keys (assets/art/screens.py,
// help_key_places at 104 to 598).
static const PromptKeyPlace kThrustPlaces[] = {
    {ACTION_UP, 101, 183}, {ACTION_LEFT, 67, 217}, {ACTION_DOWN, 101, 217}, {ACTION_RIGHT, 135, 217}};
static const PromptKeyPlace kBeamPlaces[] = {{ACTION_PULL, 532, 200}, {ACTION_PUSH, 532, 285}};
// Where the hands' pages differ (assets/art/screens.py, help_parts at 104 to 598): the flying
// and beam panels, the line under the panels, the escape panel, the stars.
static const PromptPart kParts[] = {{30, 104, 809, 308, PROMPT_HANDS},
                                    {380, 602, 600, 46, PROMPT_HANDS},
                                    {852, 104, 398, 308, 2},
                                    {30, 426, 1220, 172, 2}};
enum { PART_COUNT = sizeof kParts / sizeof kParts[0] };
static_assert(PARTS + PART_COUNT == KEYS_THRUST, "a part's picture for each place");

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;
static MenuBackButton sBack;

void HowToPlayLoad() {
  static const ArchetypeDef archetypes[] = {
      {PICTURE, 1, "Art Asset/Menu/HowToPlay/H2P.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
      {PARTS, PROMPT_HANDS, "Art Asset/Menu/HowToPlay/H2P_Controls.png"},
      {PARTS + 1, PROMPT_HANDS, "Art Asset/Menu/HowToPlay/H2P_Line.png"},
      {PARTS + 2, 2, "Art Asset/Menu/HowToPlay/H2P_Escape.png"},
      {PARTS + 3, 2, "Art Asset/Menu/HowToPlay/H2P_Stars.png"},
      {KEYS_THRUST, PROMPT_KEY_FRAMES, "Art Asset/Menu/Prompts/Keys30.png"},
      {KEYS_BEAM, PROMPT_KEY_FRAMES, "Art Asset/Menu/Prompts/Keys38.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
}

void HowToPlayInit() {
  MenuHoverSoundReset();
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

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
  GameObject* a = sScreen.archetypes;
  const ObjectInstance& picture = sScreen.pool[PICTURE];
  BackgroundDraw();
  // The instructions never move: the page with the hand's parts and the bound keys is drawn
  // once, kept and put back each frame (a new hand or binding draws and keeps it anew).
  MenuDrawPool(sScreen.pool, BACK, &sBack.selection, 1, -1);
  PromptDrawParts({&a[PARTS], 1280, 720, kParts, PART_COUNT}, picture.transform);
  PromptDrawKeys({&a[KEYS_THRUST], 30, 1280, 720, kThrustPlaces, 4}, picture.transform);
  PromptDrawKeys({&a[KEYS_BEAM], 38, 1280, 720, kBeamPlaces, 2}, picture.transform);
  KVGfxScreenCopyKeep();
  MenuDrawPool(sScreen.pool + BACK, SLOTS - BACK, &sBack.selection, 1, -1);
  DrawParticles(sScreen.stars, STARS);
}

void HowToPlayFree() { SlotTableFree(&sScreen.table); }

void HowToPlayUnload() {
  SlotTableUnload(&sScreen.table);
  BackgroundUnload();
}

MenuScreenView HowToPlayView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sBack.selection, NONE, false};
}
