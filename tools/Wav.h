// Minimal RIFF WAVE reading and writing for the sound tools and tests (PCM only).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Reads a whole WAVE file into memory and walks its chunks up to the sound data, or writes samples
// behind a fixed 44-byte header. Both directions handle numbers byte by byte, lowest first, so the
// machine's own byte order does not matter.
struct WavData {
  int rate = 0;
  int bits = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved; filled only for 16-bit files
};

inline uint32_t WavLe32(const unsigned char* p) {
  // The top byte is widened to unsigned first: as an int, a value of 128 or more shifted by 24
  // would overflow.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t WavLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads a PCM WAVE file. Returns false with a one-line reason for anything else.
inline bool WavRead(const char* file, WavData* out, std::string* error) {
  FILE* f = std::fopen(file, "rb");
  if (!f) {
    *error = "cannot open";
    return false;
  }
  std::vector<unsigned char> data;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  std::fclose(f);
  // The length test comes first, so both compares stay inside the data.
  if (data.size() < 12 || std::memcmp(&data[0], "RIFF", 4) || std::memcmp(&data[8], "WAVE", 4)) {
    *error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= data.size()) {
    const uint32_t size = WavLe32(&data[at + 4]);
    const size_t body = at + 8;
    if (body + size > data.size()) {
      *error = "truncated chunk";
      return false;
    }
    // The fields read below end 16 bytes into the body, hence the size test. A shorter format
    // chunk is passed over, and the data chunk then fails for want of a format.
    if (!std::memcmp(&data[at], "fmt ", 4) && size >= 16) {
      if (WavLe16(&data[body]) != 1) {
        *error = "not PCM";
        return false;
      }
      out->channels = WavLe16(&data[body + 2]);
      out->rate = static_cast<int>(WavLe32(&data[body + 4]));
      out->bits = WavLe16(&data[body + 14]);
      haveFormat = true;
    } else if (!std::memcmp(&data[at], "data", 4)) {
      if (!haveFormat) {
        *error = "data before format";
        return false;
      }
      if (out->bits == 16) {
        out->samples.resize(size / 2);
        for (size_t i = 0; i < out->samples.size(); ++i)
          out->samples[i] = static_cast<int16_t>(WavLe16(&data[body + 2 * i]));
      }
      return true;
    }
    // Chunks start at even offsets, so an odd size has a pad byte after it: size 5 moves on by 8 +
    // 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  *error = "no data chunk";
  return false;
}

// Writes 16-bit PCM; returns false when the file cannot be written.
inline bool WavWrite(const char* file, int rate, int channels, const std::vector<int16_t>& samples) {
  FILE* f = std::fopen(file, "wb");
  if (!f) return false;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  unsigned char h[44];
  auto put32 = [&h](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  auto put16 = [&h](int at, uint16_t v) {
    h[at] = static_cast<unsigned char>(v);
    h[at + 1] = static_cast<unsigned char>(v >> 8);
  };
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data. 100
  // samples make 200 data bytes, a size of 236 and a file of 244.
  put32(4, 36 + dataSize);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, static_cast<uint16_t>(channels));
  put32(24, static_cast<uint32_t>(rate));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  put32(28, static_cast<uint32_t>(rate * channels * 2));
  put16(32, static_cast<uint16_t>(channels * 2));
  put16(34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(40, dataSize);
  bool ok = std::fwrite(h, 1, sizeof h, f) == sizeof h;
  for (int16_t s : samples) {
    unsigned char b[2] = {static_cast<unsigned char>(s & 0xFF),
                          static_cast<unsigned char>((static_cast<uint16_t>(s) >> 8) & 0xFF)};
    // After the first failed write, nothing more is written.
    ok = ok && std::fwrite(b, 1, 2, f) == 2;
  }
  // Closing comes first in the test, so the file is closed even after a failed write, and an error
  // while flushing counts as failure too.
  return std::fclose(f) == 0 && ok;
}
