#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks it as a
# distribution would: lintian (any error fails), the software-centre entry (appstreamcli,
# offline) and the menu entry (desktop-file-validate). Prints the package's size and
# lintian's findings.
# Usage: packaging/check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: packaging/check.sh BUILD_DIR}")
out="$build/package"
rm -rf "$out"
mkdir -p "$out"

desktop-file-validate packaging/com.lumor.valomir.desktop
appstreamcli validate --no-net --explain packaging/com.lumor.valomir.metainfo.xml

(cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/valomir_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
for extra in "$out"/*.ddeb; do
  [ -e "$extra" ] && echo "debugging symbols: $(basename "$extra"), $(stat -c %s "$extra") bytes"
done
lintian --fail-on error --display-info "$deb"
echo "lintian: no error"
