// Quorvex graphics, font files: which file a face is drawn from.
#include "KVGraphicsFontFiles.h"

#include <strings.h>
#ifndef QUORVEX_FONT_FILES
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstring>

#include "KVGraphicsParts.h"

// The program's own font files (KVGfxSetFontFiles), looked in before the system's fonts.
enum { kFontFileCapacity = 8 };
struct OwnFontFile {
  char family[64];
  bool bold;
  char path[256];
};
static OwnFontFile sOwnFiles[kFontFileCapacity];
static int sOwnFileCount = 0;

void KVGfxSetFontFiles(const KVGfxFontFile* files, int count) {
  sOwnFileCount = 0;
  for (int i = 0; files && i < count && sOwnFileCount < kFontFileCapacity; ++i) {
    if (!files[i].family || !files[i].path) continue;
    OwnFontFile& own = sOwnFiles[sOwnFileCount++];
    snprintf(own.family, sizeof own.family, "%s", files[i].family);
    snprintf(own.path, sizeof own.path, "%s", files[i].path);
    own.bold = files[i].bold;
  }
}

// The face's own file of the weight asked for, else its other weight; where the system has no
// fonts to ask, a face that is not listed draws in the weight asked for of the first one, as an
// unknown face falls back to a default one on the desktop.
static bool FindOwnFontFile(const char* face, bool bold, bool italic, bool anyFace,
                            FontFile* file) {
  const OwnFontFile* found = nullptr;
  int best = anyFace ? -1 : 1;
  for (int i = 0; i < sOwnFileCount; ++i) {
    const OwnFontFile& own = sOwnFiles[i];
    const int score = (strcasecmp(own.family, face) == 0 ? 2 : 0) + (own.bold == bold ? 1 : 0);
    if (score > best) {
      best = score;
      found = &own;
    }
  }
  if (!found) return false;
  snprintf(file->path, sizeof(file->path), "%s", found->path);
  file->index = 0;
  file->embolden = bold && !found->bold;
  file->slant = italic;
  return true;
}

#ifdef QUORVEX_FONT_FILES

bool FindFontFile(const char* face, int, bool bold, bool italic, FontFile* file) {
  return FindOwnFontFile(face, bold, italic, true, file);
}

void ForgetFontFiles() {}

#else

// fontconfig keeps its configuration and caches until told.
void ForgetFontFiles() { FcFini(); }

// The program's file for the face, else the one fontconfig picks, or false when there is none.
bool FindFontFile(const char* face, int height, bool bold, bool italic, FontFile* file) {
  if (FindOwnFontFile(face, bold, italic, false, file)) return true;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)face);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, (double)height);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(bold ? 700 : 100));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;

  bool found = false;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      strlen((const char*)path) < sizeof(file->path)) {
    strcpy(file->path, (const char*)path);
    found = true;
  }
  if (FcPatternGetInteger(match, FC_INDEX, 0, &file->index) != FcResultMatch) file->index = 0;
  // The face may lack the weight or slant asked for; like the system font mapper, fake it.
  FcBool emboldenFlag = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &emboldenFlag);
  file->embolden = emboldenFlag == FcTrue;
  int matchedSlant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
  file->slant = italic && matchedSlant == FC_SLANT_ROMAN;
  FcPatternDestroy(match);
  return found;
}

#endif
