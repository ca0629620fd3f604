#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan in
# build-test/, and runs every test. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")"
bash scripts/install_deps.sh tests
# At most 8 jobs: the build machine is shared.
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKALDO_SANITIZE=ON -DKALDO_TESTS=ON -DKALDO_BENCH=OFF
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"
