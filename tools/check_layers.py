#!/usr/bin/env python3
"""Checks the folder layering of the sources from their `#include "..."` lines.

Each code folder is a CMake library that may use only the folders it declares below
(and, through them, what those declare). The check fails on an include that reaches a
folder outside that set (an upward or sideways include) and on any include cycle
between folders, whether or not the table allows it.

  tools/check_layers.py            check the tree this script lives in
  tools/check_layers.py --root D   check another tree (an old checkout, say)
  tools/check_layers.py --cycles   only count the cycles between folders, no layer rules
  tools/check_layers.py --graph    print which folder includes which, with counts

Keep DEPENDS in step with the target_link_libraries lines of CMakeLists.txt.
"""

import argparse
import os
import re
import sys

# Folder -> folders it builds on directly. The layers, bottom up:
#   engine  (the platform)
#   core    (logs, preference keys, navigation, translation lookup, colours, session)
#   shell   (dialogs, toasts, menu, links, effects)
#   language, catalogue, coins, services
#   game    (play screens)
#   app     (main, headless driver, wiring)
DEPENDS = {
    "engine": [],
    "core": ["engine"],
    "shell": ["core"],
    "language": ["shell"],
    "catalogue": ["core"],
    "coins": ["shell"],
    "services": ["shell"],
    "game": ["catalogue", "coins", "language", "services", "shell"],
    "app": ["game"],
    # Programs around the game. None of them may reach into tests/.
    "fuzz": ["app"],
    "bench": ["app"],
    "tools": ["engine"],
    "tests": ["app"],
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def allowed_folders(folder):
    """The folder itself and everything it builds on, directly or not."""
    seen = {folder}
    todo = list(DEPENDS.get(folder, []))
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(DEPENDS.get(f, []))
    return seen


def scan(root, folders):
    """Yields (folder, file, line number, included folder, include text)."""
    for folder in folders:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as src:
                    for number, line in enumerate(src, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        # A path beside the including file stays in its folder.
                        if os.path.exists(os.path.join(dirpath, target)):
                            continue
                        head = target.split("/", 1)[0]
                        if "/" in target and head in folders:
                            yield folder, os.path.relpath(path, root), number, head, target


def find_cycles(edges, nodes):
    """Every elementary cycle of the folder graph, each as a list starting at its least
    node, found by a depth-first walk from each node over greater nodes only."""
    cycles = []
    order = sorted(nodes)
    for start in order:
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in sorted(edges.get(node, ())):
                if nxt == start:
                    cycles.append(path[:])
                elif nxt > start and nxt not in path:
                    stack.append((nxt, path + [nxt]))
    return cycles


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--cycles", action="store_true", help="only count cycles")
    parser.add_argument("--graph", action="store_true", help="print the folder graph")
    args = parser.parse_args()

    folders = [f for f in DEPENDS if os.path.isdir(os.path.join(args.root, f))]
    # An old tree may have folders the table does not know; take every top-level folder
    # that holds sources, so that a cycle through one of them is still counted.
    for name in sorted(os.listdir(args.root)):
        if name in folders or name.startswith(".") or name == "build":
            continue
        full = os.path.join(args.root, name)
        if os.path.isdir(full) and any(
            n.endswith(SOURCE_SUFFIXES) for _, _, files in os.walk(full) for n in files
        ):
            folders.append(name)

    edges = {}
    counts = {}
    violations = []
    for folder, path, number, head, target in scan(args.root, folders):
        if head == folder:
            continue
        edges.setdefault(folder, set()).add(head)
        counts[(folder, head)] = counts.get((folder, head), 0) + 1
        if folder in DEPENDS and head not in allowed_folders(folder):
            violations.append(f"{path}:{number}: {folder}/ may not include \"{target}\"")

    cycles = find_cycles(edges, folders)

    if args.graph:
        for (a, b), n in sorted(counts.items()):
            print(f"{a} -> {b}: {n}")
    if args.cycles:
        print(len(cycles))
        for c in cycles:
            print("  " + " -> ".join(c + [c[0]]))
        return 0

    for v in violations:
        print(v, file=sys.stderr)
    for c in cycles:
        print("include cycle: " + " -> ".join(c + [c[0]]), file=sys.stderr)
    if violations or cycles:
        print(
            f"check_layers: {len(violations)} include(s) against the layering, "
            f"{len(cycles)} cycle(s) between folders",
            file=sys.stderr,
        )
        return 1
    print(f"check_layers: {len(folders)} folders, no include against the layering, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
