// Until the result screen is built, a finished level stays frozen on its last frame.
#include "Result.h"

#include "Hud.h"

void ResultLoad() {}
void ResultInit() {}
bool ResultUpdate(ObjectInstance*, int escaped) { return escaped || outOfOxygen; }
void ResultDraw(int) {}
void ResultFree() {}
void ResultUnload() {}
