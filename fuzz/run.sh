#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short while, seeded from the
# game's own files (scenes, templates, lists, translations, the example settings, the
# product service fixtures). A crash stops the run with the target's report and leaves
# the input in build/fuzz/crashes/<target>/.
# Usage: fuzz/run.sh [seconds per target]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: no clang++; skipped"
  exit 0
fi
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

work=build/fuzz/work
rm -rf "$work"
mkdir -p "$work" build/fuzz/crashes
seed() {  # seed <target> <files...>: small pieces of real inputs
  local dir="$work/$1/seeds"; shift
  mkdir -p "$dir"
  local n=0
  for f in "$@"; do
    [ -f "$f" ] || continue
    head -c 4096 "$f" >"$dir/$((n += 1))"
  done
}
seed SceneFileFuzz assets/scenes/*.json assets/templates/*.json
seed SettingsFuzz docs/settings.example.json fuzz/seeds/SettingsFuzz/*
seed ProductListFuzz assets/LlistaES.txt assets/LlistaEN.txt
seed TranslationTableFuzz assets/string.txt
seed AmazonItemFuzz tools/fixtures/amazon/*.xml
seed JSonToArrayFuzz /dev/null
seed Base64ToSpriteFuzz assets/ic_launcher.png

status=0
for exe in build/fuzz/fuzz_*; do
  name=${exe#build/fuzz/fuzz_}
  dir="$work/$name"
  mkdir -p "$dir/corpus" "$dir/seeds" "build/fuzz/crashes/$name"
  printf 'fuzz %-22s ' "$name"
  # A fixed seed makes the run repeatable: a slower machine explores a prefix of what a
  # faster one did, so CI never fails on a crash that a developer's run could not see.
  if "$exe" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="build/fuzz/crashes/$name/" "$dir/corpus" "$dir/seeds" \
      >"$dir/log.txt" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$dir/log.txt" | tail -1 || tail -1 "$dir/log.txt"
  else
    echo "FAILED"
    tail -40 "$dir/log.txt"
    status=1
  fi
done
exit $status
