#!/usr/bin/env bash
# Prepares a C: drive for the editor in a host folder, from a build:
#
#   scripts/prepare_default_setup.sh BUILD_DIR DRIVE_DIR
#
#   C:\KALDO        the shipped data files and the programs of BUILD_DIR/KALDO
#   C:\GAMES\DOOM\DOOM.WAD, C:\GAMES\DOOM2\DOOM2.WAD
#                   links to the main WADs (freedoom's unless DOOM_WAD and
#                   DOOM2_WAD name others)
#   C:\WADS\MAP01.WAD  a one-level copy of MAP01 of the Doom II WAD, made by
#                   the build's level copy (BUILD_DIR/data/kaldo_level_copy)
# and then runs the real setup program, driven by a script on the headless
# backend, to compile both games' index files and save KALDO.INI (Doom II,
# C:\WADS\MAP01.WAD as the last file). What already exists is kept, so a
# second run only fills in what is missing. Exits non-zero on failure.
set -eu
build=$(cd "$1" && pwd)
drive=$2
doom_wad=${DOOM_WAD:-/usr/share/games/doom/freedoom1.wad}
doom2_wad=${DOOM2_WAD:-/usr/share/games/doom/freedoom2.wad}
for wad in "$doom_wad" "$doom2_wad"; do
  if [ ! -f "$wad" ]; then
    echo "No main WAD at $wad (install the freedoom package, or set DOOM_WAD and DOOM2_WAD)." >&2
    exit 1
  fi
done
mkdir -p "$drive/KALDO" "$drive/GAMES/DOOM" "$drive/GAMES/DOOM2" "$drive/WADS"
drive=$(cd "$drive" && pwd)

# The programs and data files stay links into the build, so a rebuild is seen.
for file in "$build"/KALDO/*; do
  name=$(basename "$file")
  [ -e "$drive/KALDO/$name" ] || ln -s "$file" "$drive/KALDO/$name"
done
[ -e "$drive/GAMES/DOOM/DOOM.WAD" ] || ln -s "$doom_wad" "$drive/GAMES/DOOM/DOOM.WAD"
[ -e "$drive/GAMES/DOOM2/DOOM2.WAD" ] || ln -s "$doom2_wad" "$drive/GAMES/DOOM2/DOOM2.WAD"

if [ ! -e "$drive/WADS/MAP01.WAD" ]; then
  "$build/data/kaldo_level_copy" "$doom2_wad" MAP01 "$drive/WADS/MAP01.WAD"
fi

if [ ! -e "$drive/KALDO/KALDO.INI" ] || [ ! -e "$drive/KALDO/patches2.dat" ] ||
  [ ! -e "$drive/KALDO/patches.dat" ]; then
  # setup keeps the game and the last file of the KALDO.INI it starts with.
  printf '%s\r\n' 'Game=2;' 'Version=1.666+;' 'DOOM Path=C:\GAMES\DOOM;' \
    'DOOM ][ Path=C:\GAMES\DOOM2;' 'KALDO Path=C:\KALDO;' 'WAD Path=C:\WADS;' \
    'WAD2 Path=C:\WADS;' 'Last File=C:\WADS\MAP01.WAD;' 'Thing Views=1,1,1,4;' \
    > "$drive/KALDO/KALDO.INI"
  script=$(mktemp)
  trap 'rm -f "$script"' EXIT
  # Doom setup > Compile Doom data, its Done box, back; Doom ][ setup >
  # Compile Doom ][ data, its Done box, back; Exit and save changes.
  printf '%s\n' 'move 636 392' 'wait 100' \
    'key DOWN' 'key ENTER' 'key DOWN' 'key DOWN' 'key DOWN' 'key ENTER' 'wait 100' 'key ENTER' \
    'key ESC' \
    'key DOWN' 'key DOWN' 'key ENTER' 'key DOWN' 'key DOWN' 'key ENTER' 'wait 100' 'key ENTER' \
    'key ESC' \
    'key DOWN' 'key DOWN' 'key DOWN' 'key ENTER' > "$script"
  (cd "$drive/KALDO" && KALDO_VIDEO=headless KALDO_SCRIPT="$script" KALDO_DRIVES="C=$drive" \
    "$build/KALDO/setup")
  for index in texts.dat flats.dat patches.dat things.dat texts2.dat flats2.dat patches2.dat \
    things2.dat; do
    if [ ! -e "$drive/KALDO/$index" ]; then
      echo "setup did not compile $index" >&2
      exit 1
    fi
  done
fi
