#!/usr/bin/env bash
# Writes bench/README.md: every figure of the game measured beside its floor in one run on
# this machine, with repetitions (median and spread), as ratios to the floor; and, when an
# older build is given, the same figures of that build in the same run (before / after).
# Builds the release preset (the game, valomir_bench and the floor programs), runs
# valomir_bench with repetitions and bench/whole.py for the whole-process figures.
# Usage: bench/report.sh [--before BUILD_DIR] [--games N] [--pin CPUS] [output]
#   --before   a build folder of older code (its valomir and valomir_bench) to set beside
#   --games    games of the memory soak (default 1000)
#   --pin      cores the benchmarks and the timed launches run on (default 10,11; "" for any)
#   --before-name  what the older build is, for the report (a commit, a branch)
#   output     default bench/README.md
set -euo pipefail
cd "$(dirname "$0")/.."
before=""
games=1000
pin=10,11
before_name=""
out=bench/README.md
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before=$(realpath "$2"); shift 2 ;;
    --games) games=$2; shift 2 ;;
    --pin) pin=$2; shift 2 ;;
    --before-name) before_name=$2; shift 2 ;;
    *) out=$1; shift ;;
  esac
done
build=build/release
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target valomir valomir_bench bench_floor_window \
  bench_floor_noop >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

filter='ScreenFrame|GameScreenFrame$|MemcpyFloor|SqlitePrefStore|OfflineDraw|StartScreen|AnimatedFrame'
on=()
[ -n "$pin" ] && command -v taskset >/dev/null && on=(taskset -c "$pin")
echo "report: benchmarks (5 repetitions each)" >&2
"${on[@]}" "$build/valomir_bench" \
  --benchmark_filter="$filter" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
  --benchmark_format=json >"$work/after.json" 2>"$work/after.err"
echo '{"benchmarks": []}' >"$work/before.json"
builds=(--build "after=$PWD/$build")
if [ -n "$before" ]; then
  "${on[@]}" "$before/valomir_bench" --benchmark_filter='ScreenFrame|GameScreenFrame$|OfflineDraw|StartScreen' \
    --benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_format=json \
    >"$work/before.json" 2>"$work/before.err" || echo '{"benchmarks": []}' >"$work/before.json"
  builds=(--build "before=$before" "${builds[@]}")
fi
echo "report: whole-process figures" >&2
python3 bench/whole.py "${builds[@]}" --floors "$build" --reps 25 --games "$games" --pin "$pin" \
  >"$work/whole.json"

after_name=$(git describe --always --dirty 2>/dev/null || echo "this tree")
python3 - "$work/after.json" "$work/before.json" "$work/whole.json" "$out" "$pin" \
  "$before_name" "$after_name" <<'PY'
import json, sys, platform, datetime, statistics
after, before, whole = (json.load(open(p)) for p in sys.argv[1:4])
out = sys.argv[4]
pin = sys.argv[5]
before_name, after_name = sys.argv[6], sys.argv[7]
labels = whole["builds"]
has_before = "before" in labels

def bench_stats(data, name):
    """Median and spread (min..max) of the repetitions of one benchmark, in microseconds."""
    runs = [b for b in data["benchmarks"] if b.get("run_name") == name and b.get("run_type") == "iteration"]
    if not runs:
        return None
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[runs[0]["time_unit"]]
    key = "cpu_time"
    xs = sorted(r[key] * scale for r in runs)
    return {"median": statistics.median(xs), "min": xs[0], "max": xs[-1], "n": len(xs)}

def fmt(s, unit="ms", digits=1):
    if not s or s.get("median") is None:
        return "not measured"
    return f"{s['median']:.{digits}f} {unit} ({s['min']:.{digits}f}..{s['max']:.{digits}f}, n={s['n']})"

def ratio(a, b):
    if not a or not b or a.get("median") is None or not b.get("median"):
        return None
    return a["median"] / b["median"]

def r(x):
    return "-" if x is None else f"{x:.2f}"

def ms_of(s):
    return {"median": s["median"] / 1000, "min": s["min"] / 1000, "max": s["max"] / 1000, "n": s["n"]} if s else None

rows = []
def row(what, floor, b, a, goal, ok):
    verdict = "n/a" if ok is None else ("met" if ok else "**not met**")
    rows.append(f"| {what} | {floor} | {b} | {a} | {goal} | {verdict} |")

# Start to first frame.
st = whole.get("start", {})
fl = st.get("floor")
rb, ra = ratio(st.get("before"), fl), ratio(st.get("after"), fl)
row("Launch to first frame presented in a window (Xvfb, ms)", fmt(fl),
    f"{fmt(st.get('before'))}, **{r(rb)}x**" if has_before else "-",
    f"{fmt(st.get('after'))}, **{r(ra)}x**", "within 1.5x the floor", None if ra is None else ra <= 1.5)
vs = whole.get("version", {})
libs = whole.get("libraries", {})
vf = vs.get("floor")
rb, ra = ratio(vs.get("before"), vf), ratio(vs.get("after"), vf)
row(f"Process start, dynamic linking and exit: `--version` (ms; libraries: floor {libs.get('floor')}, "
    f"game {libs.get('after')})", fmt(vf),
    f"{fmt(vs.get('before'))}, **{r(rb)}x**" if has_before else "-",
    f"{fmt(vs.get('after'))}, **{r(ra)}x**", "none", None)

# Redraws.
memcpy = bench_stats(after, "BM_MemcpyFloor")
for scene in ["MainScene", "GameSceneSelect", "GameSceneGame1", "FinishScene", "DailyScene", "StatsScene"]:
    a = bench_stats(after, f"BM_ScreenFrame/{scene}")
    b = bench_stats(before, f"BM_ScreenFrame/{scene}")
    ra, rb = ratio(a, memcpy), ratio(b, memcpy)
    row(f"One frame and a full software redraw of `{scene}` (CPU ms)", fmt(ms_of(memcpy), "ms", 3),
        f"{fmt(ms_of(b), 'ms', 3)}, **{r(rb)}x**" if has_before else "-",
        f"{fmt(ms_of(a), 'ms', 3)}, **{r(ra)}x**", "within 5x the floor", None if ra is None else ra <= 5)

# The start screen's build and first frame, without a window.
for name, what in [("BM_StartScreenBuild/process_time",
                    "Build of the start screen from its files, cold (CPU ms of every thread)"),
                   ("BM_StartScreenBuildAndFirstFrame/process_time",
                    "Build of the start screen and its first frame at 450 x 800 (CPU ms of every thread)")]:
    a = bench_stats(after, name)
    b = bench_stats(before, name)
    rb = ratio(a, b)
    row(what, "-", fmt(ms_of(b), "ms", 2) if has_before and b else "-",
        fmt(ms_of(a), "ms", 2) + (f", **{r(rb)}x** the before" if rb else ""), "none", None)

# Animated frames: the whole redraw (what the code before always did) and the partial one,
# in the same run.
for name, what in [("BM_AnimatedFrameFocusRing", "the focus ring moved by Tab on `MainScene`"),
                   ("BM_AnimatedFrameReveal", "the answer's reveal on `GameSceneGame1`")]:
    w = bench_stats(after, f"{name}/partial:0")
    p = bench_stats(after, f"{name}/partial:1")
    share = ""
    runs = [x for x in after["benchmarks"] if x.get("run_name") == f"{name}/partial:1"
            and x.get("run_type") == "iteration" and "redrawn_share" in x]
    if runs:
        share = f"; {100 * statistics.median(x['redrawn_share'] for x in runs):.1f} % of the pixels redrawn"
    rw, rp = ratio(w, memcpy), ratio(p, memcpy)
    row(f"One animated frame: {what}, update and draw (CPU ms; before: drawn whole, after: only what changed)",
        fmt(ms_of(memcpy), "ms", 3),
        f"{fmt(ms_of(w), 'ms', 3)}, **{r(rw)}x**", f"{fmt(ms_of(p), 'ms', 3)}, **{r(rp)}x**{share}",
        "far below a full redraw's 5x: under 2.5x the floor", None if rp is None else rp < 2.5)

# Idle.
idle = whole.get("idle", {})
def idle_cell(k):
    v = idle.get(k)
    if not v:
        return "not measured"
    return f"{v['wakeups_per_s']['median']:.1f} wake-ups/s, {v['cpu_percent']['median']:.3f} % CPU (n={v['wakeups_per_s']['n']})"
wa = idle.get("after", {}).get("wakeups_per_s", {}).get("median")
row("Idle start screen, 6 s after launch, over 5 s (window under Xvfb)", idle_cell("floor"),
    idle_cell("before") if has_before else "-", idle_cell("after"), "0 wake-ups a second",
    None if wa is None else wa == 0)

# Memory.
soak = whole.get("soak", {})
def soak_cell(k):
    v = soak.get(k)
    if not v:
        return "not measured"
    rss = v["rss_mib"]
    at = lambda g: f"{rss[g - 1]:.1f}" if len(rss) >= g else "-"
    return (f"peak {v['peak_mib']:.1f} MiB; after game 1: {at(1)}, 20: {at(20)}, 100: {at(100)}, "
            f"last ({len(rss)}): {at(len(rss))} MiB; {v['finished']} of {v['games']} reached the summary")
sa = soak.get("after")
flat = None
if sa and len(sa["rss_mib"]) >= 20:
    flat = sa["peak_mib"] < 60 and sa["rss_mib"][-1] - sa["rss_mib"][19] < 8
row(f"Memory over {whole.get('soak', {}).get('after', {}).get('games', '?')} whole games through the driver, "
    "the select screen's categories in turn (resident, MiB)", "-",
    soak_cell("before") if has_before else "-", soak_cell("after"),
    "peak under 60 MB, flat after game 20", flat)

# Lists.
ls = whole.get("list", {})
def list_cell(k):
    g, big = ls.get(f"{k}/shipped/game"), ls.get(f"{k}/100000/game")
    gs, bs = ls.get(f"{k}/shipped/first"), ls.get(f"{k}/100000/first")
    if not g or not big:
        return "not measured"
    return (f"a game: shipped {fmt(g)}, 100,000 lines {fmt(big)}, **{r(ratio(big, g))}x**; "
            f"first game of a run (with the list's load): {gs['median']:.0f} / {bs['median']:.0f} ms")
la = ratio(ls.get("after/100000/game"), ls.get("after/shipped/game"))
row("A whole game through the driver with a 100,000-line list, against the shipped list "
    "(games 2 to 7 of driver runs, each timed from its first request to its last answer)",
    "the shipped list's game",
    list_cell("before") if has_before else "-", list_cell("after"), "within 1.2x",
    None if la is None else la <= 1.2)

# Figures without a floor.
for name, what in [("BM_SqlitePrefStoreSetInt", "One preference write (SQLite, committed)"),
                   ("BM_SqlitePrefStoreGetInt", "One preference read"),
                   ("BM_OfflineDraw", "Offline draw of a product (shipped list)")]:
    a = bench_stats(after, name)
    b = bench_stats(before, name)
    row(what + " (ms)", "-", fmt(ms_of(b), "ms", 4) if has_before and b else "-",
        fmt(ms_of(a), "ms", 4), "none", None)

cpu_model = "unknown"
try:
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu_model = line.split(":", 1)[1].strip(); break
except OSError:
    pass
ctx = after.get("context", {})
text = f"""# Performance report

Written by `bench/report.sh`; every figure below comes from one run of it on one machine,
the floors measured in the same run. Each cell gives the median, the spread (smallest ..
largest) and the number of repetitions; a ratio is the median over the floor's median.
Run it again to refresh this file (`bench/report.sh --before DIR` sets an older build
beside the current one).

- Date: {datetime.datetime.now().strftime('%Y-%m-%d %H:%M')}
- Machine: {cpu_model}, {ctx.get('num_cpus', '?')} logical CPUs, {platform.system()} {platform.release()}
  (shared with other work while measured: read the spreads)
- Build: the `release` preset (RelWithDebInfo), software renderer
- Builds measured: {', '.join(labels)} (after: {after_name}{"; before: " + before_name if has_before and before_name else ""})

| figure | floor | before | after | goal | |
|---|---|---|---|---|---|
""" + "\n".join(rows) + """

What is timed:

- *Launch to first frame*: `bench/whole.py` starts one Xvfb server, then alternates, 25
  times, the floor `bench_floor_window` (an SDL window with the software renderer showing
  one PNG and one text line, linked with the same SDL libraries) and each build of the
  game, every program on the same cores (""" + (f"`taskset -c {pin}`" if pin else "any core") + """). The time
  runs from just before the program is started to the CLOCK_MONOTONIC instant the program
  itself logs right after presenting its first frame ("first frame shown ... at monotonic
  N ns"); a build that logs no such instant is timed to the moment its first-frame line
  reaches the harness. Nothing of the PNG writing is in it. The floor's window and the
  game's default window are the same size, 450 x 800: the game's 720 x 1280 canvas is
  scaled to the window, so its first frame fills 450 x 800 pixels, as the floor's does.
  (The game's own log line also gives the milliseconds from its entry, taken as the
  program is initialised, after linking; a launcher that builds and then execs the game
  no longer adds its build to that figure.)
- *`--version`*: start, dynamic linking and exit of `valomir --version`, against
  `bench_floor_noop` (does nothing, linked like the window floor); 50 runs each, alternated.
- *Full redraw*: `valomir_bench` `BM_ScreenFrame/<scene>` loads the scene with the real
  assets, lets it settle for 2 s of game time, then times one 1/60 s frame plus a forced
  full redraw with the software renderer (CPU time, 5 repetitions). The floor
  `BM_MemcpyFloor` copies one 720 x 1280 x 4 picture, in the same benchmark run as the
  current build.
- *Start screen build*: `BM_StartScreenBuild` loads `MainScene` with a fresh engine and
  fresh resources each time (every scene file parsed, every picture decoded), and
  `BM_StartScreenBuildAndFirstFrame` adds its first frame drawn at 450 x 800 with the
  software renderer; CPU time of every thread (pictures are decoded on several), 5
  repetitions. The before build runs the same benchmark source.
- *Animated frames*: `BM_AnimatedFrameFocusRing` presses Tab on the settled start screen
  and times that frame's update and draw at 720 x 1280; `BM_AnimatedFrameReveal` answers a
  question of `GameSceneGame1` and times the next 60 frames of its reveal (the screen is
  loaded again, untimed, every 60 frames). Each is run drawing every frame whole (what the
  code before did) and drawing only what changed, in the same run, beside `BM_MemcpyFloor`.
  `tests/render/PartialRedrawTest.cpp` draws every frame of such states both ways and
  compares the pixels exactly.
- *Where the remaining time goes*: launch to first frame is, for the game, linking (as
  the `--version` row), SDL's video start and window (as the floor's), then the start
  screen's build and its first frame: pictures resampled to their shown size, texts laid
  out and rasterised, which the floor's one picture and one line do not need. In the
  animated frames drawn in part, the cost left is not the pixels redrawn: the moving ring
  is resampled to each button's size as it lands on it, the reveal spins the thumb picture
  through SDL's software rotation (rotated and scaled anew every frame), and every frame
  also lists the screen's items and updates its components.
- *Idle*: context switches of every thread of the process (voluntary and not) and its CPU
  time (schedstat), over 5 s starting 6 s after launch, twice; floor: the window floor
  blocked on its event queue.
- *Memory*: one driver run plays the games one after the other (start screen, category,
  ten answered questions, summary); resident memory (VmRSS) after each game and the peak
  (VmHWM) at the end.
- *Lists*: a copy of the assets whose English list has 100,000 lines (the shipped lines,
  then random shipped lines); driver runs of 7 whole games with each list, each game timed
  from its first request to its last answer; the first game of a run, which also waits
  for the list's one-time load, is shown apart.
"""
open(out, "w").write(text)
PY
echo "report: wrote $out" >&2
