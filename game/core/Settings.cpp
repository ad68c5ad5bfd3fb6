#include "Settings.h"

#include "Audio.h"
#include "KVSystem.h"

bool gFullScreen = true;
int gLevelsUnlocked = 1;

void ToggleFullScreen() {
  gFullScreen = !gFullScreen;
  KVToogleFullScreen(gFullScreen);
}

void ToggleMute() {
  gSoundMuted = !gSoundMuted;
  AudioChannelSetVolume(gMusicChannel, gSoundMuted ? 0.0f : 0.05f);
}

void ShowCheckBox(ObjectInstance* unticked, ObjectInstance* ticked, bool on) {
  unticked->active = on ? 0 : 1;
  ticked->active = on ? 1 : 0;
}
