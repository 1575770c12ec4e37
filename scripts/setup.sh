#!/usr/bin/env bash
# Installs every package the project needs on Debian 12, then configures and builds the release
# tree (build/): the library, the Python module, the fake traffic server, the tests and the
# benchmarks. The sanitizer trees are built by scripts/test.sh, which runs their tests.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libprotobuf-dev protobuf-compiler zlib1g-dev
  libboost-dev libboost-system-dev libboost-date-time-dev
  swig python3-dev python3-pytest
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  tcpdump
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

source scripts/trees.sh
configure_tree build
cmake --build build -j "$(nproc)"
