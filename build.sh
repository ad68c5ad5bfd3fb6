#!/usr/bin/env bash
# ./build.sh play   set up, build and start the game
# ./build.sh test   set up, build and run every test, the browser test of the web build last
# ./build.sh web    set up and build the web page into build-web/
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  play|test|web) ;;
  *) echo "usage: ./build.sh play | test | web"; exit 2 ;;
esac
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null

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
  echo "Web page in build-web/: $(du -cb build-web/index.html build-web/farvane.* | tail -1 |
    cut -f1) bytes to download; serve it with: python3 -m http.server -d build-web"
}

case "$1" in
  web)
    web ;;
  play)
    cmake --build build -j"$(nproc)"
    cd build/run && exec ./farvane ;;
  test)
    cmake --build build -j"$(nproc)"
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
    # The browser test after the desktop's: a web build that cannot be made fails it loudly.
    web_status=0
    web_started=$SECONDS
    {
      web &&
      { [ -d node_modules/playwright-core ] && [ -d node_modules/pngjs ] ||
        npm ci --no-audit --no-fund --silent; } &&
      node tests/web/browser_test.mjs build-web build/run/e2e_menus_main.png build-web-test
    } || web_status=$?
    echo "Web build and browser test: $((SECONDS - web_started)) s"
    if [ "$web_status" -ne 0 ]; then
      echo "The browser test failed (status $web_status)"
      status=1
    fi
    # ctest's own summary stands above; repeat its count, with the browser test, as the last line.
    sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\2 \1/p' build/ctest.log |
      awk -v web="$web_status" '{ failed = $2 + (web != 0)
        printf "tests: %d passed, %d failed\n", $1 + 1 - failed, failed }'
    exit "$status" ;;
esac
