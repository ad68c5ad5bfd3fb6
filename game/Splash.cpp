// Placeholder until this screen is built.
#include "States.h"

void SplashLoad() {}
void SplashInit() {}
void SplashUpdate() {}
void SplashDraw() {}
void SplashFree() {}
void SplashUnload() {}
