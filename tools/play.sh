#!/usr/bin/env bash
# Installs what building and running the game needs (tools/setup.sh play: compilers, CMake,
# Ninja and the libraries' development packages; no test tools), builds the game alone in
# build/release and starts it in a window. Options are passed on to the game (valomir
# --help lists them). Without a display the game says so and names the ways to play
# without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target valomir
exec build/release/valomir "$@"
