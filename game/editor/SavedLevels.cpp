/*
 * Keeps the player's levels as files in one folder under the user's data directory: lists them,
 * reads them and saves them. A level's own name decides its file name through PathOf(), which
 * saving and the check for an existing file share, while reading takes a file name as listed.
 */
#include "SavedLevels.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* SavedLevelFolder() {
  static char folder[1024];
  const char* data = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  if (data && data[0] == '/') snprintf(folder, sizeof folder, "%s/farvane/levels", data);
  else snprintf(folder, sizeof folder, "%s/.local/share/farvane/levels", home ? home : ".");
  return folder;
}

static bool IsLevelFile(const char* name) {
  const size_t length = strlen(name);
  // Longer than 6 means that something stands before ".level"; names too long for a list entry are
  // left out, not cut.
  return length > 6 && length < SAVED_NAME_SIZE && strcmp(name + length - 6, ".level") == 0;
}

int SavedLevelNames(char (*names)[SAVED_NAME_SIZE], int capacity) {
  DIR* dir = opendir(SavedLevelFolder());
  if (!dir) return 0;
  int n = 0;
  while (const dirent* e = readdir(dir)) {
    // Once the list is full, further files are passed over. Sorting comes after that, so which
    // ones are kept depends on the folder's own order.
    if (n < capacity && IsLevelFile(e->d_name)) snprintf(names[n++], SAVED_NAME_SIZE, "%s", e->d_name);
  }
  closedir(dir);
  qsort(names, (size_t)n, SAVED_NAME_SIZE,
        [](const void* a, const void* b) { return strcmp((const char*)a, (const char*)b); });
  return n;
}

bool ReadSavedLevel(const char* name, CustomLevel* level) {
  char path[1400];
  snprintf(path, sizeof path, "%s/%s", SavedLevelFolder(), name);
  FILE* file = OpenInstanceFile(path);
  const bool read = ReadCustomLevel(file, path, level);
  if (file) fclose(file);
  return read;
}

// Every folder of the path, as mkdir -p makes them.
static bool MakeFolders(const char* path) {
  char part[1024];
  snprintf(part, sizeof part, "%s", path);
  // Starts after the first character, so a leading '/' is not cut down to an empty path.
  for (char* p = part + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    if (mkdir(part, 0755) != 0 && errno != EEXIST) return false;
    *p = '/';
  }
  return mkdir(part, 0755) == 0 || errno == EEXIST;
}

// The file of a level's name, with what a file name cannot hold made '_'.
static void PathOf(const char* levelName, char (&path)[1200]) {
  char name[CUSTOM_NAME_SIZE];
  snprintf(name, sizeof name, "%s", levelName[0] ? levelName : "level");
  // "My level 1.2" becomes "My_level_1_2.level". With '/' and '.' replaced, a name cannot lead out
  // of the folder.
  for (char* c = name; *c; ++c) {
    if (*c == '/' || *c == '\\' || *c == '.' || *c == ' ') *c = '_';
  }
  snprintf(path, sizeof path, "%s/%s.level", SavedLevelFolder(), name);
}

bool SavedLevelExists(const char* levelName) {
  char path[1200];
  PathOf(levelName, path);
  struct stat st;
  return stat(path, &st) == 0;
}

bool SaveLevel(const CustomLevel* level, char (&path)[1200]) {
  PathOf(level->name, path);
  if (!MakeFolders(SavedLevelFolder())) return false;
  FILE* file = fopen(path, "w");
  if (!file) return false;
  const bool written = WriteCustomLevel(file, level);
  // fclose comes first so that the file is closed even when writing failed.
  return fclose(file) == 0 && written;
}
