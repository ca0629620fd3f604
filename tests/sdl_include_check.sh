#!/usr/bin/env bash
# Fails when any source file outside platform/backends/sdl includes an SDL header.
set -u
top=${1:?source folder}
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/)?SDL[^>"]*[>"]' "$top" \
  --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
  --exclude-dir='build*' --exclude-dir='.git' --exclude-dir=sdl_include_check_fixture |
  grep -v "^$top/platform/backends/sdl/")
if [ -n "$hits" ]; then
  echo "SDL included outside platform/backends/sdl:"
  echo "$hits"
  exit 1
fi
echo "SDL headers only in platform/backends/sdl"
