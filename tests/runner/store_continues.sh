#!/bin/sh
# One run of the runner continues where another stopped, through the SQLite save.
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'launch\npref int visits 1\nwait 1s\nquit\n' | "$sim" --store "$dir/save.sqlite3" -
printf 'launch\nexpect pref.visits == 1\nexpect pref.st_start01 == 1\nexpect score.pool_p1 == 2\nquit\n' |
  "$sim" --store "$dir/save.sqlite3" -
# A clean quit leaves a backup beside the save.
test -f "$dir/save.sqlite3.bak1"
