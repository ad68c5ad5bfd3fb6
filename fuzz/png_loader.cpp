// Any bytes as a picture file, through the texture loader's reading path. The GL upload is
// replaced by a sum over every pixel, so a byte the decoder did not write, or wrote past the
// buffer, is read and caught by the sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "KVImage.h"

// The driver limit varies; the smallest a driver may have for OpenGL 2.0 is 64, ours 16384.
static const int kMaxSides[] = {0, 64, 16384};

// Where the stand-in upload leaves its sum, so the compiler cannot drop the reading.
volatile unsigned gUploadSum;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen((void*)data, size, "rb");
  if (!file) return 0;
  KVImage image;
  char reason[160];
  if (KVImageRead(file, kMaxSides[size % 3], &image, reason, sizeof(reason))) {
    unsigned sum = 0;
    const size_t bytes = (size_t)image.width * (size_t)image.height * 4;
    for (size_t i = 0; i < bytes; ++i) sum += image.pixels[i];
    KVImageShrinkToFit(&image, 256);
    sum += image.pixels[(size_t)image.width * (size_t)image.height * 4 - 1];
    gUploadSum = sum;
    KVImageFree(&image);
  } else {
    gUploadSum = (unsigned)reason[0];
  }
  fclose(file);
  return 0;
}
