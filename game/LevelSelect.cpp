// Placeholder until this screen is built.
#include "States.h"

void LevelSelectLoad() {}
void LevelSelectInit() {}
void LevelSelectUpdate() {}
void LevelSelectDraw() {}
void LevelSelectFree() {}
void LevelSelectUnload() {}
