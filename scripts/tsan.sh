#!/usr/bin/env bash
# Builds the thread tests and the libraries they use with ThreadSanitizer in
# a tree of their own (build/tsan; only those targets, objects shared through
# ccache) and runs them. Any data race or lock-order report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/tsan"
jobs="${TG_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
log="$build/tsan-build.log"
mkdir -p "$build"
echo "tsan: building tgBaseThreadTests with ThreadSanitizer in $build (log: $log)"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTG_TSAN=ON \
         -DTG_BUILD_TESTS=ON -DTG_HEADER_CHECK=OFF &&
       cmake --build "$build" -j"$jobs" --target tgBaseThreadTests; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "tsan: the ThreadSanitizer build did not succeed" >&2
  exit 1
fi
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
ctest --test-dir "$build" -L threads --output-on-failure -j"$jobs" --timeout 600
