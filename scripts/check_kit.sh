#!/usr/bin/env bash
# Installs the kit of a configured and built tree into a scratch prefix and
# builds and runs examples/names.cpp against it twice: as a CMake project
# through find_package(Tesselgrid), and with the compile line of the README
# through pkg-config. TG_KIT_FLAGS adds compile and link flags (a sanitizer
# build's kit needs its consumers built with the same sanitizers).
#   check_kit.sh <build directory> [prefix (default <build>/kit)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: check_kit.sh <build directory> [prefix]}" && pwd)"
prefix="$(realpath -m "${2:-$build/kit}")"
flags="${TG_KIT_FLAGS:-}"
work="$build/kit-examples"
rm -rf "$prefix" "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

expect='top/alu[3]/carry has 3 members'
check() {
  local how="$1" program="$2" out
  out="$("$program" 'top/alu[3]/carry')"
  if [ "$out" != "$expect" ]; then
    echo "kit: the example built with $how printed '$out', not '$expect'" >&2
    exit 1
  fi
  echo "kit: examples/names.cpp built against the installed kit with $how runs"
}

cmake -S "$root/examples" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/cmake.log"
cmake --build "$work/cmake" >>"$work/cmake.log"
check "find_package(Tesselgrid)" "$work/cmake/names"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046,SC2086
${CXX:-g++} $(pkg-config --cflags tesselgrid) $flags "$root/examples/names.cpp" \
  $(pkg-config --libs tesselgrid) -o "$work/names-pkgconfig"
check "pkg-config" "$work/names-pkgconfig"
