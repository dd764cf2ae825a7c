#!/bin/sh
# The menu's "Bonus" in the real window: the reward card counts down before the reward
# and a card closed early earns nothing; the card is shot in both languages.
#   bonus.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need bonus xvfb-run
fresh_out
grown_save bonus
isolate
no_manager
windowed "$bin" English bonus.sim
"$check" "$out/card.png" 1280 720 40
"$check" "$out/card_done.png" 1280 720 40
echo "bonus: ok"
