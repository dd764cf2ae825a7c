#!/bin/sh
# Runs every fuzz target of a QUELLORY_FUZZ build for the given seconds, in
# parallel, each from its checked-in corpus. Exits 1 when any target found a crash.
set -u
dir=$1; secs=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
pids=""
for bin in "$dir"/fuzz/fuzz_*; do
  t=$(basename "$bin")
  out="$dir/findings/$t"
  mkdir -p "$out/corpus"
  # New inputs go to the scratch corpus; the checked-in one is only read.
  "$bin" -max_total_time="$secs" -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$out/" \
    -print_final_stats=1 "$out/corpus" "$root/fuzz/corpus/$t" >"$out/log" 2>&1 &
  pids="$pids $!:$t"
done
for p in $pids; do
  pid=${p%%:*}; t=${p#*:}
  if wait "$pid"; then
    echo "fuzz: $t ran $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/findings/$t/log" | grep -o '[0-9]*$') inputs, nothing found"
  else
    echo "fuzz: $t found something: see $dir/findings/$t/log"; status=1
  fi
done
exit $status
