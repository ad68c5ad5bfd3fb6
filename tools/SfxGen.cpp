// Writes one of the game's sounds as 44.1 kHz 16-bit PCM WAV.
//   sfxgen NAME OUT.wav      NAME is the file's base name, e.g. "bgm" for bgm.wav

#include <cmath>
#include <cstdio>
#include <vector>

#include "Synth.h"
#include "Wav.h"

bool SoundMake(const char* name, Sound* out);

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: sfxgen NAME OUT.wav\n");
    return 2;
  }
  Sound s;
  if (!SoundMake(argv[1], &s)) {
    std::printf("sfxgen: no sound named %s\n", argv[1]);
    return 1;
  }
  std::vector<int16_t> pcm;
  pcm.reserve(s.left.size() * s.channels);
  for (size_t i = 0; i < s.left.size(); ++i)
    for (int c = 0; c < s.channels; ++c) {
      const float v = c ? s.right[i] : s.left[i];
      pcm.push_back(static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f)));
    }
  if (!WavWrite(argv[2], kRate, s.channels, pcm)) {
    std::printf("sfxgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
