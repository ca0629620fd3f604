#!/usr/bin/env bash
# Configures and builds what a run needs, optimised, into BUILD_DIR: the
# programs, their data files and the default set-up's tools, with the tests
# and benchmarks off. ./run.sh builds build/ with it; the first-run test
# builds a fresh folder the same way.
#
#   scripts/build_programs.sh BUILD_DIR [CMAKE_OPTION...]
#
# Extra options (a compiler launcher, say) go to the configure step. CMake's
# own progress shows. At most 8 jobs: the build machine is shared.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKALDO_TESTS=OFF \
  -DKALDO_BENCH=OFF "$@"
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build "$build_dir" -j "$jobs"
