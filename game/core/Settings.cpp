#include "Settings.h"

#include "Audio.h"
#include "KVSystem.h"

#ifdef __EMSCRIPTEN__
// A page starts in its tab, filling it; full screen waits for the player to ask.
bool gFullScreen = false;
#else
bool gFullScreen = true;
#endif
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
