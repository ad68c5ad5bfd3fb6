// The editor's live checks of the level it edits.
#pragma once

#include "EditorDoc.h"

// What the live checks found.
struct EditorChecks {
  bool startClear;       // the ship at the start touches nothing
  bool keyCardReached;   // a way for the ship from the start to the key card
  bool podReached;       // and on from the key card to the pod
  float routeSeconds;    // oxygen the direct way needs at a careful pace; 0 when there is none
  int used[CUSTOM_POOLS];
};

// The checks of the current level; computed again only after a change.
const EditorChecks& EditorCheck();
// The same checks of any level.
EditorChecks EditorCheckLevel(const CustomLevel& level);
