// How to play: one full-window picture of the instructions and a Back button.
#include <cstring>

#include "GameState.h"
#include "KVGraphics.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "States.h"

enum { PICTURE = 0, BACK = 1, NONE = 2, STAR = 12 };
enum { ARCHETYPES = 20, SLOTS = 2, STARS = 100 };

static GameObject sArchetypes[ARCHETYPES];
static ObjectInstance sPool[SLOTS];
static Particle sStars[STARS];
static unsigned sStarCursor = 0;
static const MenuStars sStarTarget = {sStars, &sStarCursor, STARS, 0.0f, 0.0f};
static MenuBackButton sBack;

void HowToPlayLoad() {
  memset(sArchetypes, 0, sizeof sArchetypes);
  memset(sPool, 0, sizeof sPool);
  const unsigned white = 0xFFFFFFFF;
  CreateMesh(PICTURE, sArchetypes, 1, "Art Asset/Menu/HowToPlay/H2P.png", white);
  CreateMesh(BACK, sArchetypes, 2, "Art Asset/Menu/Buttons/Back.png", white);
  CreateMesh(STAR, sArchetypes, 1, "Art Asset/Menu/Star.png", white);
}

void HowToPlayInit() {
  gHoverSoundPlayed = false;
  KVGfxSetCamPosition(0.0f, 0.0f);

  const KVVec2 pictureSize = {1280.0f, 720.0f};
  const KVVec2 backSize = {200.0f, 58.0f};
  const KVVec2 backPos = {-500.0f, -310.0f};
  CreateInstance(PICTURE, &pictureSize, nullptr, nullptr, 0.0f, sArchetypes, sPool, SLOTS, 0, 0,
                 1);
  CreateInstance(BACK, &backSize, &backPos, nullptr, 0.0f, sArchetypes, sPool, SLOTS, 0, 0, 1);
  MenuBackButtonInit(&sBack, &sPool[BACK], BACK, NONE);

  const KVVec2 starSize = {20.0f, 20.0f};
  FillParticles(STAR, &starSize, sArchetypes, sStars, STARS);
}

void HowToPlayUpdate() {
  UpdatePointer();
  if (MenuBackButtonUpdate(&sBack, &sStarTarget)) gStateNext = STATE_MAIN_MENU;
  MenuSetButtonTransform(sBack.instance, sBack.selection == BACK, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sStars, STARS);
}

void HowToPlayDraw() {
  MenuDrawPool(sPool, SLOTS, &sBack.selection, 1, -1);
  DrawParticles(sStars, STARS);
}

void HowToPlayFree() {
  DeactivateInstances(sPool, SLOTS);
  DeactivateParticles(sStars, STARS);
}

void HowToPlayUnload() { FreeArchetypes(sArchetypes, ARCHETYPES); }

MenuScreenView HowToPlayView() {
  return MenuScreenView{sPool, SLOTS, sStars, STARS, sBack.selection, NONE, false};
}
