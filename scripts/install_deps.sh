#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked:
#
#   scripts/install_deps.sh run     the build of the programs and the default
#                                   set-up (compiler, CMake, SDL2, libpng,
#                                   freedoom, zdbsp, chocolate-doom); ./run.sh
#   scripts/install_deps.sh tests   those and what the tests and benchmarks
#                                   need (GoogleTest, GoogleMock, Google
#                                   Benchmark, Xvfb, xdotool, ImageMagick, tmux,
#                                   clang); ./test.sh
#
# Prints one line per step. As root it runs apt-get, otherwise sudo when there
# is one; without either it names what is missing and fails.
set -u
run_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev freedoom zdbsp chocolate-doom)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick tmux clang)
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  tests) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/install_deps.sh run|tests" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# apt's own progress goes to a log that is shown only when a step fails.
step() {
  echo "$1"
  shift
  if ! "$@" > "$log" 2>&1; then
    cat "$log" >&2
    echo "Failed: $*" >&2
    exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive
step "Installing: updating the package lists" "${run[@]}" apt-get update -qq
for p in "${missing[@]}"; do
  step "Installing: $p" "${run[@]}" apt-get install -y -qq "$p"
done
