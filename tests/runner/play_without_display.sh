#!/bin/sh
# `make play` with no display falls back to the runner's scripted session: that session
# must leave the player's own save alone (the runner's fixed clock would rewrite its
# dates) and say which save it used instead.
#   play_without_display.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1 build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data/quellory" "$dir/tmp"
printf 'launch\nwait 1s\nquit\n' | "$build/apps/sim/quellory-sim" --store "$dir/data/quellory/save.sqlite3" -
sum() { cat "$dir"/data/quellory/save.sqlite3* | cksum; }
before=$(sum)
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$dir/data" HOME="$dir" TMPDIR="$dir/tmp" \
  sh "$src/tools/play.sh" "$build" >"$dir/out" 2>&1
[ "$(sum)" = "$before" ] || { cat "$dir/out"; echo "play: the player's save was changed"; exit 1; }
set -- "$dir"/tmp/quellory-play.*/save.sqlite3
[ -f "$1" ] || { cat "$dir/out"; echo "play: no scratch save"; exit 1; }
grep -qF "$1" "$dir/out" || { cat "$dir/out"; echo "play: the scratch save is not named"; exit 1; }
