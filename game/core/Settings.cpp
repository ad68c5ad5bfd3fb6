#include "Settings.h"

#include "Audio.h"
#include "KVSystem.h"

#include <algorithm>

// The desktop game starts full screen; a page starts in its tab, filling it, and full screen
// waits for the player to ask.
bool gFullScreen = KVSysStartsFullScreen();
int gLevelsUnlocked = 1;
bool gGhostShown = true;
bool gSteadyLights = false;

// A browser's Escape ends full screen without the game seeing the key: there the setting
// follows the window before it is shown or changed.
static void FollowWindow() {
  if (KVSysFullScreenEndsAlone()) gFullScreen = KVSysIsFullScreen();
}

void ToggleFullScreen() {
  FollowWindow();
  gFullScreen = !gFullScreen;
  KVToogleFullScreen(gFullScreen);
}

void ToggleMute() { AudioSetMuted(!gSoundMuted); }

void StartWindowed() { gFullScreen = false; }

void UnlockLevel(int level) { gLevelsUnlocked = std::max(gLevelsUnlocked, level); }

static void ShowCheckBox(ObjectInstance* unticked, ObjectInstance* ticked, bool on) {
  unticked->active = on ? 0 : 1;
  ticked->active = on ? 1 : 0;
}

void ShowSettings(ObjectInstance* fullScreenOff, ObjectInstance* fullScreenOn,
                  ObjectInstance* muteOff, ObjectInstance* muteOn) {
  FollowWindow();
  ShowCheckBox(fullScreenOff, fullScreenOn, gFullScreen);
  ShowCheckBox(muteOff, muteOn, gSoundMuted);
}
