#!/usr/bin/env bash
# shoot.sh PROGRAM PICTURE COLOURS [XDOTOOL-ARGUMENTS]: runs an example and takes screenshots
# until one shows at least COLOURS colours, kept as PICTURE; with xdotool's arguments, these
# are played once the window shows anything (3 colours) and the count is looked for after.
# Then asks the program to close as a window manager's close box does (SIGTERM, which SDL
# turns into a quit) and expects a clean exit. Run under a display (own_display.sh gives one).
set -uo pipefail
program=$1 picture=$2 colours=$3 played=${4:-}
"$program" >"$picture.log" 2>&1 &
pid=$!
wanted=$colours
if [ -n "$played" ]; then wanted=3; fi
seen=0
for _ in $(seq 1 100); do  # 30 s, for a busy machine
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || { echo "$program ended by itself:"; cat "$picture.log"; exit 1; }
  import -window root "$picture" 2>/dev/null || continue
  [ "$(convert "$picture" -format %k info:)" -ge "$wanted" ] || continue
  if [ -n "$played" ] && [ "$wanted" -ne "$colours" ]; then
    # shellcheck disable=SC2086
    xdotool $played
    wanted=$colours
    continue
  fi
  seen=1
  break
done
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$seen" -ne 1 ]; then echo "$program: the screen never showed $colours colours"; exit 1; fi
if [ "$status" -ne 0 ]; then echo "$program: exit status $status on close"; cat "$picture.log"; exit 1; fi
echo "$program: $(convert "$picture" -format '%k colours, %wx%h' info:) in $picture"
