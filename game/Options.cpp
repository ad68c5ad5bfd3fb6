// Placeholder until this screen is built.
#include "States.h"

void OptionsLoad() {}
void OptionsInit() {}
void OptionsUpdate() {}
void OptionsDraw() {}
void OptionsFree() {}
void OptionsUnload() {}
