#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs them for the
# given seconds (default 600) side by side, each from a copy of its seed
# corpus (tests/fuzz/corpus/<target>), niced and held to the CPUs of
# KALDO_FUZZ_CPUS (default 0-3), with the libFuzzer flags of KALDO_FUZZ_FLAGS
# added. With target names after the seconds only those run. Logs go to build-fuzz/fuzz-logs/<target>.log, inputs that
# crashed to build-fuzz/fuzz-findings/<target>/; the last lines of each log
# (time, executions, findings) are printed at the end. Exits non-zero when a
# target had a finding.
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(wad_reader_fuzz settings_fuzz tables_fuzz help_file_fuzz compiler_fuzz previews_fuzz)
fi
cpus=${KALDO_FUZZ_CPUS:-0-3}
CC=clang CXX=clang++ KALDO_FUZZ=1 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALDO_BENCH=OFF > /dev/null
cmake --build build-fuzz -j 4 --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/fuzz-logs
pids=()
for target in "${targets[@]}"; do
  work=build-fuzz/fuzz-corpus/$target
  findings=build-fuzz/fuzz-findings/$target
  mkdir -p "$work" "$findings"
  cp -n tests/fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  # The level reader needs room for thousands of shared sides.
  max_len=16384
  if [ "$target" = wad_reader_fuzz ] || [ "$target" = compiler_fuzz ]; then max_len=65536; fi
  taskset -c "$cpus" nice -n 10 build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" ${KALDO_FUZZ_FLAGS:-} "$work" > build-fuzz/fuzz-logs/"$target".log 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
  fi
done
for target in "${targets[@]}"; do
  echo "== $target"
  grep -E '^(stat::|Done|==.*ERROR|SUMMARY|fuzz finding)' build-fuzz/fuzz-logs/"$target".log | tail -8
  ls build-fuzz/fuzz-findings/"$target"
done
exit $status
