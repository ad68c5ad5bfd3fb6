// The editor's files and codes: saving to the levels folder, opening the saved levels in
// turn, and a level's share code through the clipboard, which carries its maker's clear.
#include <cstdio>
#include <cstring>

#include "CustomLevel.h"
#include "EditorDoc.h"
#include "EditorParts.h"
#include "LevelOptions.h"
#include "LevelTable.h"
#include "SavedLevels.h"
#include "ShareCode.h"

static EditorClipboard sClipboard;
static int sOpenIndex;  // of the saved level Open shows next

void EditorSetClipboard(const EditorClipboard& clipboard) { sClipboard = clipboard; }

// The file the level in the editor is saved to: the one it was opened from or first saved
// to; empty for a level of no file yet, which gets a new file that replaces no other.
static char sOwnFile[SAVED_NAME_SIZE];

void EditorSave() {
  if (!SavedLevelFolder()) {
    EditorSay("%s", kNoSavedLevelFolder);
    return;
  }
  char name[CUSTOM_NAME_SIZE];
  static char path[8192];
  const char* why = SaveLevel(EditorLevel(), sOwnFile, name, path);
  if (why) {
    // The level stays open as it is, unsaved.
    EditorSay("Could not save %s: %s", path[0] ? path : "the level", why);
    return;
  }
  EditorRename(name);
  EditorSay("Saved %s", path);
}

// Opens the next saved level, round the folder.
void EditorOpenNext() {
  static char names[SAVED_LEVELS][SAVED_NAME_SIZE];
  const char* folder = SavedLevelFolder();
  const int n = SavedLevelNames(names, SAVED_LEVELS);
  if (!n) {
    if (folder) EditorSay("No saved levels in %s", folder);
    else EditorSay("%s", kNoSavedLevelFolder);
    return;
  }
  const int at = sOpenIndex++ % n;
  const char* name = names[at];
  static CustomLevel level;
  if (!ReadSavedLevel(name, &level)) {
    EditorSay("Could not open %s", name);
    return;
  }
  EditorDocOpen(&level);
  snprintf(sOwnFile, sizeof sOwnFile, "%s", name);
  EditorSay("Opened %s (%d of %d)", name, at + 1, n);
}

// The level in the editor played as its code plays it: from its start, after its tour;
// Escape and Continue lead back here.
static void PlayAsItsCode() {
  CustomLevelPlay(EditorLevel());
  LevelDef* row = CustomLevelRow(EditorLevel()->mouseTutorial);
  row->continueTo = STATE_EDITOR;
  row->escapeLeaves = true;
}

// A level is shared only once its maker has won it as the code will play it. Until then Share
// flies it so, and Continue comes back here to share the win.
void EditorCopyCode() {
  static char text[CUSTOM_FILE_LIMIT];
  static char code[sizeof gEditorUi.link - 256];
  const size_t n = CustomLevelText(EditorLevel(), text, sizeof text);
  if (!n) {
    EditorSay("The level is too large for a code");
    return;
  }
  if (!LevelCodes().won || !LevelCodes().won(text, n)) {
    PlayAsItsCode();
    gStateNext = STATE_LEVEL_CUSTOM;
    EditorSay("Win the level before sharing it: fly it now, then Share again");
    return;
  }
  if (!LevelCodes().make(text, n, code, sizeof code)) {
    EditorSay("The level and its win are too large for a code");
    return;
  }
  static char link[sizeof gEditorUi.link];
  if (PageAddress()[0]) snprintf(link, sizeof link, "%s#level=%s", PageAddress(), code);
  else snprintf(link, sizeof link, "%s", code);
  const bool copied = sClipboard.set && sClipboard.set(link) == 0;
  EditorSay("%s%s", copied ? "Share code copied to the clipboard" : "Share code below (no clipboard)",
      PageAddress()[0] ? ", as a link" : "");
  memcpy(gEditorUi.link, link, sizeof gEditorUi.link);
}

// A code, or a link ending in one, from the clipboard.
void EditorPasteCode() {
  char* pasted = sClipboard.get ? sClipboard.get() : nullptr;
  static char code[sizeof gEditorUi.link];
  snprintf(code, sizeof code, "%s", pasted ? pasted : gEditorUi.link);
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
  const size_t n = LevelCodes().read(start, bytes, &error);
  if (!n) {
    EditorSay("Not opened: %s", error);
    return;
  }
  if (!ReadCustomLevelText(bytes, n, "the share code", &level)) {
    EditorSay("Not opened: the code holds no level this game reads");
    return;
  }
  EditorDocOpen(&level);
  sOwnFile[0] = '\0';
  EditorSay("Opened the level of the code");
  // What its maker's clear says comes first, with the level to fly, watch or race from there.
  PlayAsItsCode();
  gStateNext = STATE_LEVEL_CODE;
}

void EditorOpenedUnsaved() { sOwnFile[0] = '\0'; }
