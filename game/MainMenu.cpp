// Placeholder until the menu is built: Escape or a closed window ends the program.
#include "GameState.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "States.h"

void MainMenuLoad() {}
void MainMenuInit() {}
void MainMenuUpdate() {
  if (!KVSysDoesWindowExist() || KVInputCheckTriggered(KV_VK_ESCAPE)) gStateNext = STATE_QUIT;
}
void MainMenuDraw() {}
void MainMenuFree() {}
void MainMenuUnload() {}
