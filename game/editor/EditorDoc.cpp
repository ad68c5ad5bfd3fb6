/*
 * Holds the one level being edited and its selection, and carries out the edits on them. An edit
 * that can be refused checks first, then EditorDocStep stores the old level, the records are
 * written, and Changed moves the revision on. Selection flags run parallel to the records by pool
 * and index, so code that removes or replaces records must also reset the flags. Undo and redo
 * swap whole levels in and out of a ring, which is why an edit needs no reverse operation of its
 * own.
 */
#include "EditorDoc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

EditorDoc gEditorDoc;

// Undo: a ring of whole levels, fixed memory. sFirst is the oldest kept, sAt the current
// one's slot, sLast the newest that redo can reach.
static CustomLevel sHistory[EDITOR_UNDO_STEPS];
// These count steps and are not wrapped; Slot turns them into ring positions, so step 130 lives in
// slot 2. They keep sFirst <= sAt <= sLast. The slot at sAt is written when the level is about to
// be left, not while it is being edited.
static int sFirst, sAt, sLast;
// Counts every change, so that what is worked out from the level knows when it is stale.
static unsigned sRevision;

// Resizing clamps to the sizes; placing, moving and pasting clamp each coordinate to the position
// limit, on both sides of zero.
static const float kMinSize = 1.0f, kMaxSize = 10000.0f, kMaxPosition = 100000.0f;

static int Slot(int step) { return step % EDITOR_UNDO_STEPS; }

// Must follow each write to the level. EditorCheck compares this number to decide whether its last
// results still hold, so a missed call would leave old results on show.
static void Changed() { ++sRevision; }

unsigned EditorDocRevision() { return sRevision; }

// The level passed in must not be the one inside gEditorDoc, since that is zeroed before the copy.
// The revision moves on instead of restarting, so results for the former level are not taken for
// this one.
void EditorDocOpen(const CustomLevel* level) {
  memset(&gEditorDoc, 0, sizeof gEditorDoc);
  gEditorDoc.level = *level;
  sFirst = sAt = sLast = 0;
  Changed();
}

const CustomLevel* EditorLevel() { return &gEditorDoc.level; }

// Call it before the change, while the level is still the old one. Setting sLast to sAt drops
// whatever could be redone: after three edits and one undo, a new edit brings both to 3 and the
// undone level is gone.
void EditorDocStep() {
  sHistory[Slot(sAt)] = gEditorDoc.level;
  ++sAt;
  sLast = sAt;
  // At a distance of 128, sAt and sFirst share a slot, and the next store at sAt would overwrite
  // the oldest level. Moving sFirst on gives that level up and leaves 127 steps to undo.
  if (sAt - sFirst >= EDITOR_UNDO_STEPS) ++sFirst;
}

// The selection does not survive an undo or redo: its indices may name other objects.
bool EditorDocUndo() {
  if (sAt == sFirst) return false;
  // The current level has not been stored yet, so it is kept here for redo to return to.
  sHistory[Slot(sAt)] = gEditorDoc.level;
  --sAt;
  gEditorDoc.level = sHistory[Slot(sAt)];
  EditorSelectNone();
  Changed();
  return true;
}

bool EditorDocRedo() {
  if (sAt == sLast) return false;
  sHistory[Slot(sAt)] = gEditorDoc.level;
  ++sAt;
  gEditorDoc.level = sHistory[Slot(sAt)];
  EditorSelectNone();
  Changed();
  return true;
}

int EditorDocUndoCount() { return sAt - sFirst; }
int EditorDocRedoCount() { return sLast - sAt; }

// ---- Where things are ----

static KVVec2* MarkerPosition(int marker) {
  CustomLevel& L = gEditorDoc.level;
  // Returns a pointer into the live level, so EditorMoveSelection can write a marker through it as
  // it does a record.
  return marker == MARKER_START ? &L.start : marker == MARKER_KEYCARD ? &L.keyCard : &L.escapePod;
}

KVVec2 EditorMarkerPos(int marker) { return *MarkerPosition(marker); }

// A record's x and y are its centre. A strip 300 by 40 at (100, 0) spans -50 to 250 across and -20
// to 20 up.
void EditorRecordBox(const LevelRecord& r, KVVec2* min, KVVec2* max) {
  *min = KVVec2{r.x - r.w / 2, r.y - r.h / 2};
  *max = KVVec2{r.x + r.w / 2, r.y + r.h / 2};
}

void EditorMarkerBoxOf(const CustomLevel& L, int marker, KVVec2* min, KVVec2* max) {
  // The ship, the key card and the pod at the sizes the level gives them.
  static const KVVec2 kSizes[MARKERS] = {kShipSize, kKeyCardSize, kPodSize};
  const KVVec2 p = marker == MARKER_START ? L.start : marker == MARKER_KEYCARD ? L.keyCard : L.escapePod;
  *min = KVVec2{p.x - kSizes[marker].x / 2, p.y - kSizes[marker].y / 2};
  *max = KVVec2{p.x + kSizes[marker].x / 2, p.y + kSizes[marker].y / 2};
}

void EditorMarkerBox(int marker, KVVec2* min, KVVec2* max) {
  EditorMarkerBoxOf(gEditorDoc.level, marker, min, max);
}

// Starts from the start marker's position, not from zero, so the origin is not drawn into the box
// of a level that lies far from it. The markers alone give a box when there are no records.
void EditorLevelBoundsOf(const CustomLevel& L, KVVec2* min, KVVec2* max) {
  *min = *max = L.start;
  KVVec2 a, b;
  auto cover = [&]() {
    *min = KVVec2{fminf(min->x, a.x), fminf(min->y, a.y)};
    *max = KVVec2{fmaxf(max->x, b.x), fmaxf(max->y, b.y)};
  };
  for (int m = 0; m < MARKERS; ++m) {
    EditorMarkerBoxOf(L, m, &a, &b);
    cover();
  }
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    for (int i = 0; i < L.count[pool]; ++i) {
      EditorRecordBox(L.records[pool][i], &a, &b);
      cover();
    }
  }
}

void EditorLevelBounds(KVVec2* min, KVVec2* max) { EditorLevelBoundsOf(gEditorDoc.level, min, max); }

// Points on the edge count as inside.
static bool Inside(KVVec2 p, KVVec2 min, KVVec2 max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

bool EditorHitAt(KVVec2 p, EditorHit* hit) {
  KVVec2 min, max;
  // The pod is large and drawn under everything: it is found last.
  for (int m : {MARKER_START, MARKER_KEYCARD}) {
    EditorMarkerBox(m, &min, &max);
    if (Inside(p, min, max)) {
      *hit = EditorHit{-1, m};
      return true;
    }
  }
  const CustomLevel& L = gEditorDoc.level;
  // Runs backwards through pools and records, so where objects overlap the later one is found.
  for (int pool = CUSTOM_POOLS - 1; pool >= 0; --pool) {
    for (int i = L.count[pool] - 1; i >= 0; --i) {
      EditorRecordBox(L.records[pool][i], &min, &max);
      if (Inside(p, min, max)) {
        *hit = EditorHit{pool, i};
        return true;
      }
    }
  }
  EditorMarkerBox(MARKER_POD, &min, &max);
  if (Inside(p, min, max)) {
    *hit = EditorHit{-1, MARKER_POD};
    return true;
  }
  return false;
}

bool EditorIsSelected(const EditorHit& hit) {
  return hit.pool < 0 ? gEditorDoc.markerSelected[hit.index]
                      : gEditorDoc.selected[hit.pool][hit.index];
}

void EditorSelect(const EditorHit& hit, bool selected) {
  if (hit.pool < 0) gEditorDoc.markerSelected[hit.index] = selected;
  else gEditorDoc.selected[hit.pool][hit.index] = selected;
}

void EditorSelectNone() {
  memset(gEditorDoc.selected, 0, sizeof gEditorDoc.selected);
  memset(gEditorDoc.markerSelected, 0, sizeof gEditorDoc.markerSelected);
}

void EditorSelectAll() {
  EditorSelectNone();
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    // Flags are set only up to the pool's count. One left set past it would make an object added
    // there later appear selected.
    for (int i = 0; i < gEditorDoc.level.count[pool]; ++i) gEditorDoc.selected[pool][i] = true;
  }
  for (bool& m : gEditorDoc.markerSelected) m = true;
}

void EditorSelectBox(KVVec2 a, KVVec2 b) {
  // Sorts the corners, so the box may be dragged in any direction.
  const KVVec2 min = {fminf(a.x, b.x), fminf(a.y, b.y)}, max = {fmaxf(a.x, b.x), fmaxf(a.y, b.y)};
  const CustomLevel& L = gEditorDoc.level;
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    for (int i = 0; i < L.count[pool]; ++i) {
      const LevelRecord& r = L.records[pool][i];
      // Adds to the selection without clearing it; the caller clears first when a fresh one is
      // wanted. A large object is missed unless its centre is inside.
      if (Inside(KVVec2{r.x, r.y}, min, max)) gEditorDoc.selected[pool][i] = true;
    }
  }
  for (int m = 0; m < MARKERS; ++m) {
    if (Inside(EditorMarkerPos(m), min, max)) gEditorDoc.markerSelected[m] = true;
  }
}

// Markers count too, which lets EditorMoveSelection work when nothing but a marker is selected.
int EditorSelectedCount() {
  int n = 0;
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    for (int i = 0; i < gEditorDoc.level.count[pool]; ++i) n += gEditorDoc.selected[pool][i];
  }
  for (bool m : gEditorDoc.markerSelected) n += m;
  return n;
}

// ---- Changes ----

float EditorSnap(float v, float grid) { return grid > 0.0f ? roundf(v / grid) * grid : v; }

// The size a new object of a type gets: the size the shipped levels give it.
static KVVec2 NativeSize(int type) {
  switch (type) {
    case CUSTOM_STRIP: return {300.0f, 40.0f};
    case CUSTOM_TANK: return {48.0f, 72.0f};
    case CUSTOM_TUTORIAL: return {480.0f, 270.0f};
    case CUSTOM_ENEMY_SHIP: return {96.0f, 96.0f};
    case CUSTOM_CANNON: return {80.0f, 80.0f};
    // Dynamic types without a case of their own, such as crates, get 80 by 80, and what remains,
    // such as rocks, gets 160 by 160.
    default: return CustomPoolOf(type) == CUSTOM_DYNAMIC ? KVVec2{80.0f, 80.0f} : KVVec2{160.0f, 160.0f};
  }
}

bool EditorPlace(int type, KVVec2 p) {
  const int pool = CustomPoolOf(type);
  CustomLevel& L = gEditorDoc.level;
  // Both refusals come before EditorDocStep, so a failed placement adds no undo entry and does not
  // drop the redo levels.
  if (pool < 0 || L.count[pool] == kCustomPoolRecords[pool]) return false;
  if (pool == CUSTOM_ENEMIES && !L.hasEnemies) return false;
  EditorDocStep();
  const KVVec2 size = NativeSize(type);
  L.records[pool][L.count[pool]] =
      LevelRecord{type, size.x, size.y, KVClamp(p.x, -kMaxPosition, kMaxPosition),
                  KVClamp(p.y, -kMaxPosition, kMaxPosition)};
  EditorSelectNone();
  // The flag is set at the old count, which is the new record's index, and the count then grows to
  // take the record in.
  gEditorDoc.selected[pool][L.count[pool]++] = true;
  Changed();
  return true;
}

// With step false the caller must already have taken the undo step, as a drag does on its first
// move.
bool EditorMoveSelection(KVVec2 d, bool step) {
  if (!EditorSelectedCount() || (d.x == 0.0f && d.y == 0.0f)) return false;
  if (step) EditorDocStep();
  CustomLevel& L = gEditorDoc.level;
  auto move = [&](float* x, float* y) {
    *x = KVClamp(*x + d.x, -kMaxPosition, kMaxPosition);
    *y = KVClamp(*y + d.y, -kMaxPosition, kMaxPosition);
  };
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    for (int i = 0; i < L.count[pool]; ++i) {
      if (gEditorDoc.selected[pool][i]) move(&L.records[pool][i].x, &L.records[pool][i].y);
    }
  }
  for (int m = 0; m < MARKERS; ++m) {
    if (gEditorDoc.markerSelected[m]) move(&MarkerPosition(m)->x, &MarkerPosition(m)->y);
  }
  Changed();
  return true;
}

bool EditorResizeSelection(float dw, float dh) {
  CustomLevel& L = gEditorDoc.level;
  bool any = false;
  // A first pass looks for something to resize, so that an undo step is not spent on a selection
  // of crates or markers. Only the static pool is searched.
  for (int i = 0; i < L.count[CUSTOM_STATIC]; ++i) {
    any |= gEditorDoc.selected[CUSTOM_STATIC][i] && CustomTypeResizes(L.records[CUSTOM_STATIC][i].type);
  }
  if (!any) return false;
  EditorDocStep();
  for (int i = 0; i < L.count[CUSTOM_STATIC]; ++i) {
    LevelRecord& r = L.records[CUSTOM_STATIC][i];
    if (!gEditorDoc.selected[CUSTOM_STATIC][i] || !CustomTypeResizes(r.type)) continue;
    // The centre stays put, so the object grows or shrinks on both sides. A strip 40 high with dh
    // -50 stops at height 1.
    r.w = KVClamp(r.w + dw, kMinSize, kMaxSize);
    r.h = KVClamp(r.h + dh, kMinSize, kMaxSize);
  }
  Changed();
  return true;
}

bool EditorDeleteSelection() {
  CustomLevel& L = gEditorDoc.level;
  bool any = false;
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    // Marker flags are not looked at, so a selection of markers alone returns false and changes
    // nothing.
    for (int i = 0; i < L.count[pool]; ++i) any |= gEditorDoc.selected[pool][i];
  }
  if (!any) return false;
  EditorDocStep();
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    int kept = 0;
    for (int i = 0; i < L.count[pool]; ++i) {
      // Closes the gaps in place and keeps the order: A B C D with B selected becomes A C D with
      // count 3. The write index is never ahead of the read index, so no record is lost before it
      // is copied.
      if (!gEditorDoc.selected[pool][i]) L.records[pool][kept++] = L.records[pool][i];
    }
    L.count[pool] = kept;
  }
  // The indices now name other records, so the old flags would select the wrong ones.
  EditorSelectNone();
  Changed();
  return true;
}

// The objects kept by copy, centred on their middle.
static LevelRecord sClip[CUSTOM_RECORDS];
// EditorDocOpen leaves the clip alone, so objects copied in one level can be pasted into another.
static int sClipCount;

// Adds records (moved by `offset`) as a new selection; refused whole when a pool cannot take
// them all.
static bool AddSelected(const LevelRecord* records, int count, KVVec2 offset) {
  CustomLevel& L = gEditorDoc.level;
  int need[CUSTOM_POOLS] = {};
  // Totals the need per pool before anything is written, so a group is added whole or not at all.
  // The types must belong to a pool, as the result is used directly as an index.
  for (int i = 0; i < count; ++i) ++need[CustomPoolOf(records[i].type)];
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    if (L.count[pool] + need[pool] > kCustomPoolRecords[pool]) return false;
    if (pool == CUSTOM_ENEMIES && need[pool] && !L.hasEnemies) return false;
  }
  if (!count) return false;
  EditorDocStep();
  EditorSelectNone();
  for (int i = 0; i < count; ++i) {
    LevelRecord r = records[i];
    r.x = KVClamp(r.x + offset.x, -kMaxPosition, kMaxPosition);
    r.y = KVClamp(r.y + offset.y, -kMaxPosition, kMaxPosition);
    const int pool = CustomPoolOf(r.type);
    gEditorDoc.selected[pool][L.count[pool]] = true;
    L.records[pool][L.count[pool]++] = r;
  }
  Changed();
  return true;
}

// Writes in pool and record order, not the order of selection. The array given must have room for
// CUSTOM_RECORDS entries.
static int SelectedRecords(LevelRecord* out) {
  const CustomLevel& L = gEditorDoc.level;
  int n = 0;
  for (int pool = 0; pool < CUSTOM_POOLS; ++pool) {
    for (int i = 0; i < L.count[pool]; ++i) {
      if (gEditorDoc.selected[pool][i]) out[n++] = L.records[pool][i];
    }
  }
  return n;
}

bool EditorDuplicateSelection(KVVec2 offset) {
  static LevelRecord copies[CUSTOM_RECORDS];
  // The arguments are evaluated before the call, so the copies are filled in by the time
  // AddSelected reads them. Working from copies also matters because AddSelected clears the
  // selection they were gathered from.
  return AddSelected(copies, SelectedRecords(copies), offset);
}

int EditorCopySelection() {
  static LevelRecord copied[CUSTOM_RECORDS];
  const int n = SelectedRecords(copied);
  // With nothing selected the earlier clip is kept.
  if (!n) return 0;
  KVVec2 min = {copied[0].x, copied[0].y}, max = min;
  for (int i = 0; i < n; ++i) {
    min = KVVec2{fminf(min.x, copied[i].x), fminf(min.y, copied[i].y)};
    max = KVVec2{fmaxf(max.x, copied[i].x), fmaxf(max.y, copied[i].y)};
  }
  for (int i = 0; i < n; ++i) {
    sClip[i] = copied[i];
    // Stores positions relative to the middle of the objects' centres. Objects at x 100 and 300
    // are kept as -100 and 100, and pasting at 500 puts them at 400 and 600.
    sClip[i].x -= (min.x + max.x) / 2;
    sClip[i].y -= (min.y + max.y) / 2;
  }
  sClipCount = n;
  return n;
}

bool EditorPaste(KVVec2 p) { return AddSelected(sClip, sClipCount, p); }

bool EditorSetOxygen(float seconds) {
  seconds = KVClamp(seconds, 5.0f, 3600.0f);
  // Compared after the clamp, so asking for 0 when the level is already at 5 changes nothing and
  // takes no undo step.
  if (seconds == gEditorDoc.level.oxygen) return false;
  EditorDocStep();
  gEditorDoc.level.oxygen = seconds;
  Changed();
  return true;
}

// A toggle always changes the level, so there is nothing to refuse and the result is always true.
bool EditorToggleBeam() {
  EditorDocStep();
  gEditorDoc.level.hasBeam = !gEditorDoc.level.hasBeam;
  Changed();
  return true;
}

bool EditorToggleTutorial() {
  EditorDocStep();
  gEditorDoc.level.mouseTutorial = !gEditorDoc.level.mouseTutorial;
  Changed();
  return true;
}

bool EditorRename(const char* name) {
  if (strcmp(name, gEditorDoc.level.name) == 0) return false;
  EditorDocStep();
  // A name longer than the level's array is cut to fit and still ends with a terminator.
  snprintf(gEditorDoc.level.name, sizeof gEditorDoc.level.name, "%s", name);
  Changed();
  return true;
}

// Enemies off takes the enemies out of the level (undo brings them back).
bool EditorToggleEnemies() {
  EditorDocStep();
  CustomLevel& L = gEditorDoc.level;
  L.hasEnemies = !L.hasEnemies;
  // Dropping the count is enough to remove the enemies, and the level stored by the step above
  // still has them for undo.
  if (!L.hasEnemies) L.count[CUSTOM_ENEMIES] = 0;
  // Flags left over from the removed enemies would otherwise mark new ones placed at the same
  // indices as selected.
  memset(gEditorDoc.selected[CUSTOM_ENEMIES], 0, sizeof gEditorDoc.selected[CUSTOM_ENEMIES]);
  Changed();
  return true;
}
