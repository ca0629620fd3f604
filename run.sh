#!/usr/bin/env bash
# Installs what is missing, builds optimised in build/, and starts the editor.
set -eu
cd "$(dirname "$0")"
bash scripts/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
kaldo_dir=build/KALDO
for program in kaldo setup keyflush; do
  if [ -x "$kaldo_dir/$program" ]; then
    cd "$kaldo_dir"
    exec "./$program" "$@"
  fi
done
echo "Built in $kaldo_dir; none of the programs is built yet."
