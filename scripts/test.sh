#!/usr/bin/env bash
# Checks the include layering (docs/ARCHITECTURE.md), builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, installs the kit into a
# scratch prefix and builds an example against it, and runs every unit test
# through CTest, after a bounded run of the fuzz targets of the readers of
# outside input (scripts/fuzz.sh); then the thread tests again, built with
# ThreadSanitizer (scripts/tsan.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
python3 "$root/scripts/check_layers.py"
build="$root/build/test"
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTG_SANITIZE=ON \
  -DTG_BUILD_TESTS=ON -DTG_HEADER_CHECK=ON
cmake --build "$build" -j"$(nproc)"
# The installed kit: examples/names.cpp built against it through
# find_package(Tesselgrid) and through pkg-config, with this build's
# sanitizers.
TG_KIT_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" bash "$root/scripts/check_kit.sh" "$build"
bash "$root/scripts/fuzz.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
bash "$root/scripts/tsan.sh"
