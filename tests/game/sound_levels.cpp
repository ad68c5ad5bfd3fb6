// A minute of play as a player hears it, recorded through SDL's disk driver (the test's
// environment points it at a file): the menus' hover sounds over the music, then level 1
// flown by short thrusts, the key card taken and the pod reached, the result screen's stars.
// The whole must sound at a normal loudness, its true peaks at or under -1 dBTP, nothing
// clipped. The game runs in real time here, as the recording does.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "../../tools/Loudness.h"
#include "Result.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace {

// Frames of 1/60 s, each waiting for the wall clock, so that sounds start as far apart as in
// play; `each` runs before every frame with the seconds gone.
void PlayFor(double seconds, const std::function<void(double)>& each) {
  const Uint64 start = SDL_GetPerformanceCounter();
  const double tick = 1.0 / (double)SDL_GetPerformanceFrequency();
  for (int frame = 0; frame < (int)(seconds * 60.0); ++frame) {
    const double at = frame / 60.0;
    each(at);
    fd::Frame(1.0 / 60.0);
    while ((double)(SDL_GetPerformanceCounter() - start) * tick < at + 1.0 / 60.0) SDL_Delay(1);
  }
}

TEST(SoundLevels, AMinuteOfPlayAtANormalLoudnessWithoutClipping) {
  shot::UseWindowedMode();
  gFullScreen = false;
  // The sound device opens on a thread of its own while the splash shows; the music's start
  // at the splash's end waits for it.
  fd::GoToState(STATE_MAIN_MENU);
  const char* file = SDL_getenv("SDL_DISKAUDIOFILE");
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!file || !driver || std::strcmp(driver, "disk") != 0) {
    GTEST_SKIP() << "needs SDL's disk driver and SDL_DISKAUDIOFILE";
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  ASSERT_EQ(format, AUDIO_S16LSB);
  ASSERT_TRUE(AudioIsPlaying(gSoundBgm)) << "no music";

  // The menus: the pointer goes from button to button, each arrival a hover sound.
  const float buttons[][2] = {{0, 50}, {0, -40}, {0, -130}, {0, -210}};
  PlayFor(8.0, [&](double t) {
    const float* b = buttons[(int)(t / 0.8) % 4];
    fd::MouseMoveWorld(b[0], b[1]);
  });

  // Level 1: thrust in short presses (a steering sound each), the card at 20 s, the pod at 40.
  level::EnterAndPlay(STATE_LEVEL1);
  const LevelView v = CurrentLevelView();
  const int keys[] = {'D', 'W', 'A', 'S'};
  int held = 0;
  PlayFor(44.0, [&](double t) {
    const int phase = (int)(t / 0.5);
    if (held) fd::KeyUp(held);
    held = 0;
    if (phase % 2 == 0 && t < 40.0) fd::KeyDown(held = keys[phase / 2 % 4]);
    if (t > 20.0 && v.keyCard->active) {
      level::PlaceAt(v.keyCard, v.player->pos.x, v.player->pos.y);
    }
    if (t > 40.0 && !v.keyCard->active) {
      v.player->vel = KVVec2{0.0f, 0.0f};
      level::PlaceAt(v.player, v.escapePod->pos.x, v.escapePod->pos.y);
    }
  });
  EXPECT_FALSE(v.keyCard->active) << "the card was not taken";
  EXPECT_TRUE(CurrentResultView().started) << "the pod was not reached";
  PlayFor(8.0, [](double) {});
  fd::ReleaseAll();
  SDL_Delay(300);  // the device's last buffers

  FILE* f = std::fopen(file, "rb");
  ASSERT_TRUE(f) << file;
  std::vector<int16_t> pcm;
  int16_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 2, 4096, f)) > 0) pcm.insert(pcm.end(), buffer, buffer + n);
  std::fclose(f);
  const size_t frames = pcm.size() / channels;
  ASSERT_GT(frames, (size_t)rate * 50) << "under 50 s recorded";
  std::vector<float> x(frames * channels);
  for (size_t i = 0; i < x.size(); ++i) x[i] = pcm[i] / 32768.0f;
  const LoudnessReport r = MeasureLoudness(x.data(), frames, channels, rate);
  std::printf("A minute of play: %.1f LUFS integrated, true peak %.2f dBTP, sample peak %.2f dBFS, "
              "%zu samples clipped, %.1f s recorded\n",
              r.integrated, ToDb(r.truePeak), ToDb(r.samplePeak), r.clipped,
              (double)frames / rate);
  EXPECT_GE(r.integrated, -24.0);
  EXPECT_LE(r.integrated, -16.0);
  EXPECT_LE(ToDb(r.truePeak), -1.0);
  EXPECT_EQ(r.clipped, 0u);
}

}  // namespace
