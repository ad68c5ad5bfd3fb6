// The player's saved levels: files in $XDG_DATA_HOME/farvane/levels/ (~/.local/share by
// default), written and read only when the player asks.
#pragma once

#include "CustomLevel.h"

enum { SAVED_LEVELS = 64, SAVED_NAME_SIZE = 256 };

const char* SavedLevelFolder();
// The names of the saved levels' files, in order; their count.
int SavedLevelNames(char (*names)[SAVED_NAME_SIZE], int capacity);
// Reads the saved level of that file name; false, with a line, when it cannot be read.
bool ReadSavedLevel(const char* name, CustomLevel* level);
// Whether a level of that name is saved.
bool SavedLevelExists(const char* levelName);
// Writes the level as <its name>.level, making the folder if need be; the path written in
// `path`; false when it could not be written.
bool SaveLevel(const CustomLevel* level, char (&path)[1200]);
