#!/bin/sh
# A file-size limit (ulimit -f) is met as a full disk: the runner says it cannot save
# and plays on, and the desktop game's export gives one line, instead of either being
# killed by SIGXFSZ. The save stays whole.
#   file_size_limit.sh QUELLORY_SIM [QUELLORY]
set -eu
sim=$1 game=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
save="$dir/save.sqlite3"
printf 'launch\nwait 1s\nquit\n' | "$sim" --store "$save" - >/dev/null 2>&1
# A long value cannot fit under the limit: 64 blocks of 512 bytes, room for the
# shared-memory file beside the save (32 KB) but not for the value.
pad=$(head -c 50000 /dev/zero | tr '\0' x)
status=0
(ulimit -f 64 && printf 'launch\npref string pad %s\nwait 1s\nquit\n' "$pad" | "$sim" --store "$save" - >"$dir/out" 2>&1) ||
  status=$?
if [ "$status" -ne 0 ]; then
  echo "runner under a file-size limit: status $status"; cat "$dir/out"; exit 1
fi
grep -q "could not save to $save" "$dir/out" || { echo "runner: the full disk was not said"; cat "$dir/out"; exit 1; }
printf 'launch\nexpect pref.st_start01 == 1\nquit\n' | "$sim" --store "$save" - >/dev/null
[ -n "$game" ] || exit 0
status=0
(ulimit -f 4 && "$game" --data-dir "$dir" --export-save "$dir/copy.sqlite3" >"$dir/out" 2>&1) || status=$?
if [ "$status" -ne 1 ]; then
  echo "export under a file-size limit: status $status (1 expected)"; cat "$dir/out"; exit 1
fi
[ "$(wc -l < "$dir/out")" -eq 1 ] || { echo "export: not one line"; cat "$dir/out"; exit 1; }
[ ! -e "$dir/copy.sqlite3" ] || { echo "export: half a copy was left"; exit 1; }
