#!/bin/sh
# The aquarium with the real mouse: the binary under Xvfb plays near_view.sim on a save
# with the tutorial finished and a fed, grown shark, then the screenshots are checked.
# The save's clocks start relative to now, as the game's wall clock is the real one.
#   near_view.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "near_view: xvfb-run is missing (make deps installs it); skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cd "$out"
# Ticks: 100 ns steps from 0001-01-01. Fed a minute ago; growing for 600 days.
now=$(date -u +%s)
ticks() { echo $(( ($1 + 62135596800) * 10000000 )); }
cat > near_view.sim <<EOT
pref int st_start01 1
pref int tutorial 100
pref int manpuku_dosu 100
pref int pool_p1 2
pref int j_lv 3
pref int old_j_lv 3
pref float taicyou_h 20000
pref int t_timer_on_m 1
pref string startDateTime_m $(ticks $((now - 60)))
pref int t_timer_on_c 1
pref string startDateTime_c $(ticks $((now - 51840000)))
pref int tuto_lock_t4 0
EOT
cat "$dir/near_view.sim" >> near_view.sim
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" LIBGL_ALWAYS_SOFTWARE=1
# The game's start stops pending reminders: keep it away from the desktop's own service manager.
mkdir -p -m 700 "$out/run"
export XDG_RUNTIME_DIR="$out/run"
unset DBUS_SESSION_BUS_ADDRESS
xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --windowed --data-dir "$out/data" --lang English --script near_view.sim
"$check" "$out/far.png" 1280 720 200
"$check" "$out/near.png" 1280 720 200
echo "near_view: ok"
