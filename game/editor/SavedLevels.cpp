/*
 * Keeps the player's levels as ".level" files in one folder below the player's data folder, and
 * lists, reads and writes them. Each operation asks for the folder again, and without one it lists
 * nothing or fails with kNoSavedLevelFolder. The names that the listing gives are what reading
 * takes and what a save takes to replace a file; an empty name makes the save look for a free one.
 * Reading and saving work in static buffers, so neither may run twice at once.
 */
#include "SavedLevels.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KVSystem.h"
#include "SafeFile.h"

const char kNoSavedLevelFolder[] =
    "Levels cannot be saved: neither XDG_DATA_HOME nor HOME names a folder";

// The pointer leads into a static string that the next call rebuilds, so it is for use at once,
// not for keeping.
const char* SavedLevelFolder() {
  static std::string folder;
  const char* data = PlayerDataFolder();
  if (!data) return nullptr;
  folder = std::string(data) + "/levels";
  return folder.c_str();
}

static bool IsLevelFile(const char* name) {
  const size_t length = strlen(name);
  // A name too long for its slot is left out, since cut short it would name no file.
  return name[0] != '.' && length > 6 && length < SAVED_NAME_SIZE &&
         strcmp(name + length - 6, ".level") == 0;
}

// Digits compared as numbers, the rest byte by byte.
static int NaturalOrder(const void* left, const void* right) {
  const unsigned char* a = (const unsigned char*)left;
  const unsigned char* b = (const unsigned char*)right;
  while (*a && *b) {
    if (isdigit(*a) && isdigit(*b)) {
      while (*a == '0') ++a;
      while (*b == '0') ++b;
      // With leading zeros skipped, the longer run of digits is the larger number, and runs of
      // equal length compare byte by byte. No number is computed, so none can overflow: "10"
      // against "2" is decided by 2 digits against 1.
      size_t la = 0, lb = 0;
      while (isdigit(a[la])) ++la;
      while (isdigit(b[lb])) ++lb;
      if (la != lb) return la < lb ? -1 : 1;
      const int digits = memcmp(a, b, la);
      if (digits) return digits;
      a += la;
      b += lb;
      continue;
    }
    if (*a != *b) return *a < *b ? -1 : 1;
    ++a;
    ++b;
  }
  if (*a || *b) return *a ? 1 : -1;
  // Names that differ just in leading zeros, such as "Level 02" and "Level 2", are equal up to
  // here; their bytes settle a fixed order.
  return strcmp((const char*)left, (const char*)right);
}

int SavedLevelNames(char (*names)[SAVED_NAME_SIZE], int capacity) {
  const char* folder = SavedLevelFolder();
  DIR* dir = folder ? opendir(folder) : nullptr;
  if (!dir) return 0;
  // Past the capacity, the first in order are kept, not the first the folder happens to give.
  int n = 0;
  while (const dirent* e = readdir(dir)) {
    if (!IsLevelFile(e->d_name)) continue;
    // The list is sorted again after each change, so names[n - 1] is always the last in order and
    // the one to give up. A full list of "1.level" and "5.level" that meets "3.level" drops
    // "5.level".
    if (n < capacity) {
      snprintf(names[n++], SAVED_NAME_SIZE, "%s", e->d_name);
      qsort(names, (size_t)n, SAVED_NAME_SIZE, NaturalOrder);
    } else if (NaturalOrder(e->d_name, names[n - 1]) < 0) {
      snprintf(names[n - 1], SAVED_NAME_SIZE, "%s", e->d_name);
      qsort(names, (size_t)n, SAVED_NAME_SIZE, NaturalOrder);
    }
  }
  closedir(dir);
  return n;
}

bool ReadSavedLevel(const char* name, CustomLevel* level) {
  const char* folder = SavedLevelFolder();
  if (!folder) {
    DebugPrintf("%s\n", kNoSavedLevelFolder);
    return false;
  }
  const std::string path = std::string(folder) + "/" + name;
  static char bytes[CUSTOM_FILE_LIMIT];
  size_t size = 0;
  if (const char* why = ReadFileSafely(path.c_str(), bytes, sizeof bytes, &size)) {
    DebugPrintf("%s %s\n", path.c_str(), why);
    return false;
  }
  return ReadCustomLevelText(bytes, size, path.c_str(), level);
}

// The file of a level's name, with what a file name cannot hold made '_'.
static void FileOf(const char* levelName, char (&file)[SAVED_NAME_SIZE]) {
  char name[CUSTOM_NAME_SIZE];
  snprintf(name, sizeof name, "%s", levelName[0] ? levelName : "level");
  for (char* c = name; *c; ++c) {
    // Without slashes the file stays in the folder, and without a leading dot IsLevelFile will
    // list it. "My level" becomes "My_level.level".
    if (*c == '/' || *c == '\\' || *c == '.' || *c == ' ') *c = '_';
  }
  snprintf(file, sizeof file, "%s.level", name);
}

// How far a new level's name counts before saying that every name is taken.
enum { kMostNumber = 100000 };
static const char kTooLarge[] = "the level is too large for its file";

const char* SaveLevel(const CustomLevel* level, char (&file)[SAVED_NAME_SIZE],
                      char (&name)[CUSTOM_NAME_SIZE], char (&path)[8192]) {
  path[0] = '\0';
  snprintf(name, sizeof name, "%s", level->name);
  const char* folder = SavedLevelFolder();
  if (!folder) return kNoSavedLevelFolder;
  static char text[CUSTOM_FILE_LIMIT];
  snprintf(path, sizeof path, "%s", folder);
  if (!MakeFolders(folder)) return "its folder cannot be made";
  if (file[0]) {
    snprintf(path, sizeof path, "%s/%s", folder, file);
    // The text is made before the file is touched, so a level that is too large leaves the old
    // file as it was.
    const size_t size = CustomLevelText(level, text, sizeof text);
    return size ? WriteFileSafely(path, text, size, FILE_REPLACE) : kTooLarge;
  }
  // A new file: the level's name, or its name and a number, whichever is free first.
  static CustomLevel named;
  // The number goes into the name of this copy, so the file holds the name it was saved under
  // while the caller's level is unchanged.
  named = *level;
  for (int n = 1; n <= kMostNumber; ++n) {
    // Room for the number within the name's size.
    if (n > 1) snprintf(named.name, sizeof named.name, "%.*s %d", CUSTOM_NAME_SIZE - 8, level->name, n);
    char candidate[SAVED_NAME_SIZE];
    FileOf(named.name, candidate);
    snprintf(path, sizeof path, "%s/%s", folder, candidate);
    if (PathTaken(path)) continue;
    const size_t size = CustomLevelText(&named, text, sizeof text);
    // The result is compared with kFileTaken by pointer below, not by its text.
    const char* why = size ? WriteFileSafely(path, text, size, FILE_NEW_ONLY) : kTooLarge;
    // Taken between the look and the write: the next number.
    if (why == kFileTaken) continue;
    // Set on success alone: after a failure `file` is still empty, and the next save looks for a
    // new name again.
    if (!why) {
      snprintf(file, sizeof file, "%s", candidate);
      snprintf(name, sizeof name, "%s", named.name);
    }
    return why;
  }
  snprintf(path, sizeof path, "%s", folder);
  return "every file name for a level of that name is taken";
}
