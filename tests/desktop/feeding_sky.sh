#!/bin/sh
# The feeding scene's sky, from below the water's surface: only soft shading between the
# HUD and the horizon, in four shots as the camera follows the shark (with a fixed seed,
# so the same four each time). A hard edge there was the surface lit from its far side
# where the eye meets its waves at a grazing angle, or a light shaft ending at full
# strength.
#   feeding_sky.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need feeding_sky xvfb-run
fresh_out
. "$dir/ticks.sh"
feeding_save > feeding_sky.sim
cat "$dir/feeding_sky.sim" >> feeding_sky.sim
isolate
no_manager
windowed "$bin" English feeding_sky.sim --seed 7
for k in 1 2 3 4; do
  "$check" "$out/sky$k.png" 1280 720 200
  "$check" "$out/sky$k.png" smooth 0 125 1280 240 10
done
echo "feeding_sky: ok"
