/*
 * Turns a replay into one line of text and back through the byte buffer sBytes. MakeRunCode writes
 * a header, the level's data and then five columns of the steps (held, presses, releases, pointer
 * x, pointer y), which PackCode makes into text. ReadRunCode unpacks and reads in the same order,
 * so a change on one side needs its match on the other. Both use the one buffer, so their calls
 * must not overlap.
 */
#include "RunCode.h"

#include <cstring>

#include "Assist.h"
#include "Controls.h"
#include "DailyFlight.h"
#include "ShareCode.h"

namespace {

// Data that does not compress grows a little when packed; a thousandth and 64 bytes are allowed
// for that.
static_assert(RUN_CODE_BYTES_MOST + RUN_CODE_BYTES_MOST / 1000 + 64 < CODE_PACKED_MOST,
              "the packing's room holds the longest run code");

uint8_t sBytes[RUN_CODE_BYTES_MOST + 1];

struct Writer {
  uint8_t* p;
  uint8_t* end;
  bool ok = true;
  // A full buffer only clears ok, which no later write sets again, so MakeRunCode tests it once at
  // its end.
  void U8(unsigned v) {
    if (p < end) *p++ = (uint8_t)v; else ok = false;
  }
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) U8(v >> (8 * k) & 0xFF);
  }
  // Seven bits a byte, low first: small numbers take one byte.
  void Var(uint32_t v) {
    // 300 leaves as 0xAC 0x02: its low seven bits 0x2C with the top bit set for more to come, then
    // 300 >> 7 = 2.
    while (v >= 0x80) {
      U8((v & 0x7F) | 0x80);
      v >>= 7;
    }
    U8(v);
  }
  // The sign goes into the lowest bit, so small moves either way stay small: 3 becomes 6 and -3
  // becomes 5. Negating v + 1 instead of v keeps the lowest int from overflowing.
  void Signed(int v) { Var(v < 0 ? ((uint32_t)(-(v + 1)) << 1) | 1 : (uint32_t)v << 1); }
  void Bytes(const void* b, size_t n) {
    if ((size_t)(end - p) < n) {
      ok = false;
      return;
    }
    memcpy(p, b, n);
    p += n;
  }
};

// Never reads past its end; a read there fails the whole code.
struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;
  unsigned U8() {
    if (p < end) return *p++;
    ok = false;
    return 0;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= (uint32_t)U8() << (8 * k);
    return v;
  }
  uint32_t Var() {
    uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const unsigned b = U8();
      // The fifth byte starts at bit 28, where only four bits are left of the 32; a larger value,
      // or a sixth byte asked for, fails the code.
      if (shift == 28 && b > 0x0F) break;
      v |= (uint32_t)(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  int Signed() {
    const uint32_t v = Var();
    return v & 1 ? -(int)(v >> 1) - 1 : (int)(v >> 1);
  }
};

// A field of the steps as runs of equal values: (length, value) pairs.
template <typename Get>
void WriteRuns(Writer& w, int steps, Get get) {
  // Values 0, 0, 0, 5 become the pairs (3, 0) and (1, 5).
  for (int i = 0; i < steps;) {
    const unsigned v = get(i);
    int n = 1;
    while (i + n < steps && get(i + n) == v) ++n;
    w.Var((uint32_t)n);
    w.Var(v);
    i += n;
  }
}

template <typename Set>
bool ReadRuns(Reader& r, int steps, unsigned most, Set set) {
  for (int i = 0; i < steps;) {
    const uint32_t n = r.Var(), v = r.Var();
    // A run of length 0 would not advance i, and one longer than the steps left would write past
    // them.
    if (!r.ok || n == 0 || n > (uint32_t)(steps - i) || v > most) return false;
    for (uint32_t k = 0; k < n; ++k) set(i++, v);
  }
  return true;
}

// Before the first step nothing counts as held, so an action held at step 0 is a rising edge
// there.
uint16_t Held(const Replay& run, int i) { return i > 0 ? run.step[i - 1].held : 0; }
// A press is mostly the held actions' rising edge, a release their falling one.
uint16_t Rising(const Replay& run, int i) { return run.step[i].held & ~Held(run, i); }
uint16_t Falling(const Replay& run, int i) { return Held(run, i) & ~run.step[i].held; }

}  // namespace

size_t RunCodeLimit() { return PackedCodeLimit(RUN_CODE_BYTES_MOST); }

bool MakeRunCode(const Replay& run, const RunLevel& level, char* code, size_t capacity) {
  if (run.steps < 0 || run.steps > REPLAY_MOST_STEPS) return false;
  Writer w{sBytes, sBytes + RUN_CODE_BYTES_MOST};
  w.U8((unsigned)level.kind);
  w.U8((unsigned)level.assist);
  w.U8((unsigned)run.level);
  w.U32(run.levelHash);
  w.U32(run.seed);
  w.U8((unsigned)run.end);
  w.Var((uint32_t)run.steps);
  w.U32(run.stateHash);
  if (level.kind == RUN_CUSTOM) {
    w.Var((uint32_t)level.size);
    w.Bytes(level.text, level.size);
  } else if (level.kind == RUN_DAILY) {
    w.U32((uint32_t)level.date);
  }
  const int n = run.steps;
  WriteRuns(w, n, [&](int i) { return (unsigned)run.step[i].held; });
  // XOR leaves only the differences: held going from 01 to 11 with 10 triggered gives 0, so
  // ordinary presses merge into one long run of zeros.
  WriteRuns(w, n, [&](int i) { return (unsigned)(run.step[i].triggered ^ Rising(run, i)); });
  WriteRuns(w, n, [&](int i) { return (unsigned)(run.step[i].released ^ Falling(run, i)); });
  // Each axis apart, so that zlib finds the runs of a still pointer.
  for (int i = 0; i < n; ++i) w.Signed(run.step[i].pointerX - (i ? run.step[i - 1].pointerX : 0));
  // Positions 100, 103, 103, 101 are written as the moves 100, 3, 0, -2.
  for (int i = 0; i < n; ++i) w.Signed(run.step[i].pointerY - (i ? run.step[i - 1].pointerY : 0));
  return w.ok && PackCode(RUN_CODE_TAG, sBytes, (size_t)(w.p - sBytes), code, capacity);
}

const char* ReadRunCode(const char* code, Replay* run, RunLevel* level) {
  static const char kDamaged[] = "the run code is damaged";
  const char* error = nullptr;
  const size_t size = UnpackCode(code, RUN_CODE_TAG, "run code", sBytes, RUN_CODE_BYTES_MOST,
                                 &error);
  if (!size) return error;
  Reader r{sBytes, sBytes + size};
  *level = RunLevel{(int)r.U8(), (int)r.U8(), 0, nullptr, 0};
  run->level = (int)r.U8();
  run->levelHash = r.U32();
  run->seed = r.U32();
  run->end = (int)r.U8();
  const uint32_t steps = r.Var();
  run->stateHash = r.U32();
  run->endOnly = true;
  if (!r.ok) return kDamaged;
  if (level->kind < RUN_SHIPPED || level->kind > RUN_DAILY) return "the run code names no kind of level this game has";
  Assist help;
  if (!AssistFromCode(level->assist, &help)) return "the run code was flown with an assist this game does not have";
  run->assist = level->assist;
  const int expected = level->kind == RUN_SHIPPED ? 0 : 4;
  if (level->kind == RUN_SHIPPED ? run->level < 1 || run->level > 3 : run->level != expected) {
    return "the run code names no level of this game";
  }
  if (run->end > REPLAY_CUT) return kDamaged;
  // Checked before the count becomes an int and bounds the writes into run->step.
  if (steps > REPLAY_MOST_STEPS) return "the run code is damaged: it is longer than any attempt";
  if (level->kind == RUN_CUSTOM) {
    const uint32_t textSize = r.Var();
    if (!r.ok || textSize == 0 || textSize > CUSTOM_FILE_LIMIT ||
        textSize > (size_t)(r.end - r.p)) {
      return kDamaged;
    }
    // Not copied: the text lies in sBytes, so a later MakeRunCode overwrites it as well as a later
    // read.
    level->text = (const char*)r.p;
    level->size = textSize;
    r.p += textSize;
  } else if (level->kind == RUN_DAILY) {
    level->date = (int)r.U32();
    if (!r.ok || !DailyValidDate(level->date)) return "the run code names no date of a flight of the day";
  }
  const int n = (int)steps;
  run->steps = n;
  const unsigned actions = (1u << ACTION_COUNT) - 1;
  if (!ReadRuns(r, n, actions, [&](int i, unsigned v) { run->step[i].held = (uint16_t)v; }) ||
      !ReadRuns(r, n, actions, [&](int i, unsigned v) {
        // The same XOR gives the press back; Rising needs this step's held and the one before,
        // both filled by the pass above.
        run->step[i].triggered = (uint16_t)(v ^ Rising(*run, i));
      }) ||
      !ReadRuns(r, n, actions, [&](int i, unsigned v) {
        run->step[i].released = (uint16_t)(v ^ Falling(*run, i));
      })) {
    return kDamaged;
  }
  long long x = 0, y = 0;  // a hostile move may be anything: summed wide, then checked
  for (int i = 0; i < n; ++i) {
    x += r.Signed();
    if (!r.ok || x < -32768 || x > 32767) return kDamaged;
    run->step[i].pointerX = (int16_t)x;
  }
  for (int i = 0; i < n; ++i) {
    y += r.Signed();
    if (!r.ok || y < -32768 || y > 32767) return kDamaged;
    run->step[i].pointerY = (int16_t)y;
  }
  if (r.p != r.end) return "the run code is damaged: bytes follow its end";
  for (int i = 0; i < n; ++i) {
    // The fields a code does not carry are cleared, since the caller's Replay may still hold an
    // earlier run.
    run->step[i].after = StateDigest{0, 0, 0};
    // A code names one help for the whole run; it is checked by flying the run again with it.
    run->step[i].assist = (uint8_t)run->assist;
    run->step[i].shipX = run->step[i].shipY = run->step[i].shipDir = 0.0f;
  }
  return nullptr;
}
