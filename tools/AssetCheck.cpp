// Build check: every asset of the manifest exists in the run folder with the stated
// size, frame layout or sound format. Prints one line per fault; exit 1 on any.
//   assetcheck MANIFEST RUN_DIR [STAMP]

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Manifest.h"
#include "Wav.h"

// Reads the manifest, then opens each listed asset under the run folder and compares its size,
// frames or sound format with the stated figures. An asset's check ends at its first mismatch, but
// the loop goes on to the next asset, so one run names every faulty one. Bad usage exits with 2,
// an unreadable manifest with 1.
static bool CheckPicture(const ManifestEntry& e, const std::string& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    std::printf("%s: cannot read as PNG\n", e.path.c_str());
    return false;
  }
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  // Only the header was read, and with no finish call the reader's memory has to be released here.
  png_image_free(&image);
  if (w != e.a || h != e.b) {
    std::printf("%s: is %d x %d, manifest says %d x %d\n", e.path.c_str(), w, h, e.a, e.b);
    return false;
  }
  // Testing for less than 1 first keeps the modulo from dividing by 0. A width of 512 passes with
  // 4 frames and fails with 5, since 512 % 5 is 2.
  if (e.c < 1 || w % e.c != 0) {
    std::printf("%s: %d frames do not divide width %d\n", e.path.c_str(), e.c, w);
    return false;
  }
  return true;
}

static bool CheckSound(const ManifestEntry& e, const std::string& file) {
  WavData wav;
  std::string error;
  if (!WavRead(file.c_str(), &wav, &error)) {
    std::printf("%s: %s\n", e.path.c_str(), error.c_str());
    return false;
  }
  if (wav.rate != e.a || wav.bits != e.b) {
    std::printf("%s: is %d Hz %d-bit, manifest says %d Hz %d-bit\n", e.path.c_str(), wav.rate,
                wav.bits, e.a, e.b);
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::printf("usage: assetcheck MANIFEST RUN_DIR [STAMP]\n");
    return 2;
  }
  std::vector<ManifestEntry> entries;
  std::string error;
  if (!ManifestRead(argv[1], &entries, &error)) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  int faults = 0;
  for (const ManifestEntry& e : entries) {
    const std::string file = std::string(argv[2]) + "/" + e.path;
    // ManifestRead accepts only png and wav, so whatever is not a png here is a wav.
    const bool ok = e.kind == "png" ? CheckPicture(e, file) : CheckSound(e, file);
    if (!ok) ++faults;
  }
  if (faults) return 1;
  // Reached only without faults, so a failed run leaves an earlier stamp untouched.
  if (argc > 3) {
    FILE* stamp = std::fopen(argv[3], "w");
    if (stamp) std::fclose(stamp);
  }
  return 0;
}
