// The font file a face is drawn from: the program's own files (KVGfxSetFontFiles) first, then
// the system's font configuration (none in a page, which has only the program's).
#pragma once

// How a face is to be drawn from the file found for it.
struct FontFile {
  char path[1024];
  int index;
  bool embolden, slant;  // the file lacks the weight or slant asked for: fake it
};

// False when no file is found for the face.
bool FindFontFile(const char* face, int height, bool bold, bool italic, FontFile* file);
