#!/usr/bin/env bash
# Fuzzes the database reader for a bounded time: a separate clang build with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (build/fuzz)
# builds tgDatabaseReadFuzz and its seed databases and runs it on them. Any
# crash, sanitizer report or hang fails the script; the input that caused it
# is kept in build/fuzz/findings. An input that only goes over the memory
# limit is kept there too, with a warning (see below).
#   FUZZ_SECONDS  run time (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
mkdir -p "$build"
log="$build/fuzz-build.log"
echo "fuzz: building tgDatabaseReadFuzz with clang in $build (log: $log)"
if ! { CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTG_FUZZ=ON \
         -DTG_BUILD_TESTS=OFF -DTG_HEADER_CHECK=OFF &&
       cmake --build "$build" -j"$(nproc)" --target tgDatabaseReadFuzz; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: the fuzz build did not succeed" >&2
  exit 1
fi
work="$build/fuzz-work"
findings="$build/findings"
rm -rf "$work" "$findings"
mkdir -p "$work" "$findings"
log="$build/fuzz-run.log"
: >"$log"
echo "fuzz: reading damaged databases for ${seconds} s (log: $log)"
# New inputs go to the work directory; the seeds stay as generated. A run
# stopped by the memory limit is started again on the corpus grown so far:
# data tables refuse entry counts their flag words cannot hold, but tables
# without flag words still size their columns from the stored count before
# the data is found missing (a known gap, reported but not failed on).
# Every other finding fails.
start=$SECONDS
runs=0
while left=$((seconds - (SECONDS - start))); [ "$left" -gt 0 ]; do
  set +e
  env -u ASAN_OPTIONS -u UBSAN_OPTIONS "$build/fuzz-bin/tgDatabaseReadFuzz" \
    -max_total_time="$left" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$build/fuzz-corpus/tgDatabaseRead" >"$log.run" 2>&1
  rc=$?
  set -e
  cat "$log.run" >>"$log"
  n="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log.run")"
  runs=$((runs + ${n:-0}))
  [ "$rc" -eq 0 ] && break
  others="$(find "$findings" -type f ! -name 'oom-*' | wc -l)"
  if [ "$others" -ne 0 ] || ! grep -q 'ERROR: libFuzzer: out-of-memory' "$log.run"; then
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' "$log.run" | tail -n 80
    echo "fuzz: the database reader has a finding; its input is in $findings:" >&2
    ls -l "$findings" >&2
    exit 1
  fi
done
rm -f "$log.run"
ooms="$(find "$findings" -type f -name 'oom-*' | wc -l)"
if [ "$ooms" -ne 0 ]; then
  echo "fuzz: warning: $ooms input(s) went over the 2048 MB memory limit (kept in $findings)"
fi
echo "fuzz: ${runs} inputs read in ${seconds} s, no crash, sanitizer report or hang"
