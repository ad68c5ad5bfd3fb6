// Any bytes as a share code: refused with a reason or read back to at most a level's bytes;
// and any bytes as a file: their code reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char code[SHARE_CODE_LIMIT + 1];
  static char bytes[CUSTOM_FILE_LIMIT + 1];
  const size_t length = size < SHARE_CODE_LIMIT ? size : SHARE_CODE_LIMIT;
  memcpy(code, data, length);
  code[length] = '\0';
  const char* error = nullptr;
  const size_t n = ReadShareCode(code, bytes, &error);
  if (n == 0 ? error == nullptr || *error == '\0' : n > CUSTOM_FILE_LIMIT) abort();

  if (size > CUSTOM_FILE_LIMIT) return 0;
  static char made[SHARE_CODE_LIMIT];
  if (!MakeShareCode((const char*)data, size, made)) abort();
  if (size == 0) return 0;
  if (ReadShareCode(made, bytes, &error) != size || memcmp(bytes, data, size) != 0) abort();
  return 0;
}
