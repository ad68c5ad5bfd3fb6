// Any bytes as a custom level file. What the reader takes must fit its pools, and must write
// out as text that reads back to the same level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CustomLevel.h"

GameState gStateCurrent = 0;  // the level table asks which level runs: none here

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CustomLevel level, back;
  if (!ReadCustomLevelText((const char*)data, size, "fuzz", &level)) return 0;
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    if (level.count[pool] < 0 || level.count[pool] > kCustomPoolRecords[pool]) abort();
  }
  static char text[CUSTOM_FILE_LIMIT], again[CUSTOM_FILE_LIMIT];
  const size_t n = CustomLevelText(&level, text, sizeof text);
  if (n == 0) abort();  // a full level with the longest numbers still fits
  if (!ReadCustomLevelText(text, n, "fuzz", &back)) abort();
  const size_t m = CustomLevelText(&back, again, sizeof again);
  if (m != n || memcmp(text, again, n) != 0) abort();
  CustomLevelPlay(&level);
  return 0;
}
