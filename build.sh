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
    if [ -z "${DISPLAY:-}" ]; then
      # Without -noreset the server resets each time its last client leaves, and a game
      # starting during the reset cannot open the display.
      exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir build --output-on-failure
    fi
    exec ctest --test-dir build --output-on-failure ;;
  *)
    echo "usage: ./build.sh play | test"; exit 2 ;;
esac
