#!/bin/sh
# Records the golden runs again, after an intended change of the rules or the level files:
#   tests/replays/record.sh [build folder, default build]
# from the source folder, after a build. The scripted pilots of tests/game/level_pilot.cpp fly
# them through the real game and each leaves its replay; the four below are kept here.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$build/run"
FARVANE_RECORD_REPLAYS=$tmp SDL_AUDIODRIVER=dummy "$here/../support/own_display.sh" 640x360 \
  "$build/tests/test_level_pilot" --gtest_brief=1 --gtest_filter='Levels/Pilots.WinTheLevel/level1_fast:Levels/Pilots.WinTheLevel/level2_fast:LevelThreeCannons.HitWhile*:ParkedPilot.*'
FARVANE_RECORD_REPLAYS=$tmp FARVANE_DAILY_DAYS=3 SDL_AUDIODRIVER=dummy \
  "$here/../support/own_display.sh" 640x360 "$build/tests/test_level_pilot" --gtest_brief=1 \
  --gtest_filter='DailyFlights.*'
cp "$tmp"/daily_*.code "$here/"
for name in level1_fast level2_fast level3_hit level1_parked; do
  cp "$tmp/$name.rpl" "$here/$name.rpl"
done
echo "Recorded: level1_fast, level2_fast (the beam pushes crates), level3_hit (a cannon hit), level1_parked (a loss), and the run codes of three flights of the day"
