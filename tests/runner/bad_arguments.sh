#!/bin/sh
# A bad command line is refused before anything runs: exit 2 and one line saying why.
set -u
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'launch\n' > "$dir/a.sim"
printf 'launch\n' > "$dir/b.sim"
fails=0
. "$(dirname "$0")/../refused.sh"
check() {  # expected message, then the arguments
  want=$1
  shift
  refused "$want" "$sim" "$@"
}
check "--clock wants YYYY-MM-DDTHH:MM:SS" --clock 2026-13-01T09:00:00 "$dir/a.sim"
check "--clock wants YYYY-MM-DDTHH:MM:SS" --clock tomorrow "$dir/a.sim"
check "--fps wants a whole number from 1 to 1000" --fps 0 "$dir/a.sim"
check "--fps wants a whole number from 1 to 1000" --fps 60.5 "$dir/a.sim"
check "--fps wants a whole number from 1 to 1000" --fps 1001 "$dir/a.sim"
check "--screen wants WxH, e.g. 1280x720" --screen 1280 "$dir/a.sim"
check "--screen wants WxH, e.g. 1280x720" --screen 0x720 "$dir/a.sim"
check "--screen wants WxH, e.g. 1280x720" --screen 1280*720 "$dir/a.sim"
check "--screen wants WxH, e.g. 1280x720" --screen 1280x720p "$dir/a.sim"
check "--seed wants a whole number" --seed -1 "$dir/a.sim"
check "unknown option --speed (try --help)" --speed 2 "$dir/a.sim"
check "one script only" "$dir/a.sim" "$dir/b.sim"
check "--fps needs a value" "$dir/a.sim" --fps
check "no script given" --fps 30
check "cannot read script $dir/missing.sim" "$dir/missing.sim"
# The same arguments done right run the script.
"$sim" --clock 2026-02-01T08:00:00 --fps 30 --screen 1024x768 --seed 7 "$dir/a.sim" || { echo "FAIL: good arguments"; fails=1; }
exit $fails
