// The game's thirteen sounds. Each recipe fills a Sound; SfxGen levels and writes it.
// Levels are set so that the game's own volumes (0.02 to 0.2) come out balanced: the
// quietly played sounds (thruster, beam, music) are made dense and loud.

#include <cmath>
#include <cstring>
#include <vector>

#include "Synth.h"

// Menu hover: a short, clean double tick.
static void Mouse(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.07), 0.0f);
  Noise n;
  OnePole hp;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float tone = static_cast<float>(std::sin(2 * kPi * 2093 * t)) * Percussive(t, 0.001, 0.012) +
                       0.6f * static_cast<float>(std::sin(2 * kPi * 3136 * t)) * Percussive(t - 0.022, 0.001, 0.01);
    x[i] = tone + 0.25f * HighPass(&hp, NoiseNext(&n), 3000) * Percussive(t, 0.0005, 0.003);
  }
  FadeEdges(&x, 0.0005, 0.005);
}

// Thruster puff: a breathy burst of band-passed noise over a low rumble.
static void Move(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.42), 0.0f);
  Noise n;
  BandPass bp;
  OnePole lp;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float env = Percussive(t, 0.012, 0.11);
    const float hiss = BandPassStep(&bp, NoiseNext(&n), 900 - 500 * t, 0.9);
    const float rumble = LowPass(&lp, NoiseNext(&n), 180) * 3.0f;
    x[i] = env * (hiss + rumble);
  }
  FadeEdges(&x, 0.001, 0.03);
}

// The pod's hatch stays shut (the ship came without the key card): two dull metallic knocks
// over a short low buzz.
static double Knock(double t, Noise* n, OnePole* lp) {
  static const double partials[] = {1.0, 2.76, 5.40, 8.93};
  if (t < 0.0) return 0.0;
  double v = std::sin(2 * kPi * (95 + 60 * std::exp(-t / 0.02)) * t) * Percussive(t, 0.001, 0.08);
  for (int k = 1; k < 4; ++k)
    v += 0.3 / k * std::sin(2 * kPi * 310 * partials[k] * t) * Percussive(t, 0.001, 0.05 / k);
  return v + 0.4 * LowPass(lp, NoiseNext(n), 2000) * Percussive(t, 0.0005, 0.01);
}

static void Bounce(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.42), 0.0f);
  Noise n;
  OnePole lp1, lp2, buzz;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double square = std::sin(2 * kPi * 110 * t) > 0.0 ? 1.0 : -1.0;
    const double hum =
        LowPass(&buzz, static_cast<float>(square), 900) * Percussive(t - 0.04, 0.02, 0.12);
    x[i] = static_cast<float>(Knock(t, &n, &lp1) + 0.8 * Knock(t - 0.13, &n, &lp2) + 0.35 * hum);
  }
  FadeEdges(&x, 0.0005, 0.03);
}

// Key card: a rising four-note bell figure with a short echo.
static void Card(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(1.1), 0.0f);
  const double notes[] = {1318.5, 1661.2, 1975.5, 2637.0};
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 4; ++k) v += Bell(t - 0.065 * k, notes[k], 0.22 + 0.05 * k, 2.0, 1.2);
    x[i] = static_cast<float>(v);
  }
  Echo(&x, 0.11, 0.3, 0.35, false);
  FadeEdges(&x, 0.0005, 0.05);
}

// Low oxygen: two urgent beeps in a one-second loop; silent edges, so it wraps cleanly.
static void LowO2(Sound* s) {
  s->loop = true;
  std::vector<float>& x = s->left;
  x.assign(Samples(1.0), 0.0f);
  const double starts[] = {0.0, 0.3};
  const double freqs[] = {988.0, 784.0};
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int b = 0; b < 2; ++b) {
      const double u = t - starts[b] - 0.01;
      const float env = Swell(u, 0.006, 0.03, 0.2);
      if (env <= 0.0f) continue;
      // A soft square: odd harmonics, rolled off.
      for (int h = 1; h <= 7; h += 2) v += env * std::sin(2 * kPi * freqs[b] * h * u) / (h * h * 0.6 + 0.4);
    }
    x[i] = static_cast<float>(v);
  }
}

// Oxygen refill: a bubbling rise that settles on a soft chime.
static void O2Refill(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.9), 0.0f);
  Noise n;
  BandPass bp;
  double phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 280 + 700 * std::pow(std::fmin(t / 0.55, 1.0), 1.5);
    phase += 2 * kPi * f / kRate;
    const float wobble = 0.6f + 0.4f * static_cast<float>(std::sin(2 * kPi * 22 * t));
    const float rise = Swell(t, 0.05, 0.2, 0.6);
    const float hiss = BandPassStep(&bp, NoiseNext(&n), f * 2.0, 3.0);
    x[i] = rise * (0.55f * wobble * static_cast<float>(std::sin(phase)) + 0.6f * hiss) +
           0.8f * Bell(t - 0.5, 1046.5, 0.18, 2.0, 0.8);
  }
  FadeEdges(&x, 0.002, 0.05);
}

// Hurt: a harsh, stuttering electric zap that drops in pitch.
static void Injured(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.5), 0.0f);
  Noise n;
  OnePole lp;
  double phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (170 - 90 * t) / kRate;
    const double saw = 2.0 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi) + 0.5));
    const float stutter = std::sin(2 * kPi * 31 * t) > -0.3 ? 1.0f : 0.35f;
    const float buzz = static_cast<float>(std::tanh(2.5 * saw));
    const float crackle = LowPass(&lp, NoiseNext(&n), 5000);
    x[i] = Percussive(t, 0.003, 0.16) * stutter * (0.8f * buzz + 0.7f * crackle);
  }
  FadeEdges(&x, 0.0005, 0.04);
}

// Beam hum: a two-second loop of a low chord with a slow shimmer. Every frequency makes a
// whole number of cycles in the loop, so the end meets the start exactly.
static void Raycast(Sound* s) {
  s->loop = true;
  std::vector<float>& x = s->left;
  x.assign(Samples(2.0), 0.0f);
  const double T = 2.0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double trem = 0.75 + 0.25 * std::sin(2 * kPi * (4 / T) * t);
    double v = 0.9 * std::sin(2 * kPi * 110 * t) + 0.5 * std::sin(2 * kPi * 165 * t) +
               0.35 * std::sin(2 * kPi * 220 * t + 0.6 * std::sin(2 * kPi * 3 * t));
    v += 0.18 * std::sin(2 * kPi * 880 * t + 2.0 * std::sin(2 * kPi * 6 * t)) *
         (0.5 + 0.5 * std::sin(2 * kPi * (2 / T) * t));
    x[i] = static_cast<float>(std::tanh(1.4 * v * trem));
  }
}

// Enemy shot: a falling laser chirp.
static void Enemy(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.32), 0.0f);
  Noise n;
  double phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (250 + 1500 * std::exp(-t / 0.05)) / kRate;
    const double sq = std::tanh(3.0 * std::sin(phase));
    x[i] = Percussive(t, 0.002, 0.07) * static_cast<float>(sq) +
           0.2f * NoiseNext(&n) * Percussive(t, 0.0005, 0.01);
  }
  FadeEdges(&x, 0.0005, 0.03);
}

// Win: a bright major arpeggio that lands on a held chord.
static void Win(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(2.4), 0.0f);
  const double arp[] = {523.25, 659.26, 783.99, 1046.5, 1318.5};
  const double chord[] = {523.25, 659.26, 783.99, 1046.5};
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 5; ++k) v += Bell(t - 0.11 * k, arp[k], 0.35, 1.0, 1.5);
    const double ct = t - 0.62;
    if (ct > 0) {
      const float env = Swell(ct, 0.04, 1.2, 1.75);
      for (double f : chord)
        v += 0.22 * env * (std::sin(2 * kPi * f * ct) + 0.3 * std::sin(2 * kPi * 2 * f * ct) +
                           0.15 * std::sin(2 * kPi * 3.001 * f * ct));
      v += 0.5 * Bell(ct, 2093.0, 0.5, 3.5, 1.0);
    }
    x[i] = static_cast<float>(v);
  }
  Echo(&x, 0.16, 0.25, 0.3, false);
  FadeEdges(&x, 0.0005, 0.1);
}

// Loss: television static over a tone that powers down.
static void LoseStatic(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(2.2), 0.0f);
  Noise n;
  OnePole hp, lp;
  double phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (330 * std::exp(-t / 0.6) + 40) / kRate;
    const float tone = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase)) *
                       Swell(t, 0.01, 1.2, 1.6);
    const float hiss = LowPass(&lp, HighPass(&hp, NoiseNext(&n), 400), 7000);
    const float crackle = (NoiseNext(&n) > 0.985f) ? 2.5f * NoiseNext(&n) : 0.0f;
    x[i] = Swell(t, 0.02, 0.8, 2.2) * (0.9f * hiss + crackle) + 0.6f * tone;
  }
  FadeEdges(&x, 0.001, 0.05);
}

// Result star: one clear bell ding.
static void Star(Sound* s) {
  std::vector<float>& x = s->left;
  x.assign(Samples(0.7), 0.0f);
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    x[i] = Bell(t, 1567.98, 0.2, 3.0, 1.6) + 0.4f * Bell(t, 3135.96, 0.08, 2.0, 0.5);
  }
  FadeEdges(&x, 0.0005, 0.05);
}

// Music: a calm 32-second loop of slow pad chords, a soft sub bass and sparse bells.
// Every note is mixed in modulo the loop length and the echo wraps too, so the end of the
// loop flows into its start.
static void Bgm(Sound* s) {
  s->loop = true;
  s->channels = 2;
  const double T = 32.0;
  const int n = Samples(T);
  s->left.assign(n, 0.0f);
  s->right.assign(n, 0.0f);

  // The pad's single-cycle wave: soft saw-like harmonics.
  const int table = 4096;
  std::vector<float> wave(table);
  for (int i = 0; i < table; ++i) {
    double v = 0;
    for (int h = 1; h <= 10; ++h) v += std::sin(2 * kPi * h * i / table) / std::pow(h, 1.6);
    wave[i] = static_cast<float>(v);
  }
  auto osc = [&wave, table](double* phase, double freq) {
    *phase += freq / kRate;
    *phase -= std::floor(*phase);
    const double p = *phase * table;
    const int a = static_cast<int>(p);
    const float f = static_cast<float>(p - a);
    return wave[a] * (1 - f) + wave[(a + 1) % table] * f;
  };
  auto midi = [](int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };

  // Am9, Fmaj7, Cmaj7/G, Em7: eight seconds each.
  const int chords[4][5] = {{45, 52, 55, 59, 60}, {41, 48, 52, 57, 64},
                            {43, 48, 55, 59, 64}, {40, 47, 50, 55, 62}};
  const double chordLen = 8.0, padLen = 11.0;
  std::vector<float> voice(Samples(padLen));
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 5; ++k) {
      const double f = midi(chords[c][k] + 12);
      for (int side = 0; side < 2; ++side) {
        double p1 = 0.13 * k + side * 0.5, p2 = 0.37 * k + side * 0.25;
        const double detune = side ? 1.0021 : 0.9979;
        OnePole lp;
        for (size_t i = 0; i < voice.size(); ++i) {
          const double t = static_cast<double>(i) / kRate;
          const float v = osc(&p1, f * detune) + osc(&p2, f / detune);
          voice[i] = Swell(t, 3.0, 4.0, padLen) * LowPass(&lp, v, 1400 + 500 * std::sin(2 * kPi * t / padLen));
        }
        MixInto(side ? &s->right : &s->left, voice, Samples(c * chordLen), 0.09f, true);
      }
    }
    // Sub bass on the chord's root.
    std::vector<float> bass(Samples(9.0));
    const double fb = midi(chords[c][0] - 12 + (chords[c][0] < 44 ? 12 : 0));
    for (size_t i = 0; i < bass.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      bass[i] = Swell(t, 1.5, 3.0, 9.0) * static_cast<float>(std::sin(2 * kPi * fb * t));
    }
    MixInto(&s->left, bass, Samples(c * chordLen), 0.35f, true);
    MixInto(&s->right, bass, Samples(c * chordLen), 0.35f, true);
  }

  // Sparse bells on an A minor pentatonic, placed by a fixed pseudo-random walk.
  const int scale[] = {69, 72, 74, 76, 79, 81, 84, 86};
  Noise pick;
  pick.state = 0x1234567u;
  std::vector<float> bell(Samples(3.0));
  int step = 3;
  for (double at = 0.5; at < T; at += 1.0) {
    if (NoiseNext(&pick) < -0.1f) continue;
    step = (step + (NoiseNext(&pick) > 0 ? 1 : -1) + 8) % 8;
    const double f = midi(scale[step]);
    for (size_t i = 0; i < bell.size(); ++i)
      bell[i] = Bell(static_cast<double>(i) / kRate, f, 0.7, 2.0, 0.9);
    const float pan = 0.5f + 0.35f * NoiseNext(&pick);
    MixInto(&s->left, bell, Samples(at), 0.4f * (1.0f - pan), true);
    MixInto(&s->right, bell, Samples(at), 0.4f * pan, true);
  }
  Echo(&s->left, 0.375, 0.45, 0.35, true);
  Echo(&s->right, 0.5, 0.45, 0.35, true);
}

struct Recipe {
  const char* name;
  void (*make)(Sound*);
};

static const Recipe kRecipes[] = {
    {"bgm", Bgm},           {"mouse", Mouse},       {"move", Move},
    {"bounce", Bounce},     {"card", Card},         {"lowO2", LowO2},
    {"o2refill", O2Refill}, {"injured", Injured},   {"raycast", Raycast},
    {"enemy", Enemy},       {"win2", Win},          {"loseStatic", LoseStatic},
    {"star", Star},
};

// Every file at one loudness, so that the game's volumes alone set the mix.
static const double kLoudness = -12.0, kTruePeak = -1.0;

bool SoundMake(const char* name, Sound* out) {
  for (const Recipe& r : kRecipes) {
    if (std::strcmp(r.name, name) != 0) continue;
    r.make(out);
    if (out->channels == 1) out->right.clear();
    Level(out, kLoudness, kTruePeak);
    return true;
  }
  return false;
}
