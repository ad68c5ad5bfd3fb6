// Small synthesis kit for the game's sounds: oscillators, noise, envelopes, filters,
// loop-safe mixing and the final level pass. Sounds are float buffers at 44.1 kHz.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Loudness.h"

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Sound {
  int channels = 1;
  bool loop = false;
  std::vector<float> left, right;  // right is used only when channels == 2
};

// Deterministic white noise in [-1, 1] (xorshift), so every build writes the same files.
struct Noise {
  uint32_t state = 0x9E3779B9u;
};
inline float NoiseNext(Noise* n) {
  uint32_t x = n->state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  n->state = x;
  return static_cast<float>(x) / 2147483648.0f - 1.0f;
}

inline int Samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

// One-pole low-pass and high-pass filters, cutoff in Hz.
struct OnePole {
  float z = 0.0f;
};
inline float LowPass(OnePole* f, float x, double cutoff) {
  const float a = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoff / kRate));
  f->z += a * (x - f->z);
  return f->z;
}
inline float HighPass(OnePole* f, float x, double cutoff) { return x - LowPass(f, x, cutoff); }

// State-variable band-pass (resonant), for noise bursts with a pitch.
struct BandPass {
  float low = 0.0f, band = 0.0f;
};
inline float BandPassStep(BandPass* f, float x, double centre, double q) {
  const float g = static_cast<float>(2.0 * std::sin(kPi * std::fmin(centre, kRate / 6.0) / kRate));
  const float damp = static_cast<float>(1.0 / q);
  f->low += g * f->band;
  const float high = x - f->low - damp * f->band;
  f->band += g * high;
  return f->band;
}

// Attack then exponential decay; t and the times in seconds.
inline float Percussive(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Rises over `attack`, holds, falls over `release` to 0 at `length`; smooth (raised cosine).
inline float Swell(double t, double attack, double release, double length) {
  if (t <= 0.0 || t >= length) return 0.0f;
  double a = 1.0;
  if (t < attack) a = 0.5 - 0.5 * std::cos(kPi * t / attack);
  if (t > length - release) a *= 0.5 - 0.5 * std::cos(kPi * (length - t) / release);
  return static_cast<float>(a);
}

// A bell: two-operator FM with a falling index, so the attack is bright and the tail pure.
inline float Bell(double t, double freq, double decay, double ratio = 3.5, double index = 2.0) {
  if (t < 0.0) return 0.0f;
  const double env = std::exp(-t / decay) * std::fmin(1.0, t / 0.002);
  const double mod = index * std::exp(-t / (decay * 0.3)) * std::sin(2.0 * kPi * freq * ratio * t);
  return static_cast<float>(env * std::sin(2.0 * kPi * freq * t + mod));
}

// Adds `src` into `dst` starting at `at`; in a loop the part past the end wraps to the start,
// so the loop stays periodic.
inline void MixInto(std::vector<float>* dst, const std::vector<float>& src, int at, float gain,
                    bool wrap) {
  const int n = static_cast<int>(dst->size());
  for (size_t i = 0; i < src.size(); ++i) {
    int j = at + static_cast<int>(i);
    if (wrap) {
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    (*dst)[j] += src[i] * gain;
  }
}

// Feedback echo; in a loop the delay line wraps around, so the tail of the loop sounds
// at its start as it would when the loop plays on.
inline void Echo(std::vector<float>* x, double delay, float feedback, float mix, bool wrap) {
  const int n = static_cast<int>(x->size());
  const int d = Samples(delay);
  std::vector<float> wet(n, 0.0f);
  const int passes = wrap ? 3 : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (int i = 0; i < n; ++i) {
      int j = i - d;
      float prev = 0.0f;
      if (j >= 0) prev = (*x)[j] + feedback * wet[j];
      else if (wrap) prev = (*x)[j + n] + feedback * wet[j + n];
      wet[i] = prev;
    }
  for (int i = 0; i < n; ++i) (*x)[i] += mix * wet[i];
}

// Short fades at both ends of a one-shot so it neither starts nor stops with a click.
inline void FadeEdges(std::vector<float>* x, double in, double out) {
  const int n = static_cast<int>(x->size());
  const int a = Samples(in), b = Samples(out);
  for (int i = 0; i < a && i < n; ++i) (*x)[i] *= static_cast<float>(i) / a;
  for (int i = 0; i < b && i < n; ++i) (*x)[n - 1 - i] *= static_cast<float>(i) / b;
}

inline void RemoveDc(std::vector<float>* x) {
  double sum = 0.0;
  for (float v : *x) sum += v;
  const float mean = static_cast<float>(sum / (x->empty() ? 1 : x->size()));
  for (float& v : *x) v -= mean;
}

// The sound as the mixer plays it: stereo, a mono sound in both channels.
inline LoudnessReport MeasurePlayed(const Sound& s) {
  std::vector<float> x(s.left.size() * 2);
  for (size_t i = 0; i < s.left.size(); ++i) {
    x[2 * i] = s.left[i];
    x[2 * i + 1] = s.channels == 2 ? s.right[i] : s.left[i];
  }
  return MeasureLoudness(x.data(), s.left.size(), 2, kRate);
}

// Final level: every sound to the same loudness as played (LUFS), its true peaks at or below
// `truePeakDb` (dBTP) through a soft limiter. Memoryless, so loops stay loops. The limiter takes
// loudness off and the 16-bit file adds overs between samples, so gain and ceiling are found
// by a few rounds of measuring.
inline void Level(Sound* s, double lufs, double truePeakDb) {
  std::vector<float>* chans[2] = {&s->left, &s->right};
  for (int c = 0; c < s->channels; ++c) RemoveDc(chans[c]);
  const Sound dry = *s;
  double gain = std::pow(10.0, (lufs - MeasurePlayed(dry).integrated) / 20.0);
  double ceiling = std::pow(10.0, (truePeakDb - 0.5) / 20.0);
  for (int round = 0; round < 12; ++round) {
    const double knee = ceiling * 0.7;
    for (int c = 0; c < s->channels; ++c) {
      const std::vector<float>& from = c ? dry.right : dry.left;
      for (size_t i = 0; i < from.size(); ++i) {
        double y = from[i] * gain;
        const double m = std::fabs(y);
        if (m > knee) {
          const double over = (m - knee) / (ceiling - knee);
          y = (knee + (ceiling - knee) * std::tanh(over)) * (y < 0 ? -1.0 : 1.0);
        }
        (*chans[c])[i] = static_cast<float>(std::lround(y * 32767.0) / 32767.0);
      }
    }
    const LoudnessReport r = MeasurePlayed(*s);
    const double peakOver = 20.0 * std::log10(r.truePeak) - truePeakDb;
    const double missing = lufs - r.integrated;
    if (peakOver <= 0.0 && std::fabs(missing) < 0.05) break;
    if (peakOver > 0.0) ceiling *= std::pow(10.0, -(peakOver + 0.05) / 20.0);
    gain *= std::pow(10.0, missing / 20.0);
  }
}
