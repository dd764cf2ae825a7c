#!/bin/sh
# A file-size limit (ulimit -f) is met as a full disk, never as a kill by SIGXFSZ: the
# runner plays the save it finds (not a fresh game) and says it cannot save, and the
# desktop game's export gives one line. The save stays whole.
#   file_size_limit.sh QUELLORY_SIM [QUELLORY]
set -eu
sim=$1 game=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
save="$dir/save.sqlite3"
printf 'launch\npref string k_name1_1 Ruri\nwait 1s\nquit\n' | "$sim" --store "$save" - >/dev/null 2>&1
# Under 32 blocks the WAL's shared-memory file (32 KB) cannot be made at all: the save
# is still read and played, not started afresh.
status=0
(ulimit -f 32 && printf 'launch\nwait 1s\nexpect pref.k_name1_1 == Ruri\nquit\n' | "$sim" --store "$save" - >"$dir/out" 2>&1) ||
  status=$?
if [ "$status" -ne 0 ] || ! grep -q "can only be read for now" "$dir/out"; then
  echo "runner on a save that cannot be written at start: status $status"; cat "$dir/out"; exit 1
fi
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
printf 'launch\nexpect pref.st_start01 == 1\nexpect pref.k_name1_1 == Ruri\nquit\n' | "$sim" --store "$save" - >/dev/null
[ -n "$game" ] || exit 0
status=0
(ulimit -f 4 && "$game" --data-dir "$dir" --export-save "$dir/copy.sqlite3" >"$dir/out" 2>&1) || status=$?
if [ "$status" -ne 1 ]; then
  echo "export under a file-size limit: status $status (1 expected)"; cat "$dir/out"; exit 1
fi
[ "$(wc -l < "$dir/out")" -eq 1 ] || { echo "export: not one line"; cat "$dir/out"; exit 1; }
[ ! -e "$dir/copy.sqlite3" ] || { echo "export: half a copy was left"; exit 1; }
