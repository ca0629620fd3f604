#!/usr/bin/env bash
# The first run's tree: builds the project into a fresh folder the way
# ./run.sh does (scripts/build_programs.sh), checks that no test or benchmark
# target is in it, prepares the default set-up from that tree alone and
# compares it with one prepared from the test build:
#
#   tests/e2e/first_run_tree.sh SOURCE_DIR TEST_BUILD_DIR
#
# MAP01.WAD must be byte-equal to the one-level copy the test build's
# round-trip driver makes, the eight index files and KALDO.INI byte-equal to
# the test build's set-up. Exits 0 when all holds, 77 (skipped) without the
# freedoom WADs, 1 after naming the first fault. The fresh tree and its log
# are left in TEST_BUILD_DIR/tests/first_run for a look.
set -u
source_dir=$(cd "$1" && pwd)
test_build=$(cd "$2" && pwd)
doom2_wad=/usr/share/games/doom/freedoom2.wad
if [ ! -f "$doom2_wad" ] || [ ! -f /usr/share/games/doom/freedoom1.wad ]; then
  echo "the freedoom WADs are not installed (Debian package freedoom)"
  exit 77
fi
work=$test_build/tests/first_run
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "first run: $*" >&2
  exit 1
}

# The test build's compiler launcher (ccache), when it has one, makes a
# second build cheap; it changes nothing of what is built.
options=()
launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$test_build/CMakeCache.txt")
if [ -n "$launcher" ]; then
  options=("-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher" "-DCMAKE_C_COMPILER_LAUNCHER=$launcher")
fi
tree=$work/build
start=$(date +%s)
bash "$source_dir/scripts/build_programs.sh" "$tree" "${options[@]}" > "$work/build.log" 2>&1 ||
  fail "the build failed: see $work/build.log"
echo "first run: the programs' tree built in $(($(date +%s) - start)) s"

# No test or benchmark target, no test registered, neither folder configured.
targets=$(cmake --build "$tree" --target help | sed -n 's/^\.\.\. //p' | sed 's/ .*//')
[ -n "$targets" ] || fail "the tree lists no targets"
for program in kaldo setup keyflush kaldo-launch kaldo_data kaldo_level_copy; do
  grep -qx "$program" <<< "$targets" || fail "the tree has no $program target"
done
unwanted=$(grep -E '_tests$|^bench_|_fuzz$|^kaldo_fuzz_support$|^wad_roundtrip$|^compile_data$|^backend_demo$|^gtest|^gmock|^benchmark' <<< "$targets")
[ -z "$unwanted" ] || fail "test or benchmark targets in the tree: $(tr '\n' ' ' <<< "$unwanted")"
[ ! -e "$tree/tests" ] && [ ! -e "$tree/bench" ] || fail "tests/ or bench/ was configured"
! grep -qE '^(GTest_DIR|benchmark_DIR):' "$tree/CMakeCache.txt" ||
  fail "the configure looked for GoogleTest or Google Benchmark"

# The default set-up from the fresh tree alone, and one from the test build.
bash "$source_dir/scripts/prepare_default_setup.sh" "$tree" "$work/C" > "$work/prepare.log" 2>&1 ||
  fail "the default set-up could not be prepared from the tree: see $work/prepare.log"
for link in "$work"/C/KALDO/*; do
  [ -L "$link" ] || continue
  case "$(readlink "$link")" in
    "$tree"/KALDO/*) ;;
    *) fail "$link points outside the fresh tree: $(readlink "$link")" ;;
  esac
done
bash "$source_dir/scripts/prepare_default_setup.sh" "$test_build" "$work/C-test" \
  > "$work/prepare-test.log" 2>&1 ||
  fail "the default set-up could not be prepared from the test build: see $work/prepare-test.log"
# The driver's output name must be a DOS name.
mkdir -p "$work/roundtrip"
"$test_build/tests/tools/wad_roundtrip" 2 "$doom2_wad" MAP01 "$work/roundtrip/MAP01.WAD" \
  > "$work/roundtrip.log" 2>&1 || fail "the round-trip driver could not copy MAP01: see $work/roundtrip.log"
cmp "$work/C/WADS/MAP01.WAD" "$work/roundtrip/MAP01.WAD" ||
  fail "MAP01.WAD differs from the round-trip driver's copy"
for file in texts.dat flats.dat patches.dat things.dat texts2.dat flats2.dat patches2.dat \
  things2.dat KALDO.INI; do
  [ -f "$work/C/KALDO/$file" ] || fail "$file was not made"
  cmp "$work/C/KALDO/$file" "$work/C-test/KALDO/$file" ||
    fail "$file differs from the test build's set-up"
done
grep -q 'Last File=C:\\WADS\\MAP01.WAD;' "$work/C/KALDO/KALDO.INI" ||
  fail "KALDO.INI does not name C:\\WADS\\MAP01.WAD as the last file"
echo "first run: 0 test or benchmark targets; MAP01.WAD, the index files and KALDO.INI as the test build's"
