// The pause overlay. Its slots are offsets from the camera, so it stays put on screen over
// whatever part of the level the camera shows; its pages use the menus' buttons.
#include "Pause.h"

#include <initializer_list>

#include "AssistPage.h"
#include "Audio.h"
#include "Controls.h"
#include "ControlsPage.h"
#include "GameState.h"
#include "Hud.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "Prompts.h"
#include "Raycast.h"
#include "Replay.h"
#include "ScreenStorage.h"
#include "Settings.h"
#include "SlotTable.h"

enum { STAR_ARCHETYPES = 20 };

static GameObject sStarArchetypes[STAR_ARCHETYPES];
static ScreenStorage<PAUSE_ARCHETYPES, PAUSE_SLOTS, PAUSE_STARS> sScreen(sStarArchetypes);

// Written only by ShowPage, so the page and the active flags of the pool's slots change together.
static PausePage sPage = PAUSE_CLOSED;
// Read afresh at the top of PauseUpdate; the page functions place their buttons with it later in
// the same frame.
static float sCameraX, sCameraY;
// The count of unplugged pads at the last look. A pad is lost when the count has moved since,
// whatever its value.
static int sPadsRemovedSeen;

enum { kMainButtons = 5 };
static MenuButton sMainButtons[kMainButtons];
static MenuButton sOptionRows[7];
static MenuButton sQuitButtons[2];
static MenuPage sMain;
static MenuPage sOptions;
static MenuPage sQuit;
static MenuBackButton sBack;
// The order the arrow keys step through, which is the buttons' order on screen from top to bottom
// (y 50, -40, -130, -210, -290). RESTART's number, 17, does not follow the others, so the order is
// spelled out here.
static const int kMainCycle[] = {PAUSE_RESUME, PAUSE_HOW_TO_PLAY, PAUSE_OPTIONS, PAUSE_QUIT,
                                 PAUSE_RESTART};

// One bit for each slot: the help page's slots 0, 1, 6 and 7 give 1 + 2 + 64 + 128 = 195. The 24
// slots fit a 32-bit unsigned; a slot numbered 32 or more would not.
static constexpr unsigned SlotSet(std::initializer_list<int> slots) {
  unsigned set = 0;
  for (int slot : slots) set |= 1u << slot;
  return set;
}

// The slots each page shows, by PausePage. The options page starts with both unticked boxes;
// the settings then pick the box of each row.
static const unsigned kShownSlots[] = {
    0,
    SlotSet({PAUSE_OVERLAY, PAUSE_TITLE, PAUSE_RESUME, PAUSE_HOW_TO_PLAY, PAUSE_OPTIONS,
             PAUSE_QUIT, PAUSE_SLOT_RESTART}),
    SlotSet({PAUSE_OVERLAY, PAUSE_TITLE, PAUSE_HELP, PAUSE_BACK}),
    SlotSet({PAUSE_OVERLAY, PAUSE_TITLE, PAUSE_BACK, PAUSE_FULL_SCREEN,
             PAUSE_SLOT_FULL_SCREEN_OFF, PAUSE_SLOT_MUTE, PAUSE_SLOT_MUTE_OFF,
             PAUSE_SLOT_CONTROLS, PAUSE_SLOT_MUSIC, PAUSE_SLOT_EFFECTS, PAUSE_SLOT_MUSIC_METER,
             PAUSE_SLOT_EFFECTS_METER, PAUSE_SLOT_ASSIST}),
    SlotSet({PAUSE_OVERLAY, PAUSE_SLOT_CONFIRM_QUIT, PAUSE_SLOT_YES, PAUSE_SLOT_NO}),
    SlotSet({PAUSE_OVERLAY}),
    SlotSet({PAUSE_OVERLAY}),
};

void PauseLoad() {
  // The number in each row is the one the slots and buttons refer to. 15 has no row, since
  // PAUSE_NONE stands for no selection. The meter takes VOLUME_STEPS + 1 because a volume runs
  // from 0 to VOLUME_STEPS inclusive.
  static const ArchetypeDef archetypes[] = {
      {PAUSE_OVERLAY, 1, nullptr, 0xFF000000},
      {PAUSE_TITLE, 1, "Art Asset/Level/Pause/Paused.png"},
      {PAUSE_RESUME, 2, "Art Asset/Level/Pause/ResumeGame.png"},
      {PAUSE_HOW_TO_PLAY, 2, "Art Asset/Level/Pause/HowToPlay.png"},
      {PAUSE_HELP, 1, "Art Asset/Level/Pause/H2P.png"},
      {PAUSE_BACK, 2, "Art Asset/Level/Pause/Back.png"},
      {PAUSE_OPTIONS, 2, "Art Asset/Level/Pause/Options.png"},
      {PAUSE_QUIT, 2, "Art Asset/Level/Pause/QuitGame.png"},
      {PAUSE_FULL_SCREEN, 2, "Art Asset/Level/Pause/FullScreen.png"},
      {PAUSE_MUTE, 2, "Art Asset/Level/Pause/Mute.png"},
      {PAUSE_BOX_OFF, 1, "Art Asset/Level/Pause/CheckBoxOff.png"},
      {PAUSE_BOX_ON, 1, "Art Asset/Level/Pause/CheckBoxOn.png"},
      {PAUSE_CONFIRM_QUIT, 1, "Art Asset/Level/Pause/ConfirmQuit.png"},
      {PAUSE_YES, 2, "Art Asset/Level/Pause/Yes.png"},
      {PAUSE_NO, 2, "Art Asset/Level/Pause/No.png"},
      {PAUSE_CONTROLS, 2, "Art Asset/Level/Pause/Controls.png"},
      {PAUSE_RESTART, 2, "Art Asset/Level/Pause/Restart.png"},
      {PAUSE_MUSIC, 2, "Art Asset/Menu/Buttons/Music.png"},
      {PAUSE_EFFECTS, 2, "Art Asset/Menu/Buttons/Effects.png"},
      {PAUSE_METER, VOLUME_STEPS + 1, "Art Asset/Menu/Buttons/Volume.png"},
      {PAUSE_HELP_TOUCH, 1, "Art Asset/Level/Pause/H2P_Touch.png"},
      {PAUSE_ASSIST, 2, "Art Asset/Level/Pause/Assist.png"},
      {PAUSE_HELP_PAD, 1, "Art Asset/Level/Pause/H2P_Xbox.png"},
      {PAUSE_HELP_PAD + 1, 1, "Art Asset/Level/Pause/H2P_PlayStation.png"},
      {PAUSE_HELP_PAD + 2, 1, "Art Asset/Level/Pause/H2P_Nintendo.png"},
      {PAUSE_KEYS_THRUST, PROMPT_KEY_FRAMES, "Art Asset/Menu/Prompts/Keys30.png"},
      {PAUSE_KEYS_BEAM, PROMPT_KEY_FRAMES, "Art Asset/Menu/Prompts/Keys38.png"},
  };
  SlotTableLoad(&sScreen.table, archetypes);
  ControlsPageLoad();
  AssistPageLoad();
}

// Brings the boxes and meters in line with the settings. It works on the options page's slots, so
// it is called only while that page is the one shown.
static void ShowTicks() {
  ShowSettings(&sScreen.pool[PAUSE_SLOT_FULL_SCREEN_OFF], &sScreen.pool[PAUSE_SLOT_FULL_SCREEN_ON],
               &sScreen.pool[PAUSE_SLOT_MUTE_OFF], &sScreen.pool[PAUSE_SLOT_MUTE_ON]);
  ShowVolumes(&sScreen.pool[PAUSE_SLOT_MUSIC_METER], &sScreen.pool[PAUSE_SLOT_EFFECTS_METER]);
}

// Every page starts with nothing selected. Back is set up afresh too, so that the arrows
// select it again on a later visit to the help page.
static void ShowPage(PausePage page) {
  sMain.selection = sOptions.selection = sQuit.selection = PAUSE_NONE;
  MenuBackButtonInit(&sBack, &sScreen.pool[PAUSE_BACK], PAUSE_BACK, PAUSE_NONE);
  sPage = page;
  // Every slot is written, not just those of the new page, so nothing of the page before stays up.
  // For the quit page the set holds bits 0, 14, 15 and 16, and the other twenty slots go dark.
  for (int i = 0; i < PAUSE_SLOTS; ++i) {
    sScreen.pool[i].active = (int)((kShownSlots[page] >> i) & 1u);
  }
  // The boxes show the settings from the first frame of the page on.
  if (page == PAUSE_OPTIONS_PAGE) ShowTicks();
}

// Lays out the pool, points the buttons into it, hands the buttons to their pages and ends closed.
// ShowPage comes after the pages are set up because it clears their selections.
void PauseInit() {
  MenuHoverSoundReset();
  // A row's place in this list is its slot number, so the order must match the PAUSE_SLOT_ values
  // in Pause.h: PAUSE_MUTE stands twelfth and is slot 11. The ticked and unticked box of a setting
  // share one position, so switching which is active looks like ticking it.
  static const SlotDef slots[] = {
      {PAUSE_OVERLAY, 1280, 720, 0, 0},         {PAUSE_TITLE, 483, 106, 0, 240},
      {PAUSE_RESUME, 434, 50, 0, 50},           {PAUSE_HOW_TO_PLAY, 417, 50, 0, -40},
      {PAUSE_OPTIONS, 264, 50, 0, -130},        {PAUSE_QUIT, 326, 50, 0, -210},
      {PAUSE_HELP, 1280, 720, 0, 0},            {PAUSE_BACK, 200, 58, -500, -310},
      {PAUSE_FULL_SCREEN, 414, 58, -100, 35},   {PAUSE_BOX_OFF, 106, 106, 250, 35},
      {PAUSE_BOX_ON, 106, 106, 250, 35},        {PAUSE_MUTE, 181, 57, -220, -75},
      {PAUSE_BOX_OFF, 106, 106, 250, -75},      {PAUSE_BOX_ON, 106, 106, 250, -75},
      {PAUSE_CONFIRM_QUIT, 486, 74, 0, 150},    {PAUSE_YES, 146, 71, -200, -50},
      {PAUSE_NO, 133, 71, 200, -50},          {PAUSE_CONTROLS, 240, 58, 460, -310},
      {PAUSE_RESTART, 264, 50, 0, -290},
      {PAUSE_MUSIC, 220, 57, -200, -160},       {PAUSE_EFFECTS, 280, 57, -170, -235},
      {PAUSE_METER, 210, 60, 250, -160},        {PAUSE_METER, 210, 60, 250, -235},
      {PAUSE_ASSIST, 240, 58, 0, -310},
  };
  SlotTableInit(&sScreen.table, slots);
  // Far outside any level.
  for (Particle& star : sScreen.stars) star.pos = KVVec2{-9000.0f, 9000.0f};

  // From PAUSE_RESUME to PAUSE_QUIT the archetype and the slot have the same number, so one sum
  // serves both: i = 3 gives 5 for each.
  for (int i = 0; i < 4; ++i) {
    sMainButtons[i] = MenuButton{PAUSE_RESUME + i, &sScreen.pool[PAUSE_RESUME + i], {}, false};
  }
  // RESTART is archetype 17 but stands in slot 18, so it cannot be set by the loop above.
  sMainButtons[4] = MenuButton{PAUSE_RESTART, &sScreen.pool[PAUSE_SLOT_RESTART], {}, false};
  // A settings row answers to its label and to both of its boxes, shown or not.
  sOptionRows[0] = MenuButton{PAUSE_FULL_SCREEN, &sScreen.pool[PAUSE_FULL_SCREEN],
                              {&sScreen.pool[PAUSE_SLOT_FULL_SCREEN_OFF],
                               &sScreen.pool[PAUSE_SLOT_FULL_SCREEN_ON]},
                              false};
  // The button answers as archetype 9, while its label is slot 11; slot 9 is the unticked
  // full-screen box. The first field is therefore a PAUSE_ number and the pool index a PAUSE_SLOT_
  // number.
  sOptionRows[1] = MenuButton{PAUSE_MUTE, &sScreen.pool[PAUSE_SLOT_MUTE],
                              {&sScreen.pool[PAUSE_SLOT_MUTE_OFF], &sScreen.pool[PAUSE_SLOT_MUTE_ON]},
                              false};
  sOptionRows[2] = MenuButton{PAUSE_BACK, &sScreen.pool[PAUSE_BACK], {}, false};
  sOptionRows[3] = MenuButton{PAUSE_CONTROLS, &sScreen.pool[PAUSE_SLOT_CONTROLS], {}, false};
  sOptionRows[4] = MenuButton{PAUSE_MUSIC, &sScreen.pool[PAUSE_SLOT_MUSIC],
                              {&sScreen.pool[PAUSE_SLOT_MUSIC_METER]}, false};
  sOptionRows[5] = MenuButton{PAUSE_EFFECTS, &sScreen.pool[PAUSE_SLOT_EFFECTS],
                              {&sScreen.pool[PAUSE_SLOT_EFFECTS_METER]}, false};
  sQuitButtons[0] = MenuButton{PAUSE_YES, &sScreen.pool[PAUSE_SLOT_YES], {}, false};
  sQuitButtons[1] = MenuButton{PAUSE_NO, &sScreen.pool[PAUSE_SLOT_NO], {}, false};
  MenuPageInit(&sMain, sMainButtons, kMainButtons, PAUSE_NONE, PAUSE_NONE);
  sOptionRows[6] = MenuButton{PAUSE_ASSIST, &sScreen.pool[PAUSE_SLOT_ASSIST], {}, false};
  // The count is given by hand: a further row needs a larger sOptionRows and a larger number here.
  MenuPageInit(&sOptions, sOptionRows, 7, PAUSE_NONE, PAUSE_NONE);
  MenuPageInit(&sQuit, sQuitButtons, 2, PAUSE_NONE, PAUSE_NONE);
  ShowPage(PAUSE_CLOSED);
  // Start from the present count, so that a pad unplugged before this point does not open the
  // overlay on the first update.
  sPadsRemovedSeen = KVInputPadsRemoved();
}

// Opening leads to the main page, whether by the key or by itself. The alarm quieted here is
// brought back by Resume.
static void Open() {
  ShowPage(PAUSE_MAIN_PAGE);
  HudQuietAlarm(true);
  RaycastSilence();
}

// The alarm comes back at the volume it plays at; if it is not sounding this changes nothing.
static void Resume() {
  HudQuietAlarm(false);
  ShowPage(PAUSE_CLOSED);
}

// Carries out a button of any page, named by its archetype. PAUSE_NONE and the rows that are only
// settings, such as PAUSE_MUTE, reach the default and do nothing, so callers can pass on whatever
// the menu code returned.
static void Act(int button) {
  switch (button) {
    case PAUSE_RESUME: Resume(); break;
    case PAUSE_HOW_TO_PLAY: ShowPage(PAUSE_HELP_PAGE); break;
    case PAUSE_OPTIONS: ShowPage(PAUSE_OPTIONS_PAGE); break;
    case PAUSE_CONTROLS:
      // Set up on each visit, before the page is shown, so that it does not open as it was last
      // left.
      ControlsPageInit();
      ShowPage(PAUSE_CONTROLS_PAGE);
      break;
    case PAUSE_ASSIST:
      AssistPageInit();
      ShowPage(PAUSE_ASSIST_PAGE);
      break;
    case PAUSE_QUIT: ShowPage(PAUSE_QUIT_PAGE); break;
    case PAUSE_BACK:
    case PAUSE_NO: ShowPage(PAUSE_MAIN_PAGE); break;
    // This only asks for the state. The quit page stays open, so PauseUpdate still returns true
    // and the level does not move on in this frame.
    case PAUSE_YES: gStateNext = STATE_MAIN_MENU; break;
    case PAUSE_RESTART: gStateNext = STATE_RESTART; break;
    default: break;
  }
}

static void MainPage() {
  UpdateParticles(sScreen.stars, PAUSE_STARS);
  if (gPointerActive) {
    // While the pointer is in use it alone chooses, and the keys are not looked at.
    Act(MenuPagePointer(&sMain, &sScreen.starTarget));
  } else if (!MenuPageCycleKeys(&sMain, kMainCycle, kMainButtons) &&
             KVInputCheckTriggered(KV_VK_RETURN)) {
    // Reached only when the arrows did not move the selection in this frame, so Return acts on a
    // button that was already lit. With nothing selected this passes PAUSE_NONE, which does
    // nothing.
    Act(sMain.selection);
  }
  // Runs after PauseUpdate has given every slot the plain scale of 1.0, and replaces that for this
  // page's buttons.
  MenuPageTransforms(&sMain, 1.2f, sCameraX, sCameraY);
}

static void HelpPage() {
  // The help page has a single button, so it uses the back-button helper instead of a MenuPage.
  if (MenuBackButtonUpdate(&sBack, &sScreen.starTarget)) ShowPage(PAUSE_MAIN_PAGE);
  MenuSetButtonTransform(sBack.instance, sBack.selection == PAUSE_BACK, 1.2f, sCameraX, sCameraY);
  UpdateParticles(sScreen.stars, PAUSE_STARS);
}

static void OptionsPage() {
  UpdateParticles(sScreen.stars, PAUSE_STARS);
  static const MenuOptionsRows rows = {PAUSE_FULL_SCREEN, PAUSE_MUTE,     PAUSE_MUSIC,
                                       PAUSE_EFFECTS,     PAUSE_BACK,     PAUSE_CONTROLS,
                                       PAUSE_ASSIST};
  const int chosen = MenuOptionsUpdate(&sOptions, &sScreen.starTarget, rows);
  // Leaving the page without picking a row counts as BACK, so both ways lead to the main page
  // through Act.
  Act(chosen == MENU_OPTIONS_LEFT ? PAUSE_BACK : chosen);
  // Act may just have opened another page. Setting the boxes then would bring them up again over a
  // page whose slot set leaves them out.
  if (sPage == PAUSE_OPTIONS_PAGE) ShowTicks();
  MenuPageTransforms(&sOptions, 1.2f, sCameraX, sCameraY);
}

static void QuitPage() {
  UpdateParticles(sScreen.stars, PAUSE_STARS);
  const int answer = MenuQuestionUpdate(&sQuit, &sScreen.starTarget, PAUSE_YES, PAUSE_NO);
  if (answer == MENU_QUESTION_CLOSED) {
    // Closing the question without an answer has the same result as NO: the main page again.
    ShowPage(PAUSE_MAIN_PAGE);
  } else {
    Act(answer);
  }
  MenuPageTransforms(&sQuit, 1.2f, sCameraX, sCameraY);
}

// Flight stops by itself when the player cannot be flying: the window lost the focus or went
// to the task bar, the page was hidden, or the pad in hand was unplugged. (The game used to fly
// on, and the player came back to oxygen spent and stars lost unseen.)
static bool PlayerLookedAway() {
  const int removed = KVInputPadsRemoved();
  const bool padLost = removed != sPadsRemovedSeen;
  // Remembered at once, so one unplugging is reported once: a count going from 2 to 3 gives true,
  // and the next frame compares 3 with 3.
  sPadsRemovedSeen = removed;
  return padLost || !gKVSysAppActive;
}

// Called through play, open or closed. It first settles whether the overlay opens or closes, then
// the restart, and only then runs the page that is open.
bool PauseUpdate(bool flying) {
  KVGfxGetCamPosition(&sCameraX, &sCameraY);
  // Placed while closed too, so that a page opened further down is already at the camera in its
  // first frame.
  for (ObjectInstance& slot : sScreen.pool) {
    SetOffsetScaledTransform(&slot, 1.0f, sCameraX, sCameraY);
  }

  // PlayerLookedAway must stay first in the condition, so that it runs every frame and keeps its
  // pad count current. Behind `flying`, a pad unplugged during the tour would open the overlay as
  // soon as flight began.
  if (PlayerLookedAway() && flying && sPage == PAUSE_CLOSED) {
    Open();
  } else if (ActionTriggered(ACTION_PAUSE)) {
    // The pause key opens the overlay or closes it from the main page. On the other pages it has
    // no effect here; those pages handle their own way back.
    if (sPage == PAUSE_CLOSED) {
      Open();
    } else if (sPage == PAUSE_MAIN_PAGE) {
      Resume();
      // The level goes on in this same frame; nothing below is run.
      return false;
    }
  }
  // Every play frame, so the cursor stays shown through play.
  UpdatePointer();
  // The quick retry, from the tour or flight; a watched replay ends by any key instead.
  if (sPage == PAUSE_CLOSED && ActionTriggered(ACTION_RESTART) && !ReplayPlaying()) {
    gStateNext = STATE_RESTART;
  }
  // Tests the pending state, not the key, so the level stays stopped until the restart happens,
  // even though the overlay may be closed.
  if (gStateNext == STATE_RESTART) return true;
  if (sPage == PAUSE_CLOSED) return false;

  // The stars live in the world while the buttons are tested on the screen.
  sScreen.starTarget.originX = (float)(int)sCameraX;
  // The cast drops the fraction towards zero: 120.7 becomes 120 and -3.9 becomes -3.
  sScreen.starTarget.originY = (float)(int)sCameraY;
  switch (sPage) {
    case PAUSE_MAIN_PAGE: MainPage(); break;
    case PAUSE_HELP_PAGE: HelpPage(); break;
    case PAUSE_OPTIONS_PAGE: OptionsPage(); break;
    case PAUSE_QUIT_PAGE: QuitPage(); break;
    case PAUSE_CONTROLS_PAGE:
      UpdateParticles(sScreen.stars, PAUSE_STARS);
      if (ControlsPageUpdate(&sScreen.starTarget, sCameraX, sCameraY)) {
        // Back to the options page, not the main page, since that is where this page was opened
        // from.
        ShowPage(PAUSE_OPTIONS_PAGE);
      }
      break;
    case PAUSE_ASSIST_PAGE:
      UpdateParticles(sScreen.stars, PAUSE_STARS);
      if (AssistPageUpdate(&sScreen.starTarget, sCameraX, sCameraY)) {
        ShowPage(PAUSE_OPTIONS_PAGE);
      }
      break;
    case PAUSE_CLOSED: break;
  }
  // Read again after the page has run: RESUME closes the overlay in the switch above, and the
  // level then continues without losing a frame.
  return sPage != PAUSE_CLOSED;
}

bool PauseIsOpen() { return sPage != PAUSE_CLOSED; }

// Where the help page's keys picture leaves room for the bound keys (assets/art/screens.py,
// help_key_places at 182 to 600).
static const PromptKeyPlace kHelpThrustPlaces[] = {
    {ACTION_UP, 101, 252}, {ACTION_LEFT, 67, 286}, {ACTION_DOWN, 101, 286}, {ACTION_RIGHT, 135, 286}};
static const PromptKeyPlace kHelpBeamPlaces[] = {{ACTION_PULL, 532, 269}, {ACTION_PUSH, 532, 336}};

void PauseDraw() {
  // Closed, it has nothing to add to the picture.
  if (sPage == PAUSE_CLOSED) return;
  GameObject* a = sScreen.archetypes;
  ObjectInstance& help = sScreen.pool[PAUSE_HELP];
  // Chosen at each draw, so the picture follows a change between keys, touch and pad while the
  // page is open.
  help.pObj = PromptPicture({&a[PAUSE_HELP], &a[PAUSE_HELP_TOUCH],
                             {&a[PAUSE_HELP_PAD], &a[PAUSE_HELP_PAD + 1], &a[PAUSE_HELP_PAD + 2]}});
  // ShowPage clears these four at each change of page, so all can be passed without asking which
  // page is open.
  const int lit[] = {sMain.selection, sBack.selection, sOptions.selection, sQuit.selection};
  MenuDrawPoolOverStill(sScreen.pool, PAUSE_SLOTS, 1, lit, 4, PAUSE_OVERLAY);
  if (sPage == PAUSE_HELP_PAGE) {
    // Drawn with the help picture's own transform, so the caps keep their places on it wherever
    // the camera is. The last number is the length of the places array and must change with it.
    PromptDrawKeys({&a[PAUSE_KEYS_THRUST], 30, 1280, 720, kHelpThrustPlaces, 4}, help.transform);
    PromptDrawKeys({&a[PAUSE_KEYS_BEAM], 38, 1280, 720, kHelpBeamPlaces, 2}, help.transform);
  }
  if (sPage == PAUSE_CONTROLS_PAGE) ControlsPageDraw();
  if (sPage == PAUSE_ASSIST_PAGE) AssistPageDraw();
  // Last, so the stars lie over the page and its buttons.
  DrawParticles(sScreen.stars, PAUSE_STARS);
}

void PauseFree() {
  // Closes first, while the pool is still there for ShowPage to write to. Afterwards PauseIsOpen
  // answers false.
  ShowPage(PAUSE_CLOSED);
  SlotTableFree(&sScreen.table);
  ControlsPageFree();
  AssistPageFree();
}

void PauseUnload() {
  SlotTableUnload(&sScreen.table);
  ControlsPageUnload();
  AssistPageUnload();
}

// The pool and stars are pointers to the live arrays, not copies, so what they show changes with
// the next update. The selection comes from whichever object runs the open page.
PauseView CurrentPauseView() {
  int selection = PAUSE_NONE;
  switch (sPage) {
    case PAUSE_MAIN_PAGE: selection = sMain.selection; break;
    case PAUSE_HELP_PAGE: selection = sBack.selection; break;
    case PAUSE_OPTIONS_PAGE: selection = sOptions.selection; break;
    case PAUSE_QUIT_PAGE: selection = sQuit.selection; break;
    case PAUSE_CONTROLS_PAGE: selection = CurrentControlsPage().selection; break;
    case PAUSE_ASSIST_PAGE: selection = CurrentAssistPage().selection; break;
    case PAUSE_CLOSED: break;
  }
  return PauseView{sScreen.pool, sScreen.stars, sPage, selection};
}
