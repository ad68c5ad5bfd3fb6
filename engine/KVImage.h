// PNG files decoded to 8-bit RGBA (or BGRA on request), rows top to bottom. The size a file declares is checked
// before anything is allocated for it, so no file can make the game ask for more memory
// than its own largest picture needs many times over.
#pragma once

#include <cstddef>
#include <cstdio>

// Sixteen megapixels: far beyond any window's picture, small enough to refuse a hostile file.
enum { KV_IMAGE_PIXEL_BUDGET = 4096 * 4096 };

struct KVImage {
  int width;
  int height;
  unsigned char* pixels;  // width x height x 4 bytes; released by KVImageFree
};

// Decodes the PNG read from `file`'s current position. A picture wider or taller than
// `maxSide` (0: no such limit) or with more pixels than the budget is refused unread.
// On failure nothing stays allocated and `reason` holds a short phrase saying why.
bool KVImageRead(FILE* file, int maxSide, KVImage* image, char* reason, size_t reasonSize,
                 bool bgra = false);
bool KVImageLoad(const char* path, int maxSide, KVImage* image, char* reason, size_t reasonSize,
                 bool bgra = false);
void KVImageFree(KVImage* image);
// The size the file's header declares, checked as KVImageLoad checks it, without decoding a
// pixel; `image->pixels` stays null.
bool KVImageLoadSize(const char* path, KVImage* image, char* reason, size_t reasonSize);

// Scales the picture down, keeping its proportions, until neither side exceeds `maxSide`;
// each new pixel is the average of the block it covers. Smaller pictures stay as they are.
void KVImageShrinkToFit(KVImage* image, int maxSide);
