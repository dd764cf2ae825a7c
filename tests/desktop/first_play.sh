#!/bin/sh
# A first play through the real window under Xvfb, by the mouse alone, in one
# language; the screenshot of each prompt is kept in OUT_DIR and checked.
#   first_play.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR LANGUAGE
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4 lang=$5
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "first_play: xvfb-run is missing (make deps installs it); skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cd "$out"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --windowed --data-dir "$out/data" --lang "$lang" --script "$dir/first_play.sim"
for n in 1 2 3 4 5 6 7 8 9; do "$check" "$out/prompt$n.png" 1280 720 200; done
"$check" "$out/shop.png" 1280 720 200
echo "first_play ($lang): ok"
