// The level of a code, before it is flown: its name and what its maker's clear says once the
// run has been flown unseen ("cleared by its maker in 34.2 s, 3 stars", or "not cleared by its
// maker"), with FLY, and WATCH and RACE for a clear that verified; BACK leads where the level's
// Continue does (the main menu, or the editor the code was pasted into).
#include <cstdio>
#include <cstring>

#include "Background.h"
#include "CustomLevel.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "LevelCodeScreen.h"
#include "LevelTable.h"
#include "MakerClear.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "Replay.h"
#include "ReplayCommand.h"
#include "RunCommand.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
#include "States.h"

namespace {

enum { FLY = 0, WATCH = 1, RACE = 2, BACK = 3, NONE = 4 };
enum { ARCHETYPES = 20, SLOTS = 4, STARS = 300 };

ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;
MenuButton sButtons[SLOTS];
MenuPage sPage;
MenuText sName = {-1, -1, 40}, sLine = {-1, -1, 26};
const int sCycle[] = {FLY, WATCH, RACE, BACK}, sUnclearedCycle[] = {FLY, BACK};
bool sCleared;

void Act(int button) {
  const Replay* run = MakerClearRun();
  switch (button) {
    case FLY: gStateNext = STATE_LEVEL_CUSTOM; break;
    case WATCH:
    case RACE:
      if (!run) break;
      // Watched, then raced by its result screen's Retry, as a watched run code is.
      ReplayRace(ReplayCheckedRun(), ReplayChecked());
      if (button == WATCH) {
        RunWatchingShared(true);
        ReplayWatch(*run);
      } else {
        gStateNext = STATE_LEVEL_CUSTOM;
      }
      break;
    case BACK: gStateNext = LevelDefOf(STATE_LEVEL_CUSTOM)->continueTo; break;
    default: break;
  }
}

}  // namespace

void LevelCodeLoad() {
  // First, while nothing of this screen is loaded: the run flown unseen against its level.
  MakerClearCheck();
  static const ArchetypeDef archetypes[] = {
      {FLY, 2, "Art Asset/Menu/Buttons/Fly.png"},
      {WATCH, 2, "Art Asset/Menu/Buttons/Watch.png"},
      {RACE, 2, "Art Asset/Menu/Buttons/Race.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
  sName = MenuTextLoad(sName.size);
  sLine = MenuTextLoad(sLine.size);
}

void LevelCodeInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();
  MenuHoverSoundReset();
  static const SlotDef slots[] = {{FLY, 240, 58, 0, 20},
                                   {WATCH, 240, 58, 0, -70},
                                   {RACE, 240, 58, 0, -160},
                                   {BACK, 200, 58, -500, -310}};
  SlotTableInit(&sScreen.table, slots);
  sCleared = MakerClearRun() != nullptr;
  sScreen.pool[WATCH].active = sScreen.pool[RACE].active = sCleared;
  for (int i = 0; i < SLOTS; ++i) sButtons[i] = MenuButton{i, &sScreen.pool[i], {}, false};
  // Without a clear the page is FLY and BACK only.
  if (!sCleared) sButtons[1] = sButtons[BACK];
  MenuPageInit(&sPage, sButtons, sCleared ? 4 : 2, NONE, FLY);
}

void LevelCodeUpdate() {
  UpdatePointer();
  if (KVInputCheckTriggered(KV_VK_ESCAPE) || KVInputCheckTriggered(KV_VK_BACK)) {
    Act(BACK);
  } else if (gPointerActive) {
    Act(MenuPagePointer(&sPage, &sScreen.starTarget));
  } else if (!MenuPageCycleKeys(&sPage, sCleared ? sCycle : sUnclearedCycle, sCleared ? 4 : 2) &&
             (KVInputCheckTriggered(KV_VK_RETURN) || KVInputCheckTriggered(KV_VK_SPACE))) {
    Act(sPage.selection);
  }
  MenuPageTransforms(&sPage, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sScreen.stars, STARS);
}

void LevelCodeDraw() {
  BackgroundDraw();
  const int lit[] = {sPage.selection};
  MenuDrawPoolOverStill(sScreen.pool, SLOTS, 0, lit, 1, -1);
  MenuPrintCentred(sName, 0, 200, 1.0f, 1.0f, 1.0f, CustomLevelPlayed()->name);
  // A clear in the gold of what is precious, none in the menus' cyan.
  if (sCleared) MenuPrintCentred(sLine, 0, 120, 1.0f, 0.85f, 0.4f, MakerClearLine());
  else MenuPrintCentred(sLine, 0, 120, 0.44f, 0.89f, 1.0f, MakerClearLine());
  DrawParticles(sScreen.stars, STARS);
}

void LevelCodeFree() { SlotTableFree(&sScreen.table); }

void LevelCodeUnload() {
  SlotTableUnload(&sScreen.table);
  BackgroundUnload();
  MenuTextUnload(&sName);
  MenuTextUnload(&sLine);
}

MenuScreenView LevelCodeView() {
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sPage.selection, NONE, false};
}
