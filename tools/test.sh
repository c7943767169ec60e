#!/usr/bin/env bash
# Sets up, builds and runs every test. With --asan the same suite runs under the
# address and undefined-behaviour sanitizers. The release run also builds the Debian
# package and checks it (lintian), the software-centre entry and the menu entry.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
[ "${1:-}" = "--asan" ] && preset=asan
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
tools/setup.sh test
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
if [ "$preset" = release ]; then
  packaging/check.sh build/release
fi
