// Any bytes as a replay file, read as --replay and --verify read one; a file the reader takes
// is written back and must read the same (a file of the first format is written in the
// current one), and is never one that could not be checked whole (no steps, no end, a final
// hash that is not its last step's).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Replay replay, again;
  static uint8_t bytes[REPLAY_FILE_MOST];
  if (ReplayDecode(data, size, &replay) != nullptr) return 0;
  // What is taken can be vouched for: steps to simulate, an end, and the final state's hash.
  if (replay.steps < 1 || replay.steps > REPLAY_MOST_STEPS) abort();
  if (replay.end != REPLAY_WON && replay.end != REPLAY_LOST && replay.end != REPLAY_CUT) abort();
  if (replay.end == REPLAY_CUT && replay.steps != REPLAY_MOST_STEPS) abort();
  if (replay.stateHash != DigestHash(replay.step[replay.steps - 1].after)) abort();
  const size_t written = ReplayEncode(replay, bytes);
  const bool current = data[8] == REPLAY_FORMAT;
  if (current && (written != size || memcmp(bytes, data, size) != 0)) abort();
  if (ReplayDecode(bytes, written, &again) != nullptr) abort();
  if (again.steps != replay.steps || again.assist != replay.assist ||
      again.stateHash != replay.stateHash) {
    abort();
  }
  return 0;
}
