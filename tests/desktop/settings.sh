#!/bin/sh
# The settings page in the real window: a settings.json with a bad text size and a key
# of the player's own, the page's choices made in English and Japanese, then a restart
# that finds them all again; the file keeps the player's key and the new choices.
#   settings.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need settings xvfb-run
fresh_out
grown_save settings
isolate
no_manager
mkdir -p "$out/config/quellory"
# 150 is a good size: the page starts there; "huge" in the second file is not.
printf '{"text_size": "150", "my_own_note": "keep me"}\n' > "$out/config/quellory/settings.json"
windowed "$bin" English settings.sim > log.txt 2>&1 || { cat log.txt; exit 1; }
f="$out/config/quellory/settings.json"
fail() { echo "settings: $*"; cat "$f"; exit 1; }
for kv in '"text_size": "125"' '"show_numbers": "true"' '"reduce_motion": "true"' '"music_volume": "0"' \
          '"effects_volume": "0"' '"language": "English"' '"my_own_note": "keep me"'; do
  grep -q "$kv" "$f" || fail "settings.json lacks $kv"
done
"$check" "$out/settings_150.png" 1280 720 200
"$check" "$out/settings_ja.png" 1280 720 200
"$check" "$out/aquarium_numbers.png" 1280 720 200
# A damaged value: one line, the default, and the game plays on.
printf '{"text_size": "huge", "my_own_note": "keep me"}\n' > "$f"
printf 'launch\nframes 5\nclick start\nwait 1s\nquit\n' > bad.sim
windowed "$bin" English bad.sim > bad.txt 2>&1 || { cat bad.txt; exit 1; }
[ "$(grep -c 'text_size' bad.txt)" = 1 ] || { cat bad.txt; fail "a bad text size did not give exactly one line"; }
echo "settings: ok"
