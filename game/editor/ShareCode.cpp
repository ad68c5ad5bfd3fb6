/*
 * Packs a level's bytes into a text code and unpacks them again. Making a code compresses behind a
 * version byte, then spells three bytes as four characters; reading checks length, characters and
 * version before it inflates, so each refusal gets its own message. Both directions work in static
 * buffers, so calls must not overlap.
 */
#include "ShareCode.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

static const char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

static int Digit(char c) {
  // strchr also finds the terminator, so a NUL would otherwise count as digit 64.
  const char* at = c ? strchr(kAlphabet, c) : nullptr;
  return at ? (int)(at - kAlphabet) : -1;
}

bool MakeShareCode(const char* bytes, size_t size, char* code) {
  if (size > CUSTOM_FILE_LIMIT) return false;
  static unsigned char packed[1 + CUSTOM_FILE_LIMIT + CUSTOM_FILE_LIMIT / 1000 + 64];
  packed[0] = SHARE_CODE_VERSION;
  uLongf n = sizeof packed - 1;
  if (compress2(packed + 1, &n, (const Bytef*)bytes, size, Z_BEST_COMPRESSION) != Z_OK) {
    return false;
  }
  n += 1;
  char* out = code;
  for (uLongf i = 0; i < n; i += 3) {
    // Bytes 1, 120, 218 give digits 0, 23, 35, 26: "AXja".
    const unsigned v = (unsigned)packed[i] << 16 | (i + 1 < n ? packed[i + 1] << 8 : 0) |
                       (i + 2 < n ? packed[i + 2] : 0);
    *out++ = kAlphabet[v >> 18 & 63];
    *out++ = kAlphabet[v >> 12 & 63];
    // A last group of one byte writes two characters, of two bytes three.
    if (i + 1 < n) *out++ = kAlphabet[v >> 6 & 63];
    if (i + 2 < n) *out++ = kAlphabet[v & 63];
  }
  *out = '\0';
  return true;
}

size_t ReadShareCode(const char* code, char* bytes, const char** error) {
  static const char kDamaged[] = "the share code is damaged";
  static const char kTooLarge[] = "the share code is too large";
  static const char kEmpty[] = "the share code is empty";
  const size_t length = strlen(code);
  if (length == 0) {
    *error = kEmpty;
    return 0;
  }
  if (length >= SHARE_CODE_LIMIT) {
    *error = kTooLarge;
    return 0;
  }
  // A length of 1 mod 4 holds six bits too few for a whole byte.
  if (length % 4 == 1) {
    *error = kDamaged;
    return 0;
  }
  static unsigned char packed[SHARE_CODE_LIMIT];
  size_t n = 0;
  for (size_t i = 0; i < length; i += 4) {
    unsigned v = 0;
    const size_t digits = length - i < 4 ? length - i : 4;
    for (size_t k = 0; k < 4; ++k) {
      // Missing digits count as zero, keeping the real ones at their usual shifts.
      const int d = k < digits ? Digit(code[i + k]) : 0;
      if (d < 0) {
        *error = kDamaged;
        return 0;
      }
      v = v << 6 | (unsigned)d;
    }
    packed[n++] = (unsigned char)(v >> 16);
    if (digits > 2) packed[n++] = (unsigned char)(v >> 8);
    if (digits > 3) packed[n++] = (unsigned char)v;
  }
  if (packed[0] != SHARE_CODE_VERSION) {
    // Static because the caller reads it after the return; the next version mismatch overwrites
    // it.
    static char other[80];
    snprintf(other, sizeof other, "the share code is of version %d; this game reads version %d",
             packed[0], SHARE_CODE_VERSION);
    *error = other;
    return 0;
  }
  // One byte of room more than a level may have tells a code too large from a damaged one.
  uLongf size = CUSTOM_FILE_LIMIT + 1;
  const int result = uncompress((Bytef*)bytes, &size, packed + 1, (uLong)(n - 1));
  if (result == Z_BUF_ERROR && size == CUSTOM_FILE_LIMIT + 1) {
    *error = kTooLarge;
    return 0;
  }
  // Zero bytes must be an error here, since a count of 0 means failure.
  if (result != Z_OK || size == 0) {
    *error = kDamaged;
    return 0;
  }
  // Exactly one byte over the limit still inflates with Z_OK.
  if (size > CUSTOM_FILE_LIMIT) {
    *error = kTooLarge;
    return 0;
  }
  return size;
}
