// The game's sounds: thirteen WAV files, fire and forget, one channel per sound at a time.
#pragma once

struct AudioSound;                 // one loaded WAV (its data may be missing: then it plays nothing)
typedef AudioSound* Sound;

// A channel kept by the game (music, alarm). It remembers which playback it belongs to,
// so a kept channel whose sound has ended never touches a later playback on that channel.
struct AudioChannel {
  int index;        // mixer channel, -1 for none
  unsigned serial;  // which playback on that channel
};

extern Sound gSoundBgm, gSoundMouse, gSoundMove, gSoundBounce, gSoundCard, gSoundLowO2,
    gSoundO2Refill, gSoundInjured, gSoundRaycast, gSoundEnemy, gSoundWin, gSoundLoseStatic,
    gSoundStar;
extern bool gSoundMuted;
extern AudioChannel gMusicChannel;
extern AudioChannel gAlarmChannel;

void AudioLoad();
void AudioUnload();
// Plays at volume, or at 0 when gSoundMuted is set; loop repeats forever.
void AudioPlay(Sound sound, float volume, bool loop);
// Plays whatever the mute flag says and returns the channel, for the kept channels.
AudioChannel AudioPlayKept(Sound sound, float volume, bool loop);
// The two kept channels are this module's: the music (started once, by the splash) and the
// low-oxygen alarm. Each starts its sound looping, whatever the mute flag says, and keeps the
// channel.
void AudioPlayMusic(Sound sound, float volume);
void AudioPlayAlarm(Sound sound, float volume);
// Sets gSoundMuted; the music goes to volume 0 or back to the volume it started at. Effects
// follow the flag when they start.
void AudioSetMuted(bool muted);
// The player's settings over the design's volumes: the music's and the effects' gains (0 to 1).
void AudioSetMixGains(float music, float effects);
// Replaces the sound's playback with a silent one: ends a loop.
void AudioSilence(Sound sound);
void AudioChannelSetVolume(AudioChannel channel, float volume);

// What the game asked of a sound, for tests: how often it was started and at which volume last.
int   AudioGetPlayCount(Sound sound);
float AudioGetLastVolume(Sound sound);
bool  AudioIsPlaying(Sound sound);
// The mixer volume of a kept channel (0..128), or -1 when its playback has ended.
int   AudioGetChannelVolume(AudioChannel channel);
