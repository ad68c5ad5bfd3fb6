/*
 * Keeps the settings, the unlocked levels, the wins and the best runs in one text file in the
 * player's data folder, and restores them from it. ProgressLoad reads the file in two passes of
 * Read, one to check and one to apply, then takes a snapshot with Now. ProgressKeep compares a new
 * snapshot with that one and, when something differs, writes the whole file again from Text. Text
 * and Read are two halves of one format, so a new setting has to go into both, and into Kept and
 * Now as well. Once a newer game's file has been seen, ProgressKeep writes nothing.
 */
#include "Progress.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Assist.h"
#include "Audio.h"
#include "Controls.h"
#include "KVSystem.h"
#include "Replay.h"
#include "SafeFile.h"
#include "Settings.h"

const char kProgressHint[] = "To keep your wins and settings: Options, REMEMBER PROGRESS";

namespace {

// The file's format; a file naming a higher one is of a newer game. Format 2 added the assist
// and the timer switch, and a level's assisted best beside its unassisted one; a format 1 file
// still reads, the two as they start.
enum { kFormat = 2, kOldestFormat = 1, kSlots = 3 };
const char kFirstLine[] = "farvane progress ";

// Everything kept, to see at a glance whether anything changed.
struct Kept {
  int remember, fullScreen, muted, ghost, steady, beamToggle;  // ints: no padding to compare
  int unlocked, music, effects, touchSize, leftHanded, assist, showTimer;
  int keys[ACTION_COUNT];
  BestWinRecord wins[kSlots];
  // A count of changes to the best runs, which spares comparing the runs themselves.
  unsigned bests;
};

Kept sLast;
// False until a snapshot exists; the next ProgressKeep then skips the comparison and goes on.
bool sLastTaken;
bool sNewerFile;  // a newer game's file is there: left alone
bool sHintSaid;

Kept Now() {
  Kept k;
  k.remember = gRememberProgress;
  k.fullScreen = gFullScreen;
  k.muted = gSoundMuted;
  k.ghost = gGhostShown;
  k.steady = gSteadyLights;
  k.beamToggle = BeamToggle();
  k.unlocked = gLevelsUnlocked;
  k.music = gMusicVolume;
  k.effects = gEffectsVolume;
  k.touchSize = gTouchSize;
  k.leftHanded = gTouchLeftHanded;
  k.assist = AssistCode(gAssist);
  k.showTimer = gShowTimer;
  for (int a = 0; a < ACTION_COUNT; ++a) k.keys[a] = ActionKey((Action)a);
  // Levels count from 1, the slots here from 0.
  for (int l = 0; l < kSlots; ++l) k.wins[l] = BestWin(l + 1);
  k.bests = ReplayBestChanges();
  return k;
}

// A float's bits, so that a time reads back exactly as it was.
uint32_t Bits(float f) {
  // Copied byte by byte, since reading a float through an integer pointer is undefined in C++.
  uint32_t u;
  memcpy(&u, &f, sizeof u);
  return u;
}
float FromBits(uint32_t u) {
  float f;
  memcpy(&f, &u, sizeof f);
  return f;
}

void Hex(std::string* out, const uint8_t* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < size; ++i) {
    // The high half goes first: the byte 63 becomes "3f".
    out->push_back(kDigits[bytes[i] >> 4]);
    out->push_back(kDigits[bytes[i] & 15]);
  }
}

// Takes lower case only, which is what Hex and %08x write; -1 marks anything else.
int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Hex digits into bytes; false on anything else or an odd count.
bool Unhex(const char* text, size_t length, std::vector<uint8_t>* out) {
  if (length % 2) return false;
  out->resize(length / 2);
  for (size_t i = 0; i < length; i += 2) {
    // "3f" gives 3 and 15, and 3 << 4 | 15 is 63. On a bad digit `out` is left partly filled, so
    // it is of use only after true.
    const int hi = Nibble(text[i]), lo = Nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    (*out)[i / 2] = (uint8_t)(hi << 4 | lo);
  }
  return true;
}

std::string Text() {
  std::string t;
  char line[256];
  // The block ends in "keys" without a line end, because the loop below adds the keys to that
  // line. snprintf cuts off at 255 characters, so further settings must still fit in `line`.
  snprintf(line, sizeof line,
           "%s%d\nunlocked %d\nfullscreen %d\nmute %d\nmusic %d\neffects %d\nshowghost %d\n"
           "steadylights %d\nbeamtoggle %d\ntouchsize %d\nlefthanded %d\nassist %d\n"
           "showtimer %d\nkeys",
           kFirstLine, kFormat, gLevelsUnlocked, gFullScreen, gSoundMuted, gMusicVolume,
           gEffectsVolume, gGhostShown, gSteadyLights, BeamToggle(), gTouchSize, gTouchLeftHanded,
           AssistCode(gAssist), gShowTimer);
  t += line;
  for (int a = 0; a < ACTION_COUNT; ++a) {
    snprintf(line, sizeof line, " %d", ActionKey((Action)a));
    t += line;
  }
  t += '\n';
  for (int l = 0; l < kSlots; ++l) {
    const BestWinRecord win = BestWin(l + 1);
    // A level not yet won gets no line, and Read refuses a win of 0 stars.
    if (win.stars <= 0) continue;
    // A time of 90.5 seconds is written as 42b50000, its exact bits, where a decimal number could
    // be rounded.
    snprintf(line, sizeof line, "win %d %d %08x\n", l + 1, win.stars, (unsigned)Bits(win.seconds));
    t += line;
  }
  static std::vector<uint8_t> bytes(REPLAY_FILE_MOST);
  // One counter for level and kind: with two kinds, 5 is slot 2, kind 1. A best takes three lines,
  // best, replay and track, and Read relies on that order.
  for (int at = 0; at < kSlots * REPLAY_BEST_KINDS; ++at) {
    const int slot = at / REPLAY_BEST_KINDS;
    int firstPlay;
    AttemptSummary summary;
    const Replay* run = ReplayBestKept(slot, at % REPLAY_BEST_KINDS, &firstPlay, &summary);
    if (!run) continue;
    snprintf(line, sizeof line, "best %d %d %d %08x %08x %08x\nreplay ", slot + 1, firstPlay,
             summary.stars, (unsigned)Bits(summary.seconds), (unsigned)Bits(summary.oxygenLeft),
             (unsigned)Bits(summary.keySeconds));
    t += line;
    Hex(&t, bytes.data(), ReplayEncode(*run, bytes.data()));
    // Where the ship was at each step: the ghost, which the replay's file leaves out.
    t += "\ntrack ";
    // Each step takes 24 digits, three floats of 8, which are the 12 bytes a step that Read checks
    // for.
    for (int s = 0; s < run->steps; ++s) {
      const ReplayStep& step = run->step[s];
      snprintf(line, sizeof line, "%08x%08x%08x", (unsigned)Bits(step.shipX),
               (unsigned)Bits(step.shipY), (unsigned)Bits(step.shipDir));
      t += line;
    }
    t += '\n';
  }
  // Lets Read tell a complete file from one cut short at the end of a line.
  t += "end\n";
  return t;
}

// The most a file can hold: its settings and two best runs of the longest kind for each level.
const size_t kFileMost = 4096 + kSlots * REPLAY_BEST_KINDS * (64 + 2 * (size_t)REPLAY_FILE_MOST + 24 * (size_t)REPLAY_MOST_STEPS);

// One pass over the file's lines; with `apply` false it only checks them, so that a damaged
// file changes nothing.
bool Read(const char* text, size_t size, int format, bool apply, Replay& run) {
  std::vector<uint8_t> bytes;
  const char* at = text;
  const char* end = text + size;
  bool ended = false;
  // Starts from the present values, so a setting without a line, such as the assist in a format 1
  // file, stays as it is.
  Kept k = Now();
  int haveBest = -1, firstPlay = 0;
  AttemptSummary summary{};
  bool first = true;
  while (at < end) {
    const char* eol = (const char*)memchr(at, '\n', (size_t)(end - at));
    // Refuses a last line without its line end, and any line after "end".
    if (!eol || ended) return false;
    const std::string line(at, eol);
    at = eol + 1;
    if (first) {
      first = false;
      continue;  // the first line: checked before
    }
    int n = 0;
    unsigned u1, u2;
    char word[16];
    // %n tells how far the word reached, and so where its values begin. An empty line has no word
    // and fails.
    if (sscanf(line.c_str(), "%15s%n", word, &n) != 1) return false;
    const char* rest = line.c_str() + n;
    int value, tail = 0;
    // Exactly one number up to the end of the line: " 3" passes, " 3x" and " 3 4" do not.
    const bool one = sscanf(rest, " %d%n", &value, &tail) == 1 && rest[tail] == '\0';
    const bool flag = one && (value == 0 || value == 1);
    // A value out of range matches no branch and falls to the last else, so "unlocked 4" makes the
    // whole file fail, as an unknown word does.
    if (!strcmp(word, "unlocked") && one && value >= 1 && value <= 3) k.unlocked = value;
    else if (!strcmp(word, "fullscreen") && flag) k.fullScreen = value;
    else if (!strcmp(word, "mute") && flag) k.muted = value;
    else if (!strcmp(word, "music") && one && value >= 0 && value <= VOLUME_STEPS) k.music = value;
    else if (!strcmp(word, "effects") && one && value >= 0 && value <= VOLUME_STEPS) k.effects = value;
    else if (!strcmp(word, "showghost") && flag) k.ghost = value;
    else if (!strcmp(word, "steadylights") && flag) k.steady = value;
    else if (!strcmp(word, "beamtoggle") && flag) k.beamToggle = value;
    else if (!strcmp(word, "touchsize") && one && value >= 0 && value < TOUCH_SIZES)
      k.touchSize = value;
    else if (!strcmp(word, "lefthanded") && flag) k.leftHanded = value;
    else if (!strcmp(word, "assist") && format >= 2 && one && value >= 0 &&
             value < ASSIST_CODES)
      k.assist = value;
    else if (!strcmp(word, "showtimer") && format >= 2 && flag) k.showTimer = value;
    else if (!strcmp(word, "keys")) {
      const char* p = rest;
      // Needs exactly ACTION_COUNT numbers, in the order of the actions; one too few or too many
      // fails.
      for (int i = 0; i < ACTION_COUNT; ++i) {
        int used = 0;
        if (sscanf(p, " %d%n", &k.keys[i], &used) != 1) return false;
        p += used;
      }
      if (*p) return false;
    } else if (!strcmp(word, "win")) {
      // Here `value` is the level and `n` the stars, both 1 to 3.
      if (sscanf(rest, " %d %d %8x%n", &value, &n, &u1, &tail) != 3 || rest[tail] ||
          value < 1 || value > kSlots || n < 1 || n > 3)
        return false;
      k.wins[value - 1] = BestWinRecord{n, FromBits(u1)};
    } else if (!strcmp(word, "best")) {
      // Format 1 kept no key card's split: such a best shows none.
      unsigned u3 = Bits(-1.0f);
      const int fields = format >= 2 ? 6 : 5;
      if (haveBest >= 0 ||
          (format >= 2 ? sscanf(rest, " %d %d %d %8x %8x %8x%n", &value, &firstPlay, &n, &u1, &u2,
                                &u3, &tail)
                       : sscanf(rest, " %d %d %d %8x %8x%n", &value, &firstPlay, &n, &u1, &u2,
                                &tail)) != fields ||
          rest[tail] || value < 1 || value > kSlots || n < 1 || n > 3)
        return false;
      // From here until its track line a best is open. Another best before then, or the end of the
      // file, is refused.
      haveBest = value - 1;
      summary = AttemptSummary{true, FromBits(u1), FromBits(u2), n, FromBits(u3)};
    } else if (!strcmp(word, "replay")) {
      // The replay must be a won run of the level its best line names, and firstPlay must be one
      // of its steps.
      if (haveBest < 0 || *rest != ' ' || !Unhex(rest + 1, strlen(rest + 1), &bytes) ||
          ReplayDecode(bytes.data(), bytes.size(), &run) || run.end != REPLAY_WON ||
          run.level != haveBest + 1 || firstPlay < 0 || firstPlay >= run.steps)
        return false;
    } else if (!strcmp(word, "track")) {
      if (haveBest < 0 || *rest != ' ' || !Unhex(rest + 1, strlen(rest + 1), &bytes) ||
          bytes.size() != 12 * (size_t)run.steps || run.level != haveBest + 1)
        return false;
      for (int s = 0; s < run.steps; ++s) {
        uint32_t v[3];
        for (int i = 0; i < 3; ++i) {
          const uint8_t* b = &bytes[(size_t)s * 12 + (size_t)i * 4];
          // Highest byte first, as %08x writes it: 42 b5 00 00 becomes 0x42b50000, which is 90.5.
          v[i] = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
        }
        run.step[s].shipX = FromBits(v[0]);
        run.step[s].shipY = FromBits(v[1]);
        run.step[s].shipDir = FromBits(v[2]);
      }
      // Only now is the run complete, with the ship's places that the replay leaves out.
      if (apply) ReplayBestRestore(haveBest, run, firstPlay, summary);
      haveBest = -1;
      // No level is 0, so the next track line fails unless a replay of its own has been read
      // first.
      run.level = 0;
    } else if (!strcmp(word, "end") && !*rest) {
      ended = true;
    } else {
      return false;
    }
  }
  if (!ended || haveBest >= 0) return false;
  // The last check, and the only one that changes something: the same keys are set again.
  if (!apply) return SetBindings(k.keys);
  // The file is written only while this setting is on, so it has no line of its own: the file
  // being there says it.
  gRememberProgress = true;
  gLevelsUnlocked = k.unlocked;
  // A page enters full screen only at the player's gesture: there the tab's own state holds.
  if (!KVSysFullScreenEndsAlone()) gFullScreen = k.fullScreen;
  AudioSetMuted(k.muted);
  gGhostShown = k.ghost;
  gSteadyLights = k.steady;
  SetBeamToggle(k.beamToggle);
  gMusicVolume = k.music;
  gEffectsVolume = k.effects;
  gTouchSize = k.touchSize;
  gTouchLeftHanded = k.leftHanded;
  AssistFromCode(k.assist, &gAssist);
  gShowTimer = k.showTimer;
  StepVolume(&gMusicVolume, 0, false);
  SetBindings(k.keys);
  for (int l = 0; l < kSlots; ++l) RecordWin(l + 1, k.wins[l].stars, k.wins[l].seconds);
  return true;
}

}  // namespace

const char* ProgressPath() {
  // Static, so the returned pointer outlives the call; the next call writes the string again.
  static std::string path;
  const char* folder = PlayerDataFolder();
  if (!folder) return nullptr;
  path = std::string(folder) + "/progress.txt";
  return path.c_str();
}

void ProgressLoad() {
  sLastTaken = false;
  sNewerFile = false;
  const char* path = ProgressPath();
  // With no folder or no file the game keeps its starting values, and no snapshot is taken.
  if (!path || !PathTaken(path)) return;
  std::vector<char> text(kFileMost);
  size_t size = 0;
  const char* why = ReadFileSafely(path, text.data(), text.size(), &size);
  int format = 0, n = 0;
  const size_t head = sizeof kFirstLine - 1;
  // The first line must be the fixed words, a number and a line end. In "farvane progress 2" the
  // words take 17 characters, the number 1, and the line end is looked for at 18. The number is
  // scanned from a short copy because sscanf needs a terminated string.
  const bool ours = !why && size > head && !memcmp(text.data(), kFirstLine, head) &&
                    sscanf(std::string(text.data() + head, std::min(size - head, (size_t)16)).c_str(),
                           "%d%n", &format, &n) == 1 && text[head + n] == '\n';
  if (ours && format > kFormat) {
    printf("%s is from a newer Farvane: it is left as it is, and nothing is kept this run\n", path);
    sNewerFile = true;
    return;
  }
  // A best run's room only while the file is read: the page's memory starts small.
  std::unique_ptr<Replay> run(new Replay);
  if (ours && format >= kOldestFormat && Read(text.data(), size, format, false, *run)) {
    Read(text.data(), size, format, true, *run);
  } else {
    const std::string aside = std::string(path) + ".bad";
    printf("%s %s; it is set aside as %s and the game starts as new\n", path,
           why ? why : ours ? "is damaged" : "is not a Farvane progress file", aside.c_str());
    MoveFileSafely(path, aside.c_str());
  }
  // Taken after the values are in place, so the next ProgressKeep does not write back what was
  // just read.
  sLast = Now();
  sLastTaken = true;
}

void ProgressKeep() {
  const Kept now = Now();
  // Nothing has changed, so the file is not touched; this makes frequent calls cheap.
  if (sLastTaken && !memcmp(&now, &sLast, sizeof now)) return;
  // Must be read before sLast is overwritten on the next line.
  const bool had = sLastTaken && sLast.remember;
  // Stored before the write is tried, so a failed write is reported once and tried again at the
  // next change, not at every call.
  sLast = now;
  sLastTaken = true;
  const char* path = ProgressPath();
  if (sNewerFile || !path) return;
  if (!now.remember) {
    // Switching the setting off removes the file. If it was off in the last snapshot too, or there
    // was none, a file that is there is left.
    if (had) RemoveFileSafely(path);
    return;
  }
  if (!MakeFolders(PlayerDataFolder())) {
    printf("Progress cannot be kept: the folder %s cannot be made\n", PlayerDataFolder());
    return;
  }
  const std::string text = Text();
  // The file is replaced as a whole; a result other than null is the reason it failed.
  const char* why = WriteFileSafely(path, text.data(), text.size(), FILE_REPLACE);
  if (why) printf("Progress could not be kept in %s: %s\n", path, why);
}

// Asking uses the hint up: it answers true once in a run, and only while progress is not being
// kept.
bool ProgressHintDue() {
  if (gRememberProgress || sHintSaid) return false;
  sHintSaid = true;
  return true;
}
