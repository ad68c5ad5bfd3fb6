// The result screen. It sits over the frozen level, every slot placed around the ship (where
// the camera stays), and uses the menus' buttons, with the camera as the stars' origin.
#include "Result.h"

#include <cstdio>
#include <cstring>

#include "Assist.h"
#include "Audio.h"
#include "Background.h"
#include "Contacts.h"
#include "GameState.h"
#include "Hud.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "LevelTable.h"
#include "MenuButtons.h"
#include "Pointer.h"
#include "Progress.h"
#include "Raycast.h"
#include "Replay.h"
#include "ScreenStorage.h"
#include "Settings.h"
#include "SlotTable.h"
#include "Stars.h"

// Shows how an attempt ended over the level behind it and takes the player's choice of what comes
// next. Slots are laid out hidden; the first update that finds the ship escaped or out of oxygen
// opens the win or loss page by activating its slots. From then on an update places the slots
// again, scores and flies the stars on a win, and after two seconds reads input for the page or
// the quit dialog. A choice leaves as a new gStateNext or as a call to watch the attempt.
enum { STAR_ARCHETYPES = 20 };

static GameObject resultStarArchetypes[STAR_ARCHETYPES];
static ScreenStorage<RESULT_ARCHETYPES, RESULT_SLOTS, RESULT_STARS> sScreen(resultStarArchetypes);

// Set by Open and cleared only in ResultInit, so the page opens once; ResultInit has to run before
// the next attempt.
static bool resultStarted;
static float resultTimer;
static float resultFade;
static bool resultInteractive;
static int starCount;
static bool starsScored;
static bool star1Pending, star2Pending, star3Pending;
// Lets FlyStars reach the flags by star number. At most one is set at a time: a landing star
// clears its own and raises the next.
static bool* const starPending[3] = {&star1Pending, &star2Pending, &star3Pending};
static float starScale;
static float staticFrame;
static float staticTimer;
static bool dialogOpen;

// The win's buttons, the loss's and the quit dialog's; sPage holds the open page's selection,
// sDialog the dialog's.
static MenuButton sWinButtons[6];
static MenuButton sLossButtons[5];
static MenuText sText = {-1, -1, 20};  // the attempt's line and the replay's banner
static MenuButton sDialogButtons[2];
static MenuPage sPage;
static MenuPage sDialog;

void ResultLoad() {
  static const ArchetypeDef archetypes[] = {
      {RESULT_WIN_BG, 1, "Art Asset/Level/WinLose/WinBg.png"},
      {RESULT_ESCAPE_SUCCESS, 1, "Art Asset/Level/WinLose/EscapeSuccess.png"},
      {RESULT_TIME_BONUS, 1, "Art Asset/Level/WinLose/TimeBonus.png"},
      {RESULT_NO_ITEMS_USED, 1, "Art Asset/Level/WinLose/NoItemsUsed.png"},
      {RESULT_LOSE_STATIC, 2, "Art Asset/Level/WinLose/LoseStatic.png"},
      {RESULT_LOSE_TEXT, 1, "Art Asset/Level/WinLose/LoseTxt.png"},
      {RESULT_STAR, 1, "Art Asset/Level/WinLose/WinStars.png"},
      {RESULT_TICK, 1, "Art Asset/Level/WinLose/Tick.png"},
      {RESULT_CROSS, 1, "Art Asset/Level/WinLose/Cross.png"},
      {RESULT_CONTINUE, 2, "Art Asset/Level/WinLose/Continue.png"},
      {RESULT_REPLAY, 2, "Art Asset/Level/WinLose/Replay.png"},
      {RESULT_QUIT, 2, "Art Asset/Level/WinLose/Quit.png"},
      {RESULT_LOSE_REPLAY, 2, "Art Asset/Level/WinLose/LoseReplay.png"},
      {RESULT_LOSE_QUIT, 2, "Art Asset/Level/WinLose/LoseQuit.png"},
      {RESULT_BACKDROP, 1, nullptr, 0xFF000000},
      {RESULT_CONFIRM_QUIT, 1, "Art Asset/Menu/Buttons/ConfirmQuit.png"},
      {RESULT_YES, 2, "Art Asset/Menu/Buttons/Yes.png"},
      {RESULT_NO, 2, "Art Asset/Menu/Buttons/No.png"},
      {RESULT_WATCH, 2, "Art Asset/Level/WinLose/Watch.png"},
      {RESULT_WATCH_FAST, 2, "Art Asset/Level/WinLose/WatchFast.png"},
      {RESULT_SHARE, 2, "Art Asset/Level/WinLose/Share.png"},
  };
  SlotTableLoad(&sScreen.table, archetypes);
  sText = MenuTextLoad(20);
}

// Takes slots, both ends included, and leans on their order: 18 to 21 are the backdrop, the
// question, Yes and No, so one call shows or hides the whole dialog.
static void SetActive(int first, int last, int active) {
  for (int i = first; i <= last; ++i) sScreen.pool[i].active = active;
}

void ResultInit() {
  KVInputShowCursor(0);
  resultStarted = false;
  resultTimer = 0.0f;
  resultFade = 0.0f;
  resultInteractive = false;
  starCount = 0;
  starsScored = star1Pending = star2Pending = star3Pending = false;
  starScale = 2.0f;
  staticFrame = 0.0f;
  staticTimer = 0.0f;
  dialogOpen = false;
  ContactsResetItemsUsed();
  MenuHoverSoundReset();
  KVGfxSetCamPosition(0.0f, 0.0f);

  // Offsets from the ship.
  static const SlotDef slots[] = {
      {RESULT_WIN_BG, 1280, 720, 0, 0},          {RESULT_ESCAPE_SUCCESS, 850, 83, 0, 250},
      {RESULT_TIME_BONUS, 384, 56, -140, -10},   {RESULT_NO_ITEMS_USED, 488, 56, -90, -110},
      {RESULT_LOSE_STATIC, 1280, 720, 0, 0},     {RESULT_LOSE_TEXT, 900, 237, 0, 50},
      {RESULT_STAR, 128, 128, -200, 120},        {RESULT_STAR, 128, 128, 0, 120},
      {RESULT_STAR, 128, 128, 200, 120},         {RESULT_TICK, 70, 70, 300, -10},
      {RESULT_TICK, 70, 70, 300, -110},          {RESULT_CROSS, 70, 70, 300, -10},
      {RESULT_CROSS, 70, 70, 300, -110},         {RESULT_REPLAY, 252, 56, -450, -280},
      {RESULT_CONTINUE, 347, 56, 0, -280},       {RESULT_QUIT, 145, 56, 450, -280},
      {RESULT_LOSE_REPLAY, 252, 56, -200, -280}, {RESULT_LOSE_QUIT, 145, 56, 200, -280},
      {RESULT_BACKDROP, 1280, 720, 0, 0},        {RESULT_CONFIRM_QUIT, 486, 74, 0, 150},
      {RESULT_YES, 146, 71, -200, -50},          {RESULT_NO, 133, 71, 200, -50},
      {RESULT_WATCH, 220, 44, -185, -200},       {RESULT_WATCH_FAST, 150, 44, 20, -200},
      {RESULT_SHARE, 180, 44, 205, -200},
  };
  SlotTableInit(&sScreen.table, slots);
  SetActive(0, RESULT_SLOTS - 1, 0);
  for (Particle& star : sScreen.stars) star.pos = KVVec2{-9000.0f, 9000.0f};

  auto button = [](int type, int slot) { return MenuButton{type, &sScreen.pool[slot], {}, false}; };
  sWinButtons[0] = button(RESULT_REPLAY, RESULT_SLOT_REPLAY);
  sWinButtons[1] = button(RESULT_CONTINUE, RESULT_SLOT_CONTINUE);
  sWinButtons[2] = button(RESULT_QUIT, RESULT_SLOT_QUIT);
  sLossButtons[0] = button(RESULT_LOSE_REPLAY, RESULT_SLOT_LOSE_REPLAY);
  sLossButtons[1] = button(RESULT_LOSE_QUIT, RESULT_SLOT_LOSE_QUIT);
  sWinButtons[3] = sLossButtons[2] = button(RESULT_WATCH, RESULT_SLOT_WATCH);
  sWinButtons[4] = sLossButtons[3] = button(RESULT_WATCH_FAST, RESULT_SLOT_WATCH_FAST);
  sWinButtons[5] = sLossButtons[4] = button(RESULT_SHARE, RESULT_SLOT_SHARE);
  sDialogButtons[0] = button(RESULT_YES, RESULT_SLOT_YES);
  sDialogButtons[1] = button(RESULT_NO, RESULT_SLOT_NO);
  MenuPageInit(&sPage, sWinButtons, 3, RESULT_NONE, RESULT_NONE, true);
  MenuPageInit(&sDialog, sDialogButtons, 2, RESULT_NONE, RESULT_NONE);
}

// Progress is never taken back: winning level 1 after level 2 keeps level 3 open.
static void UnlockNextLevel() {
  const LevelDef* level = CurrentLevel();
  if (!level || !LevelDefOf(level->state + 1)) return;
  // A level number counted from 1: a win in STATE_LEVEL1 gives 2, a win in the state after it 3.
  const int next = level->state + 1 - STATE_LEVEL1 + 1;
  UnlockLevel(next);
}

// SHARE's three calls, given from above: the run codes live higher up the house.
static ResultShare sShare;
void ResultSetShare(const ResultShare& share) { sShare = share; }

// The level select shows each shipped level's best win of the run.
static void RecordThisWin() {
  const LevelDef* level = CurrentLevel();
  const AttemptSummary last = ReplayLastAttempt();
  if (level && level->state >= STATE_LEVEL1 && level->state <= STATE_LEVEL3 && last.known) {
    RecordWin(level->state - STATE_LEVEL1 + 1, last.stars, last.seconds);
  }
}

// The first win of a run that keeps nothing says where the tick is that keeps it.
static bool sProgressHint;

static void Open(bool won) {
  if (sShare.forget) sShare.forget();
  // The watch buttons come only with an attempt to watch, SHARE with them where it is given.
  const int watch = ReplayWatchable() ? 2 + (sShare.share != nullptr) : 0;
  HudSilenceAlarm();
  RaycastSilence();
  resultStarted = true;
  if (won) {
    UnlockNextLevel();
    RecordThisWin();
    sProgressHint = !ReplayPlaying() && ProgressHintDue();
    SetActive(RESULT_WIN_BG, RESULT_NO_ITEMS_USED, 1);
    SetActive(RESULT_SLOT_REPLAY, RESULT_SLOT_QUIT, 1);
    MenuPageInit(&sPage, sWinButtons, 3 + watch, RESULT_NONE, RESULT_NONE, true);
    AudioPlay(gSoundWin, 0.15f, false);
  } else {
    sProgressHint = false;
    SetActive(RESULT_LOSE_STATIC, RESULT_LOSE_TEXT, 1);
    SetActive(RESULT_SLOT_LOSE_REPLAY, RESULT_SLOT_LOSE_QUIT, 1);
    MenuPageInit(&sPage, sLossButtons, 2 + watch, RESULT_NONE, RESULT_NONE, true);
    AudioPlay(gSoundLoseStatic, 0.15f, false);
  }
  SetActive(RESULT_SLOT_WATCH, RESULT_SLOT_WATCH_FAST, watch != 0);
  sScreen.pool[RESULT_SLOT_SHARE].active = watch == 3;
}

static void ScoreStars() {
  const WinStars stars = WinStarsNow();
  starCount = stars.count;
  sScreen.pool[stars.timeBonus ? RESULT_SLOT_TIME_TICK : RESULT_SLOT_TIME_CROSS].active = 1;
  sScreen.pool[stars.noItems ? RESULT_SLOT_ITEMS_TICK : RESULT_SLOT_ITEMS_CROSS].active = 1;
  starsScored = true;
  star1Pending = true;
}

// One star at a time shrinks from twice its size, its place scaled with it, so it flies in
// from the world origin; it lands on its 14th frame with the star sound.
static void FlyStars() {
  for (int i = 0; i < 3; ++i) {
    // Passes over stars not earned, not yet due or already landed. With two earned, the second's
    // landing still raises the third flag, and the count holds that star back.
    if (starCount < i + 1 || !*starPending[i]) continue;
    ObjectInstance* star = &sScreen.pool[RESULT_SLOT_FIRST_STAR + i];
    star->active = 1;
    // These rows hold both size and place. ResultUpdate sets the transforms afresh before calling
    // here; otherwise the factors would pile up from update to update.
    for (int row = 0; row < 2; ++row) {
      for (float& m : star->transform.m[row]) m *= starScale;
    }
    // The scale runs 2.0, 1.92 and so on down to 1.04, then 0.96 on the update that lands the
    // star; after that the star keeps its plain transform.
    if (starScale > 1.0f) {
      starScale -= 0.08f;
    } else {
      *starPending[i] = false;
      if (i < 2) *starPending[i + 1] = true;
      starScale = i < 2 ? 2.0f : 1.0f;
      AudioPlay(gSoundStar, 0.15f, false);
    }
    return;
  }
}

// Clears the page's selection too, so Return does nothing afterwards until a button is picked
// again.
static void CloseDialog() {
  dialogOpen = false;
  sPage.selection = RESULT_NONE;
  SetActive(RESULT_SLOT_BACKDROP, RESULT_SLOT_NO, 0);
}

static void Act(int button) {
  switch (button) {
    case RESULT_REPLAY: gStateNext = STATE_RESTART; break;
    case RESULT_CONTINUE: gStateNext = CurrentLevel()->continueTo; break;
    case RESULT_QUIT:
    case RESULT_LOSE_QUIT:
      dialogOpen = true;
      SetActive(RESULT_SLOT_BACKDROP, RESULT_SLOT_NO, 1);
      break;
    case RESULT_LOSE_REPLAY:
      gStateNext = STATE_RESTART;
      AudioSilence(gSoundLoseStatic);
      break;
    case RESULT_YES:
      gStateNext = STATE_MAIN_MENU;
      AudioSilence(gSoundLoseStatic);
      break;
    case RESULT_NO:
      CloseDialog();
      sDialog.selection = RESULT_NONE;
      break;
    case RESULT_WATCH:
    case RESULT_WATCH_FAST:
      ReplayWatchLast(button == RESULT_WATCH ? 1 : 4);
      AudioSilence(gSoundLoseStatic);
      break;
    case RESULT_SHARE:
      if (sShare.share) sShare.share();
      break;
    default: break;
  }
}

// Left and Right walk Replay, Continue, Quit and stop at the ends (from none: Continue); on a
// loss they pick the loss Replay or the loss Quit outright, with the sound every time.
static bool ArrowKeys() {
  // The arrows walk the bottom row; from a watch button or SHARE they start as from none.
  const int selected = sPage.selection == RESULT_WATCH || sPage.selection == RESULT_WATCH_FAST ||
                               sPage.selection == RESULT_SHARE
                           ? RESULT_NONE
                           : sPage.selection;
  const bool won = sPage.buttons == sWinButtons;
  int step;
  if (KVInputCheckTriggered(KV_VK_RIGHT) && selected != RESULT_QUIT) {
    step = 1;
  } else if (KVInputCheckTriggered(KV_VK_LEFT) && selected != RESULT_REPLAY) {
    step = -1;
  } else {
    return false;
  }
  if (!won) {
    sPage.selection = step > 0 ? RESULT_LOSE_QUIT : RESULT_LOSE_REPLAY;
  } else {
    sPage.selection = selected == RESULT_NONE ? RESULT_CONTINUE : selected + step;
  }
  MenuPlayHoverSound();
  return true;
}

static void ButtonInput() {
  if (gPointerActive) {
    Act(MenuPagePointer(&sPage, &sScreen.starTarget));
  } else if (KVInputCheckTriggered('V')) {
    Act(RESULT_WATCH);
  } else if (KVInputCheckTriggered('4')) {
    Act(RESULT_WATCH_FAST);
  } else if (KVInputCheckTriggered('C')) {
    Act(RESULT_SHARE);
  } else if (!ArrowKeys() && KVInputCheckTriggered(KV_VK_RETURN)) {
    Act(sPage.selection);
  }
}

static void DialogInput() {
  const int answer = MenuQuestionUpdate(&sDialog, &sScreen.starTarget, RESULT_YES, RESULT_NO);
  // Escape leaves the dialog's selection as it was, No clears it.
  if (answer == MENU_QUESTION_CLOSED) {
    CloseDialog();
  } else {
    Act(answer);
  }
}

// Runs in flight too, where it only moves the particles and the stars' origin and returns false.
bool ResultUpdate(ObjectInstance* player, int escaped) {
  UpdateParticles(sScreen.stars, RESULT_STARS);
  KVGfxGetCamPosition(&sScreen.starTarget.originX, &sScreen.starTarget.originY);
  const bool lost = outOfOxygen != 0;
  if (!escaped && !lost) return false;

  if (!resultStarted) Open(escaped != 0);

  // Counts time, not updates, so the flicker keeps about the same pace at different frame rates.
  staticTimer += gDeltaTime;
  if (staticTimer > 0.1f) {
    // Grows without end: the repeating texture alternates the static's two frames.
    staticFrame += 0.5f;
    staticTimer = 0.0f;
  }

  // Has to come before the stars and the buttons, which change these fresh transforms.
  for (ObjectInstance& slot : sScreen.pool) SetScaledTransform(&slot, player, 1.0f);

  if (escaped) {
    if (!starsScored) {
      ScoreStars();
    } else {
      FlyStars();
    }
  }

  // No button reacts for the first two seconds, while the fade climbs by 0.5 a second: 0.5 after
  // one second, about 1 at the end.
  resultTimer += gDeltaTime;
  if (resultTimer < 2.0f) {
    resultFade += 0.5f * gDeltaTime;
    if (!resultInteractive) return true;
  } else {
    resultInteractive = true;
  }

  UpdatePointer();
  if (dialogOpen) {
    DialogInput();
  } else {
    ButtonInput();
  }
  // Follows the input, so a dialog opened or closed in this update already decides which page is
  // laid out.
  MenuPageTransforms(dialogOpen ? &sDialog : &sPage, 1.2f, player->pos.x, player->pos.y);
  return true;
}

// Above the screen's pictures: the attempt's time (its key card's split beside it) and oxygen
// left, and this run's best win at the level with the same assist; an assisted run's help.
static void DrawAttemptLine(bool lost) {
  const AttemptSummary last = ReplayLastAttempt(), best = ReplayBestAttempt();
  if (!last.known) return;
  char line[200];
  char key[40] = "";
  if (last.keySeconds >= 0.0f) snprintf(key, sizeof key, " (key card %.2f s)", last.keySeconds);
  int n = snprintf(line, sizeof line, "This attempt: %.2f s%s, %.1f s of oxygen left",
                   last.seconds, key, last.oxygenLeft);
  if (best.known) {
    snprintf(line + n, sizeof line - (size_t)n, "     Best: %d star%s in %.2f s (key card %.2f s)",
             best.stars, best.stars == 1 ? "" : "s", best.seconds, best.keySeconds);
  }
  float x, y;
  KVGfxGetCamPosition(&x, &y);
  // Centred under the bonus lines, or above the loss text.
  MenuPrintCentred(sText, (int)x, (int)y + (lost ? 240 : -165), 0.85f, 0.95f, 1.0f, line);
  // A run flown with help says which, under the stars (over the loss text).
  Assist had;
  if (AssistFromCode(ReplayLast().assist, &had) && AssistIsOn(had)) {
    n = snprintf(line, sizeof line, "ASSISTED: ");
    AssistDescribe(had, line + n, (int)sizeof line - n);
    MenuPrintCentred(sText, (int)x, (int)y + (lost ? 270 : 45), 0.6f, 0.95f, 0.6f, line);
  }
  // Over the heading, where no button is.
  if (sProgressHint && !lost) {
    MenuPrintCentred(sText, (int)x, (int)y + 292, 1.0f, 0.85f, 0.4f, kProgressHint);
  }
}

void ResultDraw(int escaped) {
  const bool lost = outOfOxygen != 0;
  if (ReplayPlaying() && !escaped && !lost) {
    float x, y;
    KVGfxGetCamPosition(&x, &y);
    KVGfxPrint(MenuTextFont(sText), "%s", (int)x - 220, (int)y + 330, 1.0f, 0.85f, 0.4f,
               ReplayFast() ? "REPLAY 4X  -  any key or click returns"
                            : "REPLAY  -  any key or click returns");
    const char* verdict = sShare.watching ? sShare.watching() : "";
    if (verdict[0]) {
      KVGfxPrint(MenuTextFont(sText), "%s", (int)x - 220, (int)y + 300, 1.0f, 0.85f, 0.4f, verdict);
    }
  }
  if (!escaped && !lost) return;
  const int stillSlots = lost ? 0 : 1;
  for (int i = 0; i < RESULT_SLOTS; ++i) {
    if (i == stillSlots) KVGfxScreenCopyKeep();
    const ObjectInstance& slot = sScreen.pool[i];
    // The watch buttons and SHARE stay behind the quit question.
    if (!slot.active || (dialogOpen && i >= RESULT_SLOT_WATCH)) continue;
    const int type = slot.pObj->type;
    // The win's Replay and Quit fade in too when the oxygen ran out on the winning frame.
    const bool fades = lost && (type == RESULT_LOSE_STATIC || type == RESULT_LOSE_TEXT ||
                                type == RESULT_REPLAY || type == RESULT_QUIT ||
                                type == RESULT_WATCH || type == RESULT_WATCH_FAST ||
                                type == RESULT_SHARE);
    const float alpha = fades ? resultFade : type == RESULT_BACKDROP ? 0.9f : 1.0f;
    if (lost && type == RESULT_LOSE_STATIC) {
      DrawQuad(slot.pObj, KV_RENDER_MODE_TEXTURE, staticFrame, alpha, 1.0f, &slot.transform);
    } else {
      MenuDrawInstance(&slot, type == sPage.selection || type == sDialog.selection, alpha);
    }
  }
  DrawParticles(sScreen.stars, RESULT_STARS);
  if (!dialogOpen) DrawAttemptLine(lost);
  float x, y;
  KVGfxGetCamPosition(&x, &y);
  // The code is laid out in the small face on every device: it is copied, not read.
  if (!dialogOpen && sShare.draw) sShare.draw(sText.font, x, y + 338.0f);
}

void ResultFree() { SlotTableFree(&sScreen.table); }

void ResultUnload() {
  SlotTableUnload(&sScreen.table);
  MenuTextUnload(&sText);
}

// The pool and stars are pointers into the live screen and follow later updates; the other fields
// are copies from the moment of the call.
ResultView CurrentResultView() {
  return ResultView{sScreen.pool,        sScreen.stars, resultStarted,  resultInteractive,
                    dialogOpen,        starCount,   sPage.selection, sDialog.selection,
                    resultFade};
}
