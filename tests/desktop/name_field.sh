#!/bin/sh
# The name field by keyboard and mouse: the binary under Xvfb plays name_field.sim
# on a save with the tutorial finished, editing, cancelling and keeping the name.
#   name_field.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need name_field xvfb-run
fresh_out
grown_save name_field
isolate
no_manager
windowed "$bin" English name_field.sim
"$check" "$out/name_selection.png" 1280 720 200
echo "name_field: ok"
