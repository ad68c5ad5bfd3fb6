// The three level states; built by the level work. Until then a chosen level stays empty.
#include "States.h"

void Level1Load() {}
void Level1Init() {}
void Level1Update() {}
void Level1Draw() {}
void Level1Free() {}
void Level1Unload() {}
void Level2Load() {}
void Level2Init() {}
void Level2Update() {}
void Level2Draw() {}
void Level2Free() {}
void Level2Unload() {}
void Level3Load() {}
void Level3Init() {}
void Level3Update() {}
void Level3Draw() {}
void Level3Free() {}
void Level3Unload() {}
