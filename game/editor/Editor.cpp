// The level editor.
#include "GameState.h"
#include "States.h"

void EditorLoad() {}
void EditorInit() { gStateNext = STATE_LEVEL_SELECT; }
void EditorUpdate() {}
void EditorDraw() {}
void EditorFree() {}
void EditorUnload() {}
