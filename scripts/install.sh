#!/usr/bin/env bash
# Builds the kit in release form and installs it under PREFIX (default
# ./out/install): lib/<platform>/<variant>, bin/..., data/plugins, include.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${1:-$root/out/install}"
bash "$root/scripts/deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTG_BUILD_TESTS=OFF -DTG_HEADER_CHECK=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$root/build/release" -j"$(nproc)"
cmake --install "$root/build/release"
echo "Tesselgrid installed in $prefix"
