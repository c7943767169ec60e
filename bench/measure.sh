#!/usr/bin/env bash
# Whole-process figures of the game against the budgets of the design guide:
#   start to first drawn frame (a --screenshot run, which also plays 1 s of game time and
#   encodes the PNG; and the window's own log line under Xvfb), peak memory of the
#   screenshot run, and idle CPU and peak memory of the window over 5 s under Xvfb, once the
#   start screen's opening animations and toasts are over.
# Usage: bench/measure.sh [build dir] [scene]   (defaults: build/release, the start scene)
# Installs nothing: without xvfb-run the window figures are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
scene=${2:-}
exe="$build/valomir"
[ -x "$exe" ] || { echo "measure: no $exe (build first)" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
args=(--data-dir "$work/data")
[ -n "$scene" ] && args+=(--scene "$scene")

echo "== start to first drawn frame (--screenshot, includes 1 s of game time and PNG writing)"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs 10 "$exe ${args[*]} --screenshot $work/shot.png" 2>&1 | sed 's/^/  /'
else
  times=()
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    start=$(date +%s%N)
    "$exe" "${args[@]}" --screenshot "$work/shot.png" 2>"$work/err.txt" || {
      echo "  the screenshot run failed:"; sed 's/^/    /' "$work/err.txt"; exit 1; }
    times+=($(( ($(date +%s%N) - start) / 1000000 )))
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 5p)
  echo "  runs (ms): $sorted"
  echo "  median: ${median} ms   (budget: 150 ms)"
fi

echo "== peak memory of the screenshot run"
/usr/bin/time -v "$exe" "${args[@]}" --screenshot "$work/shot.png" 2>"$work/time.txt" >/dev/null
rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
echo "  max RSS: $((rss / 1024)) MB   (budget for a whole game: 80 MB)"

echo "== peak memory of a whole game through the driver (ten questions, a drawn frame each)"
{
  echo '{"cmd":"load","scene":"GameSceneGame1"}'
  echo '{"cmd":"advance","seconds":0.5}'
  for q in 1 2 3 4 5 6 7 8 9 10; do
    echo '{"cmd":"advance","seconds":0.7}'
    echo '{"cmd":"key","key":"1"}'
    echo '{"cmd":"key","key":"Return"}'
    echo '{"cmd":"advance","seconds":1.1}'
    echo "{\"cmd\":\"screenshot\",\"file\":\"$work/q$q.png\"}"
    echo '{"cmd":"click","name":"buttonNextFinish"}'
  done
  echo '{"cmd":"advance","seconds":2}'
  echo "{\"cmd\":\"screenshot\",\"file\":\"$work/finish.png\"}"
  echo '{"cmd":"scene"}'
  echo '{"cmd":"quit"}'
} >"$work/game.jsonl"
/usr/bin/time -v "$exe" --headless --drive --data-dir "$work/game" --seed 7 <"$work/game.jsonl" \
  >"$work/game.out" 2>"$work/game.time"
rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/game.time")
shots=$(grep -c '"ok":true,"file"' "$work/game.out" || true)
echo "  max RSS: $((rss / 1024)) MB over $shots drawn frames; ended on $(tail -2 "$work/game.out" | head -1)"
echo "  (budget: 80 MB)"

echo "== window under Xvfb: first frame, then idle CPU over 5 s after 6 s of start-up"
if ! command -v xvfb-run >/dev/null; then
  echo "  skipped: no xvfb-run (tools/setup.sh installs xvfb)"
  exit 0
fi
xvfb-run -a -s "-screen 0 1080x1920x24" "$exe" "${args[@]}" 2>"$work/window.txt" &
runner=$!
# xvfb-run starts the server and then the game; wait for the game's own process.
pid=""
for _ in $(seq 1 50); do
  pid=$(pgrep -P "$runner" -x valomir || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
if [ -z "$pid" ]; then
  echo "  the window did not start:"; sed 's/^/    /' "$work/window.txt"; exit 1
fi
sleep 6
shown=$(grep -o 'first frame shown [0-9-]* ms' "$work/window.txt" | grep -o '[0-9-]*' || true)
echo "  the game's entry (after linking) to first frame shown in the window: ${shown:-?} ms   (budget: 150 ms)"
# CPU time in nanoseconds of every thread of the game (schedstat: exact, unlike clock ticks).
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%.0f", s}'; }
c0=$(cpu_ns); s0=$(date +%s%N)
sleep 5
c1=$(cpu_ns); s1=$(date +%s%N)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
cpu=$(awk -v c=$((c1 - c0)) -v ns=$((s1 - s0)) 'BEGIN {printf "%.3f", 100 * c / ns}')
echo "  CPU: ${cpu} % of one core   (budget: under 1 %)"
echo "  peak memory of the window: $((hwm / 1024)) MB"
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
pid=""
