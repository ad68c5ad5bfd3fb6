// The editor's pictures and fonts, loaded and drawn: the world with its grid, the panels,
// the live checks, the share link and the help.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Background.h"
#include "CustomLevel.h"
#include "EditorCheck.h"
#include "EditorDoc.h"
#include "EditorParts.h"
#include "KVGraphics.h"
#include "Pointer.h"
#include "SavedLevels.h"

// The picture goes into the slot of its own id, so an object's type or a PIC_ value later finds
// it. A null path is used for the flat colours, which are made of `color` alone.
static void LoadPicture(int id, int frames, const char* path, unsigned color = 0xFFFFFFFF) {
  CreateMesh(id, gEditorUi.pictures, (float)frames, path, color);
}

void EditorLoad() {
  // Slots that nothing below fills keep a null mesh, and Box draws nothing for them.
  memset(gEditorUi.pictures, 0, sizeof gEditorUi.pictures);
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
    // The file's number counts from CUSTOM_FIXED as 1: type 5 gives StaticObject1.png, 7 gives
    // StaticObject3.png and 9 gives StaticObject5.png.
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
  // From here on the slots have no texture; Box sees that and draws them in their colour.
  LoadPicture(PIC_PANEL, 1, nullptr, 0xE0101828);
  LoadPicture(PIC_SELECTION, 1, nullptr, 0xFFFFD040);
  LoadPicture(PIC_GRID, 1, nullptr, 0x30FFFFFF);
  LoadPicture(PIC_WHITE, 1, nullptr, 0xFFFFFFFF);
  LoadPicture(PIC_SHADE, 1, nullptr, 0xD0000000);
  BackgroundLoad();
  gEditorUi.font = KVGfxCreateFont("DejaVu Sans", 18, true, false);
  gEditorUi.smallFont = KVGfxCreateFont("DejaVu Sans", 14, false, false);
}

// Draws a picture centred on (x, y), w wide and h high, in window units with the origin in the
// middle and y upward. Every call here leaves `u` at 0, so a picture of several frames stays at
// its first.
static void Box(int picture, float x, float y, float w, float h, float alpha = 1.0f, float u = 0.0f) {
  const GameObject* obj = &gEditorUi.pictures[picture];
  if (!obj->pMesh) return;
  // The diagonal scales the mesh and the last column moves it. A box at y 338 and 44 high thus
  // covers y 316 to 360.
  const KVMtx33 m = {{{w, 0.0f, x}, {0.0f, h, y}, {0.0f, 0.0f, 1.0f}}};
  DrawQuad(obj, obj->pTex ? KV_RENDER_MODE_TEXTURE : KV_RENDER_MODE_COLOR, u, alpha, 1.0f, &m);
}

// Four bars laid outside the box, so that its content stays uncovered. The horizontal bars are 2t
// longer and fill the corners, while the vertical ones stop at the box; nothing overlaps, which
// would show in a translucent colour. For a box from 0 to 10 with t 2, the upper bar spans x -2 to
// 12 and y 10 to 12.
static void Outline(int picture, KVVec2 min, KVVec2 max, float t, float alpha = 1.0f) {
  const float w = max.x - min.x, h = max.y - min.y;
  Box(picture, min.x + w / 2, min.y - t / 2, w + 2 * t, t, alpha);
  Box(picture, min.x + w / 2, max.y + t / 2, w + 2 * t, t, alpha);
  Box(picture, min.x - t / 2, min.y + h / 2, t, h, alpha);
  Box(picture, max.x + t / 2, min.y + h / 2, t, h, alpha);
}

// An object's type is also its picture's slot, except that the tutorial's picture follows a
// setting of the whole level.
static int PictureOf(int type) {
  if (type == CUSTOM_TUTORIAL && EditorLevel()->mouseTutorial) return PIC_TUTORIAL_MOUSE;
  return type;
}

// Both corners are turned into window points first, so panning and zoom are already in the box.
// The outline is added after that and stays 2 units thick at every zoom.
static void DrawWorldBox(int picture, KVVec2 min, KVVec2 max, bool selected) {
  const KVVec2 a = EditorWindowAt(min), b = EditorWindowAt(max);
  Box(picture, (a.x + b.x) / 2, (a.y + b.y) / 2, b.x - a.x, b.y - a.y);
  if (selected) Outline(PIC_SELECTION, a, b, 2.0f);
}

static void DrawGrid() {
  const float grid = EditorGrid();
  // A step of 0 means no grid, and it has to return here, since the loops below would never
  // advance. Lines closer than 8 window units are left out too: a step of 10 at zoom 0.5 gives 5
  // and is not drawn, a step of 25 gives 12.5 and is.
  if (grid <= 0.0f || grid * EditorZoom() < 8.0f) return;
  const KVVec2 min = EditorWorldAt(-640.0f, -360.0f), max = EditorWorldAt(640.0f, 360.0f);
  // Starts at the first multiple of the step inside the view, so the lines stay fixed to the world
  // while it pans. With min.x -333 and a step of 25, -13.32 rounds up to -13 and the first line is
  // at -325.
  for (float x = ceilf(min.x / grid) * grid; x <= max.x; x += grid) {
    Box(PIC_GRID, EditorWindowAt(KVVec2{x, 0.0f}).x, 0.0f, 1.0f, 720.0f);
  }
  for (float y = ceilf(min.y / grid) * grid; y <= max.y; y += grid) {
    Box(PIC_GRID, 0.0f, EditorWindowAt(KVVec2{0.0f, y}).y, 1280.0f, 1.0f);
  }
}

// Drawn from back to front: the pod lies under the objects, and the key card and the start come
// after them so that no object hides them.
static void DrawLevel() {
  const CustomLevel& L = *EditorLevel();
  KVVec2 a, b;
  EditorMarkerBox(MARKER_POD, &a, &b);
  DrawWorldBox(PIC_POD, a, b, gEditorDoc.markerSelected[MARKER_POD]);
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    // The pool can still hold records while enemies are switched off; they are passed over, not
    // removed.
    if (pool == CUSTOM_ENEMIES && !L.hasEnemies) continue;
    for (int i = 0; i < L.count[pool]; ++i) {
      const LevelRecord& r = L.records[pool][i];
      EditorRecordBox(r, &a, &b);
      // The selection flags run parallel to the records, with the same pool and index, so whatever
      // reorders or removes records must do the same to the flags.
      DrawWorldBox(PictureOf(r.type), a, b, gEditorDoc.selected[pool][i]);
    }
  }
  EditorMarkerBox(MARKER_KEYCARD, &a, &b);
  DrawWorldBox(PIC_KEYCARD, a, b, gEditorDoc.markerSelected[MARKER_KEYCARD]);
  EditorMarkerBox(MARKER_START, &a, &b);
  DrawWorldBox(PIC_PLAYER, a, b, gEditorDoc.markerSelected[MARKER_START]);
  if (gEditorUi.drag == DRAG_BOX) {
    // The drag began at a world point while the pointer is already in window units, so just the
    // first is converted. That corner stays on its place in the world even if the view moves
    // during the drag.
    const KVVec2 from = EditorWindowAt(gEditorUi.dragFrom);
    const KVVec2 to = {(float)gPointerX, (float)gPointerY};
    // The drag may go in any direction, but Outline needs the lower left corner first, hence the
    // minimum and maximum of each axis.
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
  // The window reaches from -640 to 640 and from -360 to 360. The toolbar covers y 316 to 360, the
  // palette x -640 to -490, and the status panel y -360 to -276.
  Box(PIC_PANEL, 0.0f, 338.0f, 1280.0f, 44.0f);
  Box(PIC_PANEL, -640.0f + 75.0f, -10.0f, 150.0f, 640.0f);
  Box(PIC_PANEL, 0.0f, -318.0f, 1280.0f, 84.0f);
  for (int b = 0; b < EDITOR_BUTTONS; ++b) {
    const KVVec2 c = EditorButtonAt(b);
    const bool over = EditorOverButton(b);
    Outline(over ? PIC_SELECTION : PIC_GRID, KVVec2{c.x - kButtonWidths[b] / 2, c.y - 15.0f},
            KVVec2{c.x + kButtonWidths[b] / 2, c.y + 15.0f}, 2.0f);
    Print(gEditorUi.smallFont, c.x - kButtonWidths[b] / 2 + 10.0f, c.y - 5.0f, over ? kAmber : kCyan,
          kButtonNames[b]);
  }
  Print(gEditorUi.font, -630.0f, 331.0f, kWhite, EditorLevel()->name);
  for (int i = 0; i < EDITOR_PALETTE; ++i) {
    const KVVec2 c = EditorPaletteAt(i);
    const int type = kEditorPalette[i];
    // A brush is an index into the palette, and a negative one means selecting. The Select cell,
    // whose type is negative, is then the one marked.
    const bool chosen = gEditorUi.brush == i || (gEditorUi.brush < 0 && type < 0);
    Box(PIC_SHADE, c.x, c.y, 64.0f, 64.0f);
    if (type >= 0) {
      const KVVec2 a = {c.x - 28.0f, c.y - 28.0f};
      // The picture fitted into the cell, keeping its proportions.
      float w = 56.0f, h = 56.0f;
      // Width over height. The longer side keeps 56 of the cell's 64 units: the strip becomes 56
      // by about 7.5, the tutorial 56 by 31.5 and the tank about 37 by 56.
      const float ratio = type == CUSTOM_STRIP ? 7.5f : type == CUSTOM_TUTORIAL ? 16.0f / 9.0f
                          : type == CUSTOM_TANK ? 48.0f / 72.0f : 1.0f;
      if (ratio > 1.0f) h = w / ratio;
      else w = h * ratio;
      Box(PictureOf(type), a.x + 28.0f, a.y + 28.0f, w, h);
    } else {
      Print(gEditorUi.smallFont, c.x - 24.0f, c.y - 5.0f, kWhite, "Select");
    }
    if (chosen || EditorOverPalette(i)) {
      Outline(PIC_SELECTION, KVVec2{c.x - 32.0f, c.y - 32.0f}, KVVec2{c.x + 32.0f, c.y + 32.0f}, 2.0f,
              chosen ? 1.0f : 0.5f);
    }
  }
  // The test also guards the index, as the brush is negative while selecting.
  if (gEditorUi.brush >= 0) Print(gEditorUi.smallFont, -630.0f, -250.0f, kAmber, kPaletteNames[gEditorUi.brush]);
}

// The live checks, green when well, amber or red when not.
static void DrawChecks() {
  const EditorChecks& c = EditorCheck();
  const CustomLevel& L = *EditorLevel();
  char line[200];
  float x = -630.0f;
  // Each call moves x on for the next item, by a gap of 14 and an estimated 7.6 per character, as
  // the text is not measured. "Start clear" has 11 characters, so the next item begins 97.6
  // further right.
  auto item = [&](bool ok, const char* text) {
    Print(gEditorUi.smallFont, x, -295.0f, ok ? kGreen : kRed, text);
    x += 14.0f + 7.6f * (float)strlen(text);
  };
  item(c.startClear, c.startClear ? "Start clear" : "Start blocked");
  item(c.keyCardReached, c.keyCardReached ? "Key card reachable" : "Key card out of reach");
  item(c.podReached, c.podReached ? "Pod reachable" : "Pod out of reach");
  if (c.podReached) {
    // The part of the oxygen that the direct route uses up. With 60 s of oxygen, a route of 45 s
    // gives 0.75 and is green, 54 s gives 0.9 and is amber, 66 s gives 1.1 and is red.
    const float share = c.routeSeconds / L.oxygen;
    snprintf(line, sizeof line, "Direct route ~%.0f s of %.0f s oxygen", (double)c.routeSeconds,
             (double)L.oxygen);
    Print(gEditorUi.smallFont, x, -295.0f, share <= 0.75f ? kGreen : share <= 1.0f ? kAmber : kRed, line);
  }
  // Any grid step other than 10, 25 or 50 prints as 100, so a new step needs its own case here.
  // The 0.5 added to the zoom makes the cast round to the nearest percent.
  snprintf(line, sizeof line,
           "Fixed %d/%d   Crates %d/%d   Enemies %d/%d   |   Beam %s (F2)   Enemies %s (F3)   "
           "Oxygen %.0f s (O/P)   Grid %s (G)   Zoom %d%%",
           c.used[CUSTOM_STATIC], CUSTOM_STATIC_RECORDS, c.used[CUSTOM_DYNAMIC],
           CUSTOM_DYNAMIC_RECORDS, c.used[CUSTOM_ENEMIES], CUSTOM_ENEMY_RECORDS,
           L.hasBeam ? "on" : "off", L.hasEnemies ? "on" : "off", (double)L.oxygen,
           EditorGrid() > 0 ? (EditorGrid() == 10 ? "10" : EditorGrid() == 25 ? "25" : EditorGrid() == 50 ? "50" : "100")
                      : "off",
           (int)(EditorZoom() * 100.0f + 0.5f));
  Print(gEditorUi.smallFont, -630.0f, -318.0f, kGrey, line);
  Print(gEditorUi.smallFont, -630.0f, -341.0f, kWhite, gEditorUi.message);
}

// The code or link, in lines across the middle of the status panel, when one was made.
static void DrawLink() {
  if (!gEditorUi.link[0]) return;
  const size_t perLine = 150, length = strlen(gEditorUi.link);
  char line[perLine + 1];
  // Rounded up, so a last line that is not full still counts: 400 characters give 549 / 150, which
  // is 3 lines.
  const size_t lines = (length + perLine - 1) / perLine;
  // At most the first 900 characters are drawn; gEditorUi.link itself keeps the whole text.
  const size_t shown = lines > 6 ? 6 : lines;
  // Centre and height grow together, so the lower edge stays at -234 and the box grows upward:
  // three lines reach up to -172.
  Box(PIC_SHADE, 0.0f, -230.0f + 9.0f * (float)shown, 1280.0f, 18.0f * (float)shown + 8.0f);
  for (size_t i = 0; i < shown; ++i) {
    // The precision stops the copy after 150 characters, or at the end of the text on the last
    // line.
    snprintf(line, sizeof line, "%.*s", (int)perLine, gEditorUi.link + i * perLine);
    // y points upward, so the first line gets the highest place: of three lines, the first is at
    // -200 and the last at -236.
    Print(gEditorUi.smallFont, -620.0f, -236.0f + 18.0f * (float)(shown - 1 - i), kCyan, line);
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
    // The title is recognised by its pointer, the first in the table, and gets the larger font,
    // amber and a wider gap below.
    Print(line == kLines[0] ? gEditorUi.font : gEditorUi.smallFont, -560.0f, y, line == kLines[0] ? kAmber : kWhite,
          line);
    y -= line == kLines[0] ? 40.0f : 28.0f;
  }
  // Static to keep 8 KB off the stack. The line follows the last one of the table, so each line
  // added above moves it down by 28.
  static char folder[8192];
  const char* saved = SavedLevelFolder();
  if (saved) snprintf(folder, sizeof folder, "Saved levels: %s", saved);
  else snprintf(folder, sizeof folder, "%s", kNoSavedLevelFolder);
  Print(gEditorUi.smallFont, -560.0f, y - 10.0f, kGrey, folder);
}

// Later parts cover earlier ones: the panels hide what of the world runs under them, the checks
// are written on the status panel, and the help goes over everything.
void EditorDraw() {
  BackgroundDraw();
  DrawGrid();
  DrawLevel();
  DrawPanels();
  DrawChecks();
  DrawLink();
  if (gEditorUi.help) DrawHelp();
}

// The counterpart of EditorLoad. The whole picture array is handed over, including slots that were
// never filled.
void EditorUnload() {
  FreeArchetypes(gEditorUi.pictures, PIC_COUNT);
  BackgroundUnload();
  KVGfxDestroyFont(gEditorUi.font);
  KVGfxDestroyFont(gEditorUi.smallFont);
}
