#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
# util-linux (unshare, setpriv) and iproute2 (ip) give the tests of the
# file-system back end their private namespaces; strace counts the system
# calls of its benchmark.
pkgs=(build-essential cmake ninja-build ccache pkg-config python3 zlib1g-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev util-linux iproute2 strace)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi
