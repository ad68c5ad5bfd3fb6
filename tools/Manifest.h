// The asset manifest (assets/manifest.txt): one asset a line,
//   png WIDTH HEIGHT FRAMES PATH   or   wav RATE BITS LOOP PATH
// Shared by the build check, the contact sheet and the asset tests.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct ManifestEntry {
  std::string kind;  // "png" or "wav"
  int a = 0;         // width, or sample rate
  int b = 0;         // height, or bits per sample
  int c = 0;         // frame count, or 1 for a sound that loops
  std::string path;  // relative to the run folder; may hold spaces
  int line = 0;
};

// Reads the manifest; on a malformed line fills `error` and returns false.
inline bool ManifestRead(const char* file, std::vector<ManifestEntry>* out, std::string* error) {
  FILE* f = std::fopen(file, "r");
  if (!f) {
    *error = std::string("cannot open ") + file;
    return false;
  }
  char buf[1024];
  int line = 0;
  bool ok = true;
  while (std::fgets(buf, sizeof buf, f)) {
    ++line;
    size_t n = std::strlen(buf);
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == ' ')) buf[--n] = 0;
    const char* p = buf;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == 0 || *p == '#') continue;
    char kind[8] = {0};
    int a = 0, b = 0, c = 0, used = 0;
    if (std::sscanf(p, "%7s %d %d %d %n", kind, &a, &b, &c, &used) != 4 || p[used] == 0 ||
        (std::strcmp(kind, "png") != 0 && std::strcmp(kind, "wav") != 0)) {
      *error = std::string(file) + ":" + std::to_string(line) + ": expected 'png|wav A B C PATH'";
      ok = false;
      break;
    }
    ManifestEntry e;
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.c = c;
    e.path = p + used;
    e.line = line;
    out->push_back(e);
  }
  std::fclose(f);
  return ok;
}
