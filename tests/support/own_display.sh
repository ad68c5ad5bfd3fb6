#!/usr/bin/env bash
# own_display.sh WIDTHxHEIGHT command...: runs the command under an Xvfb screen of its own of
# that size when there is no display, so tests can run side by side; with a display, as it is.
set -uo pipefail
size=$1
shift
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

# -displayfd lets the server pick a free display number itself, so several can start at once
# (xvfb-run -a guesses a number first and races). Without -noreset the server resets when its
# last client leaves, and a game starting during the reset cannot open the display.
number_file=$(mktemp)
stop() {
  rm -f "$number_file"
  if [ -n "${server:-}" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
}
trap stop EXIT
trap 'exit 143' TERM INT
Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
for _ in $(seq 1 1200); do  # a minute, for a busy machine
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "own_display.sh: Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$number_file" ] || { echo "own_display.sh: Xvfb gave no display number"; exit 1; }
export DISPLAY=":$(head -n1 "$number_file")"
"$@"
exit $?
