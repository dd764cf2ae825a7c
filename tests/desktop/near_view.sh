#!/bin/sh
# The aquarium with the real mouse: the binary under Xvfb plays near_view.sim on a save
# with the tutorial finished and a fed, grown shark, then the screenshots are checked.
#   near_view.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need near_view xvfb-run
fresh_out
grown_save near_view
isolate
no_manager
windowed "$bin" English near_view.sim
"$check" "$out/far.png" 1280 720 200
"$check" "$out/near.png" 1280 720 200
echo "near_view: ok"
