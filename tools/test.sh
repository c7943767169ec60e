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
# The text-fit check measures what every screen shows in every language, not memory: under
# the sanitizers each of its cases takes about a minute, so it runs in the release build only.
skip=-
[ "$preset" = asan ] && skip="-*ScreenTextFit*"
if [ "$skip" = - ]; then
  ctest --preset "$preset" -j "$jobs"
else
  ctest --preset "$preset" -j "$jobs" -E ScreenTextFit
fi
# Then every test binary once more as one process, in shuffled order with a fixed seed:
# ctest runs each test alone, so only this catches a test that leans on what another one
# left behind (class-wide values, files, the current context).
seed=${VALOMIR_SHUFFLE_SEED:-1224}
logs="build/$preset/whole-runs"
rm -rf "$logs" && mkdir -p "$logs"
echo "test: every test binary whole, shuffled (seed $seed)"
if ! find "build/$preset" -maxdepth 1 -type f -executable -name 'test_*' -printf '%f\n' | sort |
  xargs -P "$jobs" -I{} sh -c 'cd "$1" && if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      timeout 1200 "./$2" --gtest_shuffle --gtest_random_seed="$3" --gtest_brief=1 \
      --gtest_filter="$4" \
      >"whole-runs/$2.log" 2>&1; then echo "  $2: passed"; else echo "  $2: FAILED"; exit 1; fi' \
    sh "build/$preset" {} "$seed" "$skip"; then
  for log in "$logs"/*.log; do
    grep -q '^\[  FAILED  \]' "$log" && { echo "--- $log"; tail -n 60 "$log"; }
  done
  echo "test: a whole-binary run failed (seed $seed); logs in $logs" >&2
  exit 1
fi
if [ "$preset" = release ]; then
  packaging/check.sh build/release
fi
