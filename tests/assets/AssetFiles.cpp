// The built pictures and sounds against the manifest, the paths the game loads, and the
// properties the game relies on (tiling, frame layout, sound levels, clean loops).
// Runs in the run folder after a build.

#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../game/level/HudArt.h"
#include "../../tools/Manifest.h"
#include "../../tools/Loudness.h"
#include "../../tools/Wav.h"

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

bool LoadImage(const std::string& path, Image* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out->w = static_cast<int>(image.width);
  out->h = static_cast<int>(image.height);
  out->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

const uint8_t* Px(const Image& im, int x, int y) {
  return &im.rgba[(static_cast<size_t>(y) * im.w + x) * 4];
}

const std::vector<ManifestEntry>& Manifest() {
  static std::vector<ManifestEntry> entries;
  static bool read = false;
  if (!read) {
    std::string error;
    read = true;
    if (!ManifestRead(FARVANE_SOURCE_DIR "/assets/manifest.txt", &entries, &error))
      ADD_FAILURE() << error;
  }
  return entries;
}

const ManifestEntry* Find(const std::string& path) {
  for (const ManifestEntry& e : Manifest())
    if (e.path == path) return &e;
  return nullptr;
}

// Every file the game's screens and levels load, by the names they use.
const char* const kPathsTheGameLoads[] = {
    "Art Asset/Background.png",
    "Art Asset/Icon.png",
    "Art Asset/Level/HUD/KeyCard.png",
    "Art Asset/Level/HUD/OxygenBarBg.png",
    "Art Asset/Level/HUD/OxygenBarLevel.png",
    "Art Asset/Level/HUD/RedAlert.png",
    "Art Asset/Level/HUD/WayPoint.png",
    "Art Asset/Level/InGameTutorial/Tutorial_Keyboard.png",
    "Art Asset/Level/InGameTutorial/Tutorial_Mouse.png",
    "Art Asset/Level/LoadingScreen.png",
    "Art Asset/Level/Objects/DynamicObject1.png",
    "Art Asset/Level/Objects/DynamicObject2.png",
    "Art Asset/Level/Objects/ElectricStrip.png",
    "Art Asset/Level/Objects/EnemyBullet.png",
    "Art Asset/Level/Objects/EnemyCannon.png",
    "Art Asset/Level/Objects/EnemyShip.png",
    "Art Asset/Level/Objects/EscapePod.png",
    "Art Asset/Level/Objects/KeyCard.png",
    "Art Asset/Level/Objects/KeyStar.png",
    "Art Asset/Level/Objects/Keycard.png",
    "Art Asset/Level/Objects/Oxygen.png",
    "Art Asset/Level/Objects/OxygenGain.png",
    "Art Asset/Level/Objects/Raycast/RaycastInwardsTexture.png",
    "Art Asset/Level/Objects/Raycast/RaycastOutwardsTexture.png",
    "Art Asset/Level/Objects/StaticObject1.png",
    "Art Asset/Level/Objects/StaticObject2.png",
    "Art Asset/Level/Objects/StaticObject3.png",
    "Art Asset/Level/Objects/StaticObject4.png",
    "Art Asset/Level/Objects/StaticObject5.png",
    "Art Asset/Level/Objects/oxygenGain.png",
    "Art Asset/Level/Pause/Back.png",
    "Art Asset/Level/Pause/CheckBoxOff.png",
    "Art Asset/Level/Pause/CheckBoxOn.png",
    "Art Asset/Level/Pause/ConfirmQuit.png",
    "Art Asset/Level/Pause/FullScreen.png",
    "Art Asset/Level/Pause/H2P.png",
    "Art Asset/Level/Pause/HowToPlay.png",
    "Art Asset/Level/Pause/Mute.png",
    "Art Asset/Level/Pause/No.png",
    "Art Asset/Level/Pause/Options.png",
    "Art Asset/Level/Pause/Paused.png",
    "Art Asset/Level/Pause/QuitGame.png",
    "Art Asset/Level/Pause/ResumeGame.png",
    "Art Asset/Level/Pause/Yes.png",
    "Art Asset/Level/Player.png",
    "Art Asset/Level/WinLose/Continue.png",
    "Art Asset/Level/WinLose/Cross.png",
    "Art Asset/Level/WinLose/EscapeSuccess.png",
    "Art Asset/Level/WinLose/LoseQuit.png",
    "Art Asset/Level/WinLose/LoseReplay.png",
    "Art Asset/Level/WinLose/LoseStatic.png",
    "Art Asset/Level/WinLose/LoseTxt.png",
    "Art Asset/Level/WinLose/NoItemsUsed.png",
    "Art Asset/Level/WinLose/Quit.png",
    "Art Asset/Level/WinLose/Replay.png",
    "Art Asset/Level/WinLose/Tick.png",
    "Art Asset/Level/WinLose/TimeBonus.png",
    "Art Asset/Level/WinLose/WinBg.png",
    "Art Asset/Level/WinLose/WinStars.png",
    "Art Asset/Logo/DunmarlLogo.png",
    "Art Asset/Logo/OstrelLogo.png",
    "Art Asset/Menu/Buttons/Back.png",
    "Art Asset/Menu/Buttons/CheckBoxOff.png",
    "Art Asset/Menu/Buttons/CheckBoxOn.png",
    "Art Asset/Menu/Buttons/ConfirmQuit.png",
    "Art Asset/Menu/Buttons/Credits.png",
    "Art Asset/Menu/Buttons/FullScreen.png",
    "Art Asset/Menu/Buttons/HowToPlay.png",
    "Art Asset/Menu/Buttons/Level1.png",
    "Art Asset/Menu/Buttons/Level2.png",
    "Art Asset/Menu/Buttons/Level3.png",
    "Art Asset/Menu/Buttons/Mute.png",
    "Art Asset/Menu/Buttons/No.png",
    "Art Asset/Menu/Buttons/Options.png",
    "Art Asset/Menu/Buttons/PressSpaceToSkip.png",
    "Art Asset/Menu/Buttons/Quit.png",
    "Art Asset/Menu/Buttons/Start.png",
    "Art Asset/Menu/Buttons/Yes.png",
    "Art Asset/Menu/Buttons/optionsHeader.png",
    "Art Asset/Menu/Credits/Credits.png",
    "Art Asset/Menu/Farvane.png",
    "Art Asset/Menu/HowToPlay/H2P.png",
    "Art Asset/Menu/Star.png",
    "Audio Asset/bgm.wav",
    "Audio Asset/bounce.wav",
    "Audio Asset/card.wav",
    "Audio Asset/enemy.wav",
    "Audio Asset/injured.wav",
    "Audio Asset/loseStatic.wav",
    "Audio Asset/lowO2.wav",
    "Audio Asset/mouse.wav",
    "Audio Asset/move.wav",
    "Audio Asset/o2refill.wav",
    "Audio Asset/raycast.wav",
    "Audio Asset/star.wav",
    "Audio Asset/win2.wav",
};

// "Art Asset/…" and "Audio Asset/…" string literals in the game's sources and headers.
std::set<std::string> PathsInGameSources() {
  std::set<std::string> found;
  const std::regex literal("\"((Art|Audio) Asset/[^\"]*)\"");
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(FARVANE_SOURCE_DIR "/game")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it)
      found.insert((*it)[1].str());
  }
  return found;
}

// A path the game names is covered when the manifest lists it, or, for a folder prefix
// that the game completes at run time, when the manifest lists something inside it.
bool Covered(const std::string& path) {
  if (path.back() != '/') return Find(path) != nullptr;
  for (const ManifestEntry& e : Manifest())
    if (e.path.compare(0, path.size(), path) == 0) return true;
  return false;
}

TEST(AssetManifest, ListsEachPathOnceWithSaneSizes) {
  ASSERT_FALSE(Manifest().empty());
  std::set<std::string> seen;
  for (const ManifestEntry& e : Manifest()) {
    EXPECT_TRUE(seen.insert(e.path).second) << e.path << " listed twice";
    if (e.kind == "png") {
      EXPECT_GT(e.a, 0) << e.path;
      EXPECT_GT(e.b, 0) << e.path;
      EXPECT_GE(e.c, 1) << e.path;
      if (e.c >= 1) {
        EXPECT_EQ(e.a % e.c, 0) << e.path << ": frames must split the width evenly";
      }
    } else {
      EXPECT_EQ(e.a, 44100) << e.path;
      EXPECT_EQ(e.b, 16) << e.path;
    }
  }
}

TEST(AssetManifest, CoversEveryPathTheGameLoads) {
  for (const char* path : kPathsTheGameLoads) EXPECT_TRUE(Covered(path)) << path;
  for (const std::string& path : PathsInGameSources())
    EXPECT_TRUE(Covered(path)) << path << " (named in game/) is not in the manifest";
}

TEST(AssetFiles, EveryPictureDecodesAtItsManifestSize) {
  for (const ManifestEntry& e : Manifest()) {
    if (e.kind != "png") continue;
    Image im;
    ASSERT_TRUE(LoadImage(e.path, &im)) << e.path << " is missing or does not decode";
    EXPECT_EQ(im.w, e.a) << e.path;
    EXPECT_EQ(im.h, e.b) << e.path;
  }
}

// Sheets whose frames were drawn the same would show no animation, no highlight or
// no locked/unlocked difference in the game.
TEST(AssetFiles, FramesOfASheetDiffer) {
  for (const ManifestEntry& e : Manifest()) {
    if (e.kind != "png" || e.c < 2) continue;
    Image im;
    ASSERT_TRUE(LoadImage(e.path, &im)) << e.path;
    const int fw = im.w / e.c;
    for (int f = 1; f < e.c; ++f) {
      long diff = 0;
      for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < fw; ++x)
          for (int k = 0; k < 4; ++k)
            diff += std::abs(Px(im, x + (f - 1) * fw, y)[k] - Px(im, x + f * fw, y)[k]);
      EXPECT_GT(diff, static_cast<long>(fw) * im.h / 4) << e.path << ": frame " << f
                                                        << " looks like frame " << f - 1;
    }
  }
}

// Mean colour difference between two columns (or rows) of a picture.
double LineDiff(const Image& im, bool columns, int a, int b) {
  const int n = columns ? im.h : im.w;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = columns ? Px(im, a, i) : Px(im, i, a);
    const uint8_t* q = columns ? Px(im, b, i) : Px(im, i, b);
    for (int k = 0; k < 4; ++k) sum += std::abs(p[k] - q[k]);
  }
  return sum / n;
}

// Where a picture wraps, its last line must continue into its first as smoothly as
// neighbouring lines inside the picture do.
void ExpectWraps(const char* path, bool columns) {
  Image im;
  ASSERT_TRUE(LoadImage(path, &im)) << path;
  const int n = columns ? im.w : im.h;
  double inside = 0;
  for (int i = 0; i + 1 < n; ++i) inside += LineDiff(im, columns, i, i + 1);
  inside /= n - 1;
  const double seam = LineDiff(im, columns, n - 1, 0);
  EXPECT_LE(seam, 2.0 * inside + 1.0) << path << (columns ? ": left and right" : ": top and bottom")
                                      << " edges do not meet";
}

TEST(AssetFiles, ScrollingPicturesTile) {
  ExpectWraps("Art Asset/Background.png", true);
  ExpectWraps("Art Asset/Background.png", false);
  ExpectWraps("Art Asset/Level/Objects/Raycast/RaycastInwardsTexture.png", true);
  ExpectWraps("Art Asset/Level/Objects/Raycast/RaycastOutwardsTexture.png", true);
}

// The HUD draws the way point centred on the ship: its arrow must sit at the right end,
// with the middle of the canvas (the ship) left clear, and the HUD draws no texel beyond the
// arrow's box.
TEST(AssetFiles, WayPointArrowSitsAtTheRightEnd) {
  Image im;
  ASSERT_TRUE(LoadImage("Art Asset/Level/HUD/WayPoint.png", &im));
  ASSERT_EQ(im.w, kWayPointWidth);
  ASSERT_EQ(im.h, kWayPointHeight);
  int leftmost = im.w, outside = 0;
  for (int y = 0; y < im.h; ++y) {
    for (int x = 0; x < im.w; ++x) {
      if (Px(im, x, y)[3] > 16) leftmost = std::min(leftmost, x);
      const bool inBox = x >= kWayPointArrowLeft && y >= kWayPointArrowTop &&
                         y < kWayPointArrowBottom;
      outside += !inBox && Px(im, x, y)[3] != 0;
    }
  }
  EXPECT_GT(leftmost, im.w * 3 / 4);
  EXPECT_LT(leftmost, im.w) << "the way point is empty";
  EXPECT_EQ(outside, 0) << "texels outside the arrow's box are not clear";
}

// The level's things are told apart by colour: danger is red, orange and warning yellow, what
// the beam moves is violet, fixed obstacles are neutral, and help is never violet. Shares of
// the opaque pixels that are clearly coloured (saturated and not dark) in each family.
struct ColourShares {
  double warm = 0;    // red through orange to yellow
  double violet = 0;
};

ColourShares SharesOf(const Image& im) {
  size_t opaque = 0, warm = 0, violet = 0;
  for (int y = 0; y < im.h; ++y) {
    for (int x = 0; x < im.w; ++x) {
      const uint8_t* p = Px(im, x, y);
      if (p[3] < 128) continue;
      ++opaque;
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      if (hi < 90 || hi - lo < 0.45 * hi) continue;
      double hue;
      const double span = hi - lo;
      if (hi == p[0]) {
        hue = std::fmod(60.0 * (p[1] - p[2]) / span + 360.0, 360.0);
      } else if (hi == p[1]) {
        hue = 60.0 * (p[2] - p[0]) / span + 120.0;
      } else {
        hue = 60.0 * (p[0] - p[1]) / span + 240.0;
      }
      if (hue < 60.0 || hue >= 330.0) ++warm;
      if (hue >= 250.0 && hue < 290.0) ++violet;
    }
  }
  if (opaque == 0) return {};
  return {static_cast<double>(warm) / opaque, static_cast<double>(violet) / opaque};
}

TEST(AssetFiles, LevelThingsSpeakOneColourLanguage) {
  enum Family { kDanger, kHelp, kMovable, kFixed };
  const struct {
    const char* name;
    Family family;
  } cases[] = {
      {"ElectricStrip", kDanger},  {"EnemyShip", kDanger},      {"EnemyCannon", kDanger},
      {"EnemyBullet", kDanger},    {"Keycard", kHelp},          {"KeyCard", kHelp},
      {"Oxygen", kHelp},           {"EscapePod", kHelp},        {"DynamicObject1", kMovable},
      {"DynamicObject2", kMovable}, {"StaticObject1", kFixed},  {"StaticObject2", kFixed},
      {"StaticObject3", kFixed},   {"StaticObject4", kFixed},   {"StaticObject5", kFixed},
  };
  for (const auto& c : cases) {
    Image im;
    const std::string path = std::string("Art Asset/Level/Objects/") + c.name + ".png";
    ASSERT_TRUE(LoadImage(path, &im)) << path;
    const ColourShares s = SharesOf(im);
    switch (c.family) {
      case kDanger:
        EXPECT_GT(s.warm, 0.2) << path << ": danger shows red and orange";
        EXPECT_LT(s.violet, 0.02) << path;
        break;
      case kHelp:
        EXPECT_LT(s.violet, 0.02) << path << ": help must not look movable";
        break;
      case kMovable:
        EXPECT_GT(s.violet, 0.4) << path << ": what the beam moves is violet";
        EXPECT_LT(s.warm, 0.02) << path << ": and shows no danger colours";
        break;
      case kFixed:
        EXPECT_LT(s.warm, 0.02) << path << ": obstacles carry no warning colours";
        EXPECT_LT(s.violet, 0.02) << path << ": nor the movable violet";
        break;
    }
  }
}

// The fill is narrowed from the right and drawn over the background: it must span the
// whole width (so its left edge stays put) and stay within the background's track rows.
TEST(AssetFiles, OxygenFillLinesUpWithItsTrack) {
  Image bg, fill;
  ASSERT_TRUE(LoadImage("Art Asset/Level/HUD/OxygenBarBg.png", &bg));
  ASSERT_TRUE(LoadImage("Art Asset/Level/HUD/OxygenBarLevel.png", &fill));
  ASSERT_EQ(bg.w, fill.w);
  ASSERT_EQ(bg.h, fill.h);
  int rows = 0;
  for (int y = 0; y < fill.h; ++y) {
    const bool filled = Px(fill, fill.w / 2, y)[3] > 128;
    if (!filled) continue;
    ++rows;
    EXPECT_GT(Px(fill, 0, y)[3], 128) << "row " << y << " does not reach the left edge";
    EXPECT_GT(Px(fill, fill.w - 1, y)[3], 128) << "row " << y << " does not reach the right edge";
    EXPECT_GT(Px(bg, bg.w / 2, y)[3], 0) << "row " << y << " lies outside the track";
  }
  EXPECT_GT(rows, 4);
}

// The HUD leaves the alert's middle out of its draws: it must be fully clear there.
TEST(AssetFiles, RedAlertIsClearInsideItsBand) {
  Image alert;
  ASSERT_TRUE(LoadImage("Art Asset/Level/HUD/RedAlert.png", &alert));
  ASSERT_EQ(alert.w, kRedAlertWidth);
  ASSERT_EQ(alert.h, kRedAlertHeight);
  int clear = 0, inside = 0;
  for (int y = kRedAlertBand; y < alert.h - kRedAlertBand; ++y) {
    for (int x = kRedAlertBand; x < alert.w - kRedAlertBand; ++x) {
      ++inside;
      clear += Px(alert, x, y)[3] == 0;
    }
  }
  EXPECT_EQ(clear, inside);
  EXPECT_GT(Px(alert, 1, alert.h / 2)[3], 100) << "the band shows at the edge";
}

struct SoundStats {
  double peak = 0;   // of full scale
  double mean = 0;   // DC offset, of full scale
  double bend = 0;   // mean |second difference| inside the sound
  double wrapBend = 0;  // the largest second difference across the loop's seam
};

// A click is a jump that the waveform's curvature does not explain, so the seam is judged
// by second differences: smooth tones have tiny ones, a jump gives one as large as itself.
SoundStats Measure(const WavData& w) {
  SoundStats s;
  const int ch = std::max(1, w.channels);
  const long n = static_cast<long>(w.samples.size() / ch);
  double sum = 0, bends = 0;
  for (int c = 0; c < ch; ++c) {
    auto at = [&](long i) { return w.samples[((i % n + n) % n) * ch + c] / 32768.0; };
    for (long i = 0; i < n; ++i) {
      s.peak = std::max(s.peak, std::fabs(at(i)));
      sum += at(i);
      if (i > 0 && i + 1 < n) bends += std::fabs(at(i + 1) - 2 * at(i) + at(i - 1));
    }
    for (long i : {n - 1, n}) s.wrapBend = std::max(s.wrapBend, std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)));
  }
  s.mean = sum / (n * ch);
  s.bend = bends / ((n - 2) * ch);
  return s;
}

TEST(AssetSounds, FormatLevelsAndLoops) {
  const double ceiling = std::pow(10.0, -1.0 / 20.0);  // -1 dBFS
  int sounds = 0;
  for (const ManifestEntry& e : Manifest()) {
    if (e.kind != "wav") continue;
    ++sounds;
    WavData w;
    std::string error;
    ASSERT_TRUE(WavRead(e.path.c_str(), &w, &error)) << e.path << ": " << error;
    EXPECT_EQ(w.rate, 44100) << e.path;
    EXPECT_EQ(w.bits, 16) << e.path;
    ASSERT_FALSE(w.samples.empty()) << e.path;
    const SoundStats s = Measure(w);
    EXPECT_LE(s.peak, ceiling) << e.path << " clips (peak above -1 dBFS)";
    EXPECT_GT(s.peak, 0.25) << e.path << " is nearly silent";
    EXPECT_LT(std::fabs(s.mean), 0.002) << e.path << " has a DC offset";
    if (e.c == 1) {
      EXPECT_LE(s.wrapBend, 8.0 * s.bend + 0.001) << e.path << " clicks where the loop wraps";
    }
    // As the mixer plays it: stereo, mono in both channels. One loudness for all, so that the
    // game's volumes alone make the mix.
    const size_t frames = w.samples.size() / w.channels;
    std::vector<float> played(frames * 2);
    for (size_t i = 0; i < frames * 2; ++i)
      played[i] = w.samples[i / 2 * w.channels + (w.channels == 2 ? i % 2 : 0)] / 32768.0f;
    const LoudnessReport r = MeasureLoudness(played.data(), frames, 2, w.rate);
    EXPECT_NEAR(r.integrated, -12.0, 0.5) << e.path << " is not at the common loudness";
    EXPECT_LE(ToDb(r.truePeak), -1.0) << e.path << " has true peaks above -1 dBTP";
  }
  EXPECT_GT(sounds, 0);
}

TEST(AssetSounds, MusicRunsAtLeastHalfAMinute) {
  WavData w;
  std::string error;
  ASSERT_TRUE(WavRead("Audio Asset/bgm.wav", &w, &error)) << error;
  ASSERT_GT(w.channels, 0);
  EXPECT_GE(static_cast<double>(w.samples.size()) / w.channels / w.rate, 30.0);
}

}  // namespace
