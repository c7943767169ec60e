#!/usr/bin/env python3
"""Whole-process figures of large live product pictures, for one or more builds of the game
in the same run, with repetitions. Each run is the real executable under the headless
driver on "GameSceneGame1" with the live catalogue on, against the local stand-in
(tools/amazon_standin_server of the build given with --standin) serving every product
picture as a PNG of SIZE x SIZE pixels. The run answers QUESTIONS questions (each a new
product and picture) and records:

  stall   the longest wall time of one driver "advance" of one frame (1/60 s of game
          time): the frame in which a picture arrives and is shown
  peak    peak resident memory of the process (VmHWM) at the end

Prints one JSON object on stdout (every sample, the median).

Usage: bench/live_pictures.py --build LABEL=DIR [--build ...] --standin EXE
                              [--sizes 64,4000] [--reps N] [--questions N]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import live_faults  # noqa: E402  (the stand-in and game runners)


class PictureStandIn(live_faults.StandIn):
    def __init__(self, exe, workdir, size):
        self.port = live_faults.free_port()
        self.settings = dict(live_faults.ACCOUNT, localPointUS="127.0.0.1:%d" % self.port,
                             localPointES="127.0.0.1:%d" % self.port)
        path = os.path.join(workdir, "standin.json")
        with open(path, "w") as f:
            json.dump(self.settings, f)
        self.proc = subprocess.Popen([exe, "--settings", path, "--port", str(self.port),
                                      "--picture-size", str(size)],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if not self.proc.stdout.readline().decode().startswith("port "):
            raise RuntimeError("the stand-in did not start")


def frame(game):
    start = time.monotonic()
    game.ask({"cmd": "advance", "seconds": 1 / 60})
    return time.monotonic() - start


def run(build, standin_exe, size, questions):
    work = tempfile.mkdtemp(prefix="valomir-pictures-bench-")
    standin = PictureStandIn(standin_exe, work, size)
    game = live_faults.Game(build, work, standin.settings)
    stall = 0.0
    shown = 0
    try:
        game.ask({"cmd": "setpref", "key": "game_mode", "int": 3})
        deadline = time.monotonic() + 60 * questions
        previous = None
        while shown < questions and time.monotonic() < deadline:
            # Frames, in step with real time, until the next product's picture is up.
            while time.monotonic() < deadline:
                stall = max(stall, frame(game))
                time.sleep(0.01)
                sprite = game.ask({"cmd": "get", "name": "imageGame"}).get("sprite")
                if sprite and sprite != previous and \
                        not game.ask({"cmd": "get", "name": "loading"}).get("active"):
                    previous = sprite
                    break
            else:
                break
            shown += 1
            game.ask({"cmd": "click", "name": "b1MoreLess"})
            for _ in range(70):  # the reveal
                stall = max(stall, frame(game))
            game.ask({"cmd": "click", "name": "buttonNextFinish"})
        peak = game.peak_kb()
    finally:
        game.quit()
        standin.stop()
        shutil.rmtree(work, ignore_errors=True)
    return {"stall_ms": stall * 1000, "peak_mib": peak / 1024, "questions": shown}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", action="append", required=True)
    p.add_argument("--standin", required=True)
    p.add_argument("--sizes", default="64,4000")
    p.add_argument("--reps", type=int, default=3)
    p.add_argument("--questions", type=int, default=3)
    a = p.parse_args()
    builds = [b.split("=", 1) for b in a.build]
    sizes = [int(s) for s in a.sizes.split(",")]
    samples = {}
    for rep in range(a.reps):
        for label, build in builds:  # alternated, so drift of the machine hits both
            for size in sizes:
                key = "%s/%dpx" % (label, size)
                samples.setdefault(key, []).append(run(build, a.standin, size, a.questions))
    out = {}
    for key, runs in samples.items():
        out[key] = {"samples": runs,
                    "median_stall_ms": statistics.median(r["stall_ms"] for r in runs),
                    "median_peak_mib": statistics.median(r["peak_mib"] for r in runs)}
    json.dump(out, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
