#!/bin/sh
# CPU the desktop game takes while minimised, over SECONDS of wall time, read from
# /proc: the game reaches the aquarium, is minimised, then left alone.
#   minimised_cpu.sh QUELLORY [SECONDS]
set -eu
bin=$1 secs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
desktop_bench "desktop minimised"
xvfb-run -a -s '-screen 0 1280x720x24' sh -c \
  '"$1" --windowed --data-dir "$2" --lang English --script "$3" & echo $! >"$4"; wait' sh \
  "$bin" "$tmp/data" "$here/minimised.sim" "$tmp/pid" >"$tmp/log" 2>&1 &
runner=$!
stop() {
  [ -f "$tmp/pid" ] && kill "$(cat "$tmp/pid")" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  rm -rf "$tmp"
}
trap stop EXIT
# CPU ticks (user + system) of the process; fields 14 and 15 of its stat line.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Wait for the script to reach the aquarium and minimise (the game runs on after it).
n=0
while :; do
  if [ -f "$tmp/pid" ] && grep -q '"scene"' "$tmp/log" 2>/dev/null; then break; fi
  n=$((n + 1))
  if [ $n -gt 600 ]; then echo "desktop minimised: the game did not get to the aquarium"; cat "$tmp/log"; exit 1; fi
  sleep 0.1
done
pid=$(cat "$tmp/pid")
sleep 2
t0=$(ticks "$pid") w0=$(date +%s.%N)
sleep "$secs"
t1=$(ticks "$pid") w1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" 'BEGIN {
  printf "desktop minimised: cpu_percent_of_one_core %.2f over %.1f s\n", 100 * (t1 - t0) / hz / (w1 - w0), w1 - w0 }'
