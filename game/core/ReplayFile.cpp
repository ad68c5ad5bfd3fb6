/*
 * Turns a recorded attempt into a flat byte file and back, and supplies the running hash for byte
 * data. ReplayEncode and ReplayDecode walk the same fields in the same order through a small
 * cursor, Writer or Reader, so a change to one needs the matching change in the other. Neither
 * cursor knows where its buffer ends: decoding compares the size with the lengths the file implies
 * before it reads on. Decoding returns null on success and otherwise a message for the first check
 * that failed.
 */
#include "ReplayFile.h"

#include <cstdio>
#include <cstring>

#include "Assist.h"
#include "Controls.h"

// Decoding accepts only replays carrying this same text, so changing it turns away those written
// before. The file keeps at most its first 15 characters.
const char kGameVersion[] = "1.0.0";

// The file, little-endian: "FVREPLAY", format (2 bytes), game version (16, zero-padded),
// level (1), end (1), level hash, seed, steps, state hash (4 each), assist (1); then per step
// held, triggered, released, pointer x, pointer y (2 each), the digest (3 x 4) and the assist
// (1). Format 1 has no assist bytes.
static const char kMagic[8] = {'F', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
enum { kVersionBytes = 16 };
static_assert(REPLAY_HEADER_BYTES == 8 + 2 + kVersionBytes + 2 + 4 * 4 + 1, "the header's bytes");
static_assert(REPLAY_STEP_BYTES == 5 * 2 + 3 * 4 + 1, "a step's bytes");

// The FNV-1a step over each byte. The caller passes the starting value, so data in several pieces
// can be hashed by feeding each result into the next call; zero bytes return the hash unchanged.
uint32_t HashBytes(uint32_t hash, const void* data, size_t size) {
  const uint8_t* p = (const uint8_t*)data;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 16777619u;
  return hash;
}

namespace {

struct Writer {
  uint8_t* p;
  void Bytes(const void* b, size_t n) {
    memcpy(p, b, n);
    p += n;
  }
  void U8(unsigned v) { *p++ = (uint8_t)v; }
  void U16(unsigned v) {
    U8(v & 0xFF);
    U8(v >> 8 & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
};

// Reads only inside its bytes; the caller has checked the size first.
struct Reader {
  const uint8_t* p;
  unsigned U8() { return *p++; }
  unsigned U16() {
    // The low byte is read in its own statement because the operands of | have no fixed order of
    // evaluation. Bytes 34 12 (hex) give 0x1234.
    const unsigned lo = U8();
    return lo | U8() << 8;
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | (uint32_t)U16() << 16;
  }
};

}  // namespace

// Needs room in out for the header's 45 bytes and 23 more per step: two steps fill 91. Returns the
// number of bytes written.
size_t ReplayEncode(const Replay& r, uint8_t* out) {
  Writer w = {out};
  w.Bytes(kMagic, sizeof kMagic);
  w.U16(REPLAY_FORMAT);
  // Starting from zeros and copying at most 15 characters leaves the padding zero, which
  // ReplayDecode insists on.
  char version[kVersionBytes] = {};
  strncpy(version, kGameVersion, kVersionBytes - 1);
  w.Bytes(version, kVersionBytes);
  w.U8((unsigned)r.level);
  w.U8((unsigned)r.end);
  w.U32(r.levelHash);
  w.U32(r.seed);
  w.U32((uint32_t)r.steps);
  w.U32(r.stateHash);
  w.U8((unsigned)r.assist);
  for (int i = 0; i < r.steps; ++i) {
    const ReplayStep& s = r.step[i];
    w.U16(s.held);
    w.U16(s.triggered);
    w.U16(s.released);
    // The cast keeps a negative coordinate's bits: -5 is stored as 0xFFFB, and the int16_t cast in
    // ReplayDecode restores it.
    w.U16((uint16_t)s.pointerX);
    w.U16((uint16_t)s.pointerY);
    w.U32(s.after.ship);
    w.U32(s.after.world);
    w.U32(s.after.rules);
    w.U8(s.assist);
  }
  return (size_t)(w.p - out);
}

const char* ReplayDecode(const uint8_t* data, size_t size, Replay* out) {
  // Messages with details are built here, so such a result lasts only until the next one is
  // formatted.
  static char line[120];
  if (size < sizeof kMagic || memcmp(data, kMagic, sizeof kMagic) != 0) {
    return "not a Farvane replay";
  }
  // Format 1 has the shorter header, so this makes the format field readable; the check is
  // repeated once the format is known.
  if (size < ReplayFileSize(0, 1)) return "the replay is cut short";
  Reader r = {data + sizeof kMagic};
  const unsigned format = r.U16();
  if (format != 1 && format != REPLAY_FORMAT) {
    snprintf(line, sizeof line, "replay format %u; this game reads formats 1 and %d", format,
             REPLAY_FORMAT);
    return line;
  }
  const bool assisted = format != 1;
  if (size < ReplayFileSize(0, (int)format)) return "the replay is cut short";
  // The extra byte ends the string even when all 16 bytes from the file are nonzero.
  char version[kVersionBytes + 1] = {}, ours[kVersionBytes] = {};
  memcpy(version, r.p, kVersionBytes);
  r.p += kVersionBytes;
  strncpy(ours, kGameVersion, kVersionBytes - 1);
  if (strcmp(version, ours) == 0 && memcmp(version, ours, kVersionBytes) != 0) {
    return "the replay is damaged: bytes follow its game version";
  }
  if (strcmp(version, ours) != 0) {
    // Only letters, digits and dots are shown of a name that may be anything.
    for (char& c : version)
      if (c && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.')) c = '?';
    snprintf(line, sizeof line, "the replay is of Farvane %s; this is Farvane %s", version,
             kGameVersion);
    return line;
  }
  // From here out is filled as the bytes are read, so after an error it holds a partial replay.
  out->level = (int)r.U8();
  out->end = (int)r.U8();
  out->levelHash = r.U32();
  out->seed = r.U32();
  const uint32_t steps = r.U32();
  out->stateHash = r.U32();
  out->assist = assisted ? (int)r.U8() : 0;
  Assist most;
  if (!AssistFromCode(out->assist, &most)) return "the replay is damaged: its assist is unknown";
  if (out->level < 1 || out->level > 3) return "the replay names no level of this game";
  if (out->end > REPLAY_CUT) return "the replay is damaged: its end is unknown";
  // Only a finished attempt is written: one that never ended, or with nothing in it, is forged.
  if (out->end == REPLAY_UNFINISHED) return "the replay is damaged: its attempt never ended";
  if (steps == 0) return "the replay holds no steps";
  // Bounding steps before the size checks and the loop keeps a huge count from the file out of
  // both.
  if (steps > REPLAY_MOST_STEPS) return "the replay is damaged: it is longer than any attempt";
  if (out->end == REPLAY_CUT && steps != REPLAY_MOST_STEPS) {
    return "the replay is damaged: it is cut off before the longest attempt";
  }
  if (size < ReplayFileSize((int)steps, (int)format)) return "the replay is cut short";
  if (size > ReplayFileSize((int)steps, (int)format)) {
    return "the replay is damaged: bytes follow its end";
  }
  out->steps = (int)steps;
  out->endOnly = false;
  const unsigned actions = (1u << ACTION_RESTART) - 1;  // restart is never recorded
  for (int i = 0; i < out->steps; ++i) {
    ReplayStep& s = out->step[i];
    s.held = (uint16_t)r.U16();
    s.triggered = (uint16_t)r.U16();
    s.released = (uint16_t)r.U16();
    s.pointerX = (int16_t)r.U16();
    s.pointerY = (int16_t)r.U16();
    s.after.ship = r.U32();
    s.after.world = r.U32();
    s.after.rules = r.U32();
    s.assist = (uint8_t)(assisted ? r.U8() : 0);
    Assist given;
    // Merging a step's help into the header's must change nothing; if either field differs, the
    // step had help beyond what the header declares.
    if (!AssistFromCode(s.assist, &given) || AssistMerge(most, given).oxygenUse != most.oxygenUse ||
        AssistMerge(most, given).stripsHurt != most.stripsHurt) {
      // A run's header names every help its steps had: none hides in a step.
      snprintf(line, sizeof line, "the replay is damaged: step %d has help its header does not name",
               i + 1);
      return line;
    }
    if ((s.held | s.triggered | s.released) & ~actions) {
      snprintf(line, sizeof line, "the replay is damaged: step %d holds no action known", i + 1);
      return line;
    }
  }
  // The last index is valid because zero steps were refused above.
  if (out->stateHash != DigestHash(out->step[out->steps - 1].after)) {
    return "the replay is damaged: its state hash is not its last step's";
  }
  return nullptr;
}
