#!/bin/sh
# A visit by game controller alone: the binary under Xvfb plays pad.sim on a grown
# save, its pad events going through SDL's real event queue; then a screenshot of the
# pad pointer over the water is checked.
#   pad.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need pad xvfb-run
fresh_out
grown_save pad
isolate
no_manager
windowed "$bin" English pad.sim
"$check" "$out/pad_pointer.png" 1280 720 200
echo "pad: ok"
