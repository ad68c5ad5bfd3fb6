// The result screen over a finished level: the win with its stars, or the loss with its
// static; Replay, Continue and Quit with its confirmation.
#pragma once

#include "GameObject.h"

void ResultLoad();
void ResultInit();
// True while the screen shows; the level's Update then stops.
bool ResultUpdate(ObjectInstance* player, int escaped);
void ResultDraw(int escaped);
void ResultFree();
void ResultUnload();
