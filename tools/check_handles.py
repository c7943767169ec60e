#!/usr/bin/env python3
"""Finds raw pointers to scene objects kept in the headers of the game folders.

A reference that a component keeps across frames (a field set by the scene, a
registration, a remembered button) must be an engine::Handle, which reads as null once
its target is destroyed; a raw pointer dangles. The check reads every header of the
game folders and fails on a member or class-wide value declared as a raw pointer (or a
container of raw pointers) to an engine scene type (GameObject, Component and the
widgets) or to a component class of the game itself.

  tools/check_handles.py            check the tree this script lives in
  tools/check_handles.py --root D   check another tree (an old checkout, say)
  tools/check_handles.py --count    print the count per file and exit 0

Locals and parameters are not members and are not reported: a pointer that lives for
one call is fine.
"""

import argparse
import os
import re
import sys

FOLDERS = ["core", "game", "catalogue", "coins", "language", "shell", "services"]

# The engine's scene types: the tree's node and every component the engine ships.
ENGINE_TYPES = {
    "GameObject", "Component", "Text", "Image", "Button", "ScrollRect", "Camera",
    "LayoutGroup", "Animation", "SoundPlayer",
}

# Headers whose conversion is still in progress, each to be dropped once done (none now).
ALLOWED = set()

COMPONENT_BASE = re.compile(r"class\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:<>]+)")


def headers(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                if name.endswith(".h"):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def game_components(files):
    """Names of the game's classes that derive (directly or not) from a component."""
    bases = {}
    for _, text in files:
        for derived, base in COMPONENT_BASE.findall(text):
            bases[derived] = re.sub(r"<.*", "", base.split("::")[-1])
    known = set(ENGINE_TYPES)
    changed = True
    while changed:
        changed = False
        for derived, base in bases.items():
            if derived not in known and base in known:
                known.add(derived)
                changed = True
    return known - ENGINE_TYPES


def member_patterns(game_types):
    engine = "|".join(sorted(ENGINE_TYPES))
    game = "|".join(sorted(game_types)) or "(?!)"
    pointee = rf"(?:const\s+)?(?:engine::(?:{engine})|(?:valomir::)?(?:{game}))\s*\*"
    # "Text* textScore = nullptr;", "static inline engine::Camera* cam = nullptr;"
    plain = re.compile(
        rf"^\s*(?:static\s+)?(?:inline\s+)?(?:mutable\s+)?{pointee}\s*(?:const\s+)?"
        rf"(\w+)\s*(?:=\s*nullptr\s*|\{{\s*\}}\s*)?;")
    # "std::vector<engine::Image*> imagesPremis;", "std::set<engine::Button*> wired_;"
    contained = re.compile(
        rf"^\s*(?:static\s+)?(?:inline\s+)?std::\w+<[^;()]*{pointee}[^;()]*>\s+(\w+)\s*"
        rf"(?:=[^;]*|\{{[^;]*\}})?;")
    return plain, contained


def strip_comments(line):
    return line.split("//", 1)[0]


def find(root):
    files = [(rel, open(path, encoding="utf-8").read()) for rel, path in headers(root)]
    plain, contained = member_patterns(game_components(files))
    found = []
    for rel, text in files:
        for number, line in enumerate(text.splitlines(), 1):
            code = strip_comments(line)
            m = plain.match(code) or contained.match(code)
            if m:
                found.append((rel, number, m.group(1), line.strip()))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--count", action="store_true")
    args = parser.parse_args()
    found = find(args.root)
    if args.count:
        per_file = {}
        for rel, *_ in found:
            per_file[rel] = per_file.get(rel, 0) + 1
        for rel in sorted(per_file):
            print(f"{per_file[rel]:4d}  {rel}")
        print(f"{len(found):4d}  raw pointers to scene objects kept in game-folder headers")
        return 0
    bad = [f for f in found if f[0] not in ALLOWED]
    allowed = len(found) - len(bad)
    for rel, number, name, line in bad:
        print(f"{rel}:{number}: '{name}' keeps a raw pointer to a scene object; "
              f"use engine::Handle: {line}")
    if bad:
        print(f"check_handles: {len(bad)} raw pointer(s) kept across frames", file=sys.stderr)
        return 1
    note = f" ({allowed} in files still being converted)" if allowed else ""
    print(f"check_handles: no raw pointer to a scene object kept in the game folders' headers{note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
