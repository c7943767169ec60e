#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the game's own sources, in parallel, with
# the compile commands of the release build (tools/test.sh makes it). Tests, benchmarks,
# fuzz targets and tools are left out to keep CI cheap; their headers are not checked.
# Usage: tools/tidy.sh [jobs]      (default: the number of cores, at most 8)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
build=build/release
[ -f "$build/compile_commands.json" ] || { cmake --preset release >/dev/null; }
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "tidy: run-clang-tidy not found (tools/setup.sh installs clang-tidy)" >&2
  exit 1
fi
# The sources named by their folder; run-clang-tidy matches the regex against full paths.
folders='core|engine|shell|language|catalogue|coins|services|game|app'
"$tidy" -quiet -p "$build" -j "$jobs" "$PWD/($folders)/[^/]*\.cpp\$" >"$build/tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/tidy.log" | sort -u | head -100
  echo "tidy: findings above (whole log in $build/tidy.log)" >&2
  exit 1
}
echo "tidy: no findings"
