// The editor's level and what is done to it: selection, placing, moving, resizing, copying,
// deleting, undo and redo, and the checks shown live. No drawing and no input: the editor
// state (Editor.cpp) calls these, and tests call them directly.
#pragma once

#include "CustomLevel.h"

// The three markers, selectable and movable as objects are, never deleted.
enum EditorMarker { MARKER_START, MARKER_KEYCARD, MARKER_POD, MARKERS };

// Undo keeps this many steps, in fixed memory.
enum { EDITOR_UNDO_STEPS = 128 };

struct EditorDoc {
  CustomLevel level;
  bool selected[CUSTOM_POOLS][CUSTOM_STATIC_RECORDS];
  bool markerSelected[MARKERS];
};

extern EditorDoc gEditorDoc;

// A new level in the editor (undo history cleared): blank, or a copy of a level.
void EditorDocOpen(const CustomLevel* level);
const CustomLevel* EditorLevel();

// Undo: EditorDocStep() before every change keeps the level as it was.
void EditorDocStep();
bool EditorDocUndo();
bool EditorDocRedo();
int EditorDocUndoCount();
int EditorDocRedoCount();

KVVec2 EditorMarkerPos(int marker);
// The box of a record or marker, in world units.
void EditorRecordBox(const LevelRecord& r, KVVec2* min, KVVec2* max);
void EditorMarkerBox(int marker, KVVec2* min, KVVec2* max);
// The same of any level.
void EditorMarkerBoxOf(const CustomLevel& level, int marker, KVVec2* min, KVVec2* max);
// The box round every object and marker.
void EditorLevelBounds(KVVec2* min, KVVec2* max);
void EditorLevelBoundsOf(const CustomLevel& level, KVVec2* min, KVVec2* max);

// What lies at a world point (markers first, then the topmost record); false when nothing.
struct EditorHit {
  int pool;    // -1 for a marker
  int index;   // record index, or the marker
};
bool EditorHitAt(KVVec2 p, EditorHit* hit);
bool EditorIsSelected(const EditorHit& hit);
void EditorSelect(const EditorHit& hit, bool selected);
void EditorSelectNone();
void EditorSelectAll();
void EditorSelectBox(KVVec2 a, KVVec2 b);  // adds everything whose centre lies in the box
int EditorSelectedCount();

// The changes. Each one that changes anything takes an undo step first and returns true.
// Places a new object of `type` centred at p, selected alone; false when its pool is full.
bool EditorPlace(int type, KVVec2 p);
// Moves the selection by d; `step`: take an undo step first (a drag takes one at its start).
bool EditorMoveSelection(KVVec2 d, bool step = true);
// Changes the width and height of the selected objects whose type can be resized, within
// the format's sizes.
bool EditorResizeSelection(float dw, float dh);
bool EditorDeleteSelection();
// Copies of the selected objects, moved by `offset`, selected instead; refused whole when a
// pool cannot take them.
bool EditorDuplicateSelection(KVVec2 offset);
// The selected objects kept aside; pasted centred at p.
int EditorCopySelection();
bool EditorPaste(KVVec2 p);
// Header changes.
bool EditorSetOxygen(float seconds);
bool EditorToggleBeam();
bool EditorToggleEnemies();
bool EditorToggleTutorial();
bool EditorRename(const char* name);

// A value on the grid (0: no grid).
float EditorSnap(float v, float grid);

// Changes so far: a number that moves on with every change and every level opened.
unsigned EditorDocRevision();
