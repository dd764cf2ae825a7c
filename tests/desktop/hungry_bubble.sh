#!/bin/sh
# The hungry bubble under the windows: the binary under Xvfb plays hungry_bubble.sim on
# a save with the tutorial finished and a shark last fed 40 hours ago, then the bubble's
# off-white is looked for at a point it covers: there on the plain aquarium, dimmed by
# the veil under the growth note, the menu and the journal.
#   hungry_bubble.sh QUELLORY PNG_CHECK TEST_DIR OUT_DIR
# Exits 77 (skipped) when there is no Xvfb to run it in.
set -eu
bin=$1 check=$2 dir=$3 out=$4
. "$dir/lib.sh"
need hungry_bubble xvfb-run
fresh_out
. "$dir/ticks.sh"
cat > hungry_bubble.sim <<EOT
pref int st_start01 1
pref int tutorial 100
pref int tuto_lock_t4 1
pref int manpuku_dosu 45
pref int pool_p1 2
pref int t_timer_on_m 1
pref string startDateTime_m $(ticks $((now - 40 * 3600)))
pref int t_timer_on_c 1
pref string startDateTime_c $(ticks $((now - 2 * 86400)))
EOT
cat "$dir/hungry_bubble.sim" >> hungry_bubble.sim
isolate
no_manager
windowed "$bin" English hungry_bubble.sim
white=f3f1ec  # the bubble over the water
for shot in plain growth menu journal; do "$check" "$out/$shot.png" 1280 720 200; done
if "$check" "$out/plain.png" 1280 720 200 560 200 $white 2>/dev/null; then
  echo "hungry_bubble: the bubble is not where the check looks for it"; exit 1
fi
for shot in growth menu journal; do "$check" "$out/$shot.png" 1280 720 200 560 200 $white; done
echo "hungry_bubble: ok"
