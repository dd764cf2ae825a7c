#!/bin/sh
# The game full screen on a 1024x768 screen. Xvfb alone never resizes a window (there
# is no window manager), so openbox runs first, as a desktop would.
#   full_screen.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb or openbox to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
for tool in xvfb-run openbox; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "full_screen: $tool is missing (make deps installs it); skipped"
    exit 77
  fi
done
rm -rf "$out"
mkdir -p "$out"
cd "$out"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" LIBGL_ALWAYS_SOFTWARE=1
# The game's start stops pending reminders: keep it away from the desktop's own service manager.
mkdir -p -m 700 "$out/run"
export XDG_RUNTIME_DIR="$out/run"
unset DBUS_SESSION_BUS_ADDRESS
cat > session.sh <<EOT
#!/bin/sh
# Inside the X server: the window manager, then the game once it is up.
openbox --sm-disable --startup "touch $out/wm-up" &
wm=\$!
n=0
while [ ! -f "$out/wm-up" ] && [ \$n -lt 100 ]; do sleep 0.1; n=\$((n + 1)); done
rc=0
"$bin" --fullscreen --data-dir "$out/data" --lang English --script "$dir/full_screen.sim" || rc=\$?
kill \$wm 2>/dev/null || true
wait \$wm 2>/dev/null || true
exit \$rc
EOT
xvfb-run -a -s '-screen 0 1024x768x24' sh session.sh
test -f wm-up || { echo "full_screen: openbox did not start" >&2; exit 1; }
"$check" "$out/title.png" 1024 768 40 no-black
"$check" "$out/aquarium.png" 1024 768 200 no-black
"$check" "$out/small.png" 800 600 200 no-black
echo "full_screen: ok"
