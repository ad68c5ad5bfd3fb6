#include "Settings.h"

#include "Audio.h"
#include "KVSystem.h"

#include <algorithm>
#include <cmath>

// The desktop game starts full screen; a page starts in its tab, filling it, and full screen
// waits for the player to ask.
bool gFullScreen = KVSysStartsFullScreen();
int gLevelsUnlocked = 1;
bool gGhostShown = true;
bool gSteadyLights = false;
bool gShowTimer = false;
bool gRememberProgress = false;
int gTouchSize = TOUCH_MEDIUM;
bool gTouchLeftHanded = false;
int gMusicVolume = VOLUME_STEPS;
int gEffectsVolume = VOLUME_STEPS;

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

static BestWinRecord sBestWins[3];

void RecordWin(int level, int stars, float seconds) {
  if (level < 1 || level > 3 || stars <= 0) return;
  BestWinRecord& best = sBestWins[level - 1];
  if (stars > best.stars || (stars == best.stars && seconds < best.seconds)) {
    best = BestWinRecord{stars, seconds};
  }
}

BestWinRecord BestWin(int level) {
  return level >= 1 && level <= 3 ? sBestWins[level - 1] : BestWinRecord{0, 0.0f};
}

static float VolumeGain(int volume) {
  return volume <= 0 ? 0.0f : std::pow(0.5f, (float)(VOLUME_STEPS - volume));
}

void StepVolume(int* volume, int by, bool wrap) {
  int v = *volume + by;
  if (wrap && v > VOLUME_STEPS) v = 0;
  *volume = std::min((int)VOLUME_STEPS, std::max(0, v));
  AudioSetMixGains(VolumeGain(gMusicVolume), VolumeGain(gEffectsVolume));
}

void ShowVolumes(ObjectInstance* musicMeter, ObjectInstance* effectsMeter) {
  musicMeter->frameOffset = (float)gMusicVolume / (VOLUME_STEPS + 1);
  effectsMeter->frameOffset = (float)gEffectsVolume / (VOLUME_STEPS + 1);
}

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
