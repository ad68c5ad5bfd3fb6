#include "LevelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "KVSystem.h"
#include "RuleRandom.h"

// Type ids as they stand in a file.
enum {
  kStrip = 4,          // an electric strip: heavy, fully elastic, four frames
  kRandomStatic = 5,   // one of the static pictures 5 to 9
  kStaticPictures = 5,
  kRandomMovable = 6,  // one of the movable pictures 10 and 11
  kFirstMovable = 10,
  kMovablePictures = 2,
};
enum { kHeaderLimit = 256, kStripFrames = 4 };

// What a level can use: the levels span a few thousand units and their objects tens to
// hundreds. Outside these a size gives a mass of zero or infinity, and a position is
// somewhere the ship never goes.
static const float kMinSize = 1.0f, kMaxSize = 10000.0f, kMaxPosition = 100000.0f;

// A broken file would otherwise print a line per record; past this, the rest are counted.
enum { kLinesPerFile = 20 };

void LevelFileLost(LevelFileReport* report, const char* format, ...) {
  if (report->lines == kLinesPerFile) {
    ++report->more;
    return;
  }
  ++report->lines;
  char text[200];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  DebugPrintf("%s: %s\n", report->name, text);
}

void LevelFileReportEnd(const LevelFileReport* report) {
  if (report->more) DebugPrintf("%s: %d more records lost\n", report->name, report->more);
}

FILE* OpenInstanceFile(const char* path) {
  // Without blocking, so that a FIFO is refused rather than waited on; a directory opens for
  // reading but holds no records: both count as missing.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0) return nullptr;
  FILE* file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "r") : nullptr;
  if (!file) close(fd);
  return file;
}

// Discards up to and including the first '#', at most 256 characters; false when none came.
static bool SkipHeader(FILE* stream) {
  for (int i = 0; i < kHeaderLimit; ++i) {
    const int c = fgetc(stream);
    if (c == '#') return true;
    if (c == EOF) return i == 0;  // an empty file has nothing to lose
  }
  return false;
}

enum Field { kNumber, kEnd, kNotANumber };

// One whitespace-separated word. Read as a word and then converted, so that a number too
// large for its type is refused rather than read as whatever the library makes of it.
enum { kWordSize = 64 };
static Field ReadWord(FILE* stream, char (&word)[kWordSize]) {
  if (fscanf(stream, "%63s", word) != 1) return kEnd;
  return strlen(word) == kWordSize - 1 ? kNotANumber : kNumber;  // longer than any number
}

static Field ReadInt(FILE* stream, int* value) {
  char word[kWordSize];
  const Field f = ReadWord(stream, word);
  if (f != kNumber) return f;
  char* end;
  errno = 0;
  const long v = strtol(word, &end, 10);
  if (*end || end == word || errno || v < INT_MIN || v > INT_MAX) return kNotANumber;
  *value = (int)v;
  return kNumber;
}

static Field ReadFloat(FILE* stream, float* value) {
  char word[kWordSize];
  const Field f = ReadWord(stream, word);
  if (f != kNumber) return f;
  char* end;
  *value = strtof(word, &end);
  return *end || end == word ? kNotANumber : kNumber;
}

// Comparisons written so that NaN falls outside.
static bool UsableSize(float s) { return s >= kMinSize && s <= kMaxSize; }
static bool UsablePosition(float p) { return p >= -kMaxPosition && p <= kMaxPosition; }

bool ReadLevelRecord(FILE* stream, LevelFileReport* report, LevelRecord* record) {
  const int number = ++report->records;
  Field f = ReadInt(stream, &record->type);
  float v[4];  // width, height, x, y
  for (int i = 0; f == kNumber && i < 4; ++i) {
    f = ReadFloat(stream, &v[i]);
    if (f == kEnd) f = kNotANumber;  // cut short: the record has begun
  }
  if (f == kEnd) return false;
  if (f == kNotANumber) {
    LevelFileLost(report, "record %d is not five numbers; it and the rest of the file are skipped",
                  number);
    return false;
  }
  record->w = v[0];
  record->h = v[1];
  record->x = v[2];
  record->y = v[3];
  return true;
}

bool LevelRecordUsable(const LevelRecord& record, LevelFileReport* report) {
  if (!UsableSize(record.w) || !UsableSize(record.h)) {
    LevelFileLost(report, "record %d skipped: size %g x %g is outside %g to %g units",
                  report->records, record.w, record.h, kMinSize, kMaxSize);
    return false;
  }
  if (!UsablePosition(record.x) || !UsablePosition(record.y)) {
    LevelFileLost(report, "record %d skipped: position (%g, %g) is beyond %g units",
                  report->records, record.x, record.y, kMaxPosition);
    return false;
  }
  return true;
}

bool SkipLevelFileHeader(FILE* stream, LevelFileReport* report) {
  if (SkipHeader(stream)) return true;
  LevelFileLost(report, "no '#' in the first %d characters, which are skipped as the header",
                kHeaderLimit);
  return false;
}

void PlaceLevelRecord(const LevelRecord& record, LevelFileReport* report, GameObject* archetypes,
                      int archetypeCount, ObjectInstance* pool, int capacity) {
  int type = record.type;
  if (type == kRandomStatic) type = kRandomStatic + RuleRand() % kStaticPictures;
  else if (type == kRandomMovable) type = kFirstMovable + RuleRand() % kMovablePictures;
  // The archetype array has no entry past its end, and an entry never built has no mesh.
  if (type < 0 || type >= archetypeCount || !archetypes[type].pMesh) {
    LevelFileLost(report, "record %d skipped: type %d is no object of this level", report->records,
                  type);
    return;
  }
  if (!LevelRecordUsable(record, report)) return;
  const KVVec2 scale = {record.w, record.h};
  const KVVec2 pos = {record.x, record.y};
  const ObjectInstance* made =
      type == kStrip ? CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool,
                                      capacity, 0.0f, 1.0f, (float)kStripFrames)
                     : CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool,
                                      capacity, 1.0f, 0.5f, 1.0f);
  if (!made) LevelFileLost(report, "record %d skipped: no free slot", report->records);
}

void LoadInstanceFile(FILE* stream, const char* name, GameObject* archetypes, int archetypeCount,
                      ObjectInstance* pool, int capacity) {
  if (!stream) return;
  LevelFileReport report = {name, 0, 0, 0};
  SkipLevelFileHeader(stream, &report);
  LevelRecord record;
  while (ReadLevelRecord(stream, &report, &record)) {
    PlaceLevelRecord(record, &report, archetypes, archetypeCount, pool, capacity);
  }
  LevelFileReportEnd(&report);
}

void PlaceLevelRecords(const LevelRecord* records, int count, const char* name,
                       GameObject* archetypes, int archetypeCount, ObjectInstance* pool,
                       int capacity) {
  LevelFileReport report = {name, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    report.records = i + 1;
    PlaceLevelRecord(records[i], &report, archetypes, archetypeCount, pool, capacity);
  }
  LevelFileReportEnd(&report);
}
