/*
 * Turns bytes into a text code and back, both directions overwriting one static buffer. PackCode
 * puts a tag byte before the zlib stream and spells the whole in 64 characters; UnpackCode
 * reverses that, checks the tag before inflating, and reports failure as a line of text.
 * MakeShareCode and ReadShareCode fix the tag and size limit for levels, and a replaceable
 * function table starts out with the latter as its reader.
 */
#include "ShareCode.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

static const char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// NUL is ruled out first because strchr would match the terminator and give 64, one past the last
// digit.
static int Digit(char c) {
  const char* at = c ? strchr(kAlphabet, c) : nullptr;
  return at ? (int)(at - kAlphabet) : -1;
}

static unsigned char sPacked[CODE_PACKED_MOST];

bool PackCode(unsigned version, const void* bytes, size_t size, char* code, size_t capacity) {
  // Room is judged by the worst case, so a small buffer is refused even if the compressed code
  // would fit.
  if (PackedCodeLimit(size) > capacity || compressBound(size) + 1 > CODE_PACKED_MOST) return false;
  sPacked[0] = (unsigned char)version;
  uLongf n = CODE_PACKED_MOST - 1;
  if (compress2(sPacked + 1, &n, (const Bytef*)bytes, size, Z_BEST_COMPRESSION) != Z_OK) {
    return false;
  }
  n += 1;
  char* out = code;
  // A tail of one byte makes two characters and a tail of two makes three: 4 bytes give 6
  // characters.
  for (uLongf i = 0; i < n; i += 3) {
    const unsigned v = (unsigned)sPacked[i] << 16 | (i + 1 < n ? sPacked[i + 1] << 8 : 0) |
                       (i + 2 < n ? sPacked[i + 2] : 0);
    *out++ = kAlphabet[v >> 18 & 63];
    *out++ = kAlphabet[v >> 12 & 63];
    if (i + 1 < n) *out++ = kAlphabet[v >> 6 & 63];
    if (i + 2 < n) *out++ = kAlphabet[v & 63];
  }
  *out = '\0';
  return true;
}

size_t UnpackCode(const char* code, unsigned version, const char* what, void* bytes, size_t most,
                  const char** error) {
  // Holds the text behind *error until the next failure overwrites it; success leaves *error
  // untouched.
  static char line[120];
  auto say = [&](const char* why) {
    snprintf(line, sizeof line, "the %s is %s", what, why);
    *error = line;
    return (size_t)0;
  };
  const size_t length = strnlen(code, PackedCodeLimit(most) + 1);
  if (length == 0) return say("empty");
  // The second test rounds the decoded size up (6 characters count as 6 bytes but hold 4), which
  // keeps the loop below inside sPacked.
  if (length >= PackedCodeLimit(most) || length / 4 * 3 + 3 > CODE_PACKED_MOST) return say("too large");
  // A length of 1 mod 4 holds six bits too few for a whole byte.
  if (length % 4 == 1) return say("damaged");
  size_t n = 0;
  for (size_t i = 0; i < length; i += 4) {
    unsigned v = 0;
    const size_t digits = length - i < 4 ? length - i : 4;
    for (size_t k = 0; k < 4; ++k) {
      const int d = k < digits ? Digit(code[i + k]) : 0;
      if (d < 0) return say("damaged");
      v = v << 6 | (unsigned)d;
    }
    sPacked[n++] = (unsigned char)(v >> 16);
    if (digits > 2) sPacked[n++] = (unsigned char)(v >> 8);
    if (digits > 3) sPacked[n++] = (unsigned char)v;
  }
  if (sPacked[0] != version) {
    // The first byte tells the kinds of code apart.
    static const struct {
      unsigned tag;
      const char* name;
    } kKinds[] = {{SHARE_CODE_VERSION, "share code"}, {RUN_CODE_TAG, "run code"}};
    for (const auto& k : kKinds) {
      if (sPacked[0] != k.tag) continue;
      snprintf(line, sizeof line, "the code is a %s, not a %s", k.name, what);
      *error = line;
      return 0;
    }
    snprintf(line, sizeof line, "the %s is of version %d; this game reads version %u", what,
             sPacked[0] & 0x7F, version & 0x7F);
    *error = line;
    return 0;
  }
  // One byte of room more than allowed tells a code too large from a damaged one.
  uLongf size = most + 1;
  const int result = uncompress((Bytef*)bytes, &size, sPacked + 1, (uLong)(n - 1));
  // With the spare byte filled, the output ran out of room; with less written, the same error
  // falls through to "damaged".
  if (result == Z_BUF_ERROR && size == most + 1) return say("too large");
  if (result != Z_OK || size == 0) return say("damaged");
  if (size > most) return say("too large");
  return size;
}

// The last two entries are null until SetLevelCodeWays supplies them, so test before calling.
static LevelCodeWays sWays = {ReadShareCode, nullptr, nullptr};

void SetLevelCodeWays(const LevelCodeWays& ways) { sWays = ways; }
const LevelCodeWays& LevelCodes() { return sWays; }

bool MakeShareCode(const char* bytes, size_t size, char* code) {
  if (size > CUSTOM_FILE_LIMIT) return false;
  return PackCode(SHARE_CODE_VERSION, bytes, size, code, SHARE_CODE_LIMIT);
}

size_t ReadShareCode(const char* code, char* bytes, const char** error) {
  return UnpackCode(code, SHARE_CODE_VERSION, "share code", bytes, CUSTOM_FILE_LIMIT, error);
}
