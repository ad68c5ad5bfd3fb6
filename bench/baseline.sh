#!/usr/bin/env bash
# bench/baseline.sh [NOTE]: records bench/baseline.txt from the build in build/. Each of
# bench_scenes, bench_level_frame and bench_overlay_frame runs three times (under an Xvfb
# screen of 1920 x 1080 of its own when there is no display), and the median of each figure is
# kept. The header says which code was measured, on what, the load average before and after,
# and NOTE. Run it when the machine is quiet, after `cmake --build build`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=3
out=bench/baseline.txt
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for bench in scenes level_frame overlay_frame; do
  for run in $(seq "$runs"); do
    echo "bench_$bench, run $run of $runs"
    (cd build/run && SDL_AUDIODRIVER=dummy BENCH_BASELINE=/dev/null \
      BENCH_RECORD="$tmp/$bench.$run" "$root/tests/support/own_display.sh" 1920x1080 \
      "./bench_$bench" >"$tmp/$bench.$run.out") ||
      { echo "bench_$bench failed:"; tail -5 "$tmp/$bench.$run.out"; exit 1; }
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

{
  echo "# $(git log -1 --format='%h %cs') ($(git rev-parse --abbrev-ref HEAD)), $(nproc) cores," \
    "load average $load_before before and $load_after after${1:+; $1}"
  echo "# written by bench/baseline.sh: the median of $runs runs of each benchmark; one line per"
  echo "# figure: program, scene, figure, value (ms), separated by tabs"
  # Lines keep the order of the first run; each figure's value is the median of its runs.
  cat "$tmp"/*.[0-9] | awk -F'\t' '
    { key = $1 FS $2 FS $3
      if (!(key in n)) order[++keys] = key
      v[key, ++n[key]] = $4 + 0 }
    END {
      for (k = 1; k <= keys; ++k) {
        key = order[k]
        for (i = 1; i <= n[key]; ++i) s[i] = v[key, i]
        for (i = 2; i <= n[key]; ++i)
          for (j = i; j > 1 && s[j - 1] > s[j]; --j) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
        printf "%s\t%.4f\n", key, s[int((n[key] + 1) / 2)]
      } }'
} >"$out"
echo "wrote $out: $(grep -vc '^#' "$out") figures"
