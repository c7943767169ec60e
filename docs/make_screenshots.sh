#!/usr/bin/env bash
# Remakes docs/screenshots/*.png: each screen of a game played through the headless driver
# (its screenshot command), then shrunk to half size with 256 colours to keep the repo small.
# Needs ImageMagick's convert for the shrinking; without it the full-size PNGs are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/valomir}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" >"$work/script.jsonl" <<'PY'
import json, sys
d = sys.argv[1]
def r(**k): print(json.dumps(k))
r(cmd="setpref", key="firts_time_open_app", int=0)
r(cmd="advance", seconds=3); r(cmd="screenshot", file=f"{d}/start.png")
r(cmd="key", key="1"); r(cmd="advance", seconds=2); r(cmd="screenshot", file=f"{d}/categories.png")
r(cmd="click", name="ButtonCategory2"); r(cmd="advance", seconds=2); r(cmd="screenshot", file=f"{d}/question.png")
for q in range(10):
    r(cmd="key", key="1"); r(cmd="key", key="2"); r(cmd="key", key="Return"); r(cmd="advance", seconds=0.5)
    if q == 0: r(cmd="screenshot", file=f"{d}/answer.png")
    r(cmd="advance", seconds=0.8); r(cmd="click", name="buttonNextFinish"); r(cmd="advance", seconds=0.7)
r(cmd="advance", seconds=3); r(cmd="screenshot", file=f"{d}/summary.png")
r(cmd="load", scene="DailyScene"); r(cmd="advance", seconds=2); r(cmd="screenshot", file=f"{d}/daily.png")
r(cmd="load", scene="StatsScene"); r(cmd="advance", seconds=2); r(cmd="screenshot", file=f"{d}/stats.png")
r(cmd="quit")
PY
"$exe" --headless --drive --data-dir "$work/data" --settings "$work/none.json" --lang en \
  --seed 5 --now 2024-03-01T10:00 <"$work/script.jsonl" >"$work/answers.jsonl" 2>/dev/null
if grep -v '"ok":true' "$work/answers.jsonl"; then echo "screenshots: a request failed" >&2; exit 1; fi
mkdir -p docs/screenshots
for f in "$work"/*.png; do
  if command -v convert >/dev/null; then
    convert "$f" -background white -alpha remove -alpha off -resize 360x640 -dither None \
      -colors 256 "PNG8:docs/screenshots/$(basename "$f")"
  else
    cp "$f" docs/screenshots/
  fi
done
ls docs/screenshots
