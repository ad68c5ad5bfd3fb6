#include "LevelOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CustomLevel.h"
#include "SafeFile.h"
#include "ShareCode.h"

namespace {
enum Command { kNone, kExport, kPlayFile, kPlayCode, kShareCode, kFromCode };
struct Asked {
  Command command = kNone;
  int level = 0;
  std::string file;  // absolute: the game moves to its own folder before reading it
  std::string code;
};
Asked sAsked;
GameState sFirst = STATE_SPLASH;
std::string sPage;
}  // namespace

// One line on stderr; false.
static bool Fail(const char* format, const char* what) {
  // `format` is used as a printf format and must hold exactly one %s, for `what`.
  fprintf(stderr, "farvane: ");
  fprintf(stderr, format, what);
  fputc('\n', stderr);
  return false;
}

// One command at a time; false after one line when another was asked already.
static bool Ask(Command command, const char* option, const char* file) {
  if (sAsked.command != kNone) return Fail("%s: one level option at a time", option);
  sAsked.command = command;
  if (file) sAsked.file = file;
  return true;
}

bool LevelAskExport(const char* level, const char* file) {
  if (!Ask(kExport, "--export-level", file)) return false;
  char* end;
  sAsked.level = (int)strtol(level, &end, 10);
  if (*end || end == level || sAsked.level < 1 || sAsked.level > 3) {
    return Fail("--export-level: '%s' is no level; the levels are 1, 2 and 3", level);
  }
  return true;
}

bool LevelAskPlayFile(const char* file) { return Ask(kPlayFile, "--level", file); }

bool LevelAskPlayCode(const char* code) {
  if (!Ask(kPlayCode, "--level-code", nullptr)) return false;
  sAsked.code = code;
  return true;
}

bool LevelAskShareCode(const char* file) { return Ask(kShareCode, "--share-code", file); }

bool LevelAskFromCode(const char* code, const char* file) {
  if (!Ask(kFromCode, "--from-code", file)) return false;
  sAsked.code = code;
  return true;
}

void PageAsk(const char* address) { sPage = address; }

// The whole file, at most CUSTOM_FILE_LIMIT bytes; false after one line.
static bool ReadWhole(const std::string& path, char* bytes, size_t* size) {
  const char* why = ReadFileSafely(path.c_str(), bytes, CUSTOM_FILE_LIMIT, size);
  if (why && strcmp(why, "is too large") == 0) why = "is too large for a level";
  if (why) return Fail("%s", (path + " " + why).c_str());
  return true;
}

// A new file only: the level written never takes the place of another file.
static bool WriteWhole(const std::string& path, const char* bytes, size_t size) {
  const char* why = WriteFileSafely(path.c_str(), bytes, size, FILE_NEW_ONLY);
  if (why) return Fail("%s", (path + " cannot be written: " + why).c_str());
  return true;
}

static char sBytes[CUSTOM_FILE_LIMIT + 1];
static CustomLevel sLevel;

// The level's bytes of a code, which may carry its maker's clear; 0 after one line.
static size_t FromCode(const std::string& code) {
  const char* error = nullptr;
  const size_t size = LevelCodes().read(code.c_str(), sBytes, &error);
  if (!size) Fail("%s", error);
  return size;
}

int RunLevelCommand() {
  size_t size = 0;
  switch (sAsked.command) {
    case kNone: return -1;
    case kExport:
      if (!ExportShippedLevel(STATE_LEVEL1 + sAsked.level - 1, &sLevel)) return 2;
      size = CustomLevelText(&sLevel, sBytes, sizeof sBytes);
      return size && WriteWhole(sAsked.file, sBytes, size) ? 0 : 2;
    case kShareCode: {
      static char code[SHARE_CODE_LIMIT];
      if (!ReadWhole(sAsked.file, sBytes, &size)) return 2;
      if (!MakeShareCode(sBytes, size, code)) return 2;
      printf("%s\n", code);
      return 0;
    }
    case kFromCode:
      size = FromCode(sAsked.code);
      if (!size || !ReadCustomLevelText(sBytes, size, "the share code", &sLevel)) return 2;
      return WriteWhole(sAsked.file, sBytes, size) ? 0 : 2;
    case kPlayFile:
      if (!ReadWhole(sAsked.file, sBytes, &size)) return 2;
      if (!ReadCustomLevelText(sBytes, size, sAsked.file.c_str(), &sLevel)) return 2;
      break;
    case kPlayCode:
      size = FromCode(sAsked.code);
      if (!size || !ReadCustomLevelText(sBytes, size, "the share code", &sLevel)) return 2;
      break;
  }
  CustomLevelPlay(&sLevel);
  // A code's level is flown after the screen that says whether its maker cleared it.
  sFirst = sAsked.command == kPlayCode ? STATE_LEVEL_CODE : STATE_LEVEL_CUSTOM;
  return -1;
}

GameState FirstState() { return sFirst; }

const char* PageAddress() { return sPage.c_str(); }
