#!/usr/bin/env python3
"""Whole-process figures of the live catalogue against a failing service, for one or more
builds of the game in the same run, with repetitions. Each run is the real executable under
the headless driver on "GameSceneGame1" with the live catalogue on, against the local
stand-in (tools/amazon_standin_server of the build given with --standin), with game time
kept in step with real time. Prints one JSON object on stdout (every sample, the median).

  throttle  S seconds against a service that answers every search with 503: searches it
            received, searches a minute, peak resident memory (VmHWM), bytes of log written.
  closed    S seconds against a closed port: connection attempts (connect() calls to the
            port, counted by strace), attempts a minute, peak memory, bytes of log.
  unusable  S seconds against answers without a usable item: searches, peak memory, log.
  quit      quit while a search waits for an answer that takes 20 s: time from sending the
            driver's quit to the end of the process.

Usage: bench/live_faults.py --build LABEL=DIR[,ASSETS] [--build ...] --standin EXE
                            [--reps N] [--seconds S] [--only throttle,closed,unusable,quit]
(ASSETS: the assets folder that build reads, by default this tree's; an older build needs
its own, since its scenes must name only components it knows.)
"""
import argparse
import json
import os
import select
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
ACCOUNT = {"publicKey": "AKIAVALOMIRTEST00001",
           "secretKey": "Zq3vTestSecretKey+of+the+stand+in+0123456",
           "associateTagUS": "valomirus-20", "associateTagES": "valom-21"}


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class StandIn:
    def __init__(self, exe, workdir, mode, slow_ms=20000):
        self.port = free_port()
        self.settings = dict(ACCOUNT, localPointUS="127.0.0.1:%d" % self.port,
                             localPointES="127.0.0.1:%d" % self.port)
        path = os.path.join(workdir, "standin.json")
        with open(path, "w") as f:
            json.dump(self.settings, f)
        self.proc = subprocess.Popen([exe, "--settings", path, "--port", str(self.port),
                                      "--mode", mode, "--slow-ms", str(slow_ms)],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("port "):
            raise RuntimeError("the stand-in did not start")

    def stats(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/stats" % self.port, timeout=5) as r:
            return json.loads(r.read())

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Game:
    def __init__(self, build, workdir, settings, strace_out=None, assets=ASSETS):
        self.data = os.path.join(workdir, "data")
        os.makedirs(self.data, exist_ok=True)
        path = os.path.join(workdir, "settings.json")
        with open(path, "w") as f:
            json.dump(dict(settings, liveScheme="http", isOffline=False), f)
        cmd = [os.path.join(build, "valomir"), "--headless", "--drive", "--assets", assets,
               "--data-dir", self.data, "--settings", path, "--seed", "11",
               "--scene", "GameSceneGame1"]
        if strace_out:
            cmd = ["strace", "-f", "-qq", "--seccomp-bpf", "-e", "trace=connect", "-o",
                   strace_out] + cmd
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.game_pid = None

    def ask(self, request):
        self.proc.stdin.write((json.dumps(request) + "\n").encode())
        self.proc.stdin.flush()
        ready, _, _ = select.select([self.proc.stdout], [], [], 30)
        if not ready:
            raise RuntimeError("no answer from the game")
        return json.loads(self.proc.stdout.readline())

    def pid(self):
        # Under strace the game is strace's child.
        if self.game_pid is None:
            self.game_pid = self.proc.pid
            try:
                kids = open("/proc/%d/task/%d/children" % (self.proc.pid, self.proc.pid)).read()
                if kids.split():
                    self.game_pid = int(kids.split()[0])
            except OSError:
                pass
        return self.game_pid

    def peak_kb(self):
        for line in open("/proc/%d/status" % self.pid()):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return 0

    def play(self, seconds):
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            self.ask({"cmd": "advance", "seconds": 0.1})
            time.sleep(0.1)

    def log_bytes(self):
        total = 0
        for folder, _, files in os.walk(self.data):
            total += sum(os.path.getsize(os.path.join(folder, f)) for f in files
                         if f.endswith(".log"))
        return total

    def quit(self):
        start = time.monotonic()
        try:
            self.ask({"cmd": "quit"})
        except (RuntimeError, BrokenPipeError):
            pass
        self.proc.wait(timeout=60)
        return time.monotonic() - start


def run_fault(build, assets, standin_exe, mode, seconds):
    work = tempfile.mkdtemp(prefix="valomir-live-bench-")
    try:
        server = StandIn(standin_exe, work, "throttle" if mode == "closed" else mode)
        settings = server.settings
        trace = os.path.join(work, "connect.txt") if mode == "closed" else None
        if mode == "closed":
            server.stop()
        game = Game(build, work, settings, trace, assets)
        game.play(seconds)
        sample = {"peakMB": round(game.peak_kb() / 1024, 1)}
        if mode != "closed":
            sample["searches"] = server.stats()["searches"]
        sample["logBytes"] = game.log_bytes()
        game.quit()
        if mode == "closed":
            needle = "sin_port=htons(%d)" % server.port
            sample["attempts"] = sum(needle in line for line in open(trace))
        else:
            server.stop()
        count = sample.get("attempts", sample.get("searches", 0))
        sample["perMinute"] = round(count * 60.0 / seconds, 1)
        return sample
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_quit(build, assets, standin_exe):
    work = tempfile.mkdtemp(prefix="valomir-live-bench-")
    try:
        server = StandIn(standin_exe, work, "slow", 20000)
        game = Game(build, work, server.settings, None, assets)
        deadline = time.monotonic() + 20
        while server.stats().get("inFlight", 0) < 1 and time.monotonic() < deadline:
            game.ask({"cmd": "advance", "seconds": 0.1})
            time.sleep(0.05)
        if server.stats().get("inFlight", 0) < 1:
            raise RuntimeError("no search in flight")
        game.ask({"cmd": "advance", "seconds": 0.1})
        took = game.quit()
        server.stop()
        return round(took * 1000, 1)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def summary(samples, key=None):
    values = [s[key] for s in samples] if key else samples
    return {"samples": values, "median": statistics.median(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", action="append", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--only", default="throttle,closed,unusable,quit")
    args = parser.parse_args()
    only = args.only.split(",")
    out = {"seconds": args.seconds, "reps": args.reps, "builds": {}}
    for spec in args.build:
        label, build = spec.split("=", 1)
        build, _, assets = build.partition(",")
        assets = assets or ASSETS
        figures = {}
        for mode in ("throttle", "closed", "unusable"):
            if mode not in only:
                continue
            samples = [run_fault(build, assets, args.standin, mode, args.seconds)
                       for _ in range(args.reps)]
            figures[mode] = {k: summary(samples, k) for k in samples[0]}
            print(label, mode, figures[mode], file=sys.stderr)
        if "quit" in only:
            figures["quitMs"] = summary([run_quit(build, assets, args.standin)
                                         for _ in range(args.reps)])
            print(label, "quit", figures["quitMs"], file=sys.stderr)
        out["builds"][label] = figures
    json.dump(out, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
