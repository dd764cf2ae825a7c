#!/bin/sh
# The desktop smoke test: the real binary under Xvfb (Mesa's software renderer) plays
# smoke.sim, then the screenshots are checked for real pictures.
#   smoke.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need smoke xvfb-run
fresh_out
isolate
no_manager
windowed "$bin" English "$dir/smoke.sim"
"$check" "$out/title.png" 1280 720 40
"$check" "$out/aquarium.png" 1280 720 200
test -f "$out/data/save.sqlite3"
echo "smoke: ok"
