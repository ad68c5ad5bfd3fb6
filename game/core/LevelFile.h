// Level layout files: free text up to the first '#', then records of five numbers
// (type, width, height, x, y), each creating one instance.
#pragma once

#include <cstdio>

#include "GameObject.h"

// One record as it stands in a file.
struct LevelRecord {
  int type;
  float w, h, x, y;
};

// Records read ahead, as a custom level holds them.
struct LevelRecords {
  const LevelRecord* records;
  int count;
};

// Lines about one file's lost records: at most 20, then a count of the rest.
struct LevelFileReport {
  const char* name;  // printed before each line
  int lines;
  int more;
  int records;  // records met so far: the number of the last one
};
void LevelFileLost(LevelFileReport* report, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The count of the lines held back, if any.
void LevelFileReportEnd(const LevelFileReport* report);

// Opens a level file for reading; null when it is missing, unreadable or not a plain file.
FILE* OpenInstanceFile(const char* path);

// Reads records from the stream's current position into the pool until one cannot be read
// whole. Type 5 picks one of the static pictures 5 to 9 at random, type 6 one of the movable
// pictures 10 and 11. Every record lost gets one line naming `name` and the record: one
// naming an archetype that was not built, with a size outside 1 to 10000 units or a position
// beyond 100000 units, past the pool's free slots (reading goes on to the end), or cut short
// or not a number (reading stops); so does a file without its '#'. Past 20 such lines one
// more counts the rest. A null stream reads nothing.
void LoadInstanceFile(FILE* stream, const char* name, GameObject* archetypes, int archetypeCount,
                      ObjectInstance* pool, int capacity);

// The parts of LoadInstanceFile, for readers of other files of records: the header skipped
// (false, with a line, when no '#' came); the next record (false at the end, or with a line
// when it is cut short or not five numbers); whether its size and position are usable (with a
// line when not); and one record placed in the pool as LoadInstanceFile places it.
bool SkipLevelFileHeader(FILE* stream, LevelFileReport* report);
bool ReadLevelRecord(FILE* stream, LevelFileReport* report, LevelRecord* record);
bool LevelRecordUsable(const LevelRecord& record, LevelFileReport* report);
void PlaceLevelRecord(const LevelRecord& record, LevelFileReport* report, GameObject* archetypes,
                      int archetypeCount, ObjectInstance* pool, int capacity);
// Records read ahead, placed as LoadInstanceFile would place them from a file.
void PlaceLevelRecords(const LevelRecord* records, int count, const char* name,
                       GameObject* archetypes, int archetypeCount, ObjectInstance* pool,
                       int capacity);
