// The level editor: a state reached from the level select. Its six functions are declared
// in States.h; the level it edits lives in EditorDoc.
#pragma once

#include "KVMath.h"

// The system clipboard, which only the entry point reaches: it hands the editor its three
// functions. Without them the share code is kept inside the game only.
struct EditorClipboard {
  int (*set)(const char* text);
  char* (*get)();
  void (*release)(void* text);
};
void EditorSetClipboard(const EditorClipboard& clipboard);

// The palette: every object the format has, then the brush that places nothing (select).
enum { EDITOR_PALETTE = 13 };
extern const int kEditorPalette[EDITOR_PALETTE];

// What the editor shows right now, for tests.
struct EditorViewState {
  KVVec2 centre;  // world point at the window's centre
  float zoom;     // window units per world unit
  float grid;     // 0: no grid
  int brush;      // index into kEditorPalette, or -1
  bool helpOpen;
  const char* message;  // the last line the editor said
  const char* link;     // the level's share code, or its link in the browser; empty before
};
EditorViewState EditorView();

// World point under a window point (window units, origin at the centre).
KVVec2 EditorWorldAt(float x, float y);
// Window point of a world point.
KVVec2 EditorWindowAt(KVVec2 world);

// Where the toolbar's buttons and the palette's cells are, in window units (centres).
enum EditorButton {
  EDITOR_FLY,
  EDITOR_UNDO,
  EDITOR_REDO,
  EDITOR_COPY_CODE,
  EDITOR_PASTE_CODE,
  EDITOR_NEW,
  EDITOR_SAVE,
  EDITOR_OPEN,
  EDITOR_HELP,
  EDITOR_BACK,
  EDITOR_BUTTONS
};
KVVec2 EditorButtonAt(int button);
KVVec2 EditorPaletteAt(int item);
