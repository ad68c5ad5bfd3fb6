// The options screen: REMEMBER PROGRESS, full screen and mute, each a label with a check box,
// the music's and the effects' volume, each a label with a meter, Back, and Controls and
// Assist, which show the controls page or the assist page in the screen's place.
#include "AssistPage.h"
#include "Audio.h"
#include "Background.h"
#include "ControlsPage.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "Progress.h"
#include "ScreenStorage.h"
#include "SlotTable.h"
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
  // Stands for no selected row. It lies among the types in use, so no archetype may be given the
  // number 6.
  NONE = 6,
  CONTROLS = 7,
  MUSIC = 8,
  EFFECTS = 9,
  // One archetype serves both volume meters, just as BOX_OFF and BOX_ON each serve three rows;
  // only the slots tell them apart.
  METER = 10,
  ASSIST = 11,
  REMEMBER = 12
};
// Slots of the pool.
enum {
  // These numbers are the positions in the slots table of OptionsInit, with the heading at 0. They
  // differ from the types: BACK is type 5 but sits in slot 7. Moving an entry in the table means
  // renumbering here.
  SLOT_FULL_SCREEN = 1,
  SLOT_MUTE = 2,
  SLOT_FULL_SCREEN_OFF = 3,
  SLOT_FULL_SCREEN_ON = 4,
  SLOT_MUTE_OFF = 5,
  SLOT_MUTE_ON = 6,
  SLOT_BACK = 7,
  SLOT_CONTROLS = 8,
  SLOT_MUSIC = 9,
  SLOT_EFFECTS = 10,
  SLOT_MUSIC_METER = 11,
  SLOT_EFFECTS_METER = 12,
  SLOT_ASSIST = 13,
  SLOT_REMEMBER = 14,
  SLOT_REMEMBER_OFF = 15,
  SLOT_REMEMBER_ON = 16
};
// SLOTS is the last slot, 16, plus one, so a further row has to raise it.
enum { ARCHETYPES = 20, SLOTS = 17, STARS = 500 };

static ScreenStorage<ARCHETYPES, SLOTS, STARS> sScreen;

static MenuButton sButtons[8];
// At most one of sOnControls and sOnAssist is true, since each is set only in the branch where
// both are false. While one is set, its page gets the input and is drawn instead of the rows.
static bool sOnControls;
static bool sOnAssist;
static MenuPage sPage;

// The boxes and meters always show the settings, whichever screen changed them.
static void ShowTicks() {
  ShowSettings(&sScreen.pool[SLOT_FULL_SCREEN_OFF], &sScreen.pool[SLOT_FULL_SCREEN_ON],
               &sScreen.pool[SLOT_MUTE_OFF], &sScreen.pool[SLOT_MUTE_ON]);
  ShowVolumes(&sScreen.pool[SLOT_MUSIC_METER], &sScreen.pool[SLOT_EFFECTS_METER]);
  // The two boxes lie on the same spot, so exactly one of them may be active.
  sScreen.pool[SLOT_REMEMBER_OFF].active = gRememberProgress ? 0 : 1;
  sScreen.pool[SLOT_REMEMBER_ON].active = gRememberProgress ? 1 : 0;
}

// Filled by position, not by name: the order must follow the fields of MenuOptionsRows.
static const MenuOptionsRows kRows = {FULL_SCREEN, MUTE, MUSIC, EFFECTS, BACK, CONTROLS, ASSIST, REMEMBER};

void OptionsLoad() {
  static const ArchetypeDef archetypes[] = {
      {HEADING, 1, "Art Asset/Menu/Buttons/optionsHeader.png"},
      {FULL_SCREEN, 2, "Art Asset/Menu/Buttons/FullScreen.png"},
      {MUTE, 2, "Art Asset/Menu/Buttons/Mute.png"},
      {BOX_OFF, 1, "Art Asset/Menu/Buttons/CheckBoxOff.png"},
      {BOX_ON, 1, "Art Asset/Menu/Buttons/CheckBoxOn.png"},
      {BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
      {CONTROLS, 2, "Art Asset/Menu/Buttons/Controls.png"},
      {MUSIC, 2, "Art Asset/Menu/Buttons/Music.png"},
      {EFFECTS, 2, "Art Asset/Menu/Buttons/Effects.png"},
      {REMEMBER, 2, "Art Asset/Menu/Buttons/RememberProgress.png"},
      {METER, VOLUME_STEPS + 1, "Art Asset/Menu/Buttons/Volume.png"},
      {ASSIST, 2, "Art Asset/Menu/Buttons/Assist.png"},
  };
  BackgroundLoad();
  SlotTableLoad(&sScreen.table, archetypes);
  // Both inner pages are loaded along with this screen, so opening one later takes only its Init.
  ControlsPageLoad();
  AssistPageLoad();
}

void OptionsInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();

  static const SlotDef slots[] = {
      {HEADING, 559, 106, 0, 265},  {FULL_SCREEN, 414, 58, -100, 35}, {MUTE, 181, 57, -220, -75},
      {BOX_OFF, 106, 106, 250, 35}, {BOX_ON, 106, 106, 250, 35},      {BOX_OFF, 106, 106, 250, -75},
      {BOX_ON, 106, 106, 250, -75}, {BACK, 200, 58, -500, -310},    {CONTROLS, 240, 58, 460, -310},
      {MUSIC, 220, 57, -200, -160}, {EFFECTS, 280, 57, -170, -235},
      {METER, 210, 60, 250, -160},  {METER, 210, 60, 250, -235},
      {ASSIST, 240, 58, 0, -310},
      {REMEMBER, 560, 58, -130, 145}, {BOX_OFF, 106, 106, 250, 145}, {BOX_ON, 106, 106, 250, 145},
  };
  SlotTableInit(&sScreen.table, slots);
  // Has to follow SlotTableInit, because it sets the active flags of slots that the table fills.
  ShowTicks();

  // A button's list holds what belongs to its label: here both boxes, although only one shows at a
  // time, for a volume row its meter, and for Back, Controls and Assist nothing.
  sButtons[0] = MenuButton{FULL_SCREEN, &sScreen.pool[SLOT_FULL_SCREEN],
                           {&sScreen.pool[SLOT_FULL_SCREEN_OFF],
                            &sScreen.pool[SLOT_FULL_SCREEN_ON]},
                           false};
  sButtons[1] = MenuButton{MUTE, &sScreen.pool[SLOT_MUTE],
                           {&sScreen.pool[SLOT_MUTE_OFF], &sScreen.pool[SLOT_MUTE_ON]}, false};
  sButtons[2] = MenuButton{BACK, &sScreen.pool[SLOT_BACK], {}, false};
  sButtons[3] = MenuButton{CONTROLS, &sScreen.pool[SLOT_CONTROLS], {}, false};
  sButtons[4] = MenuButton{MUSIC, &sScreen.pool[SLOT_MUSIC], {&sScreen.pool[SLOT_MUSIC_METER]}, false};
  sButtons[5] =
      MenuButton{EFFECTS, &sScreen.pool[SLOT_EFFECTS], {&sScreen.pool[SLOT_EFFECTS_METER]}, false};
  sButtons[6] = MenuButton{ASSIST, &sScreen.pool[SLOT_ASSIST], {}, false};
  sButtons[7] = MenuButton{REMEMBER, &sScreen.pool[SLOT_REMEMBER],
                           {&sScreen.pool[SLOT_REMEMBER_OFF], &sScreen.pool[SLOT_REMEMBER_ON]},
                           false};
  // The count must match the entries filled above, 0 to 7.
  MenuPageInit(&sPage, sButtons, 8, NONE, NONE);
  // Both flags are static, so clearing them makes each arrival begin on the rows and not on an
  // inner page left open earlier.
  sOnControls = false;
  sOnAssist = false;
}

void OptionsUpdate() {
  UpdatePointer();
  if (sOnControls) {
    // ControlsPageUpdate returns true when its page is done, hence the negation; AssistPageUpdate
    // is used the same way.
    sOnControls = !ControlsPageUpdate(&sScreen.starTarget, 0.0f, 0.0f);
    // Back on the screen with nothing selected, as on arrival.
    if (!sOnControls) sPage.selection = NONE;
  } else if (sOnAssist) {
    sOnAssist = !AssistPageUpdate(&sScreen.starTarget, 0.0f, 0.0f);
    if (!sOnAssist) sPage.selection = NONE;
  } else {
    // Reached only with no inner page open, so the rows cannot react to input meant for one.
    const int chosen = MenuOptionsUpdate(&sPage, &sScreen.starTarget, kRows);
    if (chosen == BACK || chosen == MENU_OPTIONS_LEFT) {
      gStateNext = STATE_MAIN_MENU;
    } else if (chosen == CONTROLS) {
      // Init comes before the flag hands over control. The page gets its first update in the next
      // step, as this one has already taken the branch for the rows.
      ControlsPageInit();
      sOnControls = true;
    } else if (chosen == ASSIST) {
      AssistPageInit();
      sOnAssist = true;
    }
  }
  // Runs after the input and whichever page is open, so a setting changed in this step shows in
  // the boxes and meters at once.
  ShowTicks();
  ProgressKeep();
  MenuPageTransforms(&sPage, 1.2f, 0.0f, 0.0f);
  UpdateParticles(sScreen.stars, STARS);
}

void OptionsDraw() {
  BackgroundDraw();
  // The background stands still: the engine keeps it.
  KVGfxScreenCopyKeep();
  // Tests the flags in the same order as OptionsUpdate, so the page drawn is the one that gets the
  // input.
  if (sOnControls) ControlsPageDraw();
  else if (sOnAssist) AssistPageDraw();
  else MenuDrawPool(sScreen.pool, SLOTS, &sPage.selection, 1, -1);
  DrawParticles(sScreen.stars, STARS);
}

void OptionsFree() {
  SlotTableFree(&sScreen.table);
  // The inner pages are freed with the screen, whether or not they were opened during the visit.
  ControlsPageFree();
  AssistPageFree();
}

void OptionsUnload() {
  SlotTableUnload(&sScreen.table);
  ControlsPageUnload();
  AssistPageUnload();
  BackgroundUnload();
}

MenuScreenView OptionsView() {
  // This screen has no dialog, so NONE and false stand where the main menu passes its dialog's
  // selection and open flag.
  return MenuScreenView{sScreen.pool, SLOTS, sScreen.stars, STARS, sPage.selection, NONE, false};
}
