#!/usr/bin/env python3
"""How many products consecutive games share: for each seed, one driver run with a fresh
data folder plays GAMES whole games in a row (mode 3, one category), and every game's ten
products are read from the question screen's picture; the figure is the number of products
a game shares with the game before it, over all consecutive pairs of all seeds. With
--restart every game is its own process (the same data folder), so what the game remembers
across runs is measured too.

Usage: bench/shared_products.py --build LABEL=EXE [--build LABEL=EXE ...]
                                [--category N] [--games 8] [--seeds 1,2,3,4,5] [--restart]
Prints one JSON object: per build, per seed the shared counts of each pair and their mean.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def request(**kw):
    return json.dumps(kw) + "\n"


def run(exe, data, seed, requests):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=data)
    cmd = [exe, "--headless", "--drive", "--assets", ASSETS, "--data-dir", data, "--lang", "en",
           "--seed", str(seed), "--now", "2024-03-01T10:00"]
    out = subprocess.run(cmd, input="".join(requests) + request(cmd="quit"), env=env,
                         capture_output=True, text=True, timeout=300).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def game_requests(category):
    """One whole game from the start screen; the answer after each picture request."""
    r = [request(cmd="load", scene="MainScene"), request(cmd="advance", seconds=0.3),
         request(cmd="key", key="3"), request(cmd="advance", seconds=0.3),
         request(cmd="click", name=f"ButtonCategory{category}"), request(cmd="advance", seconds=0.5)]
    for _ in range(10):
        r += [request(cmd="get", name="imageGame"), request(cmd="key", key="Left"),
              request(cmd="advance", seconds=1.2), request(cmd="click", name="buttonNextFinish"),
              request(cmd="advance", seconds=0.3)]
    return r


def products(answers):
    """The picture of every question, in order, from the answers of game_requests."""
    return [a["sprite"] for a in answers if isinstance(a, dict) and "sprite" in a]


def measure(exe, seed, category, games, restart):
    data = tempfile.mkdtemp()
    try:
        seen = []
        if restart:
            for g in range(games):
                seen.append(products(run(exe, data, seed * 1000 + g, game_requests(category))))
        else:
            answers = run(exe, data, seed, [x for _ in range(games) for x in game_requests(category)])
            pics = products(answers)
            seen = [pics[i * 10:(i + 1) * 10] for i in range(games)]
    finally:
        shutil.rmtree(data, ignore_errors=True)
    for g in seen:
        assert len(g) == 10 and len(set(g)) == 10, g
    return [len(set(a) & set(b)) for a, b in zip(seen, seen[1:])]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", action="append", required=True)
    ap.add_argument("--category", type=int, default=5)
    ap.add_argument("--games", type=int, default=8)
    ap.add_argument("--seeds", default="1,2,3,4,5")
    ap.add_argument("--restart", action="store_true")
    a = ap.parse_args()
    out = {"category": a.category, "games": a.games, "restart": a.restart, "builds": {}}
    for b in a.build:
        label, exe = b.split("=", 1)
        per_seed = {}
        for seed in [int(s) for s in a.seeds.split(",")]:
            shared = measure(exe, seed, a.category, a.games, a.restart)
            per_seed[seed] = {"shared": shared, "mean": round(statistics.mean(shared), 2)}
        means = [v["mean"] for v in per_seed.values()]
        out["builds"][label] = {"seeds": per_seed, "mean_of_seeds": round(statistics.mean(means), 2),
                                "min_seed": min(means), "max_seed": max(means)}
    print(json.dumps(out, indent=1))


if __name__ == "__main__":
    main()
