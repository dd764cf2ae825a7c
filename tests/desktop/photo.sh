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
windowed "$bin" English photo.sim
# The button is in the screenshot before, and not in the photo (its sand colour).
"$check" "$out/before.png" 1280 720 200
if "$check" "$out/before.png" 1280 720 200 1080 548 f6d7a7 2>/dev/null; then
  echo "photo: the button is not where the check looks for it"; exit 1
fi
set -- "$out"/data/2*.png
[ -f "$1" ] || { echo "photo: no photo in the data folder"; exit 1; }
"$check" "$1" 1280 720 200 1080 548 f6d7a7
echo "photo: ok"
