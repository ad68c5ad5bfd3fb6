#!/usr/bin/env bash
# ./build.sh play   set up, build and start the game
# ./build.sh test   set up, build and run every test
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
case "${1:-}" in
  play)
    cd build/run && exec ./farvane ;;
  test)
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    # Without a display each test gets an Xvfb screen of its own (tests/support/own_display.sh),
    # so they run side by side; on a desktop they share its screen, one at a time.
    jobs=1
    if [ -z "${DISPLAY:-}" ]; then jobs=$(nproc); fi
    status=0
    ctest --test-dir build --output-on-failure -j"$jobs" | tee build/ctest.log || status=$?
    # The slowest last, so they stay in sight.
    echo "Time per test:"
    sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' build/ctest.log |
      sort -n | awk '{ printf "%9.2f s  %s\n", $1, $2 }'
    # ctest's own summary stands above the table; repeat its count as the last line.
    sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\2 \1/p' build/ctest.log |
      awk '{ printf "tests: %d passed, %d failed\n", $1 - $2, $2 }'
    exit "$status" ;;
  *)
    echo "usage: ./build.sh play | test"; exit 2 ;;
esac
