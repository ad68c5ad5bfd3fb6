// The graphics module's font files (KVGraphicsFontFiles.cpp, a part of the module): the file a
// face is drawn from is the program's own (KVGfxSetFontFiles) first, then the one the system's
// font configuration picks (a page has none, only the program's).
#pragma once

// How a face is to be drawn from the file found for it.
struct FontFile {
  char path[1024];
  int index;
  bool embolden, slant;  // the file lacks the weight or slant asked for: fake it
};

// False when no file is found for the face.
bool FindFontFile(const char* face, int height, bool bold, bool italic, FontFile* file);
// Lets go of the system's font configuration, which would otherwise outlive the engine; the
// next face looked for loads it again.
void ForgetFontFiles();
