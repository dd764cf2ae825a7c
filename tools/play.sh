#!/bin/sh
# `make play`: the desktop game on the player's save. Without a desktop build or a
# display to open a window on, a short scripted session in the headless runner instead,
# so the command always shows something.
set -eu
build=$1
shift
game="$build/apps/desktop/quellory"
if [ -x "$game" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$game" "$@"
fi
if [ -x "$game" ]; then
  echo "play: no display to open the game window on; playing a short scripted session in quellory-sim instead."
else
  echo "play: the desktop game is not built; playing a short scripted session in quellory-sim instead."
fi
store="${XDG_DATA_HOME:-$HOME/.local/share}/quellory/save.sqlite3"
echo "play: the save lives in $store"
exec "$build/apps/sim/quellory-sim" --store "$store" tools/play.sim
