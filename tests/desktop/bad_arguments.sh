#!/bin/sh
# A bad command line of the desktop game is refused before any window opens: exit 2
# and one line saying why (no display is needed to see it).
#   bad_arguments.sh QUELLORY
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
. "$(dirname "$0")/../refused.sh"
check() {  # expected message, then the arguments
  want=$1
  shift
  # A line the game takes as good would start it: it is stopped after a few seconds.
  refused "$want" env DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$dir/config" timeout 10 "$bin" --data-dir "$dir/data" "$@"
}
seed="--seed wants a whole number from 1 up"
check "$seed" --seed 0
check "$seed" --seed -3
check "$seed" --seed +5
check "$seed" --seed 7x
check "$seed" --seed 18446744073709551616
check "--seed needs a value" --seed
check "render scale \"2\" is neither \"auto\" nor a number from 0.5 to 1.0" --render-scale 2
check "render scale \"0.4\" is neither" --render-scale 0.4
check "--bench-frames wants a whole number from 1 to 1000000" --bench-frames 0
check "--lang needs a value" --lang
check "unknown option --flux (try --help)" --flux
exit $fails
