#!/usr/bin/env bash
# Fuzzes every reader of outside input for a bounded time: a separate clang
# build with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (build/fuzz) builds the fuzz targets and their seed inputs, and runs each
# target on its seeds for an equal share of the time. Any crash, sanitizer
# report, hang or run over the memory limit fails the script; the input that
# caused it is kept in build/fuzz/findings/<target>.
#   FUZZ_SECONDS  total run time of all targets (default 90)
#
# Targets (program:corpus):
#   tgDatabaseReadFuzz    database files read by the base library
#   tgDMTurboReplyFuzz    library-server replies read by the client/server back end
#   tgDMTurboRequestFuzz  client requests read by the library server
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
targets=(tgDatabaseReadFuzz:tgDatabaseRead tgDMTurboReplyFuzz:tgDMTurboReply tgDMTurboRequestFuzz:tgDMTurboRequest)
total="${FUZZ_SECONDS:-90}"
share=$((total / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1
mkdir -p "$build"
log="$build/fuzz-build.log"
names=()
for t in "${targets[@]}"; do names+=("${t%%:*}"); done
echo "fuzz: building ${names[*]} with clang in $build (log: $log)"
if ! { CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTG_FUZZ=ON \
         -DTG_BUILD_TESTS=OFF -DTG_HEADER_CHECK=OFF &&
       cmake --build "$build" -j"$(nproc)" --target "${names[@]}"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: the fuzz build did not succeed" >&2
  exit 1
fi
status=0
for t in "${targets[@]}"; do
  name="${t%%:*}"
  corpus="${t##*:}"
  work="$build/fuzz-work/$name"
  findings="$build/findings/$name"
  rm -rf "$work" "$findings"
  mkdir -p "$work" "$findings"
  runlog="$build/fuzz-run-$name.log"
  echo "fuzz: $name for ${share} s (log: $runlog)"
  # New inputs go to the work directory; the seeds stay as generated. A count
  # read from damaged input never sizes more memory than the bytes behind it
  # can hold, so an input that takes a reader over the memory limit is a
  # finding like any other.
  set +e
  env -u ASAN_OPTIONS -u UBSAN_OPTIONS "$build/fuzz-bin/$name" \
    -max_total_time="$share" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$build/fuzz-corpus/$corpus" >"$runlog" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$runlog")"
  if [ "$rc" -ne 0 ]; then
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' "$runlog" | tail -n 80
    echo "fuzz: $name has a finding; its input is in $findings:" >&2
    ls -l "$findings" >&2
    status=1
    continue
  fi
  echo "fuzz: $name: ${runs:-0} inputs in ${share} s, no crash, sanitizer report, hang or memory overrun"
done
exit "$status"
