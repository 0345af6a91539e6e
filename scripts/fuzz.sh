#!/usr/bin/env bash
# Fuzzes every reader of outside input for a bounded time: a separate clang
# build with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (build/fuzz) builds each fuzz target and its seeds and runs the targets
# one after the other, each for its share of the time. Any crash, sanitizer
# report, hang or run over the memory limit fails the script; the input
# that caused it is kept in build/fuzz/findings/<target>.
#   FUZZ_SECONDS  run time of all targets together (default 60)
#
# Targets: tgDatabaseReadFuzz (database files), tgLibDataFileFuzz (library
# description files), tgLibDefFileFuzz (library definition files). A target <Name>Fuzz reads its seeds from
# build/fuzz/fuzz-corpus/<Name>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
targets=(tgDatabaseReadFuzz tgLibDataFileFuzz tgLibDefFileFuzz)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
mkdir -p "$build"
log="$build/fuzz-build.log"
echo "fuzz: building ${targets[*]} with clang in $build (log: $log)"
if ! { CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTG_FUZZ=ON \
         -DTG_BUILD_TESTS=OFF -DTG_HEADER_CHECK=OFF &&
       cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: the fuzz build did not succeed" >&2
  exit 1
fi
findings="$build/findings"
rm -rf "$findings"
for target in "${targets[@]}"; do
  name="${target%Fuzz}"
  work="$build/fuzz-work/$name"
  rm -rf "$work"
  mkdir -p "$work" "$findings/$target"
  log="$build/fuzz-run-$name.log"
  : >"$log"
  echo "fuzz: $target for ${share} s (log: $log)"
  # New inputs go to the work directory; the seeds stay as generated. A
  # count read from damaged input never sizes more memory than the bytes
  # behind it can hold, so an input that takes a reader over the memory
  # limit is a finding like any other.
  set +e
  env -u ASAN_OPTIONS -u UBSAN_OPTIONS "$build/fuzz-bin/$target" \
    -max_total_time="$share" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$target/" "$work" "$build/fuzz-corpus/$name" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  if [ "$rc" -ne 0 ]; then
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' "$log" | tail -n 80
    echo "fuzz: $target has a finding; its input is in $findings/$target:" >&2
    ls -l "$findings/$target" >&2
    exit 1
  fi
  echo "fuzz: $target: ${runs:-0} inputs in ${share} s, no crash, sanitizer report, hang or memory overrun"
done
