#!/bin/sh
# The desktop game's frame benchmark under Xvfb: the aquarium frame against a frame
# that only clears and swaps, from one run (the two kinds run in turns). On the
# software rasteriser it runs a second time with two rasteriser threads, as a
# two-core machine would have (unless LP_NUM_THREADS is already set).
#   frames.sh QUELLORY [FRAMES]
set -eu
bin=$1 frames=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
desktop_bench "desktop frames"
trap 'rm -rf "$tmp"' EXIT
run() {  # LABEL FRAMES
  out=$(xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --windowed --data-dir "$tmp/data" --lang English \
    --script "$here/aquarium.sim" --bench-frames "$2" --bench-blank 2>&1) || { echo "$out"; exit 1; }
  echo "$out" | grep -E '^(frames|passes_ms|blank_median_ms|cpu_ms_per_frame) ' | sed "s/^/desktop aquarium $1: /"
}
run 1280x720 "$frames"
if [ -z "${LP_NUM_THREADS:-}" ]; then
  LP_NUM_THREADS=2 run "1280x720 2-threads" $(( (frames + 1) / 2 ))
fi
