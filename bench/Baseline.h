// The saved baseline (bench/baseline.txt): every figure a benchmark measures is printed beside
// the one recorded there, as a ratio, so that a slowdown shows at once. The file holds one line
// per figure: program, scene, figure and value, separated by tabs; '#' lines are its header.
// BENCH_BASELINE=file compares with another file. BENCH_RECORD=file also writes the run's own
// figures there in the same form, which bench/baseline.sh gathers into a new baseline.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

struct BaselineFigure {
  char key[160];  // "scene\tfigure"
  double value;
};

inline BaselineFigure sBaseline[256];
inline int sBaselineCount = 0;
inline const char* sBaselineProgram = "";
inline FILE* sBaselineRecord = nullptr;

// Reads the baseline's figures of `program` and says in one line what they are compared with.
inline void BaselineOpen(const char* program) {
  sBaselineProgram = program;
  const char* path = getenv("BENCH_BASELINE");
  if (!path) path = FARVANE_BENCH_BASELINE;
  if (const char* record = getenv("BENCH_RECORD")) sBaselineRecord = fopen(record, "w");
  FILE* f = fopen(path, "r");
  if (!f) {
    printf("no baseline in %s: the ratios show as -\n", path);
    return;
  }
  char line[512], header[512] = "";
  const size_t programLength = strlen(program);
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\n")] = '\0';
    if (line[0] == '#') {
      if (!header[0]) snprintf(header, sizeof header, "%s", line + 1);
      continue;
    }
    char* value = strrchr(line, '\t');
    if (!value || strncmp(line, program, programLength) != 0 || line[programLength] != '\t' ||
        sBaselineCount == (int)(sizeof sBaseline / sizeof sBaseline[0])) {
      continue;
    }
    *value = '\0';
    BaselineFigure& figure = sBaseline[sBaselineCount++];
    snprintf(figure.key, sizeof figure.key, "%s", line + programLength + 1);
    figure.value = atof(value + 1);
  }
  fclose(f);
  printf("ratios: this run / the baseline in %s (%d figures;%s)\n", path, sBaselineCount, header);
}

// Records the figure (with BENCH_RECORD) and returns its ratio to the baseline's, 0 when the
// baseline has none.
inline double Baseline(const char* scene, const char* figure, double value) {
  if (sBaselineRecord) {
    fprintf(sBaselineRecord, "%s\t%s\t%s\t%.4f\n", sBaselineProgram, scene, figure, value);
    fflush(sBaselineRecord);
  }
  char key[160];
  snprintf(key, sizeof key, "%s\t%s", scene, figure);
  for (int i = 0; i < sBaselineCount; ++i) {
    if (strcmp(sBaseline[i].key, key) == 0) {
      return sBaseline[i].value > 0 ? value / sBaseline[i].value : 0;
    }
  }
  return 0;
}

// A ratio as "1.07", or "-" when there is none. Four calls fit in one printf.
inline const char* Ratio(double ratio) {
  static char text[4][16];
  static int next = 0;
  char* t = text[next++ % 4];
  if (ratio > 0) {
    snprintf(t, sizeof text[0], "%.2f", ratio);
  } else {
    snprintf(t, sizeof text[0], "-");
  }
  return t;
}

// Both at once: the figure's ratio to the baseline, as text.
inline const char* VersusBaseline(const char* scene, const char* figure, double value) {
  return Ratio(Baseline(scene, figure, value));
}

}  // namespace bench
