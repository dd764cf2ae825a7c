#!/bin/sh
# A second game on a save that is in use is refused with one line and exit 2, and
# the save is not touched; once the first game ends (here: the holder of the lock
# exits), the save opens again.
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
save="$dir/save.sqlite3"
printf 'launch\npref int visits 1\nquit\n' | "$sim" --store "$save" -
before=$(cksum < "$save")
# Another process holds the lock, as a running game does.
status=0
flock "$save.lock" sh -c "printf 'launch\npref int visits 2\nquit\n' | '$sim' --store '$save' - 2>'$dir/err'" || status=$?
test "$status" -eq 2
test "$(wc -l < "$dir/err")" -eq 1
grep -q "already open with this save" "$dir/err"
test "$(cksum < "$save")" = "$before"
printf 'launch\nexpect pref.visits == 1\nquit\n' | "$sim" --store "$save" -
