#include "LevelFile.h"

#include <sys/stat.h>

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

namespace {
struct Report {
  const char* name;
  int lines;
  int more;
};
}  // namespace

static void Lost(Report* report, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Lost(Report* report, const char* format, ...) {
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

FILE* OpenInstanceFile(const char* path) {
  FILE* file = fopen(path, "r");
  struct stat st;
  // A directory opens for reading but holds no records: it counts as missing.
  if (file && (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode))) {
    fclose(file);
    file = nullptr;
  }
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

void LoadInstanceFile(FILE* stream, const char* name, GameObject* archetypes, int archetypeCount,
                      ObjectInstance* pool, int capacity) {
  if (!stream) return;
  Report report = {name, 0, 0};
  if (!SkipHeader(stream)) {
    Lost(&report, "no '#' in the first %d characters, which are skipped as the header",
         kHeaderLimit);
  }
  for (int record = 1;; ++record) {
    int type;
    Field f = ReadInt(stream, &type);
    if (f == kNumber) {
      if (type == kRandomStatic) type = kRandomStatic + RuleRand() % kStaticPictures;
      else if (type == kRandomMovable) type = kFirstMovable + RuleRand() % kMovablePictures;
    }
    float v[4];  // width, height, x, y
    for (int i = 0; f == kNumber && i < 4; ++i) {
      f = ReadFloat(stream, &v[i]);
      if (f == kEnd) f = kNotANumber;  // cut short: the record has begun
    }
    if (f == kEnd) break;
    if (f == kNotANumber) {
      Lost(&report, "record %d is not five numbers; it and the rest of the file are skipped",
           record);
      break;
    }
    const float w = v[0], h = v[1], x = v[2], y = v[3];

    // The archetype array has no entry past its end, and an entry never built has no mesh.
    if (type < 0 || type >= archetypeCount || !archetypes[type].pMesh) {
      Lost(&report, "record %d skipped: type %d is no object of this level", record, type);
      continue;
    }
    if (!UsableSize(w) || !UsableSize(h)) {
      Lost(&report, "record %d skipped: size %g x %g is outside %g to %g units", record, w, h,
           kMinSize, kMaxSize);
      continue;
    }
    if (!UsablePosition(x) || !UsablePosition(y)) {
      Lost(&report, "record %d skipped: position (%g, %g) is beyond %g units", record, x, y,
           kMaxPosition);
      continue;
    }
    const KVVec2 scale = {w, h};
    const KVVec2 pos = {x, y};
    const ObjectInstance* made =
        type == kStrip ? CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool,
                                        capacity, 0.0f, 1.0f, (float)kStripFrames)
                       : CreateInstance(type, &scale, &pos, nullptr, 0.0f, archetypes, pool,
                                        capacity, 1.0f, 0.5f, 1.0f);
    if (!made) Lost(&report, "record %d skipped: no free slot", record);
  }
  if (report.more) DebugPrintf("%s: %d more records lost\n", name, report.more);
}
