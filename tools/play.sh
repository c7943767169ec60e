#!/usr/bin/env bash
# Sets up, builds and starts the game (a window when there is a display,
# otherwise the headless driver reading commands on standard input).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target valomir
exec build/release/valomir "$@"
