#!/usr/bin/env bash
# Writes bench/README.md: every figure of the design guide's budgets measured in one run
# on this machine. Builds the release preset, starts the local stand-in of the product
# service for the live draw, runs the Google Benchmark binary and bench/measure.sh, and
# puts each figure beside its budget.
# Usage: bench/report.sh [output]   (default bench/README.md)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-bench/README.md}
build=build/release
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >/dev/null

work=$(mktemp -d)
standin=""
cleanup() {
  [ -n "$standin" ] && kill "$standin" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in checks signatures against the host in its settings, so the port comes first.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/standin.json" <<JSON
{"publicKey": "AKIAVALOMIRBENCH0001", "secretKey": "benchSecretKeyOfTheLocalStandIn0123456",
 "associateTagUS": "valomirus-20", "associateTagES": "valom-21",
 "localPointUS": "127.0.0.1:$port", "localPointES": "127.0.0.1:$port", "liveScheme": "http"}
JSON
"$build/amazon_standin_server" --settings "$work/standin.json" --port "$port" \
  >"$work/standin.out" 2>"$work/standin.err" &
standin=$!
for _ in $(seq 1 100); do grep -q '^port' "$work/standin.out" 2>/dev/null && break; sleep 0.05; done
live="skipped: the stand-in did not start"
grep -q '^port' "$work/standin.out" && live=""

echo "report: benchmarks" >&2
VALOMIR_BENCH_LIVE_SETTINGS="$work/standin.json" "$build/valomir_bench" \
  --benchmark_filter='ScreenFrame|GameScreen|SqlitePrefStore|OfflineDraw|LiveDraw' \
  --benchmark_min_time=0.3 --benchmark_format=json >"$work/bench.json" 2>"$work/bench.err"
echo "report: whole-process figures" >&2
bench/measure.sh "$build" >"$work/measure.txt" 2>&1 || true

python3 - "$work/bench.json" "$work/measure.txt" "$out" "$live" <<'PY'
import json, re, sys, platform, subprocess, datetime
bench = json.load(open(sys.argv[1]))
measure = open(sys.argv[2]).read()
out, live_note = sys.argv[3], sys.argv[4]
runs = {b["name"]: b for b in bench["benchmarks"]}

def us(name):
    b = runs.get(name)
    if not b or b.get("error_occurred"):
        return None
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale, b["cpu_time"] * scale

def grab(pattern):
    m = re.search(pattern, measure)
    return m.group(1) if m else None

rows = []
def row(what, figure, budget, ok):
    verdict = "n/a" if ok is None else ("within" if ok else "**over**")
    rows.append(f"| {what} | {figure} | {budget} | {verdict} |")

first = grab(r"median: (\d+) ms")
row("Start to first drawn frame, `--screenshot` run (median of 10; includes 1 s of game time and the PNG)",
    f"{first} ms" if first else "not measured", "150 ms", None if not first else int(first) < 150)
shown = grab(r"first frame shown in the window: (\d+) ms")
row("Start to first frame shown in a window (Xvfb)", f"{shown} ms" if shown else "not measured",
    "150 ms", None if not shown else int(shown) < 150)
for scene in ["MainScene", "GameSceneSelect", "GameSceneGame1", "FinishScene", "DailyScene", "StatsScene"]:
    t = us(f"BM_ScreenFrame/{scene}")
    row(f"Frame (update + forced software redraw) of `{scene}`",
        f"{t[1] / 1000:.2f} ms" if t else "not measured", "2 ms", None if not t else t[1] < 2000)
cpu = grab(r"CPU: ([0-9.]+) % of one core")
row("Idle CPU on the start screen (window under Xvfb, 5 s)", f"{cpu} %" if cpu else "not measured",
    "1 % of one core", None if not cpu else float(cpu) < 1)
game = grab(r"whole game through the driver.*\n  max RSS: (\d+) MB")
row("Peak memory of a whole game (driver, a frame drawn after each question)",
    f"{game} MB" if game else "not measured", "80 MB", None if not game else int(game) < 80)
w = us("BM_SqlitePrefStoreSetInt")
row("One preference write (SQLite, committed)", f"{w[0] / 1000:.3f} ms" if w else "not measured",
    "0.2 ms", None if not w else w[0] < 200)
r = us("BM_SqlitePrefStoreGetInt")
row("One preference read", f"{r[0] / 1000:.4f} ms" if r else "not measured", "none", None)
d = us("BM_OfflineDraw")
row("Offline draw of a product (shipped lists)", f"{d[0] / 1000:.3f} ms" if d else "not measured", "none", None)
l = us("BM_LiveDraw/iterations:50")
missed = runs.get("BM_LiveDraw/iterations:50", {}).get("missed")
row("Live draw of a product against the local stand-in (signed search, answer read)",
    (f"{l[0] / 1000:.1f} ms" + (f", {int(missed)} of 50 missed" if missed else "")) if l else (live_note or "not measured"),
    "none", None)

cpu_model = "unknown"
try:
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu_model = line.split(":", 1)[1].strip(); break
except OSError:
    pass
ctx = bench.get("context", {})
text = f"""# Performance report

Written by `bench/report.sh`; every figure below comes from one run of it on one machine.
Run it again to refresh this file.

- Date: {datetime.datetime.now().strftime('%Y-%m-%d %H:%M')}
- Machine: {cpu_model}, {ctx.get('num_cpus', '?')} logical CPUs, {platform.system()} {platform.release()}
- Build: the `release` preset (RelWithDebInfo), software renderer

| figure | measured | budget | |
|---|---|---|---|
""" + "\n".join(rows) + """

How each is measured:

- *Start to first frame*: `bench/measure.sh` times ten `valomir --screenshot` runs (start,
  load the start scene, one second of game time, draw, write a PNG) and reads the window's
  own "first frame shown" log line under Xvfb.
- *Frame of a screen*: `valomir_bench` `BM_ScreenFrame/<scene>` loads the scene with the
  real assets, lets it settle for 2 s of game time, then times one 1/60 s frame plus a
  forced full redraw (CPU time). An idle screen does not redraw at all; this is the cost
  when something moves.
- *Idle CPU*: the window under Xvfb after its opening animations, over 5 s (`measure.sh`).
- *Peak memory of a whole game*: maximum resident set of a driver run of ten questions
  with a frame drawn after each (`/usr/bin/time -v`).
- *Preference write*: `BM_SqlitePrefStoreSetInt`, wall time of one committed write.
- *Draws*: `BM_OfflineDraw` and `BM_LiveDraw` (the latter against
  `amazon_standin_server` on the loopback, in its normal mode).

Raw output of `bench/measure.sh`:

```
""" + measure.strip() + """
```
"""
open(out, "w").write(text)
PY
echo "report: wrote $out" >&2
