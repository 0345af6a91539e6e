#!/usr/bin/env bash
# System calls per operation of the file-system back end, counted with
# strace: each operation runs N times and not at all in a program that does
# everything else alike (the library of CELLS cells is generated in tmpfs
# either way); the difference divided by N is the count per operation.
#   bench/dmfilesys-syscalls.sh [BENCH_PROGRAM] [CELLS] [N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/bench/bench-bin/tgDMFileSysBench}"
cells="${2:-1000}"
n="${3:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

total() {
  strace -f -c -o "$work/count" "$program" --count "$1" "$cells" "$2" >/dev/null
  awk '$NF == "total" { print $(NF-2) }' "$work/count"
}

printf '%-22s %12s\n' operation "calls/op"
for op in open listCellsFirst listCellsSecond listCellViewsFirst listCellViewsSecond \
          findCellView validateCellView lockUnlock lockStatus; do
  base="$(total "$op" 0)"
  with="$(total "$op" "$n")"
  awk -v op="$op" -v a="$base" -v b="$with" -v n="$n" 'BEGIN { printf "%-22s %12.1f\n", op, (b - a) / n }'
done
