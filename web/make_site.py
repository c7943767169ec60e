#!/usr/bin/env python3
"""Writes the browser build's page beside game.js: index.html, bridge.js, the manifest,
the icons, and sw.js with the list of files and a version made of the game's version and
the contents of every file, so that any change gives the cache a new name."""
import argparse
import hashlib
import json
import pathlib
import shutil


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    web, site = args.source / "web", args.site
    (site / "icons").mkdir(parents=True, exist_ok=True)
    for name in ("index.html", "bridge.js", "manifest.webmanifest"):
        shutil.copyfile(web / name, site / name)
    icons = args.source / "packaging" / "icons"
    for size in (48, 64, 128, 256):
        shutil.copyfile(icons / f"{size}x{size}" / "com.lumor.valomir.png", site / "icons" / f"icon-{size}.png")
    shutil.copyfile(icons / "scalable" / "com.lumor.valomir.svg", site / "icons" / "icon.svg")

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                   if p.is_file() and p.name not in ("sw.js", "version.txt", "notices.json"))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = f"{args.version}-{digest.hexdigest()[:12]}"
    worker = (web / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker)
    (site / "version.txt").write_text(version + "\n")


if __name__ == "__main__":
    main()
