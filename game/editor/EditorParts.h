// What the editor's files share: Editor.cpp (the state, its view, its input and key map),
// EditorDraw.cpp (its pictures, loaded and drawn) and EditorFiles.cpp (saving, opening and
// share codes). The level itself and every change to it are EditorDoc's.
#pragma once

#include "Editor.h"
#include "GameObject.h"
#include "ShareCode.h"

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

extern const char* const kPaletteNames[EDITOR_PALETTE];
extern const char* const kButtonNames[EDITOR_BUTTONS];
extern const float kButtonWidths[EDITOR_BUTTONS];

enum Drag { DRAG_NONE, DRAG_OBJECTS, DRAG_BOX, DRAG_PAN };

// The view and what the pointer is doing; kept across a flight, so the editor comes back as
// it was. Written by Editor.cpp; the pictures and fonts by EditorDraw.cpp.
struct EditorUi {
  GameObject pictures[PIC_COUNT];
  int font;
  int smallFont;
  bool opened;
  KVVec2 centre;
  int zoom = 6;
  int grid = 2;
  int brush = -1;
  bool help;
  char message[1600];
  char link[SHARE_CODE_LIMIT + 256];
  Drag drag;
  KVVec2 dragFrom;   // world point where the drag began
  KVVec2 dragMoved;  // how far the objects have been moved so far
  bool dragStepTaken;
};
extern EditorUi gEditorUi;

float EditorZoom();
float EditorGrid();
bool EditorOverButton(int button);
bool EditorOverPalette(int item);
// The panels the world does not reach under: toolbar, palette, status.
bool EditorOverPanels();
// A new line on the status bar replaces the last, and the code shown with it.
void EditorSay(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Files and codes.
void EditorSave();
void EditorOpenNext();
void EditorCopyCode();
void EditorPasteCode();
// The level now open has no file of its own: its first save takes a name no saved level has.
void EditorOpenedUnsaved();
