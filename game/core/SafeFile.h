// Every file the game writes or reads from outside goes through here. A write goes to a
// temporary file beside the target, is flushed to the disk and renamed over it, so that a
// crash, a kill or a full disk leaves the old file or the new one, never part of one. Neither
// side follows a link at the file's own name, and a reader takes only a plain file of at most
// its format's size, so a FIFO, a device or a huge file costs nothing.
#pragma once

#include <cstddef>

enum FileWriteMode {
  FILE_NEW_ONLY,  // fails when anything has that name
  FILE_REPLACE,   // for a file the game made: replaces it, or makes it when absent
};

// Writes `size` bytes to `path`; null when written, else why not (one short phrase, such as
// "the disk is full" or "a file of that name exists").
const char* WriteFileSafely(const char* path, const void* bytes, size_t size, FileWriteMode mode);

// The phrase of a write refused because the name is taken, to tell that case apart.
extern const char kFileTaken[];

// Reads the whole plain file at `path` into `bytes` (at most `limit` bytes); null with its size
// in `size` when read, else why not: "cannot be read", "is a link, not a plain file", "is not a
// plain file" or "is too large".
const char* ReadFileSafely(const char* path, void* bytes, size_t limit, size_t* size);

// Whether a file can be made in `folder`: one is made and removed at once. Null when it can,
// else why not.
const char* FolderWritable(const char* folder);

// Removes the file, or gives it the name `to` (replacing what had it); each is on the disk (in
// the page: in the browser's store) when it returns. False when it could not be done.
bool RemoveFileSafely(const char* path);
bool MoveFileSafely(const char* path, const char* to);

// Whether anything (a file, a folder, a link, even a broken one) has that name.
bool PathTaken(const char* path);

// The player's own data folder, $XDG_DATA_HOME/farvane (~/.local/share/farvane by default),
// however long; null when neither XDG_DATA_HOME nor HOME names one.
const char* PlayerDataFolder();

// Every folder of the path, as mkdir -p makes them; false when one cannot be made.
bool MakeFolders(const char* path);
