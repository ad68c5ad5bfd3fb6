// The game's sounds on SDL2_mixer. Each sound is one chunk; a sound plays on one channel at a
// time, so starting it again ends the earlier playback (that is how loops are silenced).
#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "KVSystem.h"

enum { kChannels = 100, kSounds = 13 };

struct AudioSound {
  const char* path;
  Mix_Chunk* chunk;   // null when the file or the device is missing: then it plays nothing
  int channel;        // where it last started, -1 before
  unsigned serial;    // which playback on that channel it was
  int plays;
  float lastVolume;
};

static AudioSound sSounds[kSounds] = {
    {"Audio Asset/bgm.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/mouse.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/move.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/bounce.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/card.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/lowO2.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/o2refill.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/injured.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/raycast.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/enemy.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/win2.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/loseStatic.wav", nullptr, -1, 0, 0, 0.0f},
    {"Audio Asset/star.wav", nullptr, -1, 0, 0, 0.0f},
};

Sound gSoundBgm = &sSounds[0];
Sound gSoundMouse = &sSounds[1];
Sound gSoundMove = &sSounds[2];
Sound gSoundBounce = &sSounds[3];
Sound gSoundCard = &sSounds[4];
Sound gSoundLowO2 = &sSounds[5];
Sound gSoundO2Refill = &sSounds[6];
Sound gSoundInjured = &sSounds[7];
Sound gSoundRaycast = &sSounds[8];
Sound gSoundEnemy = &sSounds[9];
Sound gSoundWin = &sSounds[10];
Sound gSoundLoseStatic = &sSounds[11];
Sound gSoundStar = &sSounds[12];

bool gSoundMuted = false;
AudioChannel gMusicChannel = {-1, 0};
AudioChannel gAlarmChannel = {-1, 0};

static bool sOpen = false;
static unsigned sChannelSerial[kChannels];  // bumped at every playback start on a channel

void AudioLoad() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;  // no device: the game runs silent
  }
  sOpen = true;
  Mix_AllocateChannels(kChannels);
  for (AudioSound& s : sSounds) {
    s.chunk = Mix_LoadWAV(s.path);
    if (!s.chunk) DebugPrintf("Cannot load sound %s: %s\n", s.path, Mix_GetError());
  }
}

void AudioUnload() {
  if (!sOpen) return;
  Mix_HaltChannel(-1);
  for (AudioSound& s : sSounds) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
    s.chunk = nullptr;
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sOpen = false;
}

static int MixerVolume(float volume) {
  const int v = (int)std::lround(volume * MIX_MAX_VOLUME);
  return v < 0 ? 0 : (v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v);
}

static bool IsCurrent(AudioChannel c) {
  return sOpen && c.index >= 0 && c.index < kChannels && sChannelSerial[c.index] == c.serial &&
         Mix_Playing(c.index);
}

static AudioChannel Start(Sound sound, float volume, bool loop) {
  AudioChannel none = {-1, 0};
  if (!sound) return none;
  ++sound->plays;
  sound->lastVolume = volume;
  if (!sOpen || !sound->chunk) return none;

  // One playback per sound: a new one replaces the old.
  AudioChannel previous = {sound->channel, sound->serial};
  if (IsCurrent(previous)) Mix_HaltChannel(previous.index);

  // Set the volume before the channel starts so not a single sample plays too loud.
  int channel = -1;
  for (int i = 0; i < kChannels; ++i) {
    if (!Mix_Playing(i)) {
      channel = i;
      break;
    }
  }
  if (channel < 0) return none;
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, sound->chunk, loop ? -1 : 0) < 0) return none;
  sound->channel = channel;
  sound->serial = ++sChannelSerial[channel];
  AudioChannel started = {channel, sound->serial};
  return started;
}

void AudioPlay(Sound sound, float volume, bool loop) {
  Start(sound, gSoundMuted ? 0.0f : volume, loop);
}

AudioChannel AudioPlayKept(Sound sound, float volume, bool loop) {
  return Start(sound, volume, loop);
}

void AudioSilence(Sound sound) { Start(sound, 0.0f, false); }

void AudioChannelSetVolume(AudioChannel channel, float volume) {
  if (IsCurrent(channel)) Mix_Volume(channel.index, MixerVolume(volume));
}

int AudioGetPlayCount(Sound sound) { return sound ? sound->plays : 0; }
float AudioGetLastVolume(Sound sound) { return sound ? sound->lastVolume : 0.0f; }

bool AudioIsPlaying(Sound sound) {
  if (!sound) return false;
  AudioChannel c = {sound->channel, sound->serial};
  return IsCurrent(c);
}

int AudioGetChannelVolume(AudioChannel channel) {
  return IsCurrent(channel) ? Mix_Volume(channel.index, -1) : -1;
}
