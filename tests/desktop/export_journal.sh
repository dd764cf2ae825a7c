#!/bin/sh
# --export-journal writes the history of a played save as CSV: one header line, ISO
# local dates, a row for each moment; an existing file is never replaced.
#   export_journal.sh QUELLORY QUELLORY_SIM SCENARIOS
set -eu
game=$1 sim=$2 scenarios=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
(cd "$scenarios" && "$sim" --store "$dir/save.sqlite3" journal_records_a_life.sim >/dev/null)
"$game" --data-dir "$dir" --export-journal "$dir/life.csv" >/dev/null
fail() { echo "export_journal: $1"; cat "$dir/life.csv"; exit 1; }
[ "$(head -n 1 "$dir/life.csv" | tr -d '\r')" = "date,kind,value,detail" ] || fail "no header line"
[ "$(grep -c '^date,' "$dir/life.csv")" = 1 ] || fail "more than one header line"
grep -q '^2026-01-01T09:00:00,arrival,0,' "$dir/life.csv" || fail "no arrival row with its local date"
grep -q '^2026-01-01T10:00:11,purchase,10000,kurage3_1_pn' "$dir/life.csv" || fail "no purchase row"
[ "$(grep -c ',meal,' "$dir/life.csv")" = 3 ] || fail "not three meals"
before=$(cat "$dir/life.csv")
if "$game" --data-dir "$dir" --export-journal "$dir/life.csv" 2>"$dir/err"; then fail "an existing file was replaced"; fi
grep -q "already exists" "$dir/err" || fail "no reason given: $(cat "$dir/err")"
[ "$(cat "$dir/life.csv")" = "$before" ] || fail "the existing file changed"
if "$game" --data-dir "$dir/none" --export-journal "$dir/other.csv" 2>/dev/null; then fail "no save, and yet success"; fi
echo "export_journal: ok"
