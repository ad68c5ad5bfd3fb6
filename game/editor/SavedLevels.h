// The player's saved levels: files in $XDG_DATA_HOME/farvane/levels/ (~/.local/share by
// default), written and read only when the player asks, each through SafeFile.h.
#pragma once

#include "CustomLevel.h"

enum { SAVED_LEVELS = 1000, SAVED_NAME_SIZE = 256 };

// The folder, however long; null when neither XDG_DATA_HOME nor HOME names one.
const char* SavedLevelFolder();
// The line saying that levels cannot be saved for want of a folder.
extern const char kNoSavedLevelFolder[];
// The names of the saved levels' files, sorted as a person reads them (a number within a name
// by its value: "Level 2" before "Level 10"); their count, at most `capacity`.
int SavedLevelNames(char (*names)[SAVED_NAME_SIZE], int capacity);
// Reads the saved level of that file name; false, with a line, when it cannot be read.
bool ReadSavedLevel(const char* name, CustomLevel* level);

// Writes the level. `file` names its own file ("My_level.level"), which the save replaces;
// when it is empty the level gets a new file that replaces nothing, of its name or, when that
// is taken, its name and the first free number after it (written with that name), and `file`
// is set to it. `name` receives the name the level was saved under, `path` the path written or
// tried. Null when saved, else why not; a level that was not saved keeps `file` as it was.
const char* SaveLevel(const CustomLevel* level, char (&file)[SAVED_NAME_SIZE],
                      char (&name)[CUSTOM_NAME_SIZE], char (&path)[8192]);
