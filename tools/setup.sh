#!/usr/bin/env bash
# Installs the Debian 12 packages Valomir needs, in two sets:
#   tools/setup.sh play   what building and running the game needs (tools/play.sh)
#   tools/setup.sh test   that, plus the tests, benchmarks, fuzzing, formatting, the virtual
#                         X server and the package checks (tools/test.sh; the default)
# Idempotent: when everything is present it prints nothing and exits at once.
set -euo pipefail

set_name=${1:-test}

# Compilers and build tools, the libraries the game links, the speech engine's voices.
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev libxml2-dev libssl-dev
  libespeak-ng-dev espeak-ng-data nlohmann-json3-dev
)
# Tests and their local servers, the layering check (python3), benchmarks, the fuzz
# targets (clang), formatting and static analysis, a
# virtual X server and xdotool for the real-window tests, the system fonts the installed game uses,
# and the checks of the Debian package, the software-centre entry and the shell completion.
test=(
  git python3 libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format clang-tidy libclang-rt-14-dev
  xvfb xauth xdotool fonts-dejavu-core
  lintian appstream desktop-file-utils bash-completion file
)

case $set_name in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: tools/setup.sh [play|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
