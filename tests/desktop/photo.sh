#!/bin/sh
# A photo with the real mouse: the binary under Xvfb plays photo.sim on a save with the
# tutorial finished and a fed, grown shark, then the photo is checked: a picture of the
# screen with no photo button on it.
#   photo.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need photo xvfb-run
fresh_out
grown_save photo
isolate
no_manager
# The data folder given relative to where the game starts (here, $out), as a player
# may type it: the photo must still land in it, not in a folder of the same name inside.
xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --windowed --data-dir data --lang English --script photo.sim
[ ! -e "$out/data/data" ] || { echo "photo: a relative --data-dir put the photo in data/data"; exit 1; }
# The button is in the screenshot before, and not in the photo (its sand colour).
"$check" "$out/before.png" 1280 720 200
if "$check" "$out/before.png" 1280 720 200 1080 548 f6d7a7 2>/dev/null; then
  echo "photo: the button is not where the check looks for it"; exit 1
fi
set -- "$out"/data/2*.png
[ -f "$1" ] || { echo "photo: no photo in the data folder"; exit 1; }
"$check" "$1" 1280 720 200 1080 548 f6d7a7
echo "photo: ok"
