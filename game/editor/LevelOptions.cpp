#include "LevelOptions.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CustomLevel.h"
#include "SafeFile.h"
#include "ShareCode.h"

const char kLevelOptionsUsage[] =
    "  --export-level N FILE  write shipped level N (1 to 3) as a custom level file\n"
    "  --level FILE           play a custom level file\n"
    "  --level-code CODE      play the level of a share code\n"
    "  --share-code FILE      print the share code of a level file\n"
    "  --from-code CODE FILE  write the level file of a share code\n";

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

static std::string Absolute(const char* path) {
  if (path[0] == '/') return path;
  char here[4096];
  if (!getcwd(here, sizeof here)) return path;
  return std::string(here) + "/" + path;
}

// One line on stderr; false.
static bool Fail(const char* format, const char* what) {
  fprintf(stderr, "farvane: ");
  fprintf(stderr, format, what);
  fputc('\n', stderr);
  return false;
}

LevelOption TakeLevelOption(int argc, char** argv, int* i) {
  // The browser's page names itself, so that the editor can show a level's link.
  if (strcmp(argv[*i], "--page") == 0 && *i + 1 < argc) {
    sPage = argv[++*i];
    return LEVEL_OPTION_TAKEN;
  }
  static const struct {
    const char* name;
    Command command;
    int arguments;
  } kOptions[] = {{"--export-level", kExport, 2},   {"--level", kPlayFile, 1},
                  {"--level-code", kPlayCode, 1},  {"--share-code", kShareCode, 1},
                  {"--from-code", kFromCode, 2}};
  for (const auto& o : kOptions) {
    if (strcmp(argv[*i], o.name) != 0) continue;
    if (*i + o.arguments >= argc) {
      Fail("%s needs more arguments", o.name);
      return LEVEL_OPTION_BAD;
    }
    if (sAsked.command != kNone) {
      Fail("%s: one level option at a time", o.name);
      return LEVEL_OPTION_BAD;
    }
    const char* first = argv[*i + 1];
    const char* last = argv[*i + o.arguments];
    sAsked.command = o.command;
    if (o.command == kExport) {
      char* end;
      sAsked.level = (int)strtol(first, &end, 10);
      if (*end || end == first || sAsked.level < 1 || sAsked.level > 3) {
        Fail("--export-level: '%s' is no level; the levels are 1, 2 and 3", first);
        return LEVEL_OPTION_BAD;
      }
    }
    if (o.command == kPlayCode || o.command == kFromCode) sAsked.code = first;
    if (o.command != kPlayCode) sAsked.file = Absolute(last);
    *i += o.arguments;
    return LEVEL_OPTION_TAKEN;
  }
  return LEVEL_OPTION_NOT_MINE;
}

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

// The bytes of a code; 0 after one line.
static size_t FromCode(const std::string& code) {
  const char* error = nullptr;
  const size_t size = ReadShareCode(code.c_str(), sBytes, &error);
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
  sFirst = STATE_LEVEL_CUSTOM;
  return -1;
}

GameState FirstState() { return sFirst; }

const char* PageAddress() { return sPage.c_str(); }
