// A recorded attempt at a level: per step what the level's rules read (the actions and the
// pointer) and a digest of the state the step left, plus the seed of the rules' random
// numbers and how the attempt ended. And its file, whose reader takes any bytes: a damaged,
// cut or hostile file is refused with one line, never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest attempt kept, in steps of 1/60 s: five minutes, beyond any level's oxygen with
// every tank taken. A longer one (the oxygen cheat's) is cut there, and marked so.
enum { REPLAY_MOST_STEPS = 60 * 60 * 5 };
// Format 2 adds the assist to the header and to each step; a file of format 1 is read as a run
// without help.
enum { REPLAY_FORMAT = 2 };
// The file: a header, then the steps.
enum {
  REPLAY_HEADER_BYTES = 45,
  REPLAY_STEP_BYTES = 23,
  REPLAY_FILE_MOST = REPLAY_HEADER_BYTES + REPLAY_STEP_BYTES * REPLAY_MOST_STEPS
};
enum ReplayEnd { REPLAY_UNFINISHED = 0, REPLAY_WON = 1, REPLAY_LOST = 2, REPLAY_CUT = 3 };

// The state after a step in three parts, so that a difference can be named.
struct StateDigest {
  uint32_t ship;   // position, speed, heading, injury
  uint32_t world;  // every object of the pools, enemies and the beam
  uint32_t rules;  // oxygen, key card, escape, the camera, the tour, the cannons' timer
};

struct ReplayStep {
  uint16_t held, triggered, released;  // one bit per action
  int16_t pointerX, pointerY;          // the pointer in the level's 1280 x 720 units
  StateDigest after;
  uint8_t assist;                      // AssistCode of the help the rules gave in this step
  float shipX, shipY, shipDir;         // where the ship was, for the ghost; not in files
};

struct Replay {
  int level;            // 1 to 3
  int end;              // ReplayEnd
  uint32_t levelHash;   // of the level's files
  uint32_t seed;        // of the rules' random numbers
  uint32_t stateHash;   // of the state the last step left
  int assist;           // AssistCode of the most help the attempt had (0: none)
  int steps;
  // The steps hold no digests (a run code's): a check compares only the end and its hash.
  bool endOnly;
  ReplayStep step[REPLAY_MOST_STEPS];
};

// Bytes of a file holding `steps` steps (of the format written, or of format 1).
inline size_t ReplayFileSize(int steps, int format = REPLAY_FORMAT) {
  return format == 1 ? 44 + (size_t)steps * 22
                     : REPLAY_HEADER_BYTES + (size_t)steps * REPLAY_STEP_BYTES;
}
// Writes the replay into `out` (ReplayFileSize(steps) bytes); returns the bytes written.
size_t ReplayEncode(const Replay& replay, uint8_t* out);
// Reads a file's bytes; null when usable, else the one line saying why not. A usable replay
// holds at least one step, has ended (won, lost, or cut at the longest attempt) and names the
// hash of its last step's state.
const char* ReplayDecode(const uint8_t* data, size_t size, Replay* out);

// FNV-1a, the hash of states and level files.
uint32_t HashBytes(uint32_t hash, const void* data, size_t size);
enum : uint32_t { HASH_START = 2166136261u };
// The one number a digest makes: the state hash.
inline uint32_t DigestHash(const StateDigest& d) { return HashBytes(HASH_START, &d, sizeof d); }
// The game version a replay names.
extern const char kGameVersion[];
