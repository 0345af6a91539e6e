#!/usr/bin/env bash
# System calls per save of a design after a one-property edit, counted with
# strace: the design of MEGABYTES is saved N times and once, and the
# difference divided by N - 1 is the count per save (the design's making
# and first save are in both runs alike).
#   bench/design-syscalls.sh [BENCH_PROGRAM] [MEGABYTES] [N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/bench/bench-bin/tgDesignBench}"
megabytes="${2:-10}"
n="${3:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

count() {
  strace -f -c -o "$work/count" "$program" --count-save "$megabytes" "$1" >/dev/null
  cp "$work/count" "$work/count.$1"
  awk '$NF == "total" { print $(NF-2) }' "$work/count"
}

base="$(count 1)"
with="$(count "$n")"
awk -v a="$base" -v b="$with" -v n="$n" 'BEGIN { printf "system calls per save: %.1f\n", (b - a) / (n - 1) }'
for call in openat rename fsync fdatasync mmap munmap write pwrite64 ftruncate fallocate; do
  a="$(awk -v c="$call" '$NF == c { print $4 }' "$work/count.1")"
  b="$(awk -v c="$call" '$NF == c { print $4 }' "$work/count.$n")"
  awk -v c="$call" -v a="${a:-0}" -v b="${b:-0}" -v n="$n" 'BEGIN { if (b > a) printf "  %-12s %.1f\n", c, (b - a) / (n - 1) }'
done
