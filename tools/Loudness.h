// Loudness as a listener hears it (ITU-R BS.1770: K-weighted, 400 ms blocks gated at -70 LUFS
// and 10 LU under their mean) and true peaks (four times oversampled). The sound tool masters
// the game's files with it and the tests measure recorded play with it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

struct LoudnessReport {
  double integrated;  // LUFS; -HUGE_VAL when nothing passes the gates
  double truePeak;    // linear, 1 = full scale
  double samplePeak;  // linear
  size_t clipped;     // samples at or past full scale (at 16 bits: 32767 or -32768)
};

namespace loudness {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0.0, z2 = 0.0;
  double Step(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the K filter for any sample rate, from their analogue prototypes.
inline void KFilter(int rate, Biquad* shelf, Biquad* highPass) {
  const double pi = 3.14159265358979323846;
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    *shelf = Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                    (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                    (1.0 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    *highPass = Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
}

inline double BlockLufs(double power) { return -0.691 + 10.0 * std::log10(power); }

// The peak between samples too: each gap filled at three points by a windowed sinc.
inline double TruePeak(const float* x, size_t frames, int channels) {
  const int taps = 12;
  const double pi = 3.14159265358979323846;
  double kernel[3][2 * taps];
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < 2 * taps; ++k) {
      const double t = (k - taps + 1) - (p + 1) / 4.0;  // distance from the point to sample k
      const double sinc = std::sin(pi * t) / (pi * t);
      const double window = 0.5 + 0.5 * std::cos(pi * t / taps);
      kernel[p][k] = sinc * window;
    }
  double peak = 0.0;
  for (int c = 0; c < channels; ++c)
    for (size_t n = 0; n < frames; ++n) {
      peak = std::fmax(peak, std::fabs(x[n * channels + c]));
      for (int p = 0; p < 3; ++p) {
        double v = 0.0;
        for (int k = 0; k < 2 * taps; ++k) {
          const long i = (long)n + k - taps + 1;
          if (i >= 0 && i < (long)frames) v += kernel[p][k] * x[(size_t)i * channels + c];
        }
        peak = std::fmax(peak, std::fabs(v));
      }
    }
  return peak;
}

}  // namespace loudness

// `x` holds `frames` frames of `channels` interleaved samples (1 = full scale). A sound shorter
// than a block is measured as one block of its own length, so that a click has a loudness too.
inline LoudnessReport MeasureLoudness(const float* x, size_t frames, int channels, int rate) {
  std::vector<double> power;  // per 100 ms step, summed over the channels
  const size_t step = (size_t)rate / 10;
  for (int c = 0; c < channels; ++c) {
    loudness::Biquad shelf, highPass;
    loudness::KFilter(rate, &shelf, &highPass);
    size_t at = 0;
    double sum = 0.0;
    for (size_t n = 0; n < frames; ++n) {
      const double z = highPass.Step(shelf.Step(x[n * channels + c]));
      sum += z * z;
      if (++at == step || n + 1 == frames) {
        const size_t i = n / step;
        if (power.size() <= i) power.resize(i + 1, 0.0);
        power[i] += sum;
        sum = 0.0;
        at = 0;
      }
    }
  }
  std::vector<double> blocks;  // mean square of each 400 ms block, 75 % overlapping
  if (power.size() < 4) {
    double sum = 0.0;
    for (double p : power) sum += p;
    if (frames) blocks.push_back(sum / (double)frames);
  } else {
    for (size_t i = 0; i + 4 <= power.size(); ++i)
      blocks.push_back((power[i] + power[i + 1] + power[i + 2] + power[i + 3]) /
                       (4.0 * (double)step));
  }
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    size_t n = 0;
    for (double b : blocks)
      if (b > 0.0 && loudness::BlockLufs(b) > gate) sum += b, ++n;
    return n ? sum / (double)n : 0.0;
  };
  LoudnessReport r{-HUGE_VAL, 0.0, 0.0, 0};
  const double absolute = gatedMean(-70.0);
  if (absolute > 0.0) {
    const double relative = gatedMean(loudness::BlockLufs(absolute) - 10.0);
    if (relative > 0.0) r.integrated = loudness::BlockLufs(relative);
  }
  for (size_t i = 0; i < frames * (size_t)channels; ++i) {
    const double m = std::fabs(x[i]);
    r.samplePeak = std::fmax(r.samplePeak, m);
    if (m >= 32767.0 / 32768.0) ++r.clipped;
  }
  r.truePeak = loudness::TruePeak(x, frames, channels);
  return r;
}

inline double ToDb(double linear) { return 20.0 * std::log10(linear); }
