/*
 * Runs a menu page on which a chosen row either waits for a new key or changes its setting at
 * once. The buttons point into one static pool of pictures, and ControlsPageInit sets up both
 * before the first update. While a row waits, an update hands the pressed key to BindAction;
 * otherwise the menu code picks a row and Act carries it out. ShowState then turns the settings
 * into active flags, frames and positions for drawing. The bindings and settings live in other
 * modules, so the page reads them afresh instead of keeping copies.
 */
#include "ControlsPage.h"

#include "Background.h"
#include "Controls.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "Pointer.h"
#include "Prompts.h"
#include "Settings.h"
#include "SlotTable.h"

static GameObject sArchetypes[CONTROLS_ARCHETYPES];
static ObjectInstance sPool[CONTROLS_SLOTS];
static const SlotTable kTable = {sArchetypes, CONTROLS_ARCHETYPES, sPool, CONTROLS_SLOTS,
                                 nullptr, 0, nullptr, 0};

// The touch rows last, so that without touch the page simply has two buttons fewer.
enum { kButtons = CONTROLS_REBOUND + CONTROLS_SWITCHES + 1, kTouchButtons = kButtons + 2 };
static MenuButton sButtons[kTouchButtons];
static MenuPage sPage;
static const int kCycle[] = {CONTROLS_ROW_FIRST,     CONTROLS_ROW_FIRST + 1, CONTROLS_ROW_FIRST + 2,
                             CONTROLS_ROW_FIRST + 3, CONTROLS_ROW_FIRST + 4, CONTROLS_ROW_FIRST + 5,
                             CONTROLS_ROW_FIRST + 6, CONTROLS_ROW_FIRST + 7, CONTROLS_BEAM_TOGGLE,
                             CONTROLS_STEADY_LIGHTS, CONTROLS_GHOST,         CONTROLS_TIMER,
                             CONTROLS_BACK};
// These lists hold label types, not indices into sButtons: Back ends both lists, yet its button
// sits at index 12, ahead of the touch rows.
static const int kTouchCycle[] = {
    CONTROLS_ROW_FIRST,     CONTROLS_ROW_FIRST + 1, CONTROLS_ROW_FIRST + 2, CONTROLS_ROW_FIRST + 3,
    CONTROLS_ROW_FIRST + 4, CONTROLS_ROW_FIRST + 5, CONTROLS_ROW_FIRST + 6, CONTROLS_ROW_FIRST + 7,
    CONTROLS_BEAM_TOGGLE,   CONTROLS_STEADY_LIGHTS, CONTROLS_GHOST,         CONTROLS_TIMER,
    CONTROLS_TOUCH_SIZE,    CONTROLS_LEFT_HANDED,   CONTROLS_BACK};
// Skip and the cheat are fixed keys and have no row.
static const Action kRowActions[CONTROLS_REBOUND] = {ACTION_UP,   ACTION_LEFT, ACTION_DOWN,
                                                     ACTION_RIGHT, ACTION_PULL, ACTION_PUSH,
                                                     ACTION_PAUSE, ACTION_RESTART};

// sAwaited and sRefused hold actions, which are not row numbers: ACTION_RESTART is 9 but sits in
// row 7. An action without a row gives 0.
static int RowOf(int action) {
  for (int row = 0; row < CONTROLS_REBOUND; ++row)
    if (kRowActions[row] == action) return row;
  return 0;
}
// Both hold an action, or -1 for none. Zero is ACTION_UP, so before ControlsPageInit has run the
// page would seem to be waiting for a key.
static int sAwaited;
static int sRefused;

// Gives the flag itself, so that ShowState can read it and Act can flip it. Null for every other
// type, including the beam toggle, which goes through SetBeamToggle because that also drops a
// latched beam.
static bool* Switch(int type) {
  switch (type) {
    case CONTROLS_STEADY_LIGHTS: return &gSteadyLights;
    case CONTROLS_GHOST: return &gGhostShown;
    case CONTROLS_TIMER: return &gShowTimer;
    default: return nullptr;
  }
}

// Takes just the four switch types; for anything else Switch gives null, which is dereferenced
// here.
static bool SwitchOn(int type) { return type == CONTROLS_BEAM_TOGGLE ? BeamToggle() : *Switch(type); }

void ControlsPageLoad() {
  static const ArchetypeDef archetypes[] = {
      {CONTROLS_HEADING, 1, "Art Asset/Menu/Controls/Heading.png"},
      {CONTROLS_ROW_FIRST + 0, 2, "Art Asset/Menu/Controls/ThrustUp.png"},
      {CONTROLS_ROW_FIRST + 1, 2, "Art Asset/Menu/Controls/ThrustLeft.png"},
      {CONTROLS_ROW_FIRST + 2, 2, "Art Asset/Menu/Controls/ThrustDown.png"},
      {CONTROLS_ROW_FIRST + 3, 2, "Art Asset/Menu/Controls/ThrustRight.png"},
      {CONTROLS_ROW_FIRST + 4, 2, "Art Asset/Menu/Controls/BeamPull.png"},
      {CONTROLS_ROW_FIRST + 5, 2, "Art Asset/Menu/Controls/BeamPush.png"},
      {CONTROLS_ROW_FIRST + 6, 2, "Art Asset/Menu/Controls/Pause.png"},
      {CONTROLS_ROW_FIRST + 7, 2, "Art Asset/Menu/Controls/Restart.png"},
      {CONTROLS_BEAM_TOGGLE, 2, "Art Asset/Menu/Controls/BeamToggle.png"},
      {CONTROLS_STEADY_LIGHTS, 2, "Art Asset/Menu/Controls/SteadyLights.png"},
      {CONTROLS_GHOST, 2, "Art Asset/Menu/Controls/Ghost.png"},
      {CONTROLS_TIMER, 2, "Art Asset/Menu/Controls/Timer.png"},
      {CONTROLS_BOX_OFF, 1, "Art Asset/Menu/Controls/CheckBoxOff.png"},
      {CONTROLS_BOX_ON, 1, "Art Asset/Menu/Controls/CheckBoxOn.png"},
      {CONTROLS_KEYS, PROMPT_KEY_FRAMES, "Art Asset/Menu/Controls/Keys.png"},
      {CONTROLS_REFUSED, 1, "Art Asset/Menu/Controls/Refused.png"},
      {CONTROLS_BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
      {CONTROLS_TOUCH_SIZE, 2, "Art Asset/Menu/Controls/TouchSize.png"},
      {CONTROLS_LEFT_HANDED, 2, "Art Asset/Menu/Controls/LeftHanded.png"},
      {CONTROLS_SIZES, TOUCH_SIZES, "Art Asset/Menu/Controls/TouchSizes.png"},
      {CONTROLS_PAD, PROMPT_PAD_FRAMES, "Art Asset/Menu/Controls/PadControls.png"},
  };
  // The frame counts above must match the divisors used for frame offsets: PROMPT_KEY_FRAMES,
  // PROMPT_PAD_FRAMES and TOUCH_SIZES. Otherwise the page shows the wrong part of a strip.
  SlotTableLoad(&kTable, archetypes);
}

// The rows' height: eight rebinding rows down the left; down the right four switches and,
// under them while touch is in use, the two touch rows, the last level with Back. The boxes
// (90 units) stand clear of each other and of the window's edge.
static float RowY(int row) { return 185.0f - 60.0f * (float)row; }
// A step of 98 leaves 8 units between boxes 90 high. Row 5, the left-handed one, lands at 180 -
// 490 = -310, which is Back's height.
static float SwitchY(int i) { return 180.0f - 98.0f * (float)i; }

void ControlsPageInit() {
  SlotDef slots[CONTROLS_SLOTS] = {{CONTROLS_HEADING, 520, 96, 0, 290}};
  for (int a = 0; a < CONTROLS_REBOUND; ++a) {
    slots[CONTROLS_SLOT_ROW + a] = {CONTROLS_ROW_FIRST + a, 330, 50, -330, RowY(a)};
    slots[CONTROLS_SLOT_KEY + a] = {CONTROLS_KEYS, 68, 44, -95, RowY(a), (float)PROMPT_KEY_FRAMES};
    slots[CONTROLS_SLOT_PAD + a] = {CONTROLS_PAD, 68, 44, -20, RowY(a), (float)PROMPT_PAD_FRAMES};
  }
  // The height of 0 is a placeholder; ShowState moves the mark to the row whose key was refused.
  slots[CONTROLS_SLOT_REFUSED] = {CONTROLS_REFUSED, 110, 44, 10, 0};
  for (int i = 0; i < CONTROLS_SWITCHES; ++i) {
    // Relies on the four switch types being consecutive, 9 to 12, in the same order as their
    // slots.
    slots[CONTROLS_SLOT_SWITCH + i] = {CONTROLS_BEAM_TOGGLE + i, 330, 50, 280, SwitchY(i)};
    // Both boxes of a switch share one place, unticked in the even position and ticked after it:
    // switch 1 has slots 24 and 25. ShowState keeps one of the two active.
    slots[CONTROLS_SLOT_BOX + 2 * i] = {CONTROLS_BOX_OFF, 90, 90, 530, SwitchY(i)};
    slots[CONTROLS_SLOT_BOX + 2 * i + 1] = {CONTROLS_BOX_ON, 90, 90, 530, SwitchY(i)};
  }
  slots[CONTROLS_SLOT_BACK] = {CONTROLS_BACK, 200, 58, -500, -310};
  slots[CONTROLS_SLOT_TOUCH_SIZE] = {CONTROLS_TOUCH_SIZE, 330, 50, 280, SwitchY(CONTROLS_SWITCHES)};
  slots[CONTROLS_SLOT_SIZE] = {CONTROLS_SIZES, 140, 44, 530, SwitchY(CONTROLS_SWITCHES), (float)TOUCH_SIZES};
  slots[CONTROLS_SLOT_LEFT_HANDED] = {CONTROLS_LEFT_HANDED, 330, 50, 280, SwitchY(CONTROLS_SWITCHES + 1)};
  slots[CONTROLS_SLOT_LEFT_BOX] = {CONTROLS_BOX_OFF, 90, 90, 530, SwitchY(CONTROLS_SWITCHES + 1)};
  slots[CONTROLS_SLOT_LEFT_BOX + 1] = {CONTROLS_BOX_ON, 90, 90, 530, SwitchY(CONTROLS_SWITCHES + 1)};
  SlotTableInit(&kTable, slots);

  for (int a = 0; a < CONTROLS_REBOUND; ++a) {
    sButtons[a] = MenuButton{CONTROLS_ROW_FIRST + a, &sPool[CONTROLS_SLOT_ROW + a],
                             {&sPool[CONTROLS_SLOT_KEY + a], nullptr}, false};
  }
  for (int i = 0; i < CONTROLS_SWITCHES; ++i) {
    sButtons[CONTROLS_REBOUND + i] =
        MenuButton{CONTROLS_BEAM_TOGGLE + i, &sPool[CONTROLS_SLOT_SWITCH + i],
                   {&sPool[CONTROLS_SLOT_BOX + 2 * i], &sPool[CONTROLS_SLOT_BOX + 2 * i + 1]},
                   false};
  }
  sButtons[CONTROLS_REBOUND + CONTROLS_SWITCHES] =
      MenuButton{CONTROLS_BACK, &sPool[CONTROLS_SLOT_BACK], {}, false};
  sButtons[kButtons] = MenuButton{CONTROLS_TOUCH_SIZE, &sPool[CONTROLS_SLOT_TOUCH_SIZE],
                                  {&sPool[CONTROLS_SLOT_SIZE], nullptr}, false};
  sButtons[kButtons + 1] =
      MenuButton{CONTROLS_LEFT_HANDED, &sPool[CONTROLS_SLOT_LEFT_HANDED],
                 {&sPool[CONTROLS_SLOT_LEFT_BOX], &sPool[CONTROLS_SLOT_LEFT_BOX + 1]}, false};
  // Starts without the touch rows; ShowState sets the count again on each update, as touch may
  // come into use while the page is open.
  MenuPageInit(&sPage, sButtons, kButtons, CONTROLS_NONE, CONTROLS_NONE);
  sAwaited = sRefused = -1;
}

// Returns true when the row is Back.
static bool Act(int row) {
  if (row >= CONTROLS_ROW_FIRST && row < CONTROLS_ROW_FIRST + CONTROLS_REBOUND) {
    // Stores the action, not the row: type 8 is index 7, which is ACTION_RESTART. TakeKey first
    // runs on the next update, so it does not look at keys in the update that chose the row.
    sAwaited = kRowActions[row - CONTROLS_ROW_FIRST];
    sRefused = -1;
  } else if (row == CONTROLS_BEAM_TOGGLE) {
    SetBeamToggle(!BeamToggle());
  } else if (row == CONTROLS_TOUCH_SIZE) {
    gTouchSize = (gTouchSize + 1) % TOUCH_SIZES;
  } else if (row == CONTROLS_LEFT_HANDED) {
    gTouchLeftHanded = !gTouchLeftHanded;
  } else if (bool* on = Switch(row)) {
    *on = !*on;
  }
  // Back and CONTROLS_NONE match no branch above, since Switch gives null for them, so neither
  // changes a setting.
  return row == CONTROLS_BACK;
}

// The first key pressed while a row waits becomes its key, unless another row has it or the
// game keeps it; Escape (but on the pause row, whose key it is again) or a click lets the row
// keep its key.
static void TakeKey() {
  // Code 0 means no key, so the search starts at 1. If several keys go down in one step, the
  // lowest code wins.
  for (int key = 1; key < 256; ++key) {
    if (!KVInputCheckTriggered((unsigned char)key)) continue;
    const bool keep = key == KV_VK_LBUTTON || key == KV_VK_RBUTTON ||
                      (key == KV_VK_ESCAPE && sAwaited != ACTION_PAUSE);
    if (!keep) {
      // A key without a picture is turned down before BindAction sees it, as its cap could not
      // show it. Pressing the key the row already has counts as taken and leaves no mark; with the
      // default keys, A on the thrust-up row is refused because thrust-left has it.
      const bool taken = PromptKeyFrame(key) >= 0 && BindAction((Action)sAwaited, key);
      sRefused = taken ? -1 : sAwaited;
    }
    // One key ends the wait, even a refused one; the player must choose the row again for another
    // try.
    sAwaited = -1;
    return;
  }
}

static void ShowState(float dx, float dy) {
  for (int i = 0; i < CONTROLS_SWITCHES; ++i) {
    const bool on = SwitchOn(CONTROLS_BEAM_TOGGLE + i);
    sPool[CONTROLS_SLOT_BOX + 2 * i].active = on ? 0 : 1;
    sPool[CONTROLS_SLOT_BOX + 2 * i + 1].active = on ? 1 : 0;
  }
  // The touch rows only while touch is in use.
  const bool touch = KVInputTouchInUse();
  sPage.count = touch ? kTouchButtons : kButtons;
  // A selected touch row would otherwise stay selected after it is hidden and dropped from the
  // count.
  if (!touch && (sPage.selection == CONTROLS_TOUCH_SIZE || sPage.selection == CONTROLS_LEFT_HANDED))
    sPage.selection = CONTROLS_NONE;
  sPool[CONTROLS_SLOT_TOUCH_SIZE].active = sPool[CONTROLS_SLOT_SIZE].active = touch;
  // Without the cast this would be an integer division, giving 0 for every size below TOUCH_SIZES.
  sPool[CONTROLS_SLOT_SIZE].frameOffset = (float)gTouchSize / TOUCH_SIZES;
  sPool[CONTROLS_SLOT_LEFT_HANDED].active = touch;
  sPool[CONTROLS_SLOT_LEFT_BOX].active = touch && !gTouchLeftHanded;
  sPool[CONTROLS_SLOT_LEFT_BOX + 1].active = touch && gTouchLeftHanded;
  // With a pad in hand each row shows the pad's own control where a refused key's mark goes.
  const bool pad = KVInputLastDevice() == KV_DEVICE_PAD;
  for (int row = 0; row < CONTROLS_REBOUND; ++row) {
    ObjectInstance& control = sPool[CONTROLS_SLOT_PAD + row];
    control.active = pad;
    control.frameOffset = (float)PromptPadFrame(kRowActions[row]) / PROMPT_PAD_FRAMES;
  }
  ObjectInstance& mark = sPool[CONTROLS_SLOT_REFUSED];
  // The mark spans x -45 to 65 and the pad picture -54 to 14, so they would overlap. The refusal
  // is kept, and its mark comes back once another device is used.
  mark.active = sRefused >= 0 && !pad ? 1 : 0;
  if (sRefused >= 0) mark.pos.y = RowY(RowOf(sRefused));
  MenuOverPagePlace(&sPage, sPool, CONTROLS_SLOTS, dx, dy);
}

bool ControlsPageUpdate(const MenuStars* stars, float dx, float dy) {
  bool leave = false;
  // While a key is awaited the menu code does not run, so Escape or Backspace goes to TakeKey
  // instead of leaving the page.
  if (sAwaited >= 0) {
    TakeKey();
  } else {
    const bool touch = KVInputTouchInUse();
    const int chosen = MenuOverPageUpdate(
        &sPage, stars, touch ? kTouchCycle : kCycle,
        touch ? (int)(sizeof kTouchCycle / sizeof kTouchCycle[0]) : (int)(sizeof kCycle / sizeof kCycle[0]));
    // MENU_OPTIONS_LEFT is tested first, so leaving that way never reaches Act.
    leave = chosen == MENU_OPTIONS_LEFT || Act(chosen);
  }
  ShowState(dx, dy);
  return leave;
}

void ControlsPageDraw() {
  const int lit[] = {sPage.selection};
  // Draws slots 0 to 8, the heading and the row labels. The key caps, 9 to 16, are left to the
  // loop below, and the last call draws from 17 on.
  MenuDrawPool(sPool, CONTROLS_SLOT_KEY, lit, 1, -1);
  for (int row = 0; row < CONTROLS_REBOUND; ++row) {
    const ObjectInstance& cap = sPool[CONTROLS_SLOT_KEY + row];
    const Action a = kRowActions[row];
    const int key = PromptKeyFrame(ActionKey(a));
    // The condition groups as (a == sAwaited || key < 0), so the asking frame stands for a row
    // that waits and for a bound key without a picture.
    const int shown = a == sAwaited || key < 0 ? PROMPT_ASK_FRAME : key;
    DrawQuad(cap.pObj, KV_RENDER_MODE_TEXTURE, (float)shown / (float)PROMPT_KEY_FRAMES, 1.0f, 1.0f,
             &cap.transform);
  }
  MenuDrawPool(sPool + CONTROLS_SLOT_REFUSED, CONTROLS_SLOTS - CONTROLS_SLOT_REFUSED, lit, 1, -1);
}

void ControlsPageFree() { SlotTableFree(&kTable); }

void ControlsPageUnload() { SlotTableUnload(&kTable); }

// The pool pointer shows the live slots, which later updates change; the other three values are
// copies from the moment of the call.
ControlsPageView CurrentControlsPage() {
  return ControlsPageView{sPool, sPage.selection, sAwaited, sRefused};
}
