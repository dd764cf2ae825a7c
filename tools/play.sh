#!/bin/sh
# `make play`: the desktop game on the player's save. Without a desktop build or a
# display to open a window on, a short scripted session in the headless runner instead
# (on a scratch save), so the command always shows something.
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
# The runner's clock is its own fixed one: played on the player's save it would rewrite
# the save's dates. So the session gets a scratch save of its own, kept for a look.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quellory-play.XXXXXX")
store="$scratch/save.sqlite3"
echo "play: this session plays on a scratch save, $store; your own save is not touched."
exec "$build/apps/sim/quellory-sim" --store "$store" "$(dirname "$0")/play.sim"
