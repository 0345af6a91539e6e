#!/usr/bin/env bash
# Fuzzes every reader of outside input for a bounded time: a separate clang
# build with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (build/fuzz) builds the fuzz targets that tests/fuzz/CMakeLists.txt
# declares (listed in build/fuzz/fuzz-targets.txt: name, share, seeds) and
# runs each on its seeds for its share of the time. Any crash, sanitizer
# report, hang or run over the memory limit fails the script; the input that
# caused it is kept in build/fuzz/findings/<target>.
#   FUZZ_SECONDS  total run time of all targets (default 120)
#   FUZZ_TARGETS  space-separated names to run only those (default: all)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-120}"
mkdir -p "$build"
log="$build/fuzz-build.log"
echo "fuzz: configuring the clang build in $build (log: $log)"
if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTG_FUZZ=ON \
       -DTG_BUILD_TESTS=OFF -DTG_HEADER_CHECK=OFF >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: the fuzz build could not be configured" >&2
  exit 1
fi

rows=()
while read -r name weight corpus; do
  [ -n "$name" ] || continue
  if [ -n "${FUZZ_TARGETS:-}" ] && ! [[ " $FUZZ_TARGETS " == *" $name "* ]]; then
    continue
  fi
  rows+=("$name $weight $corpus")
done <"$build/fuzz-targets.txt"
names=()
weights=0
for row in "${rows[@]}"; do
  read -r name weight _ <<<"$row"
  names+=("$name")
  weights=$((weights + weight))
done
[ ${#names[@]} -gt 0 ] || { echo "fuzz: no targets" >&2; exit 1; }

echo "fuzz: building ${names[*]}"
if ! cmake --build "$build" -j"$(nproc)" --target "${names[@]}" >>"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: the fuzz build did not succeed" >&2
  exit 1
fi

failed=0
for row in "${rows[@]}"; do
  read -r name weight corpus <<<"$row"
  share=$((seconds * weight / weights))
  [ "$share" -ge 1 ] || share=1
  work="$build/fuzz-work/$name"
  findings="$build/findings/$name"
  rm -rf "$work" "$findings"
  mkdir -p "$work" "$findings"
  log="$build/fuzz-run-$name.log"
  echo "fuzz: $name for ${share} s (log: $log)"
  # New inputs go to the work directory; the seeds stay as they are. A count
  # read from damaged input never sizes more memory than the bytes behind it
  # can hold, so an input that takes a reader over the memory limit is a
  # finding like any other.
  set +e
  env -u ASAN_OPTIONS -u UBSAN_OPTIONS "$build/fuzz-bin/$name" \
    -max_total_time="$share" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$corpus" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  if [ "$rc" -ne 0 ]; then
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' "$log" | tail -n 80
    echo "fuzz: $name has a finding; its input is in $findings:" >&2
    ls -l "$findings" >&2
    failed=1
    continue
  fi
  echo "fuzz: $name read ${runs:-0} inputs in ${share} s, no crash, sanitizer report, hang or memory overrun"
done
exit "$failed"
