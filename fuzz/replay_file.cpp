// Any bytes as a replay file, read as --replay and --verify read one; a file the reader takes
// is written back and must read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Replay replay, again;
  static uint8_t bytes[REPLAY_FILE_MOST];
  if (ReplayDecode(data, size, &replay) != nullptr) return 0;
  const size_t written = ReplayEncode(replay, bytes);
  if (written != size || memcmp(bytes, data, size) != 0) abort();
  if (ReplayDecode(bytes, written, &again) != nullptr) abort();
  return 0;
}
