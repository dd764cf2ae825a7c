#!/bin/sh
# `make play`: the desktop game when it is built, else a short scripted session in the
# headless runner, so the command always shows something.
set -eu
build=$1
if [ -x "$build/apps/desktop/quellory" ]; then
  shift; exec "$build/apps/desktop/quellory" "$@"
fi
echo "play: the desktop window is not built yet; playing a short scripted session in quellory-sim instead."
echo "play: the save lives in ${XDG_DATA_HOME:-$HOME/.local/share}/quellory/save.sqlite3"
store="${XDG_DATA_HOME:-$HOME/.local/share}/quellory/save.sqlite3"
exec "$build/apps/sim/quellory-sim" --store "$store" tools/play.sim
