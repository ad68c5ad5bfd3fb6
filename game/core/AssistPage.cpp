/*
 * Shows three help settings as rows with a value or check box beside each, and turns clicks and
 * keys into changes of gAssist. Load and init fill the static pool through kTable, and the buttons
 * point into that pool. Each update applies the input first, then ShowState copies gAssist into
 * the value frames and boxes, so a change shows in the same step.
 */
#include "AssistPage.h"

#include "Assist.h"
#include "KVInput.h"
#include "Pointer.h"
#include "SlotTable.h"

static GameObject sArchetypes[ASSIST_ARCHETYPES];
static ObjectInstance sPool[ASSIST_SLOTS];
static const SlotTable kTable = {sArchetypes, ASSIST_ARCHETYPES, sPool, ASSIST_SLOTS,
                                 nullptr,     0,                 nullptr, 0};

static MenuButton sButtons[4];
static MenuPage sPage;
static const int kCycle[] = {ASSIST_SPEED, ASSIST_OXYGEN, ASSIST_STRIPS, ASSIST_BACK};

// The values a cap can show, in the frames of its picture (assets/art/assist.py draws them in
// this order).
static const int kValues[] = {100, 90, 80, 75, 70, 60, 50};
enum { kValueFrames = sizeof kValues / sizeof kValues[0] };

// Speed and oxygen use share one picture of seven frames: 80 is at index 2 and gives 2 / 7. A
// percent missing from the list shows the first frame, 100.
static float ValueFrame(int percent) {
  for (int i = 0; i < kValueFrames; ++i)
    if (kValues[i] == percent) return (float)i / kValueFrames;
  return 0.0f;
}

void AssistPageLoad() {
  static const ArchetypeDef archetypes[] = {
      {ASSIST_HEADING, 1, "Art Asset/Menu/Assist/Heading.png"},
      {ASSIST_INTRO, 1, "Art Asset/Menu/Assist/Intro.png"},
      {ASSIST_SPEED, 2, "Art Asset/Menu/Assist/Speed.png"},
      {ASSIST_OXYGEN, 2, "Art Asset/Menu/Assist/Oxygen.png"},
      {ASSIST_STRIPS, 2, "Art Asset/Menu/Assist/Strips.png"},
      {ASSIST_VALUE, kValueFrames, "Art Asset/Menu/Assist/Values.png"},
      {ASSIST_BOX_OFF, 1, "Art Asset/Menu/Buttons/CheckBoxOff.png"},
      {ASSIST_BOX_ON, 1, "Art Asset/Menu/Buttons/CheckBoxOn.png"},
      {ASSIST_BACK, 2, "Art Asset/Menu/Buttons/Back.png"},
  };
  SlotTableLoad(&kTable, archetypes);
}

static float RowY(int row) { return 60.0f - 110.0f * (float)row; }

void AssistPageInit() {
  // The order must match the ASSIST_SLOT_ numbers, since the buttons and ShowState index the pool
  // by them. The two boxes lie on the same spot.
  const SlotDef slots[ASSIST_SLOTS] = {
      {ASSIST_HEADING, 520, 96, 0, 290},
      {ASSIST_INTRO, 1100, 80, 0, 180},
      {ASSIST_SPEED, 330, 50, -200, RowY(0)},
      {ASSIST_OXYGEN, 330, 50, -200, RowY(1)},
      {ASSIST_STRIPS, 330, 50, -200, RowY(2)},
      {ASSIST_VALUE, 120, 50, 150, RowY(0), (float)kValueFrames},
      {ASSIST_VALUE, 120, 50, 150, RowY(1), (float)kValueFrames},
      {ASSIST_BOX_OFF, 106, 106, 150, RowY(2)},
      {ASSIST_BOX_ON, 106, 106, 150, RowY(2)},
      {ASSIST_BACK, 200, 58, -500, -310},
  };
  SlotTableInit(&kTable, slots);
  sButtons[0] = MenuButton{ASSIST_SPEED, &sPool[ASSIST_SLOT_SPEED],
                           {&sPool[ASSIST_SLOT_SPEED_VALUE], nullptr}, false};
  sButtons[1] = MenuButton{ASSIST_OXYGEN, &sPool[ASSIST_SLOT_OXYGEN],
                           {&sPool[ASSIST_SLOT_OXYGEN_VALUE], nullptr}, false};
  sButtons[2] = MenuButton{ASSIST_STRIPS, &sPool[ASSIST_SLOT_STRIPS],
                           {&sPool[ASSIST_SLOT_STRIPS_OFF], &sPool[ASSIST_SLOT_STRIPS_ON]}, false};
  sButtons[3] = MenuButton{ASSIST_BACK, &sPool[ASSIST_SLOT_BACK], {}, false};
  MenuPageInit(&sPage, sButtons, 4, ASSIST_NONE, ASSIST_NONE);
}

// `by` steps of help on the row (a click or Enter goes round); returns true when the row is
// Back.
static bool Act(int row, int by, bool wrap) {
  switch (row) {
    case ASSIST_SPEED: AssistStepSpeed(by, wrap); break;
    case ASSIST_OXYGEN: AssistStepOxygenUse(by, wrap); break;
    // With two states there is no direction: Left and Right both flip the strips, whatever by and
    // wrap say.
    case ASSIST_STRIPS: AssistToggleStrips(); break;
    default: break;
  }
  return row == ASSIST_BACK;
}

static void ShowState(float dx, float dy) {
  sPool[ASSIST_SLOT_SPEED_VALUE].frameOffset = ValueFrame(gAssist.speed);
  sPool[ASSIST_SLOT_OXYGEN_VALUE].frameOffset = ValueFrame(gAssist.oxygenUse);
  // The two conditions are opposites, so one box is active at a time.
  sPool[ASSIST_SLOT_STRIPS_OFF].active = gAssist.stripsHurt ? 0 : 1;
  sPool[ASSIST_SLOT_STRIPS_ON].active = gAssist.stripsHurt ? 1 : 0;
  MenuOverPagePlace(&sPage, sPool, ASSIST_SLOTS, dx, dy);
}

bool AssistPageUpdate(const MenuStars* stars, float dx, float dy) {
  bool keysLeft;
  const int chosen = MenuOverPageUpdate(&sPage, stars, kCycle, sizeof kCycle / sizeof kCycle[0], &keysLeft);
  // Leaving is tested first, so Act does not run for it; a chosen value that is no row changes
  // nothing there.
  bool leave = chosen == MENU_OPTIONS_LEFT || Act(chosen, 1, true);
  const int by = KVInputCheckTriggered(KV_VK_RIGHT) ? 1 : KVInputCheckTriggered(KV_VK_LEFT) ? -1 : 0;
  // Arrows pass wrap as false and stop at the ends: Right at speed 50 stays there, while a click
  // goes on to 100. Right wins when both are pressed in one step.
  if (keysLeft && by && sPage.selection != ASSIST_BACK && sPage.selection != ASSIST_NONE) {
    Act(sPage.selection, by, false);
    MenuPlayHoverSound();
  }
  ShowState(dx, dy);
  return leave;
}

void AssistPageDraw() {
  const int lit[] = {sPage.selection};
  MenuDrawPool(sPool, ASSIST_SLOTS, lit, 1, -1);
}

void AssistPageFree() { SlotTableFree(&kTable); }

void AssistPageUnload() { SlotTableUnload(&kTable); }

// The view points at the live pool, so later updates show through it, but its selection is a copy.
AssistPageView CurrentAssistPage() { return AssistPageView{sPool, sPage.selection}; }
