// The game's sounds on SDL2_mixer. Each sound is one chunk; a sound plays on one channel at a
// time, so starting it again ends the earlier playback (that is how loops are silenced).
#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "KVSystem.h"

enum { kChannels = 100, kSounds = 13 };

// The mixer keeps each sound decoded and converted whole. Our largest, the music, takes
// 5.6 MB so; a file, or what it becomes once converted, above this is refused, so that a
// replaced sound cannot take the memory of the machine.
enum { kSoundBudgetMB = 24 };
static const Sint64 kSoundBudget = (Sint64)kSoundBudgetMB << 20;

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

// The files are mastered to one loudness and played at the design's volumes, which are a mix:
// the loudest effect at 0.2, the music at 0.05. The mixer sums them well under full scale; the
// master gain then lifts the whole to a normal listening level, and a limiter holds the peaks
// of effects that meet under -2 dBFS (the sum never clips before it).
static const float kMasterGainDb = 15.0f;
static const float kCeiling = 0.794f;  // -2 dBFS: room for the peaks between samples
static const float kRelease = 0.08f;   // seconds for the limiter to let go
static float sLimiterGain = 1.0f;      // the audio thread's alone
static int sOutChannels = 2, sOutRate = 44100;

// The player's two settings, read by the audio thread: a gain for the music's channel and one
// for every other.
static std::atomic<float> sMusicGain{1.0f}, sEffectsGain{1.0f};
static std::atomic<int> sMusicIndex{-1};
static bool sGains = false;

// std::lround's half away from zero, for a sample's range, without a library call per sample
// (the page mixes on its main thread): a float plus 0.5 in double, truncated, rounds as it does.
static inline Sint16 RoundSample(float x) {
  return (Sint16)(x >= 0.0f ? (int)((double)x + 0.5) : -(int)(0.5 - (double)x));
}

static void ScaleSamples(Sint16* s, int count, float gain) {
  for (int i = 0; i < count; ++i) s[i] = RoundSample(s[i] * gain);
}

// Each channel's samples before the mixer sums them at the channel's volume.
static void SettingGain(int channel, void* stream, int len, void*) {
  const float gain = channel == sMusicIndex.load() ? sMusicGain.load() : sEffectsGain.load();
  if (gain < 1.0f) ScaleSamples((Sint16*)stream, len / 2, gain);
}

static void MasterGain(void*, Uint8* stream, int len) {
  static const float gain = std::pow(10.0f, kMasterGainDb / 20.0f);
  const float release = 1.0f - std::exp(-1.0f / (kRelease * (float)sOutRate));
  Sint16* s = (Sint16*)stream;
  const int frames = len / 2 / sOutChannels;
  for (int f = 0; f < frames; ++f, s += sOutChannels) {
    float peak = 0.0f;
    for (int c = 0; c < sOutChannels; ++c) peak = std::fmax(peak, std::fabs(s[c] / 32768.0f));
    peak *= gain;
    sLimiterGain += (1.0f - sLimiterGain) * release;
    if (peak * sLimiterGain > kCeiling) sLimiterGain = kCeiling / peak;
    for (int c = 0; c < sOutChannels; ++c) {
      s[c] = RoundSample(std::fmax(-32768.0f, std::fmin(32767.0f, s[c] * gain * sLimiterGain)));
    }
  }
}

// The bytes the sound takes once converted to the mixer's format, or -1 when it is no WAV
// file the decoder can read. Other files (a page's OGG Vorbis) show their size only by
// decoding: 0, and LoadSound measures the chunk instead.
static Sint64 ConvertedSize(const char* path, SDL_RWops* rw) {
  const size_t name = SDL_strlen(path);
  if (name < 4 || SDL_strcmp(path + name - 4, ".wav") != 0) return 0;
  SDL_AudioSpec wav;
  Uint8* data;
  Uint32 length;
  if (!SDL_LoadWAV_RW(rw, 0, &wav, &data, &length)) return -1;
  SDL_FreeWAV(data);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  const Sint64 frameIn = (Sint64)(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
  const Sint64 frameOut = (Sint64)(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (frameIn <= 0 || wav.freq <= 0) return -1;
  return (Sint64)length / frameIn * rate / wav.freq * frameOut;
}

static bool IsFile(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

static void ReportTooLarge(const char* path) {
  DebugPrintf("Cannot load sound %s: too large (over %d MB in memory)\n", path,
              (int)kSoundBudgetMB);
}

static Mix_Chunk* LoadSound(const char* soundPath) {
  char buffer[256];  // the sound table's paths are far shorter
  const char* path = KVSysSoundFile(soundPath, buffer, sizeof buffer);
  SDL_RWops* rw = IsFile(path) ? SDL_RWFromFile(path, "rb") : nullptr;
  if (!rw) {
    DebugPrintf("Cannot load sound %s: file not found\n", path);
    return nullptr;
  }
  Mix_Chunk* chunk = nullptr;
  Sint64 converted = 0;
  if (SDL_RWsize(rw) > kSoundBudget || (converted = ConvertedSize(path, rw)) > kSoundBudget) {
    ReportTooLarge(path);
  } else if (converted < 0 || SDL_RWseek(rw, 0, RW_SEEK_SET) < 0 ||
             !(chunk = Mix_LoadWAV_RW(rw, 0))) {
    DebugPrintf("Cannot load sound %s: %s\n", path, SDL_GetError());
  } else if (chunk->alen > kSoundBudget) {
    ReportTooLarge(path);
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  SDL_RWclose(rw);
  return chunk;
}

// Opening the device and decoding the sounds would hold up the first picture; the splash
// plays nothing, so they load on a thread of their own while it shows. Everything that reads
// the mixer's state waits for that first. The thread is no static: a program that exits
// while it loads (a failed start-up's report) must not stop on its destructor.
static std::thread* sLoader = nullptr;

static void AwaitLoad() {
  if (!sLoader) return;
  sLoader->join();
  delete sLoader;
  sLoader = nullptr;
}

static void LoadSounds() {
  const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audio || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    DebugPrintf("No sound device (%s): the game runs silent\n", SDL_GetError());
    if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sOpen = true;
  Mix_AllocateChannels(kChannels);
  Uint16 format = 0;
  Mix_QuerySpec(&sOutRate, &format, &sOutChannels);
  // Gains that assume 16-bit samples; another format plays as the design's bare volumes.
  sGains = format == AUDIO_S16SYS;
  if (sGains) Mix_SetPostMix(MasterGain, nullptr);
  for (AudioSound& s : sSounds) s.chunk = LoadSound(s.path);
}

void AudioLoad() {
  AwaitLoad();
  if (KVSysHasThreads()) {
    sLoader = new std::thread([] {
      LoadSounds();
      // SDL keeps storage per thread (its error text) that only this frees, at the thread's end.
      SDL_TLSCleanup();
    });
  } else {
    LoadSounds();
  }
}

void AudioUnload() {
  AwaitLoad();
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
  AwaitLoad();
  return sOpen && c.index >= 0 && c.index < kChannels && sChannelSerial[c.index] == c.serial &&
         Mix_Playing(c.index);
}

static AudioChannel Start(Sound sound, float volume, bool loop) {
  AudioChannel none = {-1, 0};
  if (!sound) return none;
  AwaitLoad();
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
  // The mixer drops a channel's effects when its playback ends: each playback gets its own.
  if (sGains) {
    Mix_UnregisterEffect(channel, SettingGain);
    Mix_RegisterEffect(channel, SettingGain, nullptr, nullptr);
  }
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

static float sMusicVolume = 0.0f;

void AudioPlayMusic(Sound sound, float volume) {
  sMusicVolume = volume;
  gMusicChannel = Start(sound, volume, true);
  sMusicIndex = gMusicChannel.index;
}

void AudioSetMixGains(float music, float effects) {
  sMusicGain = music;
  sEffectsGain = effects;
}

void AudioPlayAlarm(Sound sound, float volume) { gAlarmChannel = Start(sound, volume, true); }

void AudioSetMuted(bool muted) {
  gSoundMuted = muted;
  AudioChannelSetVolume(gMusicChannel, muted ? 0.0f : sMusicVolume);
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
