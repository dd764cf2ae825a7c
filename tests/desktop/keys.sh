#!/bin/sh
# Windows from the keyboard: the binary under Xvfb plays keys.sim on a save
# with the tutorial finished and a fed, grown shark, then the screenshot is checked.
#   keys.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need keys xvfb-run
fresh_out
grown_save keys
isolate
no_manager
windowed "$bin" English keys.sim
"$check" "$out/menu_focus.png" 1280 720 200
echo "keys: ok"
