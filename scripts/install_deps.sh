#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the default set-up need.
# As root it runs apt-get, otherwise sudo when there is one; without either it
# names what is missing and fails.
set -u
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libpng-dev
          freedoom zdbsp chocolate-doom xvfb xdotool imagemagick tmux clang)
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
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq || exit 1
"${run[@]}" apt-get install -y -qq "${missing[@]}" || exit 1
