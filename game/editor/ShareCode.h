// Share codes: a level file as URL-safe text, to pass around without files. A code is a
// format-version byte and the file compressed with zlib, in base64 with '-' and '_' and no
// padding; it reads back to the same bytes. Run codes are packed the same way.
#pragma once

#include <cstddef>

#include "CustomLevel.h"

enum {
  SHARE_CODE_VERSION = 1,
  // A run code's first byte: its format version with the top bit set.
  RUN_CODE_TAG = 0x80 | 1,
  // Room for the code of the largest file the format takes, even where zlib cannot shrink it.
  SHARE_CODE_LIMIT = (CUSTOM_FILE_LIMIT + CUSTOM_FILE_LIMIT / 1000 + 64) * 4 / 3 + 4,
};

// The code of `size` bytes, NUL-terminated, in `code` (SHARE_CODE_LIMIT bytes); false when
// the bytes are more than CUSTOM_FILE_LIMIT.
bool MakeShareCode(const char* bytes, size_t size, char* code);
// The bytes of a code into `bytes` (room for CUSTOM_FILE_LIMIT + 1); their count, or 0 with
// `*error` set to one line saying why not: damaged, too large, of another version.
size_t ReadShareCode(const char* code, char* bytes, const char** error);

// A level code may carry its maker's clear; the game's sharing module reads and makes those
// and the entry point hands it here. Without it a level code is a share code only, and no level
// counts as won, so none is shared.
struct LevelCodeWays {
  size_t (*read)(const char* code, char* bytes, const char** error);  // as ReadShareCode
  bool (*won)(const char* text, size_t size);  // the last attempt won the level of `text`
  bool (*make)(const char* text, size_t size, char* code, size_t capacity);  // with that win
};
void SetLevelCodeWays(const LevelCodeWays& ways);
const LevelCodeWays& LevelCodes();

// The packing under both kinds of code. `what` names the code in the lines ("share code").
// PackedCodeLimit: the characters of the code of `size` bytes, its NUL included. At most
// CODE_PACKED_MOST bytes are packed (a run code with a custom level inside).
enum { CODE_PACKED_MOST = 1 << 19 };
inline size_t PackedCodeLimit(size_t size) { return (size + size / 1000 + 64) * 4 / 3 + 4; }
bool PackCode(unsigned version, const void* bytes, size_t size, char* code, size_t capacity);
// Unpacks into `bytes` (room for `most` + 1); 0 with `*error` set when it cannot.
size_t UnpackCode(const char* code, unsigned version, const char* what, void* bytes, size_t most,
                  const char** error);
