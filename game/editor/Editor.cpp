// The level editor. The world view fills the window: a palette of every object on the left,
// a toolbar along the top, the live checks and a status line along the bottom. Mouse and
// keyboard drive it; F1 lists the controls. This file holds the state, its view and its
// input and key map; EditorParts.h names the others.
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Background.h"
#include "CustomLevel.h"
#include "EditorDoc.h"
#include "EditorParts.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "Pointer.h"
#include "Settings.h"
#include "States.h"

// A brush is an index into this table, not an object type. kPaletteNames must keep the same order,
// and the -1 entry must stay last because Tab stepping in Keys stops short of it.
const int kEditorPalette[EDITOR_PALETTE] = {
    CUSTOM_STRIP, CUSTOM_FIXED, 7, 8, 9, CUSTOM_CRATE, TYPE_DYNAMIC_OBJECT_1, TYPE_DYNAMIC_OBJECT_2,
    CUSTOM_TANK, CUSTOM_TUTORIAL, CUSTOM_ENEMY_SHIP, CUSTOM_CANNON, -1};
const char* const kPaletteNames[EDITOR_PALETTE] = {
    "Strip", "Rock (any)", "Rock 3", "Rock 4", "Rock 5", "Crate (any)", "Crate 1", "Crate 2",
    "Oxygen tank", "Tutorial", "Enemy ship", "Cannon", "Select"};

// Function keys as the engine numbers them, from F1.
static int FunctionKey(int n) { return KV_VK_F1 + n - 1; }

// Names and widths are both indexed by EditorButton, so a new button needs an entry in each at its
// enum position.
const char* const kButtonNames[EDITOR_BUTTONS] = {
    "FLY", "UNDO", "REDO", "COPY CODE", "PASTE CODE", "NEW", "SAVE", "OPEN", "HELP", "BACK"};
const float kButtonWidths[EDITOR_BUTTONS] = {70, 80, 80, 120, 130, 70, 80, 80, 80, 80};

// Ascending order matters: ZoomToLevel walks down from the largest, and SetZoom treats a higher
// index as closer.
static const float kZooms[] = {0.05f, 0.08f, 0.12f, 0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.0f};
static const int kZoomCount = sizeof kZooms / sizeof kZooms[0];
static const float kGrids[] = {0.0f, 10.0f, 25.0f, 50.0f, 100.0f};
static const int kGridCount = sizeof kGrids / sizeof kGrids[0];

// Zoom and grid are held here as indices into the tables above. The object outlives a visit to the
// editor, which is how the view is still there after a test flight.
EditorUi gEditorUi;

float EditorZoom() { return kZooms[gEditorUi.zoom]; }
float EditorGrid() { return kGrids[gEditorUi.grid]; }

// Inverse of EditorWindowAt. At zoom 0.5 a window x of 100 lies 200 world units right of the
// centre.
KVVec2 EditorWorldAt(float x, float y) {
  return KVVec2{gEditorUi.centre.x + x / EditorZoom(), gEditorUi.centre.y + y / EditorZoom()};
}

KVVec2 EditorWindowAt(KVVec2 w) {
  return KVVec2{(w.x - gEditorUi.centre.x) * EditorZoom(), (w.y - gEditorUi.centre.y) * EditorZoom()};
}

// Sums the widths before the button, with gaps of 8, from the left edge at -470. FLY is centred at
// -435 and UNDO at -392 + 40 = -352.
KVVec2 EditorButtonAt(int button) {
  float x = -640.0f + 170.0f;
  for (int i = 0; i < button; ++i) x += kButtonWidths[i] + 8.0f;
  return KVVec2{x + kButtonWidths[button] / 2, 338.0f};
}

// Two columns filled row by row, 72 apart. Item 3 is column 1, row 1, so its centre is (-528,
// 198).
KVVec2 EditorPaletteAt(int item) {
  return KVVec2{-640.0f + 40.0f + (item % 2) * 72.0f, 270.0f - (item / 2) * 72.0f};
}

bool EditorOverButton(int button) {
  const KVVec2 c = EditorButtonAt(button);
  return fabsf(gPointerX - c.x) < kButtonWidths[button] / 2 && fabsf(gPointerY - c.y) < 16.0f;
}

// Cells are 68 wide on a pitch of 72, so a click in the gap between two of them picks neither.
bool EditorOverPalette(int item) {
  const KVVec2 c = EditorPaletteAt(item);
  return fabsf(gPointerX - c.x) < 34.0f && fabsf(gPointerY - c.y) < 34.0f;
}

// These limits must enclose the toolbar and palette cells, since PointerPressed relies on them to
// keep a near miss on a panel from reaching the level behind it.
bool EditorOverPanels() {
  return gPointerY > 318.0f || gPointerX < -640.0f + 150.0f || gPointerY < -270.0f;
}

// Clears the link first, so code that wants a link shown must set it after calling this. Text too
// long for the message buffer is cut.
void EditorSay(const char* format, ...) {
  gEditorUi.link[0] = '\0';
  va_list args;
  va_start(args, format);
  vsnprintf(gEditorUi.message, sizeof gEditorUi.message, format, args);
  va_end(args);
}

// The message and link are pointers into gEditorUi, not copies, so a later EditorSay changes what
// an earlier result shows.
EditorViewState EditorView() {
  return EditorViewState{gEditorUi.centre, EditorZoom(), EditorGrid(), gEditorUi.brush, gEditorUi.help, gEditorUi.message, gEditorUi.link};
}


// EditorDocOpen copies the level, so the local may go out of scope. It also clears undo, so the
// level that was open cannot be brought back with Ctrl+Z.
static void OpenBlank(const char* said) {
  CustomLevel blank;
  CustomLevelBlank(&blank);
  EditorDocOpen(&blank);
  EditorOpenedUnsaved();
  gEditorUi.centre = blank.overview;
  EditorSay("%s", said);
}

void EditorInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();
  // The blank level is made on the first entry only. Later entries keep the level, its undo
  // history and the view.
  if (!gEditorUi.opened) {
    gEditorUi.opened = true;
    OpenBlank("A new level. F1 lists the controls.");
  }
  gEditorUi.drag = DRAG_NONE;
  gEditorUi.help = false;
}

static void Fly(bool fromPointer) {
  const KVVec2 start =
      fromPointer ? EditorWorldAt((float)gPointerX, (float)gPointerY) : EditorLevel()->start;
  // The start point is passed separately, so flying from the pointer leaves the level's start
  // marker where it is.
  CustomLevelPlay(EditorLevel(), true, start);
  gStateNext = STATE_LEVEL_CUSTOM;
}

// The whole level in view.
static void ZoomToLevel() {
  KVVec2 min, max;
  EditorLevelBounds(&min, &max);
  // The largest zoom at which the level fits the space between the panels.
  for (gEditorUi.zoom = kZoomCount - 1; gEditorUi.zoom > 0; --gEditorUi.zoom) {
    // EditorZoom reads the field the loop counts down. A level 3000 by 1000 fails at 0.5 (1500
    // wide) and fits at 0.35 (1050 by 350). If none fits, the loop ends at index 0, the smallest
    // zoom. The centre is set afterwards because its panel offsets are divided by the chosen zoom.
    if ((max.x - min.x) * EditorZoom() < 1100.0f && (max.y - min.y) * EditorZoom() < 560.0f) break;
  }
  // Centred in the space between the palette (left) and the bars (top and bottom).
  gEditorUi.centre = KVVec2{(min.x + max.x) / 2 - 75.0f / EditorZoom(), (min.y + max.y) / 2 - 24.0f / EditorZoom()};
}

static void CopyOfLevel(int n) {
  if (gLevelsUnlocked < n) {
    EditorSay("Level %d is locked", n);
    return;
  }
  static CustomLevel level;
  // The level number counts from 1 and is mapped to a state by offset, so the level states must be
  // consecutive. Nothing is opened until the export succeeds, so a failure leaves the current
  // level and its undo history alone.
  if (!ExportShippedLevel(STATE_LEVEL1 + n - 1, &level)) {
    EditorSay("The level's files cannot be read");
    return;
  }
  EditorDocOpen(&level);
  EditorOpenedUnsaved();
  ZoomToLevel();
  EditorSay("A copy of %s", level.name);
}

// Shared by toolbar clicks and some of the Ctrl keys, so both routes give the same messages.
static void Act(int button) {
  switch (button) {
    case EDITOR_FLY: Fly(false); break;
    case EDITOR_UNDO: EditorSay(EditorDocUndo() ? "Undone" : "Nothing to undo"); break;
    case EDITOR_REDO: EditorSay(EditorDocRedo() ? "Redone" : "Nothing to redo"); break;
    case EDITOR_COPY_CODE: EditorCopyCode(); break;
    case EDITOR_PASTE_CODE: EditorPasteCode(); break;
    case EDITOR_NEW: OpenBlank("A new level"); break;
    case EDITOR_SAVE: EditorSave(); break;
    case EDITOR_OPEN: EditorOpenNext(); break;
    case EDITOR_HELP: gEditorUi.help = !gEditorUi.help; break;
    case EDITOR_BACK: gStateNext = STATE_LEVEL_SELECT; break;
    default: break;
  }
}

static void Refused(const char* what) { EditorSay("%s: no room left in its pool", what); }

static KVVec2 SnappedPointer() {
  const KVVec2 p = EditorWorldAt((float)gPointerX, (float)gPointerY);
  return KVVec2{EditorSnap(p.x, EditorGrid()), EditorSnap(p.y, EditorGrid())};
}

// Tests what lies on top first: buttons, palette, the rest of the panels, then the level. Each
// match returns, so one press does one thing.
static void PointerPressed(bool shift) {
  for (int b = 0; b < EDITOR_BUTTONS; ++b) {
    if (EditorOverButton(b)) return Act(b);
  }
  for (int i = 0; i < EDITOR_PALETTE; ++i) {
    if (EditorOverPalette(i)) {
      // Choosing the -1 entry stores brush -1 rather than its index, so a negative brush means
      // select everywhere else.
      gEditorUi.brush = kEditorPalette[i] < 0 ? -1 : i;
      EditorSay("%s%s", gEditorUi.brush < 0 ? "Select and move" : "Click in the level to place: ",
          gEditorUi.brush < 0 ? "" : kPaletteNames[i]);
      return;
    }
  }
  if (EditorOverPanels()) return;
  const KVVec2 p = EditorWorldAt((float)gPointerX, (float)gPointerY);
  EditorHit hit;
  // An object under the pointer wins over the brush, so a click on it selects it and places
  // nothing.
  if (EditorHitAt(p, &hit)) {
    if (shift) {
      // Without Shift, pressing an object that is already selected leaves the selection alone, so
      // a whole group can be dragged by one of its members.
      EditorSelect(hit, !EditorIsSelected(hit));
    } else if (!EditorIsSelected(hit)) {
      EditorSelectNone();
      EditorSelect(hit, true);
    }
    gEditorUi.drag = DRAG_OBJECTS;
    gEditorUi.dragFrom = p;
    gEditorUi.dragMoved = KVVec2{0.0f, 0.0f};
    // No undo step is taken on the press itself. PointerDragged takes it at the first real move,
    // so a plain click leaves undo and redo untouched.
    gEditorUi.dragStepTaken = false;
    return;
  }
  if (gEditorUi.brush >= 0 && !shift) {
    const int type = kEditorPalette[gEditorUi.brush];
    // Checked here because EditorPlace returns false both for this and for a full pool, and the
    // two need different messages.
    if (CustomPoolOf(type) == CUSTOM_ENEMIES && !EditorLevel()->hasEnemies) {
      EditorSay("Enemies are off in this level: F3 turns them on");
    } else if (!EditorPlace(type, SnappedPointer())) {
      Refused(kPaletteNames[gEditorUi.brush]);
    } else {
      EditorSay("Placed: %s", kPaletteNames[gEditorUi.brush]);
    }
    return;
  }
  // With Shift the old selection stays and the box adds to it. Shift also starts a box while a
  // brush is chosen.
  if (!shift) EditorSelectNone();
  gEditorUi.drag = DRAG_BOX;
  gEditorUi.dragFrom = p;
}

static void PointerDragged() {
  const KVVec2 p = EditorWorldAt((float)gPointerX, (float)gPointerY);
  if (gEditorUi.drag == DRAG_OBJECTS) {
    // Moved in whole grid steps from where the drag began.
    const KVVec2 want = {EditorSnap(p.x - gEditorUi.dragFrom.x, EditorGrid()), EditorSnap(p.y - gEditorUi.dragFrom.y, EditorGrid())};
    // The wanted total is measured from the drag's start and only the part not yet applied is
    // moved. With grid 25, a pointer 38 units along wants 50; if 25 is already done, the move is
    // 25. Objects that lie off the grid keep their offset from it.
    const KVVec2 d = {want.x - gEditorUi.dragMoved.x, want.y - gEditorUi.dragMoved.y};
    if (d.x != 0.0f || d.y != 0.0f) {
      // The first move takes the undo step and later ones do not, so one undo takes back the whole
      // drag.
      EditorMoveSelection(d, !gEditorUi.dragStepTaken);
      gEditorUi.dragStepTaken = true;
      gEditorUi.dragMoved = want;
    }
  } else if (gEditorUi.drag == DRAG_PAN) {
    int dx, dy;
    KVInputGetCursorPositionDelta(&dx, &dy);
    // Cursor movement is in window units, so it is divided by the zoom to keep the world under the
    // cursor. At zoom 0.5, a delta of 12 shifts the centre by 24.
    gEditorUi.centre.x -= (float)dx / EditorZoom();
    gEditorUi.centre.y += (float)dy / EditorZoom();
  }
}

static void PointerReleased() {
  // The box is worked out only here, from the stored first corner and the pointer's last position.
  if (gEditorUi.drag == DRAG_BOX) {
    EditorSelectBox(gEditorUi.dragFrom, EditorWorldAt((float)gPointerX, (float)gPointerY));
  }
  gEditorUi.drag = DRAG_NONE;
}

static void SetZoom(int zoom) {
  // Out of range indices stop at the ends of the table. The centre stays put, so zooming is about
  // the middle of the window.
  gEditorUi.zoom = zoom < 0 ? 0 : zoom >= kZoomCount ? kZoomCount - 1 : zoom;
  EditorSay("Zoom %d %%", (int)(EditorZoom() * 100.0f + 0.5f));
}

static void Keys() {
  const bool ctrl = KVInputCheckCurr(KV_VK_CONTROL), shift = KVInputCheckCurr(KV_VK_SHIFT);
  auto pressed = [](int key) { return KVInputCheckTriggered((unsigned char)key) != 0; };
  if (pressed(KV_VK_F1) || (!ctrl && pressed('H'))) gEditorUi.help = !gEditorUi.help;
  // Escape closes the help first; it takes another press to leave the editor.
  if (pressed(KV_VK_ESCAPE)) {
    if (gEditorUi.help) gEditorUi.help = false;
    else gStateNext = STATE_LEVEL_SELECT;
  }
  if (pressed(KV_VK_RETURN)) Fly(shift);
  if (pressed(FunctionKey(5))) Fly(false);
  if (pressed(FunctionKey(6))) Fly(true);
  // This branch returns at its end, so a letter pressed with Ctrl does not also act as a plain
  // key: Ctrl+S saves without panning, and Ctrl+O does not lower the oxygen.
  if (ctrl) {
    if (pressed('Z') && shift) Act(EDITOR_REDO);
    else if (pressed('Z')) Act(EDITOR_UNDO);
    if (pressed('Y')) Act(EDITOR_REDO);
    if (pressed('A')) EditorSelectAll();
    if (pressed('C')) {
      const int n = EditorCopySelection();
      EditorSay("%d objects copied", n);
    }
    if (pressed('V') && !EditorPaste(SnappedPointer())) EditorSay("Nothing pasted: nothing copied, or no room");
    // The copy goes two grid steps right and down, for example (50, -50) on grid 25, or 40 units
    // each way with no grid, so that it does not cover the original.
    if (pressed('D') && !EditorDuplicateSelection(KVVec2{EditorGrid() > 0 ? EditorGrid() * 2 : 40.0f, -(EditorGrid() > 0 ? EditorGrid() * 2 : 40.0f)})) {
      EditorSay("Nothing duplicated: nothing selected, or no room");
    }
    if (pressed('S')) EditorSave();
    if (pressed('O')) EditorOpenNext();
    if (pressed('N')) Act(EDITOR_NEW);
    if (pressed('K')) EditorCopyCode();
    if (pressed('L')) EditorPasteCode();
    for (int n = 1; n <= 3; ++n) {
      if (pressed('0' + n)) CopyOfLevel(n);
    }
    return;
  }
  if (pressed(KV_VK_BACK) || pressed('X')) {
    EditorSay(EditorDeleteSelection() ? "Deleted" : "Nothing to delete (the markers stay)");
  }
  // Arrows nudge the selection by a grid step; with Shift they resize it.
  const float step = EditorGrid() > 0.0f ? EditorGrid() : 5.0f;
  const struct {
    int key;
    float dx, dy;
  } arrows[] = {{KV_VK_LEFT, -1, 0}, {KV_VK_RIGHT, 1, 0}, {KV_VK_UP, 0, 1}, {KV_VK_DOWN, 0, -1}};
  for (const auto& a : arrows) {
    if (!pressed(a.key)) continue;
    // Resizing is about the object's centre, so doubling the step moves each edge by one grid
    // step: on grid 25, Right adds 50 to the width and 25 to either side.
    if (shift) EditorResizeSelection(a.dx * step * 2, a.dy * step * 2);
    else EditorMoveSelection(KVVec2{a.dx * step, a.dy * step});
  }
  // W A S D pan; Q and E zoom; F shows the whole level.
  const float pan = 12.0f / EditorZoom();
  // Dividing by the zoom makes panning cover 12 window units per update at every zoom.
  if (KVInputCheckCurr('W')) gEditorUi.centre.y += pan;
  if (KVInputCheckCurr('S')) gEditorUi.centre.y -= pan;
  if (KVInputCheckCurr('A')) gEditorUi.centre.x -= pan;
  if (KVInputCheckCurr('D')) gEditorUi.centre.x += pan;
  if (pressed('Q')) SetZoom(gEditorUi.zoom - 1);
  if (pressed('E')) SetZoom(gEditorUi.zoom + 1);
  if (pressed('F')) ZoomToLevel();
  if (pressed('G')) {
    gEditorUi.grid = (gEditorUi.grid + 1) % kGridCount;
    if (EditorGrid() > 0.0f) EditorSay("Grid %.0f", (double)EditorGrid());
    else EditorSay("No grid");
  }
  if (pressed(KV_VK_TAB)) {
    // Going forward, the brush runs from -1 through 0 to 11 and back to -1. The limits leave out
    // the table's last entry, whose place is taken by -1.
    gEditorUi.brush = shift ? (gEditorUi.brush <= 0 ? EDITOR_PALETTE - 2 : gEditorUi.brush - 1)
                   : (gEditorUi.brush + 1 >= EDITOR_PALETTE - 1 ? -1 : gEditorUi.brush + 1);
    EditorSay("%s%s", gEditorUi.brush < 0 ? "Select and move" : "Click in the level to place: ",
        gEditorUi.brush < 0 ? "" : kPaletteNames[gEditorUi.brush]);
  }
  // The level's switches: F2 the beam, F3 enemies, F4 the tutorial picture; O and P the oxygen.
  if (pressed(FunctionKey(2))) {
    EditorToggleBeam();
    EditorSay(EditorLevel()->hasBeam ? "Beam on" : "Beam off");
  }
  if (pressed(FunctionKey(3))) {
    EditorToggleEnemies();
    EditorSay(EditorLevel()->hasEnemies ? "Enemies on" : "Enemies off");
  }
  if (pressed(FunctionKey(4))) {
    EditorToggleTutorial();
    EditorSay(EditorLevel()->mouseTutorial ? "The tutorial picture shows the mouse"
                                     : "The tutorial picture shows the keyboard");
  }
  // The range is kept by EditorSetOxygen, so holding to its ends needs no check here.
  if (pressed('O')) EditorSetOxygen(EditorLevel()->oxygen - 5.0f);
  if (pressed('P')) EditorSetOxygen(EditorLevel()->oxygen + 5.0f);
}

void EditorUpdate() {
  // Must come first, as the hit tests and drags below read the pointer position it refreshes.
  UpdatePointer();
  if (KVInputCheckTriggered(KV_VK_LBUTTON)) {
    // A click while the help is open only closes it and does not reach the level underneath.
    if (gEditorUi.help) gEditorUi.help = false;
    else PointerPressed(KVInputCheckCurr(KV_VK_SHIFT) != 0);
  } else if (KVInputCheckCurr(KV_VK_LBUTTON) && gEditorUi.drag != DRAG_NONE) {
    PointerDragged();
  } else if (KVInputCheckReleased(KV_VK_LBUTTON)) {
    PointerReleased();
  }
  // Panning can start only over the level, but once started it goes on over the panels until the
  // right button is up.
  if (KVInputCheckTriggered(KV_VK_RBUTTON) && !EditorOverPanels()) gEditorUi.drag = DRAG_PAN;
  if (gEditorUi.drag == DRAG_PAN) {
    if (KVInputCheckCurr(KV_VK_RBUTTON)) PointerDragged();
    else gEditorUi.drag = DRAG_NONE;
  }
  Keys();
  // The backdrop stands still behind the world: its pictures end where a moving one would show
  // their edge.
  const KVVec2 still = {0.0f, 0.0f};
  BackgroundFollow(&still);
}


// Only the drag is dropped. The level stays in place for the next EditorInit.
void EditorFree() { gEditorUi.drag = DRAG_NONE; }
