#!/bin/sh
# A first play through the real window under Xvfb, by the mouse alone, in one
# language; the screenshot of each prompt is kept in OUT_DIR and checked.
#   first_play.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR LANGUAGE
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4 lang=$5
. "$dir/lib.sh"
need first_play xvfb-run
fresh_out
isolate
no_manager
windowed "$bin" "$lang" "$dir/first_play.sim"
for n in 1 2 3 4 5 6 7 8 9; do "$check" "$out/prompt$n.png" 1280 720 200; done
"$check" "$out/shop.png" 1280 720 200
echo "first_play ($lang): ok"
