// Sounds on the real mixer (the dummy device under test): one playback per sound, kept
// channels that go stale safely, the mute flag, volumes in mixer steps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Audio.h"
#include "States.h"

#define QUIET_STATE(Name) \
  void Name##Load() {}    \
  void Name##Init() {}    \
  void Name##Update() {}  \
  void Name##Draw() {}    \
  void Name##Free() {}    \
  void Name##Unload() {}
QUIET_STATE(Splash)
QUIET_STATE(MainMenu)
QUIET_STATE(HowToPlay)
QUIET_STATE(Options)
QUIET_STATE(Credits)
QUIET_STATE(LevelSelect)
QUIET_STATE(Level1)
QUIET_STATE(Level2)
QUIET_STATE(Level3)
QUIET_STATE(LevelCustom)
QUIET_STATE(Editor)
QUIET_STATE(LevelCode)

class Audio : public testing::Test {
 protected:
  void SetUp() override {
    gSoundMuted = false;
    // The sounds are built with the game; without them nothing here can be heard.
    AudioChannel probe = AudioPlayKept(gSoundMouse, 0.0f, false);
    if (probe.index < 0) GTEST_SKIP() << "no audio device or no \"Audio Asset/mouse.wav\"";
  }
  void TearDown() override { gSoundMuted = false; }
};

TEST_F(Audio, StartingASoundAgainEndsItsEarlierPlayback) {
  AudioChannel first = AudioPlayKept(gSoundRaycast, 0.03f, true);
  ASSERT_GE(first.index, 0);
  EXPECT_TRUE(AudioIsPlaying(gSoundRaycast));
  AudioChannel second = AudioPlayKept(gSoundRaycast, 0.03f, true);
  EXPECT_EQ(AudioGetChannelVolume(first), -1);
  EXPECT_GE(AudioGetChannelVolume(second), 0);
  AudioSilence(gSoundRaycast);
  EXPECT_EQ(AudioGetChannelVolume(second), -1);
  EXPECT_EQ(AudioGetLastVolume(gSoundRaycast), 0.0f);
}

TEST_F(Audio, AStaleKeptChannelNeverTouchesALaterPlayback) {
  AudioChannel kept = AudioPlayKept(gSoundLowO2, 0.07f, true);
  ASSERT_GE(kept.index, 0);
  AudioSilence(gSoundLowO2);  // ends the kept playback; the silent one may reuse its channel
  AudioChannel later = AudioPlayKept(gSoundLowO2, 0.0f, false);
  AudioChannelSetVolume(kept, 1.0f);
  EXPECT_EQ(AudioGetChannelVolume(later), 0);
  EXPECT_EQ(AudioGetChannelVolume(kept), -1);
}

TEST_F(Audio, VolumesMapToMixerStepsByRounding) {
  struct Case {
    float volume;
    int steps;
  } cases[] = {{0.05f, 6}, {0.07f, 9}, {0.1f, 13}, {0.0f, 0}, {1.0f, 128}, {2.0f, 128}};
  for (const Case& c : cases) {
    AudioChannel ch = AudioPlayKept(gSoundBgm, 0.5f, true);
    AudioChannelSetVolume(ch, c.volume);
    EXPECT_EQ(AudioGetChannelVolume(ch), c.steps) << c.volume;
  }
  AudioSilence(gSoundBgm);
}

TEST_F(Audio, MuteStartsEffectsSilentButNotKeptChannels) {
  gSoundMuted = true;
  const int before = AudioGetPlayCount(gSoundCard);
  AudioPlay(gSoundCard, 0.2f, false);
  EXPECT_EQ(AudioGetPlayCount(gSoundCard), before + 1);
  EXPECT_EQ(AudioGetLastVolume(gSoundCard), 0.0f);
  EXPECT_TRUE(AudioIsPlaying(gSoundCard));  // it still occupies a channel
  AudioChannel alarm = AudioPlayKept(gSoundLowO2, 0.07f, true);
  EXPECT_EQ(AudioGetChannelVolume(alarm), 9);
  AudioSilence(gSoundLowO2);
}

TEST_F(Audio, MissingSoundsCountButPlayNothing) {
  // A sound whose file is missing has an empty handle, which is still safe to play and to
  // silence.
  AudioSilence(nullptr);
  AudioPlay(nullptr, 0.1f, false);
  EXPECT_EQ(AudioGetPlayCount(nullptr), 0);
  EXPECT_FALSE(AudioIsPlaying(nullptr));
}

// A PCM WAV file of `bytes` bytes of silence.
void WriteWav(const std::filesystem::path& path, int rate, int bits, int channels, int bytes) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write((const char*)&v, 4); };
  auto u16 = [&](uint16_t v) { out.write((const char*)&v, 2); };
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  out << "data";
  u32(bytes);
  out << std::string(bytes, bits == 8 ? '\x80' : '\0');
}

// The sounds load on a thread of their own; asking about one waits for them.
void AwaitSounds() { AudioIsPlaying(gSoundMouse); }

// A sound that is missing, too large, empty or not a WAV file plays nothing, as above, but
// says so in one line, as a picture does. The sounds are loaded from a folder of the test's own.
TEST(AudioFiles, EachUnreadableSoundIsOneLine) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  if (!fs::exists(home / "Audio Asset/mouse.wav")) GTEST_SKIP() << "the sounds are not built";
  char pattern[] = "/tmp/farvane-sounds-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  fs::create_directory(dir / "Audio Asset");
  fs::copy_file(home / "Audio Asset/mouse.wav", dir / "Audio Asset/mouse.wav");
  std::ofstream(dir / "Audio Asset/bgm.wav");
  std::ofstream(dir / "Audio Asset/card.wav") << "RIFF and then only words, no sound at all";
  fs::create_directory(dir / "Audio Asset/star.wav");
  // Small on disc, but 8 kHz 8-bit mono becomes 22 times larger once converted.
  WriteWav(dir / "Audio Asset/lowO2.wav", 8000, 8, 1, 2 << 20);
  // Larger than the budget on disc (the header alone is read, if that).
  WriteWav(dir / "Audio Asset/win2.wav", 44100, 16, 2, 1000);
  fs::resize_file(dir / "Audio Asset/win2.wav", 25 << 20);
  // Just inside the budget: 2 MB at 22050 Hz becomes 16 MB.
  WriteWav(dir / "Audio Asset/enemy.wav", 22050, 16, 1, 2 << 20);

  AudioUnload();
  fs::current_path(dir);
  testing::internal::CaptureStdout();
  AudioLoad();
  AwaitSounds();
  const std::string output = testing::internal::GetCapturedStdout();
  AudioUnload();
  fs::current_path(home);
  AudioLoad();
  fs::remove_all(dir);

  if (AudioPlayKept(gSoundMouse, 0.0f, false).index < 0) GTEST_SKIP() << "no audio device";
  const std::string missing = "file not found", large = "too large (over 24 MB in memory)";
  struct Case {
    const char* name;
    std::string reason;  // empty: whatever the decoder says
  } unreadable[] = {{"bgm", ""},           {"move", missing},     {"bounce", missing},
                    {"card", ""},          {"lowO2", large},      {"o2refill", missing},
                    {"injured", missing},  {"raycast", missing},  {"win2", large},
                    {"loseStatic", missing}, {"star", missing}};
  std::istringstream lines(output);
  std::string line;
  for (const Case& c : unreadable) {
    ASSERT_TRUE(std::getline(lines, line)) << output;
    const std::string start = "Cannot load sound Audio Asset/" + std::string(c.name) + ".wav: ";
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    if (!c.reason.empty()) {
      EXPECT_EQ(line, start + c.reason);
    }
    EXPECT_EQ(line.find("NULL"), std::string::npos) << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << output;
}

// Without a device the game says once that it runs silent, and every sound is safe to play.
TEST(AudioDevice, NoneMeansOneLineAndSilence) {
  AudioUnload();
  const char* before = getenv("SDL_AUDIODRIVER");
  const std::string driver = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStdout();
  AudioLoad();
  AwaitSounds();
  const std::string output = testing::internal::GetCapturedStdout();
  AudioPlay(gSoundMouse, 0.1f, false);
  const AudioChannel music = AudioPlayKept(gSoundBgm, 0.05f, true);
  AudioUnload();
  if (before) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  AudioLoad();

  EXPECT_EQ(music.index, -1);
  EXPECT_EQ(output.rfind("No sound device (", 0), 0u) << output;
  EXPECT_NE(output.find("): the game runs silent\n"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}
