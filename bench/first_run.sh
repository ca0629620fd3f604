#!/usr/bin/env bash
# The first run as a new user meets it, beside a build of the whole tree:
#
#   bench/first_run.sh
#
# Clones the committed tree into a fresh folder, runs its ./run.sh with an
# empty data home on an Xvfb display of its own and times it to the editor's
# first frame (its window shown and no longer black); then configures and
# builds the whole tree (tests and benchmarks included) of the same clone in
# Release with the same job limit, and prints both times and their ratio.
# ccache is kept out of both (CCACHE_DISABLE=1). Needs Xvfb, xdotool and
# ImageMagick; leaves nothing behind.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
display=:$((200 + RANDOM % 500))
xvfb=
run=
cleanup() {
  [ -n "$run" ] && kill -- -"$run" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export CCACHE_DISABLE=1
git clone -q "$source_dir" "$work/clone"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1

start=$(date +%s.%N)
# A session of its own, so that the launcher and the editor go with it.
DISPLAY=$display XDG_DATA_HOME=$work/data setsid bash -c 'cd "$1" && exec ./run.sh' run \
  "$work/clone" > "$work/run.log" 2>&1 &
run=$!
frame=
while kill -0 "$run" 2>/dev/null; do
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^kaldo$' 2>/dev/null | head -1)
  if [ -n "$window" ]; then
    mean=$(DISPLAY=$display import -window "$window" -format '%[fx:mean]' info: 2>/dev/null ||
      echo 0)
    if awk "BEGIN { exit !($mean > 0) }"; then
      frame=$(date +%s.%N)
      break
    fi
  fi
  sleep 0.1
done
if [ -z "$frame" ]; then
  echo "the editor showed no frame; ./run.sh said:" >&2
  cat "$work/run.log" >&2
  exit 1
fi
kill -- -"$run" 2>/dev/null || true
wait "$run" 2>/dev/null || true
run=
objects=$(find "$work/clone/build" -name '*.o' | wc -l)

jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
whole_start=$(date +%s.%N)
cmake -S "$work/clone" -B "$work/whole" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$work/whole" -j "$jobs" > "$work/whole.log" 2>&1
whole_end=$(date +%s.%N)
whole_objects=$(find "$work/whole" -name '*.o' | wc -l)

awk -v first="$(awk "BEGIN { print $frame - $start }")" \
  -v whole="$(awk "BEGIN { print $whole_end - $whole_start }")" -v objects="$objects" -v whole_objects="$whole_objects" -v jobs="$jobs" 'BEGIN {
  printf "first ./run.sh to the first frame: %.0f s (%d object files)\n", first, objects
  printf "whole tree, Release, %d jobs:      %.0f s (%d object files)\n", jobs, whole, whole_objects
  printf "ratio: %.2f (goal under 0.33)\n", first / whole
}'
