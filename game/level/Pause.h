// The pause overlay: the in-level menu that Escape opens over the frozen level.
#pragma once

void PauseLoad();
void PauseInit();
// True while the game is paused; the level's Update then stops.
bool PauseUpdate();
void PauseDraw();
void PauseFree();
void PauseUnload();
