#!/usr/bin/env bash
# Installs what is missing, builds optimised in build/, and starts the editor.
set -eu
cd "$(dirname "$0")"
bash scripts/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
# At most 8 jobs: the build machine is shared.
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build build -j "$jobs"
kaldo_dir=build/KALDO
for program in kaldo setup keyflush; do
  if [ -x "$kaldo_dir/$program" ]; then
    cd "$kaldo_dir"
    # The text-mode programs draw in the terminal when there is no display.
    if [ "$program" != kaldo ] && [ -z "${KALDO_VIDEO:-}" ] && [ -t 1 ] &&
      [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      export KALDO_VIDEO=terminal
    fi
    exec "./$program" "$@"
  fi
done
echo "Built in $kaldo_dir; none of the programs is built yet."
