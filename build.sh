#!/usr/bin/env bash
# ./build.sh play          set up, build and start the game
# ./build.sh test          set up, build and run every test, the browser test of the web build last
# ./build.sh test LABEL    the same for one part only: quick, or an area (tests/README.md);
#                          web runs only the web build and its browser test
# ./build.sh web           set up and build the web page into build-web/
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  play|test|web) ;;
  *) echo "usage: ./build.sh play | test [LABEL] | web"; exit 2 ;;
esac
label="${2:-}"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$1" = test ] && [ -n "$label" ] && [ "$label" != web ]; then
  labels=$(ctest --test-dir build --print-labels | sed -n 's/^  //p')
  if ! grep -qx -- "$label" <<<"$labels"; then
    echo "unknown test label '$label'; the labels are: $(echo $labels) web"
    exit 2
  fi
fi

# The page from the same sources with emscripten, beside the desktop build: its libraries come
# from scripts/web-deps.sh's cache, its pictures and sounds from the desktop build's run folder.
web() {
  local deps
  deps=$(scripts/web-deps.sh) || return
  cmake --build build --target assets run_data || return
  NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B build/web -G Ninja \
    -DFARVANE_WEB_DEPS="$deps" -DFARVANE_ASSETS="$PWD/build/run" \
    -DFARVANE_WEB_OUT="$PWD/build-web" >/dev/null || return
  NODE_PATH=/usr/share/nodejs cmake --build build/web || return
  # The engine's examples as pages of their own, in build-web/examples/.
  NODE_PATH=/usr/share/nodejs emcmake cmake -S examples/web -B build/examples-web -G Ninja \
    -DQUORVEX_WEB_DEPS="$deps" -DQUORVEX_PAGES_OUT="$PWD/build-web/examples" >/dev/null || return
  NODE_PATH=/usr/share/nodejs cmake --build build/examples-web || return
  echo "Web page in build-web/: $(du -cb build-web/index.html build-web/farvane.* | tail -1 |
    cut -f1) bytes to download; serve it with: python3 -m http.server -d build-web"
}

# The browser tests of the page: by keyboard and mouse beside the desktop's main menu that the
# end-to-end menus test leaves in the run folder, a #level= link, on a phone by touch, the page's
# failures, the golden runs of tests/replays/, which must verify in WebAssembly exactly as on
# the desktop, also as run codes opened by #run= links, and the engine's examples as pages.
# Prints how long they took.
web_test() {
  local status=0 started=$SECONDS
  {
    web &&
    { [ -d node_modules/playwright-core ] && [ -d node_modules/pngjs ] ||
      npm ci --no-audit --no-fund --silent; }
  } || status=$?
  # Each runs whatever the others found, so one failure hides none.
  if [ "$status" -eq 0 ]; then
    node tests/web/browser_test.mjs build-web build/run/e2e_menus_main.png build-web-test || status=1
    node tests/web/level_link.mjs build-web build/run build-web-test || status=1
    node tests/web/touch_test.mjs build-web build-web-test/touch || status=1
    node tests/web/page_test.mjs build-web || status=1
    node tests/web/saved_levels.mjs build-web build/run build-web-test || status=1
    node tests/web/replays.mjs build-web tests/replays || status=1
    node tests/web/run_codes.mjs build-web build/run tests/replays || status=1
    node tests/web/examples.mjs build-web/examples build-web-test/examples || status=1
  fi
  echo "Web build and browser test: $((SECONDS - started)) s"
  if [ "$status" -ne 0 ]; then echo "The browser test failed (status $status)"; fi
  return "$status"
}

# The developer's checks of the README, so that the next break in them is caught here: each
# fuzz target of fuzz/ for a short while (inputs up to the largest file or code it must take)
# and one seed of the soak under AddressSanitizer. Each prints what it found; the corpora grow
# in build-fuzz/ from run to run.
fuzz_targets=(
  # target          corpus  largest input: a picture, level records, a replay of five minutes,
  #                         a custom level and its share code (each one byte over), a run
  #                         code: the largest custom level's with five minutes of steps
  "fuzz_png_loader   png    1048576"
  "fuzz_level_file   level  16385"
  "fuzz_replay_file  replay 414046"
  "fuzz_custom_level custom 16385"
  "fuzz_share_code   code   21960"
  "fuzz_run_code     run    49152"
)
fuzz_test() {
  local seconds=${FARVANE_FUZZ_SECONDS:-10} status=0 entry target corpus most log runs
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DFARVANE_FUZZ=ON >/dev/null &&
    cmake --build build-fuzz -j"$(nproc)" >build-fuzz/build.log 2>&1 ||
    { tail -20 build-fuzz/build.log; echo "The fuzz targets did not build"; return 1; }
  for entry in "${fuzz_targets[@]}"; do
    read -r target corpus most <<<"$entry"
    mkdir -p "build-fuzz/corpus/$corpus"
    log="build-fuzz/$target.log"
    local seeds=(fuzz/corpus/"$corpus")
    if [ "$corpus" = replay ]; then seeds+=(tests/replays); fi
    if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len="$most" -close_fd_mask=1 \
        -artifact_prefix=build-fuzz/ "build-fuzz/corpus/$corpus" "${seeds[@]}" >"$log" 2>&1; then
      runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
      echo "$target: ${runs:-?} runs in $seconds s, 0 findings"
    else
      tail -30 "$log"
      echo "$target: a finding (build-fuzz/crash-* or the log above)"
      status=1
    fi
  done
  return "$status"
}
asan_soak() {
  cmake -S . -B build-asan -DFARVANE_SANITIZE=ON >/dev/null &&
    ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan -j"$(nproc)" --target test_soak \
      >build-asan/build.log 2>&1 ||
    { tail -20 build-asan/build.log; echo "The sanitizer build did not build"; return 1; }
  ( cd build-asan/run && SDL_AUDIODRIVER=dummy FARVANE_SOAK_SEED=1 FARVANE_SOAK_FRAMES=3000 \
      LSAN_OPTIONS=suppressions=../../tests/lsan.supp \
      ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ../../tests/support/own_display.sh 640x360 ../tests/test_soak ) >build-asan/soak.log 2>&1
  local status=$?
  sed -n '/^seeds /,/^\[/p' build-asan/soak.log | head -30
  if [ "$status" -ne 0 ]; then tail -40 build-asan/soak.log; echo "The sanitizer soak failed"; fi
  return "$status"
}
dev_checks() {
  local status=0 started=$SECONDS
  scripts/setup.sh scripts/packages-dev.txt || return
  if ! command -v clang++ >/dev/null; then
    echo "No clang: the fuzz targets and the sanitizer soak are not run"
    return 0
  fi
  fuzz_test || status=1
  asan_soak || status=1
  echo "Fuzz targets and sanitizer soak: $((SECONDS - started)) s"
  return "$status"
}

# Runs the tests whose label matches (all when empty) and prints the time each took.
desktop_tests() {
  local status=0 jobs=1
  # Without a display each test gets an Xvfb screen of its own (tests/support/own_display.sh),
  # so they run side by side; on a desktop they share its screen, one at a time.
  if [ -z "${DISPLAY:-}" ]; then jobs=$(nproc); fi
  ctest --test-dir build --output-on-failure -j"$jobs" ${1:+-L "^$1\$"} | tee build/ctest.log ||
    status=$?
  # The slowest last, so they stay in sight.
  echo "Time per test:"
  sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' build/ctest.log |
    sort -n | awk '{ printf "%9.2f s  %s\n", $1, $2 }'
  return "$status"
}

# ctest's own summary stands above; repeat its count, with the browser test's status when it
# ran ("-" when not), as the last line.
summary() {
  local web_status=$1
  { sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\2 \1/p' build/ctest.log
    [ -s build/ctest.log ] || echo "0 0"; } | head -1 |
    awk -v web="$web_status" '{ ran = web != "-"; failed = $2 + (ran && web != 0)
      printf "tests: %d passed, %d failed\n", $1 + ran - failed, failed }'
}

case "$1" in
  web)
    web ;;
  play)
    cmake --build build -j"$(nproc)"
    cd build/run && exec ./farvane ;;
  test)
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    status=0
    web_status=-
    : >build/ctest.log
    if [ "$label" = web ]; then
      if [ ! -f build/run/e2e_menus_main.png ]; then
        echo "The browser test compares with the desktop's main menu: the end-to-end menus test makes it"
        cmake --build build -j"$(nproc)" --target test_menus
        ctest --test-dir build --output-on-failure -R '^menus$' || status=$?
      fi
    else
      cmake --build build -j"$(nproc)"
      desktop_tests "$label" || status=$?
    fi
    # The developer's checks with the whole test only, counted with the desktop's tests.
    if [ -z "$label" ]; then dev_checks || status=1; fi
    # The browser test after the desktop's: a web build that cannot be made fails it loudly.
    if [ -z "$label" ] || [ "$label" = web ]; then
      web_status=0
      web_test || web_status=$?
      if [ "$web_status" -ne 0 ]; then status=1; fi
    fi
    summary "$web_status"
    exit "$status" ;;
esac
