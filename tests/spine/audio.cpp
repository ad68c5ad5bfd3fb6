// Sounds on the real mixer (the dummy device under test): one playback per sound, kept
// channels that go stale safely, the mute flag, volumes in mixer steps.
#include <gtest/gtest.h>
#include <stdlib.h>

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
  // gSoundBounce is loaded and released but never played by the game; here it stands in
  // for any sound: an empty handle is still safe to play and to silence.
  AudioSilence(nullptr);
  AudioPlay(nullptr, 0.1f, false);
  EXPECT_EQ(AudioGetPlayCount(nullptr), 0);
  EXPECT_FALSE(AudioIsPlaying(nullptr));
}

// A sound that is missing, empty or not a WAV file plays nothing, as above, but says so in one
// line, as a picture does. The sounds are loaded from a folder of the test's own.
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

  AudioUnload();
  fs::current_path(dir);
  testing::internal::CaptureStdout();
  AudioLoad();
  const std::string output = testing::internal::GetCapturedStdout();
  AudioUnload();
  fs::current_path(home);
  AudioLoad();
  fs::remove_all(dir);

  if (AudioPlayKept(gSoundMouse, 0.0f, false).index < 0) GTEST_SKIP() << "no audio device";
  const char* unreadable[] = {"bgm", "move", "bounce", "card", "lowO2", "o2refill", "injured",
                              "raycast", "enemy", "win2", "loseStatic", "star"};
  std::istringstream lines(output);
  std::string line;
  for (const char* name : unreadable) {
    ASSERT_TRUE(std::getline(lines, line)) << output;
    EXPECT_EQ(line.rfind("Cannot load sound Audio Asset/" + std::string(name) + ".wav: ", 0), 0u)
        << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << output;
}
