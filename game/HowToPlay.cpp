// Placeholder until this screen is built.
#include "States.h"

void HowToPlayLoad() {}
void HowToPlayInit() {}
void HowToPlayUpdate() {}
void HowToPlayDraw() {}
void HowToPlayFree() {}
void HowToPlayUnload() {}
