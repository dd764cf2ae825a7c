#!/bin/sh
# The sanitizer pass of `make test`: the same tests built with ASan and UBSan.
# QUELLORY_ASAN=0 skips it (for a quick local loop); `make test-asan` always runs it.
set -eu
dir=$1; jobs=$2
if [ "${QUELLORY_ASAN:-1}" = "0" ] && [ -z "${QUELLORY_ASAN_FORCE:-}" ]; then
  echo "test: sanitizer pass skipped (QUELLORY_ASAN=0)"; exit 0
fi
# -O0 with line tables: the sanitizers' reports keep their files and lines, and this
# build compiles in the least time (its tests are short; the compiling is most of the pass).
[ -f "$dir/build.ninja" ] || cmake -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" \
  -DQUELLORY_SANITIZE=ON -DQUELLORY_DESKTOP=OFF -S . -B "$dir" >/dev/null
cmake --build "$dir" -j "$jobs"
cd "$dir"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 900 --output-log ctest.log
