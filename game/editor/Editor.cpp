// The level editor. The world view fills the window: a palette of every object on the left,
// a toolbar along the top, the live checks and a status line along the bottom. Mouse and
// keyboard drive it; F1 lists the controls. The level itself and every change to it are
// EditorDoc's; this file turns input into those changes and draws them.
#include "Editor.h"

#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Background.h"
#include "CustomLevel.h"
#include "EditorDoc.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "LevelOptions.h"
#include "Pointer.h"
#include "Settings.h"
#include "SavedLevels.h"
#include "ShareCode.h"
#include "States.h"

const int kEditorPalette[EDITOR_PALETTE] = {
    CUSTOM_STRIP, CUSTOM_FIXED, 7, 8, 9, CUSTOM_CRATE, TYPE_DYNAMIC_OBJECT_1, TYPE_DYNAMIC_OBJECT_2,
    CUSTOM_TANK, CUSTOM_TUTORIAL, CUSTOM_ENEMY_SHIP, CUSTOM_CANNON, -1};
static const char* const kPaletteNames[EDITOR_PALETTE] = {
    "Strip", "Rock (any)", "Rock 3", "Rock 4", "Rock 5", "Crate (any)", "Crate 1", "Crate 2",
    "Oxygen tank", "Tutorial", "Enemy ship", "Cannon", "Select"};

// Function keys as the engine numbers them, from F1.
static int FunctionKey(int n) { return KV_VK_F1 + n - 1; }

static const char* const kButtonNames[EDITOR_BUTTONS] = {
    "FLY", "UNDO", "REDO", "COPY CODE", "PASTE CODE", "NEW", "SAVE", "OPEN", "HELP", "BACK"};
static const float kButtonWidths[EDITOR_BUTTONS] = {70, 80, 80, 120, 130, 70, 80, 80, 80, 80};

// The editor's pictures: objects by their format type, markers, and flat colours.
enum {
  PIC_PLAYER = 1,
  PIC_KEYCARD = 2,
  PIC_POD = 3,
  // 4 to 16: the objects, by type
  PIC_TUTORIAL_MOUSE = 17,
  PIC_ENEMY_SHIP = 20,
  PIC_CANNON = 21,
  PIC_PANEL = 22,
  PIC_SELECTION = 23,
  PIC_GRID = 24,
  PIC_WHITE = 25,
  PIC_SHADE = 26,
  PIC_COUNT
};
static GameObject sPictures[PIC_COUNT];
static int sFont;
static int sSmallFont;

static const float kZooms[] = {0.05f, 0.08f, 0.12f, 0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.0f};
static const int kZoomCount = sizeof kZooms / sizeof kZooms[0];
static const float kGrids[] = {0.0f, 10.0f, 25.0f, 50.0f, 100.0f};
static const int kGridCount = sizeof kGrids / sizeof kGrids[0];

// The view and what the pointer is doing; kept across a flight, so the editor comes back as
// it was.
static bool sOpened;
static KVVec2 sCentre;
static int sZoom = 6;
static int sGrid = 2;
static int sBrush = -1;
static bool sHelp;
static char sMessage[1600];
static char sLink[SHARE_CODE_LIMIT + 256];
static EditorClipboard sClipboard;

enum Drag { DRAG_NONE, DRAG_OBJECTS, DRAG_BOX, DRAG_PAN };
static Drag sDrag;
static KVVec2 sDragFrom;   // world point where the drag began
static KVVec2 sDragMoved;  // how far the objects have been moved so far
static bool sDragStepTaken;
static int sOpenIndex;     // of the saved level Open shows next

void EditorSetClipboard(const EditorClipboard& clipboard) { sClipboard = clipboard; }

static float Zoom() { return kZooms[sZoom]; }
static float Grid() { return kGrids[sGrid]; }

KVVec2 EditorWorldAt(float x, float y) {
  return KVVec2{sCentre.x + x / Zoom(), sCentre.y + y / Zoom()};
}

KVVec2 EditorWindowAt(KVVec2 w) {
  return KVVec2{(w.x - sCentre.x) * Zoom(), (w.y - sCentre.y) * Zoom()};
}

KVVec2 EditorButtonAt(int button) {
  float x = -640.0f + 170.0f;
  for (int i = 0; i < button; ++i) x += kButtonWidths[i] + 8.0f;
  return KVVec2{x + kButtonWidths[button] / 2, 338.0f};
}

KVVec2 EditorPaletteAt(int item) {
  return KVVec2{-640.0f + 40.0f + (item % 2) * 72.0f, 270.0f - (item / 2) * 72.0f};
}

static bool OverButton(int button) {
  const KVVec2 c = EditorButtonAt(button);
  return fabsf(gPointerX - c.x) < kButtonWidths[button] / 2 && fabsf(gPointerY - c.y) < 16.0f;
}

static bool OverPalette(int item) {
  const KVVec2 c = EditorPaletteAt(item);
  return fabsf(gPointerX - c.x) < 34.0f && fabsf(gPointerY - c.y) < 34.0f;
}

// The panels the world does not reach under: toolbar, palette, status.
static bool OverPanels() {
  return gPointerY > 318.0f || gPointerX < -640.0f + 150.0f || gPointerY < -270.0f;
}

static void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A new line replaces the last, and the code shown with it.
static void Say(const char* format, ...) {
  sLink[0] = '\0';
  va_list args;
  va_start(args, format);
  vsnprintf(sMessage, sizeof sMessage, format, args);
  va_end(args);
}

EditorViewState EditorView() {
  return EditorViewState{sCentre, Zoom(), Grid(), sBrush, sHelp, sMessage, sLink};
}

// ---- Files ----

// The file the level in the editor is saved to: the one it was opened from or first saved
// to; empty for a level of no file yet, which gets a new file that replaces no other.
static char sOwnFile[SAVED_NAME_SIZE];

static void Save() {
  if (!SavedLevelFolder()) {
    Say("%s", kNoSavedLevelFolder);
    return;
  }
  char name[CUSTOM_NAME_SIZE];
  static char path[8192];
  const char* why = SaveLevel(EditorLevel(), sOwnFile, name, path);
  if (why) {
    // The level stays open as it is, unsaved.
    Say("Could not save %s: %s", path[0] ? path : "the level", why);
    return;
  }
  EditorRename(name);
  Say("Saved %s", path);
}

// Opens the next saved level, round the folder.
static void OpenNext() {
  static char names[SAVED_LEVELS][SAVED_NAME_SIZE];
  const char* folder = SavedLevelFolder();
  const int n = SavedLevelNames(names, SAVED_LEVELS);
  if (!n) {
    if (folder) Say("No saved levels in %s", folder);
    else Say("%s", kNoSavedLevelFolder);
    return;
  }
  const int at = sOpenIndex++ % n;
  const char* name = names[at];
  static CustomLevel level;
  if (!ReadSavedLevel(name, &level)) {
    Say("Could not open %s", name);
    return;
  }
  EditorDocOpen(&level);
  snprintf(sOwnFile, sizeof sOwnFile, "%s", name);
  Say("Opened %s (%d of %d)", name, at + 1, n);
}

// ---- Share codes ----

static void CopyCode() {
  static char text[CUSTOM_FILE_LIMIT];
  static char code[SHARE_CODE_LIMIT];
  const size_t n = CustomLevelText(EditorLevel(), text, sizeof text);
  if (!n || !MakeShareCode(text, n, code)) {
    Say("The level is too large for a code");
    return;
  }
  static char link[sizeof sLink];
  if (PageAddress()[0]) snprintf(link, sizeof link, "%s#level=%s", PageAddress(), code);
  else snprintf(link, sizeof link, "%s", code);
  const bool copied = sClipboard.set && sClipboard.set(link) == 0;
  Say("%s%s", copied ? "Share code copied to the clipboard" : "Share code below (no clipboard)",
      PageAddress()[0] ? ", as a link" : "");
  memcpy(sLink, link, sizeof sLink);
}

// A code, or a link ending in one, from the clipboard.
static void PasteCode() {
  char* pasted = sClipboard.get ? sClipboard.get() : nullptr;
  static char code[sizeof sLink];
  snprintf(code, sizeof code, "%s", pasted ? pasted : sLink);
  if (pasted && sClipboard.release) sClipboard.release(pasted);
  const char* at = strstr(code, "#level=");
  const char* start = at ? at + 7 : code;
  // Surrounding blanks from a copy by hand are no part of the code.
  while (*start == ' ' || *start == '\n' || *start == '\r' || *start == '\t') ++start;
  char* end = (char*)start + strlen(start);
  while (end > start && (end[-1] == ' ' || end[-1] == '\n' || end[-1] == '\r' || end[-1] == '\t')) {
    *--end = '\0';
  }
  static char bytes[CUSTOM_FILE_LIMIT + 1];
  static CustomLevel level;
  const char* error = nullptr;
  const size_t n = ReadShareCode(start, bytes, &error);
  if (!n) {
    Say("Not opened: %s", error);
    return;
  }
  if (!ReadCustomLevelText(bytes, n, "the share code", &level)) {
    Say("Not opened: the code holds no level this game reads");
    return;
  }
  EditorDocOpen(&level);
  sOwnFile[0] = '\0';
  Say("Opened the level of the code");
}

// ---- The state ----

static void LoadPicture(int id, int frames, const char* path, unsigned color = 0xFFFFFFFF) {
  CreateMesh(id, sPictures, (float)frames, path, color);
}

void EditorLoad() {
  memset(sPictures, 0, sizeof sPictures);
  const char* objects = "Art Asset/Level/Objects/";
  char path[128];
  auto object = [&](int id, int frames, const char* file) {
    snprintf(path, sizeof path, "%s%s", objects, file);
    LoadPicture(id, frames, path);
  };
  LoadPicture(PIC_PLAYER, 1, "Art Asset/Level/Player.png");
  object(PIC_KEYCARD, 1, "Keycard.png");
  object(PIC_POD, 1, "EscapePod.png");
  object(CUSTOM_STRIP, 4, "ElectricStrip.png");
  // Fixed objects 5 (any of the five, shown as the first) and 7 to 9; 6 is a crate, so the
  // second picture has no type of its own.
  for (int type : {(int)CUSTOM_FIXED, 7, 8, 9}) {
    snprintf(path, sizeof path, "%sStaticObject%d.png", objects, type - CUSTOM_FIXED + 1);
    LoadPicture(type, 1, path);
  }
  // 6 is any crate: the first crate's picture stands for it.
  object(CUSTOM_CRATE, 1, "DynamicObject1.png");
  object(TYPE_DYNAMIC_OBJECT_1, 1, "DynamicObject1.png");
  object(TYPE_DYNAMIC_OBJECT_2, 1, "DynamicObject2.png");
  object(CUSTOM_TANK, 1, "Oxygen.png");
  LoadPicture(CUSTOM_TUTORIAL, 1, "Art Asset/Level/InGameTutorial/Tutorial_Keyboard.png");
  LoadPicture(PIC_TUTORIAL_MOUSE, 1, "Art Asset/Level/InGameTutorial/Tutorial_Mouse.png");
  object(PIC_ENEMY_SHIP, 2, "EnemyShip.png");
  object(PIC_CANNON, 1, "EnemyCannon.png");
  LoadPicture(PIC_PANEL, 1, nullptr, 0xE0101828);
  LoadPicture(PIC_SELECTION, 1, nullptr, 0xFFFFD040);
  LoadPicture(PIC_GRID, 1, nullptr, 0x30FFFFFF);
  LoadPicture(PIC_WHITE, 1, nullptr, 0xFFFFFFFF);
  LoadPicture(PIC_SHADE, 1, nullptr, 0xD0000000);
  BackgroundLoad();
  sFont = KVGfxCreateFont("DejaVu Sans", 18, true, false);
  sSmallFont = KVGfxCreateFont("DejaVu Sans", 14, false, false);
}

static void OpenBlank(const char* said) {
  CustomLevel blank;
  CustomLevelBlank(&blank);
  EditorDocOpen(&blank);
  sOwnFile[0] = '\0';
  sCentre = blank.overview;
  Say("%s", said);
}

void EditorInit() {
  KVGfxSetCamPosition(0.0f, 0.0f);
  BackgroundReset();
  if (!sOpened) {
    sOpened = true;
    OpenBlank("A new level. F1 lists the controls.");
  }
  sDrag = DRAG_NONE;
  sHelp = false;
}

static void Fly(bool fromPointer) {
  const KVVec2 start =
      fromPointer ? EditorWorldAt((float)gPointerX, (float)gPointerY) : EditorLevel()->start;
  CustomLevelPlay(EditorLevel(), true, start);
  gStateNext = STATE_LEVEL_CUSTOM;
}

// The whole level in view.
static void ZoomToLevel() {
  KVVec2 min, max;
  EditorLevelBounds(&min, &max);
  // The largest zoom at which the level fits the space between the panels.
  for (sZoom = kZoomCount - 1; sZoom > 0; --sZoom) {
    if ((max.x - min.x) * Zoom() < 1100.0f && (max.y - min.y) * Zoom() < 560.0f) break;
  }
  // Centred in the space between the palette (left) and the bars (top and bottom).
  sCentre = KVVec2{(min.x + max.x) / 2 - 75.0f / Zoom(), (min.y + max.y) / 2 - 24.0f / Zoom()};
}

static void CopyOfLevel(int n) {
  if (gLevelsUnlocked < n) {
    Say("Level %d is locked", n);
    return;
  }
  static CustomLevel level;
  if (!ExportShippedLevel(STATE_LEVEL1 + n - 1, &level)) {
    Say("The level's files cannot be read");
    return;
  }
  EditorDocOpen(&level);
  sOwnFile[0] = '\0';
  ZoomToLevel();
  Say("A copy of %s", level.name);
}

static void Act(int button) {
  switch (button) {
    case EDITOR_FLY: Fly(false); break;
    case EDITOR_UNDO: Say(EditorDocUndo() ? "Undone" : "Nothing to undo"); break;
    case EDITOR_REDO: Say(EditorDocRedo() ? "Redone" : "Nothing to redo"); break;
    case EDITOR_COPY_CODE: CopyCode(); break;
    case EDITOR_PASTE_CODE: PasteCode(); break;
    case EDITOR_NEW: OpenBlank("A new level"); break;
    case EDITOR_SAVE: Save(); break;
    case EDITOR_OPEN: OpenNext(); break;
    case EDITOR_HELP: sHelp = !sHelp; break;
    case EDITOR_BACK: gStateNext = STATE_LEVEL_SELECT; break;
    default: break;
  }
}

static void Refused(const char* what) { Say("%s: no room left in its pool", what); }

static KVVec2 SnappedPointer() {
  const KVVec2 p = EditorWorldAt((float)gPointerX, (float)gPointerY);
  return KVVec2{EditorSnap(p.x, Grid()), EditorSnap(p.y, Grid())};
}

static void PointerPressed(bool shift) {
  for (int b = 0; b < EDITOR_BUTTONS; ++b) {
    if (OverButton(b)) return Act(b);
  }
  for (int i = 0; i < EDITOR_PALETTE; ++i) {
    if (OverPalette(i)) {
      sBrush = kEditorPalette[i] < 0 ? -1 : i;
      Say("%s%s", sBrush < 0 ? "Select and move" : "Click in the level to place: ",
          sBrush < 0 ? "" : kPaletteNames[i]);
      return;
    }
  }
  if (OverPanels()) return;
  const KVVec2 p = EditorWorldAt((float)gPointerX, (float)gPointerY);
  EditorHit hit;
  if (EditorHitAt(p, &hit)) {
    if (shift) {
      EditorSelect(hit, !EditorIsSelected(hit));
    } else if (!EditorIsSelected(hit)) {
      EditorSelectNone();
      EditorSelect(hit, true);
    }
    sDrag = DRAG_OBJECTS;
    sDragFrom = p;
    sDragMoved = KVVec2{0.0f, 0.0f};
    sDragStepTaken = false;
    return;
  }
  if (sBrush >= 0 && !shift) {
    const int type = kEditorPalette[sBrush];
    if (CustomPoolOf(type) == CUSTOM_ENEMIES && !EditorLevel()->hasEnemies) {
      Say("Enemies are off in this level: F3 turns them on");
    } else if (!EditorPlace(type, SnappedPointer())) {
      Refused(kPaletteNames[sBrush]);
    } else {
      Say("Placed: %s", kPaletteNames[sBrush]);
    }
    return;
  }
  if (!shift) EditorSelectNone();
  sDrag = DRAG_BOX;
  sDragFrom = p;
}

static void PointerDragged() {
  const KVVec2 p = EditorWorldAt((float)gPointerX, (float)gPointerY);
  if (sDrag == DRAG_OBJECTS) {
    // Moved in whole grid steps from where the drag began.
    const KVVec2 want = {EditorSnap(p.x - sDragFrom.x, Grid()), EditorSnap(p.y - sDragFrom.y, Grid())};
    const KVVec2 d = {want.x - sDragMoved.x, want.y - sDragMoved.y};
    if (d.x != 0.0f || d.y != 0.0f) {
      EditorMoveSelection(d, !sDragStepTaken);
      sDragStepTaken = true;
      sDragMoved = want;
    }
  } else if (sDrag == DRAG_PAN) {
    int dx, dy;
    KVInputGetCursorPositionDelta(&dx, &dy);
    sCentre.x -= (float)dx / Zoom();
    sCentre.y += (float)dy / Zoom();
  }
}

static void PointerReleased() {
  if (sDrag == DRAG_BOX) {
    EditorSelectBox(sDragFrom, EditorWorldAt((float)gPointerX, (float)gPointerY));
  }
  sDrag = DRAG_NONE;
}

static void SetZoom(int zoom) {
  sZoom = zoom < 0 ? 0 : zoom >= kZoomCount ? kZoomCount - 1 : zoom;
  Say("Zoom %d %%", (int)(Zoom() * 100.0f + 0.5f));
}

static void Keys() {
  const bool ctrl = KVInputCheckCurr(KV_VK_CONTROL), shift = KVInputCheckCurr(KV_VK_SHIFT);
  auto pressed = [](int key) { return KVInputCheckTriggered((unsigned char)key) != 0; };
  if (pressed(KV_VK_F1) || (!ctrl && pressed('H'))) sHelp = !sHelp;
  if (pressed(KV_VK_ESCAPE)) {
    if (sHelp) sHelp = false;
    else gStateNext = STATE_LEVEL_SELECT;
  }
  if (pressed(KV_VK_RETURN)) Fly(shift);
  if (pressed(FunctionKey(5))) Fly(false);
  if (pressed(FunctionKey(6))) Fly(true);
  if (ctrl) {
    if (pressed('Z') && shift) Act(EDITOR_REDO);
    else if (pressed('Z')) Act(EDITOR_UNDO);
    if (pressed('Y')) Act(EDITOR_REDO);
    if (pressed('A')) EditorSelectAll();
    if (pressed('C')) {
      const int n = EditorCopySelection();
      Say("%d objects copied", n);
    }
    if (pressed('V') && !EditorPaste(SnappedPointer())) Say("Nothing pasted: nothing copied, or no room");
    if (pressed('D') && !EditorDuplicateSelection(KVVec2{Grid() > 0 ? Grid() * 2 : 40.0f, -(Grid() > 0 ? Grid() * 2 : 40.0f)})) {
      Say("Nothing duplicated: nothing selected, or no room");
    }
    if (pressed('S')) Save();
    if (pressed('O')) OpenNext();
    if (pressed('N')) Act(EDITOR_NEW);
    if (pressed('K')) CopyCode();
    if (pressed('L')) PasteCode();
    for (int n = 1; n <= 3; ++n) {
      if (pressed('0' + n)) CopyOfLevel(n);
    }
    return;
  }
  if (pressed(KV_VK_BACK) || pressed('X')) {
    Say(EditorDeleteSelection() ? "Deleted" : "Nothing to delete (the markers stay)");
  }
  // Arrows nudge the selection by a grid step; with Shift they resize it.
  const float step = Grid() > 0.0f ? Grid() : 5.0f;
  const struct {
    int key;
    float dx, dy;
  } arrows[] = {{KV_VK_LEFT, -1, 0}, {KV_VK_RIGHT, 1, 0}, {KV_VK_UP, 0, 1}, {KV_VK_DOWN, 0, -1}};
  for (const auto& a : arrows) {
    if (!pressed(a.key)) continue;
    if (shift) EditorResizeSelection(a.dx * step * 2, a.dy * step * 2);
    else EditorMoveSelection(KVVec2{a.dx * step, a.dy * step});
  }
  // W A S D pan; Q and E zoom; F shows the whole level.
  const float pan = 12.0f / Zoom();
  if (KVInputCheckCurr('W')) sCentre.y += pan;
  if (KVInputCheckCurr('S')) sCentre.y -= pan;
  if (KVInputCheckCurr('A')) sCentre.x -= pan;
  if (KVInputCheckCurr('D')) sCentre.x += pan;
  if (pressed('Q')) SetZoom(sZoom - 1);
  if (pressed('E')) SetZoom(sZoom + 1);
  if (pressed('F')) ZoomToLevel();
  if (pressed('G')) {
    sGrid = (sGrid + 1) % kGridCount;
    if (Grid() > 0.0f) Say("Grid %.0f", (double)Grid());
    else Say("No grid");
  }
  if (pressed(KV_VK_TAB)) {
    sBrush = shift ? (sBrush <= 0 ? EDITOR_PALETTE - 2 : sBrush - 1)
                   : (sBrush + 1 >= EDITOR_PALETTE - 1 ? -1 : sBrush + 1);
    Say("%s%s", sBrush < 0 ? "Select and move" : "Click in the level to place: ",
        sBrush < 0 ? "" : kPaletteNames[sBrush]);
  }
  // The level's switches: F2 the beam, F3 enemies, F4 the tutorial picture; O and P the oxygen.
  if (pressed(FunctionKey(2))) {
    EditorToggleBeam();
    Say(EditorLevel()->hasBeam ? "Beam on" : "Beam off");
  }
  if (pressed(FunctionKey(3))) {
    EditorToggleEnemies();
    Say(EditorLevel()->hasEnemies ? "Enemies on" : "Enemies off");
  }
  if (pressed(FunctionKey(4))) {
    EditorToggleTutorial();
    Say(EditorLevel()->mouseTutorial ? "The tutorial picture shows the mouse"
                                     : "The tutorial picture shows the keyboard");
  }
  if (pressed('O')) EditorSetOxygen(EditorLevel()->oxygen - 5.0f);
  if (pressed('P')) EditorSetOxygen(EditorLevel()->oxygen + 5.0f);
}

void EditorUpdate() {
  UpdatePointer();
  if (KVInputCheckTriggered(KV_VK_LBUTTON)) {
    if (sHelp) sHelp = false;
    else PointerPressed(KVInputCheckCurr(KV_VK_SHIFT) != 0);
  } else if (KVInputCheckCurr(KV_VK_LBUTTON) && sDrag != DRAG_NONE) {
    PointerDragged();
  } else if (KVInputCheckReleased(KV_VK_LBUTTON)) {
    PointerReleased();
  }
  if (KVInputCheckTriggered(KV_VK_RBUTTON) && !OverPanels()) sDrag = DRAG_PAN;
  if (sDrag == DRAG_PAN) {
    if (KVInputCheckCurr(KV_VK_RBUTTON)) PointerDragged();
    else sDrag = DRAG_NONE;
  }
  Keys();
  // The backdrop stands still behind the world: its pictures end where a moving one would show
  // their edge.
  const KVVec2 still = {0.0f, 0.0f};
  BackgroundFollow(&still);
}

// ---- Drawing ----

static void Box(int picture, float x, float y, float w, float h, float alpha = 1.0f, float u = 0.0f) {
  const GameObject* obj = &sPictures[picture];
  if (!obj->pMesh) return;
  const KVMtx33 m = {{{w, 0.0f, x}, {0.0f, h, y}, {0.0f, 0.0f, 1.0f}}};
  DrawQuad(obj, obj->pTex ? KV_RENDER_MODE_TEXTURE : KV_RENDER_MODE_COLOR, u, alpha, 1.0f, &m);
}

static void Outline(int picture, KVVec2 min, KVVec2 max, float t, float alpha = 1.0f) {
  const float w = max.x - min.x, h = max.y - min.y;
  Box(picture, min.x + w / 2, min.y - t / 2, w + 2 * t, t, alpha);
  Box(picture, min.x + w / 2, max.y + t / 2, w + 2 * t, t, alpha);
  Box(picture, min.x - t / 2, min.y + h / 2, t, h, alpha);
  Box(picture, max.x + t / 2, min.y + h / 2, t, h, alpha);
}

static int PictureOf(int type) {
  if (type == CUSTOM_TUTORIAL && EditorLevel()->mouseTutorial) return PIC_TUTORIAL_MOUSE;
  return type;
}

static void DrawWorldBox(int picture, KVVec2 min, KVVec2 max, bool selected) {
  const KVVec2 a = EditorWindowAt(min), b = EditorWindowAt(max);
  Box(picture, (a.x + b.x) / 2, (a.y + b.y) / 2, b.x - a.x, b.y - a.y);
  if (selected) Outline(PIC_SELECTION, a, b, 2.0f);
}

static void DrawGrid() {
  const float grid = Grid();
  if (grid <= 0.0f || grid * Zoom() < 8.0f) return;
  const KVVec2 min = EditorWorldAt(-640.0f, -360.0f), max = EditorWorldAt(640.0f, 360.0f);
  for (float x = ceilf(min.x / grid) * grid; x <= max.x; x += grid) {
    Box(PIC_GRID, EditorWindowAt(KVVec2{x, 0.0f}).x, 0.0f, 1.0f, 720.0f);
  }
  for (float y = ceilf(min.y / grid) * grid; y <= max.y; y += grid) {
    Box(PIC_GRID, 0.0f, EditorWindowAt(KVVec2{0.0f, y}).y, 1280.0f, 1.0f);
  }
}

static void DrawLevel() {
  const CustomLevel& L = *EditorLevel();
  KVVec2 a, b;
  EditorMarkerBox(MARKER_POD, &a, &b);
  DrawWorldBox(PIC_POD, a, b, gEditorDoc.markerSelected[MARKER_POD]);
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    if (pool == CUSTOM_ENEMIES && !L.hasEnemies) continue;
    for (int i = 0; i < L.count[pool]; ++i) {
      const LevelRecord& r = L.records[pool][i];
      EditorRecordBox(r, &a, &b);
      DrawWorldBox(PictureOf(r.type), a, b, gEditorDoc.selected[pool][i]);
    }
  }
  EditorMarkerBox(MARKER_KEYCARD, &a, &b);
  DrawWorldBox(PIC_KEYCARD, a, b, gEditorDoc.markerSelected[MARKER_KEYCARD]);
  EditorMarkerBox(MARKER_START, &a, &b);
  DrawWorldBox(PIC_PLAYER, a, b, gEditorDoc.markerSelected[MARKER_START]);
  if (sDrag == DRAG_BOX) {
    const KVVec2 from = EditorWindowAt(sDragFrom);
    const KVVec2 to = {(float)gPointerX, (float)gPointerY};
    Outline(PIC_SELECTION, KVVec2{fminf(from.x, to.x), fminf(from.y, to.y)},
            KVVec2{fmaxf(from.x, to.x), fmaxf(from.y, to.y)}, 1.0f, 0.8f);
  }
}

static void Print(int font, float x, float y, unsigned rgb, const char* text) {
  KVGfxPrint(font, "%s", (int)x, (int)y, (float)(rgb >> 16 & 255) / 255.0f,
             (float)(rgb >> 8 & 255) / 255.0f, (float)(rgb & 255) / 255.0f, text);
}

static const unsigned kWhite = 0xFFFFFF, kCyan = 0x6FE3FF, kGreen = 0x7CF08A, kAmber = 0xFFC040,
                      kRed = 0xFF6A5A, kGrey = 0x9AA6C0;

static void DrawPanels() {
  Box(PIC_PANEL, 0.0f, 338.0f, 1280.0f, 44.0f);
  Box(PIC_PANEL, -640.0f + 75.0f, -10.0f, 150.0f, 640.0f);
  Box(PIC_PANEL, 0.0f, -318.0f, 1280.0f, 84.0f);
  for (int b = 0; b < EDITOR_BUTTONS; ++b) {
    const KVVec2 c = EditorButtonAt(b);
    const bool over = OverButton(b);
    Outline(over ? PIC_SELECTION : PIC_GRID, KVVec2{c.x - kButtonWidths[b] / 2, c.y - 15.0f},
            KVVec2{c.x + kButtonWidths[b] / 2, c.y + 15.0f}, 2.0f);
    Print(sSmallFont, c.x - kButtonWidths[b] / 2 + 10.0f, c.y - 5.0f, over ? kAmber : kCyan,
          kButtonNames[b]);
  }
  Print(sFont, -630.0f, 331.0f, kWhite, EditorLevel()->name);
  for (int i = 0; i < EDITOR_PALETTE; ++i) {
    const KVVec2 c = EditorPaletteAt(i);
    const int type = kEditorPalette[i];
    const bool chosen = sBrush == i || (sBrush < 0 && type < 0);
    Box(PIC_SHADE, c.x, c.y, 64.0f, 64.0f);
    if (type >= 0) {
      const KVVec2 a = {c.x - 28.0f, c.y - 28.0f};
      // The picture fitted into the cell, keeping its proportions.
      float w = 56.0f, h = 56.0f;
      const float ratio = type == CUSTOM_STRIP ? 7.5f : type == CUSTOM_TUTORIAL ? 16.0f / 9.0f
                          : type == CUSTOM_TANK ? 48.0f / 72.0f : 1.0f;
      if (ratio > 1.0f) h = w / ratio;
      else w = h * ratio;
      Box(PictureOf(type), a.x + 28.0f, a.y + 28.0f, w, h);
    } else {
      Print(sSmallFont, c.x - 24.0f, c.y - 5.0f, kWhite, "Select");
    }
    if (chosen || OverPalette(i)) {
      Outline(PIC_SELECTION, KVVec2{c.x - 32.0f, c.y - 32.0f}, KVVec2{c.x + 32.0f, c.y + 32.0f}, 2.0f,
              chosen ? 1.0f : 0.5f);
    }
  }
  if (sBrush >= 0) Print(sSmallFont, -630.0f, -250.0f, kAmber, kPaletteNames[sBrush]);
}

// The live checks, green when well, amber or red when not.
static void DrawChecks() {
  const EditorChecks& c = EditorCheck();
  const CustomLevel& L = *EditorLevel();
  char line[200];
  float x = -630.0f;
  auto item = [&](bool ok, const char* text) {
    Print(sSmallFont, x, -295.0f, ok ? kGreen : kRed, text);
    x += 14.0f + 7.6f * (float)strlen(text);
  };
  item(c.startClear, c.startClear ? "Start clear" : "Start blocked");
  item(c.keyCardReached, c.keyCardReached ? "Key card reachable" : "Key card out of reach");
  item(c.podReached, c.podReached ? "Pod reachable" : "Pod out of reach");
  if (c.podReached) {
    const float share = c.routeSeconds / L.oxygen;
    snprintf(line, sizeof line, "Direct route ~%.0f s of %.0f s oxygen", (double)c.routeSeconds,
             (double)L.oxygen);
    Print(sSmallFont, x, -295.0f, share <= 0.75f ? kGreen : share <= 1.0f ? kAmber : kRed, line);
  }
  snprintf(line, sizeof line,
           "Fixed %d/%d   Crates %d/%d   Enemies %d/%d   |   Beam %s (F2)   Enemies %s (F3)   "
           "Oxygen %.0f s (O/P)   Grid %s (G)   Zoom %d%%",
           c.used[CUSTOM_STATIC], CUSTOM_STATIC_RECORDS, c.used[CUSTOM_DYNAMIC],
           CUSTOM_DYNAMIC_RECORDS, c.used[CUSTOM_ENEMIES], CUSTOM_ENEMY_RECORDS,
           L.hasBeam ? "on" : "off", L.hasEnemies ? "on" : "off", (double)L.oxygen,
           Grid() > 0 ? (Grid() == 10 ? "10" : Grid() == 25 ? "25" : Grid() == 50 ? "50" : "100")
                      : "off",
           (int)(Zoom() * 100.0f + 0.5f));
  Print(sSmallFont, -630.0f, -318.0f, kGrey, line);
  Print(sSmallFont, -630.0f, -341.0f, kWhite, sMessage);
}

// The code or link, in lines across the middle of the status panel, when one was made.
static void DrawLink() {
  if (!sLink[0]) return;
  const size_t perLine = 150, length = strlen(sLink);
  char line[perLine + 1];
  const size_t lines = (length + perLine - 1) / perLine;
  const size_t shown = lines > 6 ? 6 : lines;
  Box(PIC_SHADE, 0.0f, -230.0f + 9.0f * (float)shown, 1280.0f, 18.0f * (float)shown + 8.0f);
  for (size_t i = 0; i < shown; ++i) {
    snprintf(line, sizeof line, "%.*s", (int)perLine, sLink + i * perLine);
    Print(sSmallFont, -620.0f, -236.0f + 18.0f * (float)(shown - 1 - i), kCyan, line);
  }
}

static void DrawHelp() {
  static const char* const kLines[] = {
      "EDITOR CONTROLS",
      "Left click a palette picture, then click in the level to place it; Select (or Tab) to stop",
      "Left drag an object or marker to move it, snapped to the grid; Shift+click adds to the selection",
      "Left drag on empty space selects everything in the box; Ctrl+A selects all",
      "Arrows move the selection a grid step; Shift+arrows resize strips, rocks and pictures",
      "Backspace or X deletes; Ctrl+D duplicates; Ctrl+C and Ctrl+V copy and paste at the pointer",
      "Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes (128 steps)",
      "W A S D or right drag pan; Q and E zoom out and in; F shows the whole level; G the grid",
      "Enter or F5 flies the level from the start, Shift+Enter or F6 from the pointer; Escape comes back",
      "F2 the beam, F3 enemies, F4 the tutorial picture (keyboard or mouse), O and P less and more oxygen",
      "Ctrl+K copies the share code (a link in the browser), Ctrl+L opens one from the clipboard",
      "Ctrl+S saves, Ctrl+O opens the next saved level; Ctrl+N a new level, Ctrl+1 to 3 a copy of a level",
      "F1 or H shows and hides this; Escape leaves the editor",
  };
  Box(PIC_SHADE, 0.0f, 0.0f, 1280.0f, 720.0f);
  float y = 200.0f;
  for (const char* line : kLines) {
    Print(line == kLines[0] ? sFont : sSmallFont, -560.0f, y, line == kLines[0] ? kAmber : kWhite,
          line);
    y -= line == kLines[0] ? 40.0f : 28.0f;
  }
  static char folder[8192];
  const char* saved = SavedLevelFolder();
  if (saved) snprintf(folder, sizeof folder, "Saved levels: %s", saved);
  else snprintf(folder, sizeof folder, "%s", kNoSavedLevelFolder);
  Print(sSmallFont, -560.0f, y - 10.0f, kGrey, folder);
}

void EditorDraw() {
  BackgroundDraw();
  DrawGrid();
  DrawLevel();
  DrawPanels();
  DrawChecks();
  DrawLink();
  if (sHelp) DrawHelp();
}

void EditorFree() { sDrag = DRAG_NONE; }

void EditorUnload() {
  FreeArchetypes(sPictures, PIC_COUNT);
  BackgroundUnload();
  KVGfxDestroyFont(sFont);
  KVGfxDestroyFont(sSmallFont);
}
