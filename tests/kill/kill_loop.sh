#!/bin/sh
# Kills a game with SIGKILL at random moments while it buys, puts into use, pauses
# and visits the feeding scene, then checks the save after every kill.
#   kill_loop.sh runner QUELLORY_SIM SAVE_CHECK KILLS
#   kill_loop.sh desktop QUELLORY SAVE_CHECK KILLS
# Each run starts from a fresh copy of the same save, in the same folder, so a lock
# left by a killed run would also show. KILL_SEED fixes the moments. Exits 77 when
# the desktop has no Xvfb.
set -eu
mode=$1 bin=$2 check=$3 kills=$4
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
save="$dir/data/save.sqlite3"
mkdir -p "$dir/data"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/xdg" LIBGL_ALWAYS_SOFTWARE=1
# Away from the desktop's own service manager: the game stops and schedules reminders.
mkdir -p -m 700 "$dir/run"
export XDG_RUNTIME_DIR="$dir/run"
unset DBUS_SESSION_BUS_ADDRESS

if [ "$mode" = desktop ]; then
  command -v Xvfb >/dev/null 2>&1 || { echo "kill: Xvfb is missing; skipped"; exit 77; }
  # One X server for every run, ended with the test.
  disp=:$(( ( $$ % 400 ) + 500 ))
  Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$disp
  sleep 1
  span_ms=${KILL_SPAN_MS:-5000}
else
  span_ms=${KILL_SPAN_MS:-300}
fi

# exec: the game replaces the shell, so a kill of the job's pid reaches the game.
play() {
  if [ "$mode" = desktop ]; then
    exec "$bin" --windowed --data-dir "$dir/data" --lang English --script "$1" >>"$dir/out" 2>&1
  else
    exec "$bin" --store "$save" "$1" >>"$dir/out" 2>&1
  fi
}

# The fullness clock runs from two days ago in local time, as the game reads it.
. "$here/../desktop/ticks.sh"
sed "/^launch\$/i pref string startDateTime_m $(ticks $((now - 172800)))" "$here/setup.sim" >"$dir/setup.sim"
(play "$dir/setup.sim")
"$check" "$save" 1000000
mkdir "$dir/base"
cp "$save"* "$dir/base/"
fresh() {
  rm -f "$save" "$save-wal" "$save-shm"
  cp "$dir/base/"* "$dir/data/"
}
seed=${KILL_SEED:-$$}
i=0
while [ "$i" -lt "$kills" ]; do
  i=$((i + 1))
  seed=$(( (seed * 1103515245 + 12345) % 2147483648 ))
  delay_ms=$(( (seed / 65536) % span_ms ))
  fresh
  (play "$here/session.sim") &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! "$check" "$save" 1000000; then
    echo "kill: after kill $i (at ${delay_ms} ms) the save is not whole; the run said:"
    tail -5 "$dir/out"
    exit 1
  fi
done
# The save of the last kill opens and plays: nothing left locked.
if ! (play "$here/reopen.sim"); then
  echo "kill: the run after the kills failed:"
  tail -5 "$dir/out"
  exit 1
fi
"$check" "$save" 1000000
echo "kill: $mode survived $kills kills; the save passed every check"
