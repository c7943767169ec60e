#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the game's own sources, in parallel, with
# the compile commands of the release build (configured here when missing). Tests,
# benchmarks, fuzz targets and tools are left out to keep CI cheap; their headers are not
# checked. The game's headers are checked through the sources that include them.
# Usage: tools/tidy.sh [--changed [REF]] [jobs]
#   (default)        every source of core engine shell language catalogue coins services
#                    game app
#   --changed [REF]  only the sources that differ from the merge base with REF (default
#                    main), committed or not, and the sources that include a changed
#                    header, directly or through other headers. A change to .clang-tidy,
#                    this script or CMakeLists.txt checks everything, and so does a tree
#                    with nothing changed (main itself), so main always gets a full sweep.
#   jobs             parallel clang-tidy runs (default: the number of cores, at most 8)
set -euo pipefail
cd "$(dirname "$0")/.."
changed=0
ref=main
if [ "${1:-}" = "--changed" ]; then
  changed=1
  shift
  if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
    ref=$1
    shift
  fi
fi
jobs=${1:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
build=build/release
[ -f "$build/compile_commands.json" ] || { cmake --preset release >/dev/null; }
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "tidy: run-clang-tidy not found (tools/setup.sh installs clang-tidy)" >&2
  exit 1
fi
folders='core|engine|shell|language|catalogue|coins|services|game|app'

# The sources to check, as a regex that run-clang-tidy matches against full paths.
files="$PWD/($folders)/[^/]*\.cpp\$"
what="every source"
if [ $changed = 1 ]; then
  # Without the reference (a bare checkout), every source.
  base=$(git merge-base HEAD "$ref" 2>/dev/null || true)
  list=$( { if [ -n "$base" ]; then git diff --name-only "$base" --; else echo .clang-tidy; fi
    git ls-files --others --exclude-standard; } |
    sort -u | FOLDERS="$folders" python3 -c '
import os, re, sys
folders = os.environ["FOLDERS"].split("|")
changed = [p.strip() for p in sys.stdin if p.strip()]
if not changed:
    print("ALL"); sys.exit()
if any(p in (".clang-tidy", "tools/tidy.sh", "CMakeLists.txt") for p in changed):
    print("ALL"); sys.exit()
own = re.compile(r"^(%s)/[^/]*\.(cpp|h)$" % "|".join(folders))
include = re.compile(r"^\s*#\s*include\s+\"([^\"]+)\"", re.M)
# Who includes whom, among the game folders.
includers = {}
sources = []
for folder in folders:
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = folder + "/" + name
        if not own.match(path):
            continue
        if path.endswith(".cpp"):
            sources.append(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            for target in include.findall(f.read()):
                includers.setdefault(target, set()).add(path)
todo = [p for p in changed if own.match(p) and os.path.exists(p)]
seen = set(todo)
while todo:
    path = todo.pop()
    for user in includers.get(path, ()):
        if user not in seen:
            seen.add(user)
            todo.append(user)
for path in sorted(p for p in seen if p.endswith(".cpp")):
    print(path)
')
  if [ "$list" = ALL ]; then
    what="every source (nothing changed against $ref, or the checks themselves changed)"
  elif [ -z "$list" ]; then
    echo "tidy: no source of the game changed against $ref"
    exit 0
  else
    count=$(wc -l <<<"$list")
    what="$count changed or affected source(s)"
    files="$PWD/($(paste -sd'|' <<<"$list" | sed 's/\./\\./g'))\$"
  fi
fi

echo "tidy: checking $what with $jobs jobs"
"$tidy" -quiet -p "$build" -j "$jobs" "$files" >"$build/tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/tidy.log" | sort -u | head -100
  echo "tidy: findings above (whole log in $build/tidy.log)" >&2
  exit 1
}
echo "tidy: no findings"
