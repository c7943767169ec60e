#!/usr/bin/env python3
"""Draws a contact sheet of every product picture with its key and title, for reviewing the
pictures against what they must show. The sheet is a build product, never committed.

Usage: tools/contact_sheet.py [--list LlistaEN] [--only PREFIX] [OUT]
  default OUT: build/contact-sheet.png; --only 8_ keeps the keys that start with 8_.
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import textwrap

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out", nargs="?", default=str(ROOT / "build" / "contact-sheet.png"))
    parser.add_argument("--list", default="LlistaES")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    rows = []
    for line in (ASSETS / f"{args.list}.txt").read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if len(fields) < 3:
            continue
        key = f"{fields[0]}_{fields[1]}"
        if key.startswith(args.only):
            rows.append((key, fields[2]))
    if not rows:
        sys.exit("no product matches")
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        command = ["montage", "-font", "DejaVu-Sans", "-pointsize", "11", "-background", "white"]
        for key, title in rows:
            label = key + "\n" + "\n".join(textwrap.wrap(title, 34)[:3])
            command += ["-label", label, str(ASSETS / "images" / f"{key}.png")]
        command += ["-tile", "8x", "-geometry", "180x180+6+6", str(out)]
        result = subprocess.run(command, capture_output=True, text=True, cwd=folder)
    if result.returncode != 0:
        sys.exit(result.stderr.strip())
    print(f"{len(rows)} pictures: {out}")


if __name__ == "__main__":
    main()
