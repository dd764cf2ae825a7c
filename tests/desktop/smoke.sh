#!/bin/sh
# The desktop smoke test: the real binary under Xvfb (Mesa's software renderer) plays
# smoke.sim, then the screenshots are checked for real pictures.
#   smoke.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "smoke: xvfb-run is missing (make deps installs it); skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cd "$out"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" LIBGL_ALWAYS_SOFTWARE=1
# The game's start stops pending reminders: keep it away from the desktop's own service manager.
mkdir -p -m 700 "$out/run"
export XDG_RUNTIME_DIR="$out/run"
unset DBUS_SESSION_BUS_ADDRESS
xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --windowed --data-dir "$out/data" --lang English --script "$dir/smoke.sim"
"$check" "$out/title.png" 1280 720 40
"$check" "$out/aquarium.png" 1280 720 200
test -f "$out/data/save.sqlite3"
echo "smoke: ok"
