#!/usr/bin/env bash
# Installs what is missing for a run, builds the programs optimised in build/
# (no tests, no benchmarks: ./test.sh builds those), prepares the default
# set-up on first use and starts the editor on it.
set -eu
cd "$(dirname "$0")"
bash scripts/install_deps.sh run
bash scripts/build_programs.sh build

# The editor's C: drive lives in the user's data folder; what exists is kept.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}/kaldo
drive=$data_home/C
bash scripts/prepare_default_setup.sh build "$drive"
# Drives the user names (D: and on) are kept beside the set-up's C:.
export KALDO_DRIVES="C=$drive${KALDO_DRIVES:+;$KALDO_DRIVES}"
build_dir=$(pwd)/build/KALDO
cd "$drive/KALDO"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display for the editor's window: starting setup in this terminal instead."
  export KALDO_VIDEO=${KALDO_VIDEO:-terminal}
  exec "$build_dir/setup" "$@"
fi
exec "$build_dir/kaldo-launch" "$@"
