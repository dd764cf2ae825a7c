#!/bin/sh
# The ten slowest tests of a `make test` run, slowest first, from the logs that its
# ctest steps wrote (ctest --output-log).
#   slowest-tests.sh LABEL=LOG...   e.g. main=build/ctest.log asan=build-asan/ctest.log
set -eu
echo "test: the ten slowest tests"
for arg in "$@"; do
  label=${arg%%=*} log=${arg#*=}
  [ -f "$log" ] || continue
  # "  3/12 Test  #6: desktop.smoke ....   Passed    6.86 sec" (or ***Failed, ***Skipped ...)
  sed -nE "s/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9]+\.[0-9]+) sec\$/\2 \1 ($label)/p" "$log"
done | sort -rn | head -10 | awk '{ printf "  %8.2f s  %s %s\n", $1, $2, $3 }'
