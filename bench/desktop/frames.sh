#!/bin/sh
# The desktop game's frame benchmark under Xvfb: the aquarium's and the feeding
# scene's frame against a frame that only clears and swaps, from one run (the two
# kinds run in turns), with the render scale chosen by the frame budget (auto) and
# at the full 1.0, so the cost of the full look stays in view. On the software
# rasteriser each runs with all its threads and again with two, as a two-core
# machine would have (unless LP_NUM_THREADS is already set).
#   frames.sh QUELLORY [FRAMES]
set -eu
bin=$1 frames=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
desktop_bench "desktop frames"
trap 'rm -rf "$tmp"' EXIT
# The feeding scene's save, as the desktop tests write it (clocks relative to now).
. "$here/../../tests/desktop/ticks.sh"
feeding_save > "$tmp/feeding.sim"
cat "$here/feeding.sim" >> "$tmp/feeding.sim"
cp "$here/aquarium.sim" "$tmp/aquarium.sim"
run() {  # LABEL FRAMES SCENE SCALE
  rm -rf "$tmp/data"
  out=$(xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --windowed --data-dir "$tmp/data" --lang English \
    --script "$tmp/$3.sim" --render-scale "$4" --bench-frames "$2" --bench-blank 2>&1) || { echo "$out"; exit 1; }
  echo "$out" | grep -E '^(frames|passes_ms|blank_median_ms|cpu_ms_per_frame|render_scale|memory_mb) ' |
    sed "s/^/desktop $3 $1 scale-$4: /"
}
for scene in aquarium feeding; do
  for scale in auto 1; do
    run "1280x720 all-threads" "$frames" $scene $scale
    if [ -z "${LP_NUM_THREADS:-}" ]; then
      LP_NUM_THREADS=2 run "1280x720 2-threads" $(( (frames + 1) / 2 )) $scene $scale
    fi
  done
done
