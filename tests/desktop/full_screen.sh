#!/bin/sh
# The game full screen on a 1024x768 screen. Xvfb alone never resizes a window (there
# is no window manager), so openbox runs first, as a desktop would.
#   full_screen.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb or openbox to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need full_screen xvfb-run openbox
fresh_out
isolate
no_manager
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
