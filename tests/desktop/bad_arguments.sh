#!/bin/sh
# A bad command line of the desktop game is refused before any window opens: exit 2
# and one line saying why (no display is needed to see it).
#   bad_arguments.sh QUELLORY
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
check() {  # expected message, then the arguments
  want=$1
  shift
  # A line the game takes as good would start it: it is stopped after a few seconds.
  DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$dir/config" \
    timeout 10 "$bin" --data-dir "$dir/data" "$@" > "$dir/out" 2> "$dir/err" < /dev/null
  status=$?
  lines=$(wc -l < "$dir/err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$want" "$dir/err" || [ -s "$dir/out" ]; then
    echo "FAIL: quellory $*: exit $status, $lines line(s) on stderr:"
    cat "$dir/err"
    fails=1
  fi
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
