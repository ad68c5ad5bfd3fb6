/*
 * Decodes PNG files through libpng's simplified API into malloc'd pixels of four bytes each, and
 * can shrink such a picture by averaging. Both loaders open the file and share one header step,
 * which checks the declared size before a pixel buffer is allocated. A failed load returns false
 * with the cause in reason and leaves the image zeroed. After a successful full load, the pixels
 * stay allocated until KVImageFree.
 */
#include "KVImage.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Checks the declared size in 64 bits: a header may declare up to 2^31 - 1 on each side.
static bool Acceptable(uint32_t width, uint32_t height, int maxSide, char* reason,
                       size_t reasonSize) {
  // A maxSide of 0 or less means no limit per side, leaving just the pixel budget.
  if (maxSide > 0 && (width > (uint32_t)maxSide || height > (uint32_t)maxSide)) {
    snprintf(reason, reasonSize, "%u x %u is larger than the graphics driver's texture limit of %d",
             width, height, maxSide);
    return false;
  }
  // In 32 bits, 65536 x 65536 would wrap to 0 and pass.
  if ((uint64_t)width * height > (uint64_t)KV_IMAGE_PIXEL_BUDGET) {
    snprintf(reason, reasonSize, "%u x %u is more than the picture budget of %d pixels", width,
             height, (int)KV_IMAGE_PIXEL_BUDGET);
    return false;
  }
  return true;
}

// Reads the header and checks the size it declares; on failure nothing stays allocated.
static bool BeginRead(FILE* file, int maxSide, png_image* png, char* reason, size_t reasonSize) {
  memset(png, 0, sizeof(*png));
  png->version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(png, file)) {
    snprintf(reason, reasonSize, "%s", png->message);
    return false;
  }
  if (!Acceptable(png->width, png->height, maxSide, reason, reasonSize)) {
    // The header read succeeded, so libpng holds read state that no finishing call will release.
    png_image_free(png);
    return false;
  }
  return true;
}

// Reads from the file's current position and leaves closing it to the caller.
bool KVImageRead(FILE* file, int maxSide, KVImage* image, char* reason, size_t reasonSize,
                 bool bgra) {
  memset(image, 0, sizeof(*image));
  png_image png;
  if (!BeginRead(file, maxSide, &png, reason, reasonSize)) return false;
  // Set between header and pixels, this makes libpng convert palette, grey or 16-bit pictures to
  // four 8-bit channels, which the stride below relies on.
  png.format = bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
  const size_t stride = (size_t)png.width * 4;
  unsigned char* pixels = (unsigned char*)malloc(stride * png.height);
  if (!pixels) {
    snprintf(reason, reasonSize, "out of memory");
    png_image_free(&png);
    return false;
  }
  if (!png_image_finish_read(&png, nullptr, pixels, (png_int_32)stride, nullptr)) {
    snprintf(reason, reasonSize, "%s", png.message);
    png_image_free(&png);
    free(pixels);
    return false;
  }
  image->width = (int)png.width;
  image->height = (int)png.height;
  image->pixels = pixels;
  return true;
}

static FILE* Open(const char* path, KVImage* image, char* reason, size_t reasonSize) {
  memset(image, 0, sizeof(*image));
  FILE* file = fopen(path, "rb");
  if (!file) snprintf(reason, reasonSize, "%s", strerror(errno));
  return file;
}

bool KVImageLoad(const char* path, int maxSide, KVImage* image, char* reason, size_t reasonSize,
                 bool bgra) {
  FILE* file = Open(path, image, reason, reasonSize);
  if (!file) return false;
  const bool ok = KVImageRead(file, maxSide, image, reason, reasonSize, bgra);
  fclose(file);
  return ok;
}

bool KVImageLoadSize(const char* path, KVImage* image, char* reason, size_t reasonSize) {
  FILE* file = Open(path, image, reason, reasonSize);
  if (!file) return false;
  png_image png;
  const bool ok = BeginRead(file, 0, &png, reason, reasonSize);
  if (ok) {
    image->width = (int)png.width;
    image->height = (int)png.height;
    // No pixels are read here, so the read state must be released by hand.
    png_image_free(&png);
  }
  fclose(file);
  return ok;
}

void KVImageFree(KVImage* image) {
  free(image->pixels);
  memset(image, 0, sizeof(*image));
}

// Keeps the proportions: 4000 x 1000 with maxSide 1000 becomes 1000 x 250. If memory runs out, the
// picture keeps its old size.
void KVImageShrinkToFit(KVImage* image, int maxSide) {
  const int w = image->width, h = image->height;
  if (w <= maxSide && h <= maxSide) return;
  const int longer = w > h ? w : h;
  int nw = (int)((int64_t)w * maxSide / longer), nh = (int)((int64_t)h * maxSide / longer);
  // A thin picture can round to nothing: 5000 x 2 at 1000 gives height 0.
  if (nw < 1) nw = 1;
  if (nh < 1) nh = 1;
  unsigned char* out = (unsigned char*)malloc((size_t)nw * nh * 4);
  if (!out) return;
  for (int y = 0; y < nh; ++y) {
    // Each box ends where the next begins, so no source row is skipped or counted twice: 5 rows
    // into 2 gives rows 0-1 and 2-4.
    const int y0 = (int)((int64_t)y * h / nh), y1 = (int)((int64_t)(y + 1) * h / nh);
    for (int x = 0; x < nw; ++x) {
      const int x0 = (int)((int64_t)x * w / nw), x1 = (int)((int64_t)(x + 1) * w / nw);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const unsigned char* p = image->pixels + ((size_t)sy * w + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      const uint64_t count = (uint64_t)(y1 - y0) * (uint64_t)(x1 - x0);
      for (int c = 0; c < 4; ++c) out[((size_t)y * nw + x) * 4 + c] = (unsigned char)(sum[c] / count);
    }
  }
  free(image->pixels);
  image->pixels = out;
  image->width = nw;
  image->height = nh;
}
