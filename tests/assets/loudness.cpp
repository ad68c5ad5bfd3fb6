// The loudness meter that masters the sounds and checks recorded play, against the standard's
// own reference tone (a 997 Hz sine at full scale in one channel is -3.01 LUFS) and its gates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../tools/Loudness.h"

namespace {

const int kRate = 44100;
const double kPi = 3.14159265358979323846;

// `seconds` of a sine in each of `channels`, then `silence` seconds of nothing.
std::vector<float> Tone(int channels, double freq, double amplitude, double phase, double seconds,
                        double silence = 0.0) {
  const size_t n = (size_t)(seconds * kRate), quiet = (size_t)(silence * kRate);
  std::vector<float> x((n + quiet) * channels, 0.0f);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      x[i * channels + c] = (float)(amplitude * std::sin(2 * kPi * freq * i / kRate + phase));
  return x;
}

TEST(LoudnessMeter, ReferenceTonesGatingAndPeaks) {
  struct Case {
    const char* what;
    int channels;
    double freq, amplitude, phase, seconds, silence;
    double lufs, truePeakDb, samplePeakDb;
  } cases[] = {
      {"just under full scale, one channel", 1, 997, 0.99, 0, 5, 0, -3.10, -0.09, -0.09},
      {"-20 dBFS in both", 2, 997, 0.1, 0, 5, 0, -20.0, -20.0, -20.0},
      // Silence after the tone is gated away (ungated it would be -27): only the three blocks
      // across the tone's end count, at their share.
      {"then silence", 2, 997, 0.1, 0, 5, 20, -20.13, -20.0, -20.0},
      // A quarter of the rate, sampled 45 degrees off its crests: samples 3 dB under the peak.
      {"peaks between samples", 1, kRate / 4.0, 0.5, kPi / 4, 2, 0, NAN, -6.02, -9.03},
      // Shorter than a block: measured over its own length.
      {"a click's length", 2, 997, 0.1, 0, 0.1, 0, -20.0, -20.0, -20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> x =
        Tone(c.channels, c.freq, c.amplitude, c.phase, c.seconds, c.silence);
    const LoudnessReport r = MeasureLoudness(x.data(), x.size() / c.channels, c.channels, kRate);
    if (!std::isnan(c.lufs)) {
      EXPECT_NEAR(r.integrated, c.lufs, 0.1);
    }
    EXPECT_NEAR(ToDb(r.truePeak), c.truePeakDb, 0.15);
    EXPECT_NEAR(ToDb(r.samplePeak), c.samplePeakDb, 0.05);
    EXPECT_EQ(r.clipped, 0u);
  }
  const std::vector<float> silence(kRate * 2, 0.0f);
  EXPECT_EQ(MeasureLoudness(silence.data(), kRate, 2, kRate).integrated, -HUGE_VAL);
  std::vector<float> clipped = Tone(2, 997, 1.2, 0, 1);
  for (float& v : clipped) v = std::fmax(-1.0f, std::fmin(1.0f, v));
  EXPECT_GT(MeasureLoudness(clipped.data(), kRate, 2, kRate).clipped, 1000u);
}

}  // namespace
