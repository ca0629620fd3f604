#!/usr/bin/env bash
# Builds the WAD reader's fuzz target with clang in build-fuzz/ and runs it
# for the given seconds (default 600) from the damaged-WAD corpus.
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-600}
CC=clang CXX=clang++ KALDO_FUZZ=1 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALDO_BENCH=OFF > /dev/null
cmake --build build-fuzz -j 8 --target wad_reader_fuzz
mkdir -p build-fuzz/corpus
cp tests/fixtures/wad/*.WAD build-fuzz/corpus/
export UBSAN_OPTIONS=halt_on_error=1
build-fuzz/tests/fuzz/wad_reader_fuzz -max_total_time="$seconds" -max_len=4096 \
  -print_final_stats=1 build-fuzz/corpus
