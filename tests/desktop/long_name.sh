#!/bin/sh
# A stored name of 200,000 characters (emoji among them) must neither stall nor crash
# the window: labels draw only what fits. The game plays long_name.sim on it, with a
# finished tutorial and a fed shark.
#   long_name.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need long_name xvfb-run awk
fresh_out
grown_save long_name
awk 'BEGIN { s = ""; while (length(s) < 200000) s = s "Mochi 🐋 the whale shark 🇯🇵 "; print "pref string k_name1_1 " s }' \
  > name.sim
cat long_name.sim >> name.sim
isolate
no_manager
windowed "$bin" English name.sim
for shot in plate_long field_long plate_emoji; do "$check" "$out/$shot.png" 1280 720 200; done
echo "long_name: ok"
