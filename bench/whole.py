#!/usr/bin/env python3
"""Whole-process figures of one or more builds of the game, each beside its floor in the
same run, with repetitions. Prints one JSON object (figures with every sample, median and
spread) on stdout; bench/report.sh turns it into bench/README.md.

  start     launch to first frame presented in a window, on one shared Xvfb server: the
            game, and bench_floor_window (an SDL window, software renderer, one PNG, one
            text line). The instant comes from the program's own CLOCK_MONOTONIC log line
            ("first frame shown at monotonic N ns"); a build that prints no such line is
            timed to the moment its "first frame shown" line reaches the harness.
  version   launch to exit of `valomir --version` against bench_floor_noop.
  idle      wake-ups a second (context switches of every thread) and CPU of the window on
            the start screen, 6 s after launch, over 5 s; floor: bench_floor_window --wait.
  soak      N whole games in one driver run, the categories in turn; resident memory after
            every game and the peak (VmHWM).
  list      whole games through the driver with the shipped list and with a list of
            100,000 lines (the shipped lines repeated, same categories): each game of a
            run of 7 timed from its first request to its last answer; the first game of a
            run (which also waits for the list's one-time load) apart.

Usage: bench/whole.py --build LABEL=DIR [--build LABEL=DIR ...] --floors DIR
                      [--reps N] [--games N] [--only start,version,idle,soak,list]
                      [--pin CPUS]   (start and version runs on those cores, taskset -c)
"""
import argparse
import json
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def summary(samples):
    s = sorted(samples)
    if not s:
        return {"samples": [], "median": None}
    q = lambda f: s[min(len(s) - 1, int(round(f * (len(s) - 1))))]
    return {"samples": [round(x, 3) for x in samples], "median": round(statistics.median(s), 3),
            "min": round(s[0], 3), "max": round(s[-1], 3), "p25": round(q(0.25), 3),
            "p75": round(q(0.75), 3), "n": len(s)}


class Xvfb:
    def __init__(self):
        self.display = None
        self.proc = None
        for n in range(90, 140):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            self.proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1080x1920x24", "-nolisten",
                                          "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    self.display = f":{n}"
                    return
                time.sleep(0.05)
            self.proc.kill()
        raise RuntimeError("no Xvfb server")

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


def env_for(display, home):
    e = dict(os.environ)
    e.update({"DISPLAY": display, "HOME": home, "SDL_AUDIODRIVER": "dummy"})
    e.pop("SDL_VIDEODRIVER", None)
    e.pop("VALOMIR_ASSETS", None)
    return e


PIN = []  # taskset prefix: the programs run on the same given cores


def pinned(cmd):
    return PIN + cmd


def first_frame_ms(cmd, env, timeout=10.0):
    """Launch `cmd`, return ms from launch to its first presented frame, then stop it."""
    t0 = time.monotonic_ns()
    p = subprocess.Popen(pinned(cmd), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True)
    result = None
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline:
            line = p.stderr.readline()
            if not line:
                break
            if "first frame shown" in line:
                seen = time.monotonic_ns()
                stamp = None
                if "at monotonic" in line:
                    stamp = int(line.split("at monotonic")[1].split()[0])
                result = ((stamp if stamp else seen) - t0) / 1e6
                break
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return result


def task_counters(pid):
    switches, cpu = 0, 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu += int(f.read().split()[0])
        except OSError:
            pass
    return switches, cpu


def idle(cmd, env, settle=6.0, span=5.0):
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        s0, c0 = task_counters(p.pid)
        t0 = time.monotonic()
        time.sleep(span)
        s1, c1 = task_counters(p.pid)
        t1 = time.monotonic()
        return (s1 - s0) / (t1 - t0), 100.0 * (c1 - c0) / ((t1 - t0) * 1e9)
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def request(**kw):
    return json.dumps(kw) + "\n"


def whole_game(category):
    s = request(cmd="load", scene="MainScene") + request(cmd="advance", seconds=0.5)
    s += request(cmd="key", key="1") + request(cmd="advance", seconds=0.5)
    s += request(cmd="click", name=f"ButtonCategory{category}") + request(cmd="advance", seconds=0.5)
    for _ in range(10):
        s += request(cmd="advance", seconds=0.7) + request(cmd="key", key="1")
        s += request(cmd="key", key="Return") + request(cmd="advance", seconds=1.1)
        s += request(cmd="click", name="buttonNextFinish")
    s += request(cmd="advance", seconds=2) + request(cmd="scene")
    return s


def drive_cmd(exe, data, assets=None):
    cmd = [exe, "--headless", "--drive", "--data-dir", data, "--lang", "en", "--seed", "11",
           "--now", "2024-03-01T10:00"]
    if assets:
        cmd += ["--assets", assets]
    return cmd


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1


def soak(exe, games, categories):
    work = tempfile.mkdtemp()
    env = dict(os.environ, HOME=work, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("VALOMIR_ASSETS", None)
    p = subprocess.Popen(drive_cmd(exe, os.path.join(work, "data")), env=env, stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    rss, finished = [], 0
    try:
        for g in range(games):
            script = whole_game(categories[g % len(categories)])
            p.stdin.write(script)
            p.stdin.flush()
            last = None
            for _ in range(script.count("\n")):
                last = p.stdout.readline()
            if last and json.loads(last).get("scene") == "FinishScene":
                finished += 1
            rss.append(status_kb(p.pid, "VmRSS") / 1024)
        hwm = status_kb(p.pid, "VmHWM") / 1024
    finally:
        p.kill()
        p.wait()
        shutil.rmtree(work, ignore_errors=True)
    return {"rss_mib": [round(x, 1) for x in rss], "peak_mib": round(hwm, 1), "finished": finished,
            "games": games}


def assets_of(exe):
    out = subprocess.run([exe, "--paths"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("assets folder:"):
            return line.split(":", 1)[1].strip()
    return ASSETS


def big_assets(lines, assets):
    """An assets folder like `assets`, with a product list of `lines` lines whose
    categories follow the shipped list's mix (pictures and keys of real products, so every
    drawn product has its picture)."""
    d = tempfile.mkdtemp()
    for name in os.listdir(assets):
        if name != "LlistaEN.txt":
            os.symlink(os.path.join(assets, name), os.path.join(d, name))
    shipped = [l for l in open(os.path.join(assets, "LlistaEN.txt"), encoding="utf-8").read().splitlines()
               if l.strip()]
    rnd = random.Random(5)
    with open(os.path.join(d, "LlistaEN.txt"), "w", encoding="utf-8") as f:
        for i in range(lines):
            f.write(shipped[i % len(shipped)] if i < len(shipped) else rnd.choice(shipped))
            f.write("\n")
    return d


def timed_games(exe, assets, categories):
    """Wall time in ms of each whole game of one driver run, from sending its requests to
    reading its last answer; None for a game that did not reach the summary."""
    work = tempfile.mkdtemp()
    env = dict(os.environ, HOME=work, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("VALOMIR_ASSETS", None)
    p = subprocess.Popen(drive_cmd(exe, os.path.join(work, "data"), assets), env=env,
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, bufsize=1)
    times = []
    try:
        for c in categories:
            script = whole_game(c)
            t0 = time.monotonic_ns()
            p.stdin.write(script)
            p.stdin.flush()
            last = None
            for _ in range(script.count("\n")):
                last = p.stdout.readline()
            ms = (time.monotonic_ns() - t0) / 1e6
            times.append(ms if last and json.loads(last).get("scene") == "FinishScene" else None)
    finally:
        p.kill()
        p.wait()
        shutil.rmtree(work, ignore_errors=True)
    return times


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", action="append", required=True)
    ap.add_argument("--floors", required=True)
    ap.add_argument("--reps", type=int, default=15)
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--only", default="start,version,idle,soak,list")
    ap.add_argument("--pin", default="", help="cores for the timed programs (taskset -c)")
    a = ap.parse_args()
    if a.pin and shutil.which("taskset"):
        PIN[:] = ["taskset", "-c", a.pin]
    only = set(a.only.split(","))
    builds = [b.split("=", 1) for b in a.build]
    floor_window = os.path.join(a.floors, "bench_floor_window")
    floor_noop = os.path.join(a.floors, "bench_floor_noop")
    picture = os.path.join(ASSETS, "images", sorted(os.listdir(os.path.join(ASSETS, "images")))[0])
    font = os.path.join(ASSETS, "fonts", "DejaVuSans.ttf")
    out = {"builds": [b[0] for b in builds], "reps": a.reps}
    # The categories the select screen offers a button for.
    categories = [2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 18]

    xvfb = Xvfb() if only & {"start", "idle"} else None
    home = tempfile.mkdtemp()
    try:
        if "start" in only:
            env = env_for(xvfb.display, home)
            runs = {"floor": []}
            runs.update({label: [] for label, _ in builds})
            # Warm the page cache once, then alternate the programs run by run.
            for label, d in builds:
                first_frame_ms([os.path.join(d, "valomir"), "--data-dir", os.path.join(home, label)], env)
            first_frame_ms([floor_window, picture, font], env)
            for _ in range(a.reps):
                runs["floor"].append(first_frame_ms([floor_window, picture, font], env))
                for label, d in builds:
                    runs[label].append(first_frame_ms(
                        [os.path.join(d, "valomir"), "--data-dir", os.path.join(home, label)], env))
            out["start"] = {k: summary([x for x in v if x is not None]) for k, v in runs.items()}
            print("whole: start done", file=sys.stderr)
        if "version" in only:
            runs = {"floor": []}
            runs.update({label: [] for label, _ in builds})
            for _ in range(a.reps * 2):
                for key, cmd in [("floor", [floor_noop])] + [
                        (label, [os.path.join(d, "valomir"), "--version"]) for label, d in builds]:
                    t0 = time.monotonic_ns()
                    subprocess.run(pinned(cmd), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    runs[key].append((time.monotonic_ns() - t0) / 1e6)
            out["version"] = {k: summary(v) for k, v in runs.items()}
            libs = {}
            for key, exe in [("floor", floor_noop)] + [(l, os.path.join(d, "valomir")) for l, d in builds]:
                ldd = subprocess.run(["ldd", exe], capture_output=True, text=True).stdout
                libs[key] = len([l for l in ldd.splitlines() if "=>" in l or l.strip().startswith("/")])
            out["libraries"] = libs
            print("whole: version done", file=sys.stderr)
        if "idle" in only:
            env = env_for(xvfb.display, home)
            res = {}
            for key, cmd in [("floor", [floor_window, picture, font, "--wait"])] + [
                    (label, [os.path.join(d, "valomir"), "--data-dir", os.path.join(home, "idle" + label)])
                    for label, d in builds]:
                w, c = [], []
                for _ in range(2):
                    wake, cpu = idle(cmd, env)
                    w.append(wake)
                    c.append(cpu)
                res[key] = {"wakeups_per_s": summary(w), "cpu_percent": summary(c)}
            out["idle"] = res
            print("whole: idle done", file=sys.stderr)
        if "soak" in only:
            out["soak"] = {label: soak(os.path.join(d, "valomir"), a.games, categories)
                           for label, d in builds}
            print("whole: soak done", file=sys.stderr)
        if "list" in only:
            # Each game of a driver run is timed on its own; the first game of a run also
            # waits for the list's one-time load and is left out.
            bigs = {label: big_assets(100_000, assets_of(os.path.join(d, "valomir"))) for label, d in builds}
            try:
                cats = [2, 9, 18, 3, 12, 16, 5]
                raw = {}
                for _ in range(max(3, a.reps // 5)):
                    for label, d in builds:
                        exe = os.path.join(d, "valomir")
                        for kind, assets in [("shipped", None), ("100000", bigs[label])]:
                            t = timed_games(exe, assets, cats)
                            raw.setdefault(f"{label}/{kind}/first", []).extend(x for x in t[:1] if x)
                            raw.setdefault(f"{label}/{kind}/game", []).extend(x for x in t[1:] if x)
                out["list"] = {k: summary(v) for k, v in raw.items()}
            finally:
                for b in bigs.values():
                    shutil.rmtree(b, ignore_errors=True)
            print("whole: list done", file=sys.stderr)
    finally:
        if xvfb:
            xvfb.close()
        shutil.rmtree(home, ignore_errors=True)
    json.dump(out, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
