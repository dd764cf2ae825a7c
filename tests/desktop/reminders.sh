#!/bin/sh
# The reminders of a shark left alone, with the real binary under Xvfb. Stand-ins for
# systemd-run, systemctl and notify-send on PATH record their arguments, one call a
# line with the arguments split by "|", so no real timer is ever made. Each run has its
# own XDG_RUNTIME_DIR and no session bus, so nothing reaches the desktop's own manager.
#   reminders.sh QUELLORY OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 out=$2
. "$(dirname "$0")/lib.sh"
need reminders xvfb-run
rm -rf "$out"
mkdir -p "$out/standin" "$out/empty"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
unset DBUS_SESSION_BUS_ADDRESS
stand="$out/standin"
for tool in systemd-run systemctl notify-send; do
  cat > "$stand/$tool" <<'EOT'
#!/bin/sh
line=$(basename "$0")
for a in "$@"; do line="$line|$a"; done
echo "$line" >> "$CALLS"
[ "$(basename "$0")" = systemd-run ] && exit "${STANDIN_RC:-0}"
exit 0
EOT
  chmod +x "$stand/$tool"
done

fail() {
  echo "reminders: $*" >&2
  exit 1
}

# A saved game with the tutorial finished and a fed shark.
. "$(dirname "$0")/ticks.sh"
cat > "$out/finished.sim" <<EOT
pref int st_start01 1
pref int tutorial 100
pref int manpuku_dosu 100
pref int pool_p1 2
pref int t_timer_on_m 1
pref string startDateTime_m $(ticks $((now - 60)))
pref int t_timer_on_c 1
pref string startDateTime_c $(ticks $((now - 600)))
EOT

# scene CASE LINES...: a script of the saved game (or, for "new", a first start).
scene() {
  name=$1
  shift
  if [ "$name" != new ]; then cat "$out/finished.sim"; fi
  for l in "$@"; do echo "$l"; done
}

# play CASE PATH: plays $out/CASE.sim with PATH for the game alone; calls and log kept.
play() {
  d="$out/$1"
  mkdir -p "$d/config/quellory" "$d/run"
  chmod 700 "$d/run"
  [ -f "$d.settings" ] && cp "$d.settings" "$d/config/quellory/settings.json"
  : > "$d/calls"
  XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data" XDG_RUNTIME_DIR="$d/run" CALLS="$d/calls" \
    xvfb-run -a -s '-screen 0 1280x720x24' env PATH="$2" \
    "$bin" --windowed --data-dir "$d/data" --lang English --script "$out/$1.sim" 2>"$d/log" ||
    { cat "$d/log" >&2; fail "$1: the game failed"; }
}

# calls CASE: the recorded calls with the unit numbers (random) as N.
calls() { sed 's/quellory-reminder-[0-9][0-9]*/quellory-reminder-N/' "$out/$1/calls"; }

stop='systemctl|--user|stop|quellory-reminder-*'
day="systemd-run|--user|--collect|--on-active=86400|--unit=quellory-reminder-N|--description=Quellory reminder: Whale shark seems to be sad.|$stand/notify-send|--app-name=Quellory|--icon=quellory|Whale shark|Whale shark seems to be sad."
later="systemd-run|--user|--collect|--on-active=216000|--unit=quellory-reminder-N|--description=Quellory reminder: Whale shark is hungry.|$stand/notify-send|--app-name=Quellory|--icon=quellory|Whale shark|Whale shark is hungry."
expect_calls() {
  name=$1
  shift
  printf '%s\n' "$@" > "$out/$name.expected"
  calls "$name" | diff -u "$out/$name.expected" - >&2 || fail "$name: other calls than expected (above)"
  ! grep -q 'shown by the game itself' "$out/$name/log" || fail "$name: fell back to the game's own reminders"
}

# Closed from the aquarium after a minimise and restore: the start stops what an
# earlier run left, each pause makes two timers, the resume stops them.
scene closed 'launch' 'wait 1s' 'click start' 'wait 4s' 'expect scene == main_s' \
  'window minimise' 'expect-held-reminders 0' 'window restore' 'window close' > "$out/closed.sim"
play closed "$stand:$PATH"
expect_calls closed "$stop" "$day" "$later" "$stop" "$day" "$later"
[ "$(grep -o 'quellory-reminder-[0-9]*' "$out/closed/calls" | sort -u | wc -l)" -eq 5 ] ||
  fail "closed: the timers do not have a unit name each"

# No reminders before the tutorial has begun, after the pause an interstitial causes
# (every second resume shows one), or with the setting off.
scene new 'launch' 'wait 1s' 'window close' > "$out/new.sim"
play new "$stand:$PATH"
expect_calls new "$stop"
scene ad 'launch' 'wait 1s' 'window minimise' 'window restore' 'window minimise' 'window restore' \
  'window close' > "$out/ad.sim"
play ad "$stand:$PATH"
expect_calls ad "$stop" "$day" "$later" "$stop" "$day" "$later" "$stop"
echo '{"reminders": "off"}' > "$out/off.settings"
scene off 'launch' 'wait 1s' 'window close' > "$out/off.sim"
play off "$stand:$PATH"
expect_calls off "$stop"
# The switch on the menu's music page turns them off, and the settings file keeps that.
scene switch 'launch' 'wait 1s' 'click start' 'wait 4s' 'click config' 'wait 0.5s' 'click ongaku' 'wait 0.5s' \
  'expect remind.reminders_onoff.on == true' 'click remind' 'expect remind.reminders_onoff.on == false' \
  'window close' > "$out/switch.sim"
play switch "$stand:$PATH"
expect_calls switch "$stop"
grep -q '"reminders": "off"' "$out/switch/config/quellory/settings.json" || fail "switch: the settings file was not written"

# SIGTERM and SIGINT are a close: the pause first, then the quit.
for sig in TERM INT; do
  d="$out/sig$sig"
  mkdir -p "$d/run"
  chmod 700 "$d/run"
  scene sig 'launch' 'wait 600s' > "$out/sig$sig.sim"
  XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data" XDG_RUNTIME_DIR="$d/run" CALLS="$d/calls" \
    xvfb-run -a -s '-screen 0 1280x720x24' sh -c 'env PATH="$1" "$2" --windowed --data-dir "$3" --lang English \
      --script "$4" 2>"$5" & echo $! > "$6"; wait $!' sh "$stand:$PATH" "$bin" "$d/data" "$out/sig$sig.sim" \
      "$d/log" "$d/pid" &
  xpid=$!
  n=0
  until [ -s "$d/pid" ] && grep -q '^systemctl' "$d/calls" 2>/dev/null; do
    n=$((n + 1))
    [ $n -lt 600 ] || { kill "$(cat "$d/pid")" 2>/dev/null; fail "sig$sig: the game did not start"; }
    sleep 0.1
  done
  kill -s "$sig" "$(cat "$d/pid")"
  wait $xpid || { cat "$d/log" >&2; fail "sig$sig: the game did not end cleanly"; }
  expect_calls "sig$sig" "$stop" "$day" "$later"
done

# Without a service manager, or with one that refuses: the game holds the reminders
# while it runs, says so once, and the setting still turns them off.
scene nomanager 'launch' 'wait 1s' 'window minimise' 'expect-held-reminders 2' 'window restore' \
  'expect-held-reminders 0' 'window minimise' 'expect-held-reminders 2' 'window close' > "$out/nomanager.sim"
cp "$out/nomanager.sim" "$out/refused.sim"
play nomanager "$out/empty"
[ ! -s "$out/nomanager/calls" ] || fail "nomanager: a stand-in was called"
export STANDIN_RC=1
play refused "$stand:$PATH"
unset STANDIN_RC
expect_refused="$stop
$day"
[ "$(calls refused)" = "$expect_refused" ] || fail "refused: the manager was asked again after it refused"
for case in nomanager refused; do
  [ "$(grep -c 'shown by the game itself' "$out/$case/log")" -eq 1 ] || fail "$case: the fallback is not said once"
done
cp "$out/nomanager.sim" "$out/offheld.sim"
sed -i 's/expect-held-reminders 2/expect-held-reminders 0/' "$out/offheld.sim"
echo '{"reminders": "off"}' > "$out/offheld.settings"
play offheld "$out/empty"
echo "reminders: ok"
