// The pause overlay is not built yet: the game never pauses.
#include "Pause.h"

void PauseLoad() {}
void PauseInit() {}
bool PauseUpdate() { return false; }
void PauseDraw() {}
void PauseFree() {}
void PauseUnload() {}
