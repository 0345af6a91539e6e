#!/usr/bin/env bash
# Fuzzes the database reader for a bounded time: a separate clang build with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (build/fuzz)
# builds tgDatabaseReadFuzz and its seed databases and runs it on them. Any
# crash, sanitizer report, hang or run over the memory limit fails the
# script; the input that caused it is kept in build/fuzz/findings.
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
# New inputs go to the work directory; the seeds stay as generated. A count
# read from a damaged file never sizes more memory than the bytes behind it
# can hold, so an input that takes the reader over the memory limit is a
# finding like any other.
set +e
env -u ASAN_OPTIONS -u UBSAN_OPTIONS "$build/fuzz-bin/tgDatabaseReadFuzz" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$work" "$build/fuzz-corpus/tgDatabaseRead" >"$log" 2>&1
rc=$?
set -e
runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
if [ "$rc" -ne 0 ]; then
  grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' "$log" | tail -n 80
  echo "fuzz: the database reader has a finding; its input is in $findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzz: ${runs:-0} inputs read in ${seconds} s, no crash, sanitizer report, hang or memory overrun"
