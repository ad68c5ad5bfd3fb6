/*
 * Reads, writes, exports and plays levels kept as text: a header of keyed lines ended by '#', then
 * records sorted by type into three pools of fixed size. Reading clears the level, parses the
 * header and adds the records; an unusable header refuses the whole level, while an unusable
 * record is only skipped. Exporting fills the same structure from a shipped level's definition and
 * files. Playing copies the level into static storage and points the custom level's row at it.
 */
#include "CustomLevel.h"

#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Enemies.h"
#include "KVSystem.h"

// Indexed with the result of CustomPoolOf, so each limit must stand at its own pool's number.
const int kCustomPoolRecords[CUSTOM_POOLS] = {CUSTOM_STATIC_RECORDS, CUSTOM_DYNAMIC_RECORDS,
                                              CUSTOM_ENEMY_RECORDS};

// The header's '#' comes within this many characters: twice the shipped files' limit, room
// for every key with the longest numbers.
enum { kHeaderLimit = 512 };
static const float kMaxOxygen = 3600.0f;
static const float kMaxPosition = 100000.0f;

// Gives -1 for a type outside the format; a caller must test for that before using the result as
// an index.
int CustomPoolOf(int type) {
  switch (type) {
    case CUSTOM_STRIP:
    case CUSTOM_FIXED:
    case 7:
    case 8:
    case 9:
    case CUSTOM_TANK:
    case CUSTOM_TUTORIAL: return CUSTOM_STATIC;
    case CUSTOM_CRATE:
    case TYPE_DYNAMIC_OBJECT_1:
    case TYPE_DYNAMIC_OBJECT_2: return CUSTOM_DYNAMIC;
    case CUSTOM_ENEMY_SHIP:
    case CUSTOM_CANNON: return CUSTOM_ENEMIES;
    default: return -1;
  }
}

bool CustomTypeResizes(int type) {
  return CustomPoolOf(type) == CUSTOM_STATIC && type != CUSTOM_TANK;
}

// Returns false with the level unchanged when the type is unknown or its pool is full.
bool CustomLevelAdd(CustomLevel* level, const LevelRecord& record) {
  const int pool = CustomPoolOf(record.type);
  if (pool < 0 || level->count[pool] == kCustomPoolRecords[pool]) return false;
  level->records[pool][level->count[pool]++] = record;
  return true;
}

void CustomLevelBlank(CustomLevel* level) {
  // Clearing first sets the record counts, the start point and the switches not named below to
  // zero or false.
  memset(level, 0, sizeof *level);
  strcpy(level->name, "New level");
  level->oxygen = 60.0f;
  level->keyCard = KVVec2{600.0f, 0.0f};
  level->escapePod = KVVec2{1200.0f, 0.0f};
  level->overview = KVVec2{600.0f, 0.0f};
  level->hasBeam = true;
}

// ---- Reading ----

static bool ParseFloat(const char* text, float* value, const char** rest) {
  char* end;
  // strtof sets errno on a range error but does not clear it on success, so an old error would
  // refuse a good number.
  errno = 0;
  *value = strtof(text, &end);
  // end == text means there was no number at all; "inf" and "nan" do parse and are refused by
  // isfinite.
  if (end == text || errno || !std::isfinite(*value)) return false;
  *rest = end;
  return true;
}

// A carriage return counts as blank, so files with Windows line ends read the same.
static bool AtLineEnd(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\r') ++text;
  return *text == '\0';
}

static bool ParsePoint(const char* text, KVVec2* p) {
  // Each ParseFloat moves `text` past its number: "12 -3" gives x 12 and y -3, while "12 -3 4"
  // fails at the end of the line.
  if (!ParseFloat(text, &p->x, &text) || !ParseFloat(text, &p->y, &text) || !AtLineEnd(text)) {
    return false;
  }
  return std::fabs(p->x) <= kMaxPosition && std::fabs(p->y) <= kMaxPosition;
}

static bool ParseSwitch(const char* text, bool* on) {
  while (*text == ' ' || *text == '\t') ++text;
  // Looking past the digit refuses values such as "10".
  if ((text[0] == '0' || text[0] == '1') && AtLineEnd(text + 1)) {
    *on = text[0] == '1';
    return true;
  }
  return false;
}

// The header's lines; false, with one line, when the level cannot be used.
static bool ParseHeader(char* header, const char* name, CustomLevel* level) {
  // One bit for each key whose absence matters: four are required, and a missing overview is
  // worked out at the end.
  enum { kVersion = 1, kOxygen = 2, kKeyCard = 4, kPod = 8, kOverview = 16 };
  int seen = 0;
  // strtok cuts `header` in place and keeps its position in hidden state, so nothing called from
  // this loop may use strtok itself.
  for (char* line = strtok(header, "\n"); line; line = strtok(nullptr, "\n")) {
    while (*line == ' ' || *line == '\t') ++line;
    if (AtLineEnd(line)) continue;
    // Splits the line in place: "oxygen 90" becomes the key "oxygen" and the value "90". With no
    // blank after the key, the value is the empty string at its end.
    char* value = line + strcspn(line, " \t");
    if (*value) *value++ = '\0';
    while (*value == ' ' || *value == '\t') ++value;
    bool ok = true;
    if (strcmp(line, "version") == 0) {
      char* end;
      const long v = strtol(value, &end, 10);
      if (end == value || !AtLineEnd(end)) {
        ok = false;
      } else if (v != CUSTOM_LEVEL_VERSION) {
        DebugPrintf("%s: a level of format version %ld; this game reads version %d\n", name, v,
                    CUSTOM_LEVEL_VERSION);
        return false;
      }
      seen |= kVersion;
    } else if (strcmp(line, "name") == 0) {
      // The length is cut to the buffer before blanks are trimmed, so a cut just after a space
      // leaves no blank at the end.
      size_t n = strcspn(value, "\r");
      if (n >= CUSTOM_NAME_SIZE) n = CUSTOM_NAME_SIZE - 1;
      while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\t')) --n;
      memcpy(level->name, value, n);
      level->name[n] = '\0';
      // The name is drawn with the menu font, which has printable ASCII only.
      for (char* c = level->name; *c; ++c) {
        if (*c < ' ' || *c > '~') *c = '?';
      }
    } else if (strcmp(line, "oxygen") == 0) {
      const char* rest;
      ok = ParseFloat(value, &level->oxygen, &rest) && AtLineEnd(rest) && level->oxygen >= 1.0f &&
           level->oxygen <= kMaxOxygen;
      seen |= kOxygen;
    } else if (strcmp(line, "start") == 0) {
      ok = ParsePoint(value, &level->start);
    } else if (strcmp(line, "keycard") == 0) {
      ok = ParsePoint(value, &level->keyCard);
      seen |= kKeyCard;
    } else if (strcmp(line, "pod") == 0) {
      ok = ParsePoint(value, &level->escapePod);
      seen |= kPod;
    } else if (strcmp(line, "overview") == 0) {
      ok = ParsePoint(value, &level->overview);
      seen |= kOverview;
    } else if (strcmp(line, "beam") == 0) {
      ok = ParseSwitch(value, &level->hasBeam);
    } else if (strcmp(line, "enemies") == 0) {
      ok = ParseSwitch(value, &level->hasEnemies);
    } else if (strcmp(line, "tutorial") == 0) {
      level->mouseTutorial = strncmp(value, "mouse", 5) == 0 && AtLineEnd(value + 5);
      ok = level->mouseTutorial || (strncmp(value, "keyboard", 8) == 0 && AtLineEnd(value + 8));
    } else {
      DebugPrintf("%s: the header's line '%.40s' is not known; it is skipped\n", name, line);
    }
    if (!ok) {
      DebugPrintf("%s: the header's %.20s '%.40s' cannot be used; the level is not read\n", name,
                  line, value);
      return false;
    }
  }
  if ((seen & (kVersion | kOxygen | kKeyCard | kPod)) != (kVersion | kOxygen | kKeyCard | kPod)) {
    DebugPrintf("%s: not a Farvane level: the header needs version, oxygen, keycard and pod\n",
                name);
    return false;
  }
  if (!(seen & kOverview)) {
    // The mean of the three points: start (0, 0), key card (600, 0) and pod (1200, 0) give (600,
    // 0). A start the header left out counts as (0, 0). This must wait until all lines are read,
    // as the keys come in any order.
    level->overview = KVVec2{(level->keyCard.x + level->escapePod.x + level->start.x) / 3.0f,
                             (level->keyCard.y + level->escapePod.y + level->start.y) / 3.0f};
  }
  return true;
}

bool ReadCustomLevel(FILE* stream, const char* name, CustomLevel* level) {
  memset(level, 0, sizeof *level);
  if (!stream) {
    DebugPrintf("%s: cannot be read\n", name);
    return false;
  }
  char header[kHeaderLimit + 1];
  int n = 0;
  for (int c; n < kHeaderLimit && (c = fgetc(stream)) != EOF && c != '#';) {
    // A zero byte would end the string early and hide the lines after it from strtok, so it
    // becomes a space.
    header[n++] = (char)(c == '\0' ? ' ' : c);
  }
  header[n] = '\0';
  // The loop can end without a '#' in two ways: the buffer filled up or the file ran out. A '#' as
  // the 512th character is still found, with n at 511.
  if (n == kHeaderLimit || feof(stream)) {
    DebugPrintf("%s: not a Farvane level: no '#' in the first %d characters\n", name, kHeaderLimit);
    return false;
  }
  strcpy(level->name, "Untitled");
  level->hasBeam = false;
  if (!ParseHeader(header, name, level)) return false;

  LevelFileReport report = {name, 0, 0, 0};
  LevelRecord record;
  while (ReadLevelRecord(stream, &report, &record)) {
    const int pool = CustomPoolOf(record.type);
    // Enemy records are accepted only when the header switched enemies on; otherwise they are
    // reported and dropped like unknown types.
    const bool ofThisLevel = pool == CUSTOM_STATIC || pool == CUSTOM_DYNAMIC ||
                             (pool == CUSTOM_ENEMIES && level->hasEnemies);
    if (!ofThisLevel) {
      LevelFileLost(&report, "record %d skipped: type %d is no object of this level",
                    report.records, record.type);
    } else if (LevelRecordUsable(record, &report) && !CustomLevelAdd(level, record)) {
      // The type was checked above, so a failed add can only mean that the pool is full.
      LevelFileLost(&report, "record %d skipped: no free slot", report.records);
    }
  }
  LevelFileReportEnd(&report);
  return true;
}

bool ReadCustomLevelText(const char* text, size_t size, const char* name, CustomLevel* level) {
  // Refused before fmemopen, because C libraries differ on a buffer of size 0.
  if (size == 0) {
    DebugPrintf("%s: not a Farvane level: it is empty\n", name);
    memset(level, 0, sizeof *level);
    return false;
  }
  // The cast only suits fmemopen's signature, as mode "r" does not write to the buffer. A failed
  // open passes null on, which ReadCustomLevel reports.
  FILE* stream = fmemopen(const_cast<char*>(text), size, "r");
  const bool read = ReadCustomLevel(stream, name, level);
  if (stream) fclose(stream);
  return read;
}

// ---- Writing ----

// The shortest text that reads back as the same float.
static void FormatNumber(char (&text)[32], float v) {
  // Nine significant digits tell any two floats apart, so a finite value matches by the last pass.
  // 0.1f already matches at 6 and is written as "0.1".
  for (int digits = 6; digits <= 9; ++digits) {
    snprintf(text, sizeof text, "%.*g", digits, (double)v);
    if (strtof(text, nullptr) == v) return;
  }
}

namespace {
// Appends to a fixed buffer; `fits` turns false once anything did not.
struct Text {
  char* at;
  size_t left;
  bool fits;
  // The attribute counts the hidden `this` as argument 1, which makes the format argument 2.
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(at, left, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs without its terminator, so n == left is
    // already one too many. Setting `left` to 0 makes later calls fail too, so nothing is appended
    // after a gap.
    if (n < 0 || (size_t)n >= left) {
      fits = false;
      left = 0;
      return;
    }
    at += n;
    left -= (size_t)n;
  }
  void Point(const char* key, KVVec2 p) {
    char x[32], y[32];
    FormatNumber(x, p.x);
    FormatNumber(y, p.y);
    Add("%s %s %s\n", key, x, y);
  }
};
}  // namespace

size_t CustomLevelText(const CustomLevel* level, char* text, size_t capacity) {
  Text t = {text, capacity, capacity > 0};
  char oxygen[32];
  FormatNumber(oxygen, level->oxygen);
  // Each key that ParseHeader knows is written, the overview included, so reading the text back
  // falls on no default.
  t.Add("version %d\nname %s\noxygen %s\n", CUSTOM_LEVEL_VERSION, level->name, oxygen);
  t.Point("start", level->start);
  t.Point("keycard", level->keyCard);
  t.Point("pod", level->escapePod);
  t.Point("overview", level->overview);
  t.Add("beam %d\nenemies %d\ntutorial %s\n#\n", level->hasBeam, level->hasEnemies,
        level->mouseTutorial ? "mouse" : "keyboard");
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    for (int i = 0; i < level->count[pool]; ++i) {
      const LevelRecord& r = level->records[pool][i];
      char v[4][32];
      FormatNumber(v[0], r.w);
      FormatNumber(v[1], r.h);
      FormatNumber(v[2], r.x);
      FormatNumber(v[3], r.y);
      t.Add("%d %s %s %s %s\n", r.type, v[0], v[1], v[2], v[3]);
    }
  }
  // 0 can stand for failure because a text that fits has at least its header.
  return t.fits ? capacity - t.left : 0;
}

bool WriteCustomLevel(FILE* stream, const CustomLevel* level) {
  static char text[CUSTOM_FILE_LIMIT];
  const size_t n = CustomLevelText(level, text, sizeof text);
  // n is 0 when the text outgrew the buffer. The flush brings out write errors that would
  // otherwise stay hidden in the stream's buffer.
  return n > 0 && fwrite(text, 1, n, stream) == n && fflush(stream) == 0;
}

// ---- The shipped levels ----

// Every record of a shipped file into the level, enemies' types made the format's.
static bool ExportFile(const char* path, bool enemies, CustomLevel* level) {
  FILE* file = OpenInstanceFile(path);
  if (!file) {
    DebugPrintf("%s: cannot be read\n", path);
    return false;
  }
  LevelFileReport report = {path, 0, 0, 0};
  SkipLevelFileHeader(file, &report);
  LevelRecord record;
  while (ReadLevelRecord(file, &report, &record)) {
    // Done before the add, which picks the pool by the format's type numbers. Anything but
    // ENEMY_SHIP becomes a cannon.
    if (enemies) record.type = record.type == ENEMY_SHIP ? CUSTOM_ENEMY_SHIP : CUSTOM_CANNON;
    if (!CustomLevelAdd(level, record)) {
      LevelFileLost(&report, "record %d skipped: no free slot", report.records);
    }
  }
  LevelFileReportEnd(&report);
  fclose(file);
  return true;
}

bool ExportShippedLevel(GameState state, CustomLevel* level) {
  const LevelDef* L = LevelDefOf(state);
  // The level is cleared even when the state has no level to export and the call returns false.
  memset(level, 0, sizeof *level);
  if (!L || state == STATE_LEVEL_CUSTOM) return false;
  snprintf(level->name, sizeof level->name, "Level %d", state - STATE_LEVEL1 + 1);
  level->oxygen = L->oxygen;
  level->start = L->start;
  level->keyCard = L->keyCard;
  level->escapePod = L->escapePod;
  level->overview = L->overviewCentre;
  level->hasBeam = L->hasBeam;
  level->hasEnemies = L->hasEnemies;
  level->mouseTutorial = state == STATE_LEVEL2;
  // A file that cannot be opened ends the export with the level partly filled. The dynamic file is
  // optional, and the enemies' file is read only for levels that have enemies.
  if (!ExportFile(L->staticFile, false, level)) return false;
  if (L->dynamicFile && !ExportFile(L->dynamicFile, false, level)) return false;
  return !L->hasEnemies || ExportFile(kLevelEnemyFile, true, level);
}

// ---- Playing ----

static CustomLevel sPlayed;

void CustomLevelPlay(const CustomLevel* level, bool fromEditor, KVVec2 start) {
  // The copy frees the caller to change its own level while this one is played. The pointer from
  // CustomLevelPlayed may be passed back in, and then there is nothing to copy.
  if (level != &sPlayed) sPlayed = *level;
  LevelDef* L = CustomLevelRow(sPlayed.mouseTutorial);
  L->keyCard = sPlayed.keyCard;
  L->escapePod = sPlayed.escapePod;
  L->overviewCentre = sPlayed.overview;
  L->oxygen = sPlayed.oxygen;
  L->hasBeam = sPlayed.hasBeam;
  L->hasEnemies = sPlayed.hasEnemies;
  // Taken from the argument and not from sPlayed.start, so play can begin elsewhere without
  // changing the stored level.
  L->start = start;
  L->tour = !fromEditor;
  L->escapeLeaves = fromEditor;
  L->continueTo = fromEditor ? STATE_EDITOR : STATE_MAIN_MENU;
  // The row refers to sPlayed's arrays instead of holding records of its own, so another call
  // changes them under it.
  L->staticRecords = LevelRecords{sPlayed.records[CUSTOM_STATIC], sPlayed.count[CUSTOM_STATIC]};
  L->dynamicRecords = LevelRecords{sPlayed.records[CUSTOM_DYNAMIC], sPlayed.count[CUSTOM_DYNAMIC]};
  // The enemies' pool knows its objects as ship 0 and cannon 1.
  static LevelRecord enemies[CUSTOM_ENEMY_RECORDS];
  // Enemy records may be stored while the switch is off; the count of 0 keeps them out of play.
  const int n = sPlayed.hasEnemies ? sPlayed.count[CUSTOM_ENEMIES] : 0;
  for (int i = 0; i < n; ++i) {
    // Types are changed in this second array only. Changing them in sPlayed would break a replay
    // of the same level, which translates them again.
    enemies[i] = sPlayed.records[CUSTOM_ENEMIES][i];
    enemies[i].type = enemies[i].type == CUSTOM_ENEMY_SHIP ? ENEMY_SHIP : ENEMY_CANNON;
  }
  L->enemyRecords = LevelRecords{enemies, n};
}

void CustomLevelPlay(const CustomLevel* level) { CustomLevelPlay(level, false, level->start); }

const CustomLevel* CustomLevelPlayed() { return &sPlayed; }
