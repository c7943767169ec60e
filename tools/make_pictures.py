#!/usr/bin/env python3
"""Makes the product pictures assets/images/<key>.png from Debian's public-domain clip art.

tools/pictures.tsv maps each product key to a file under /usr/share/openclipart/png
(package openclipart-png), and for films, albums and books also to a cover
("medium|title|#colour[|discs]") that tools/covers.py draws around that art. A product whose
art another product shares carries a badge ("badge|text|#colour"); a few products are
drawn from shapes ("draw|name"), alone ("-" as source) or around the named art. Each picture is trimmed to its drawing, fitted into 240 px with an
8 px transparent margin (so at most 256 px on the long side), stripped of metadata and
quantised to a 255-colour palette with alpha and written as a compact PNG. English keys get no copies: assets/aliases.tsv points
"images/en/<key>" at "images/<key>". The manifest assets/images/SOURCES.tsv records the
source of every picture.

Usage: tools/make_pictures.py [--force]   (--force remakes pictures that already exist)
"""

import concurrent.futures
import pathlib
import subprocess
import sys

import covers
import manifest

ROOT = pathlib.Path(__file__).resolve().parent.parent
CLIPART = pathlib.Path("/usr/share/openclipart/png")
MAPPING = ROOT / "tools" / "pictures.tsv"
CATALOGUE = ROOT / "tools" / "catalogue.tsv"
IMAGES = ROOT / "assets" / "images"
ALIASES = ROOT / "assets" / "aliases.tsv"
LICENCE = "public domain (openclipart)"
WORKERS = 6


def read_tsv(path, columns, optional=0):
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if not columns <= len(fields) <= columns + optional:
            sys.exit(f"{path}:{number}: expected {columns} fields")
        rows.append(fields)
    return rows


def make_one(key, source, force, spec=None):
    target = IMAGES / f"{key}.png"
    if target.exists() and not force:
        return None
    art = CLIPART / source
    drawn = None
    if spec:
        drawn = IMAGES / f".{key}.cover.png"
        try:
            covers.picture(spec, art, drawn)
        except (RuntimeError, ValueError) as error:
            return f"{key}: cover failed: {error}"
        art = drawn
    command = [
        "convert", str(art),
        "-background", "none", "-alpha", "on",
        "-trim", "+repage",
        "-resize", "240x240",
        "-gravity", "center", "-bordercolor", "none", "-border", "8",
        "-strip",
        # A 255-colour palette keeps soft alpha edges (palette + tRNS) at a third of the size.
        "+dither", "-colors", "255",
        "-define", "png:compression-level=9",
        "-define", "png:exclude-chunks=date,time",
        f"png:{target}",
    ]
    result = subprocess.run(command, capture_output=True, text=True)
    if drawn:
        drawn.unlink(missing_ok=True)
    if result.returncode != 0 or not target.exists():
        return f"{key}: convert failed: {result.stderr.strip()}"
    return None


def source_text(source, spec):
    kind = spec.split("|")[0] if spec else ""
    if kind == "draw":
        drawing = covers.DRAWINGS[spec.split("|")[1]]
        maker = f"tools/{getattr(drawing, 'func', drawing).__module__}.py"
        if source == "-":
            return f"drawn by {maker}"
        return f"openclipart-png: {source}, in a drawing by {maker}"
    text = f"openclipart-png: {source}"
    if kind == "badge":
        text += ", with a badge by tools/covers.py"
    elif kind:
        text += f", drawn as a {kind} cover by tools/covers.py"
    return text


def main():
    force = "--force" in sys.argv[1:]
    rows = read_tsv(MAPPING, 2, optional=1)
    mapping = {row[0]: row[1] for row in rows}
    specs = {row[0]: row[2] for row in rows if len(row) > 2}
    keys = [f"{row[0]}_{row[1]}" for row in read_tsv(CATALOGUE, 5, optional=1)]
    missing = [key for key in keys if key not in mapping]
    if missing:
        sys.exit("no picture mapped for: " + ", ".join(missing))
    for key in keys:
        if mapping[key] == "-" and specs.get(key, "").startswith("draw|"):
            continue  # drawn by tools/covers.py from nothing but shapes
        if not (CLIPART / mapping[key]).is_file():
            sys.exit(f"{key}: source {mapping[key]} is not installed (package openclipart-png)")

    IMAGES.mkdir(parents=True, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        errors = [e for e in pool.map(lambda k: make_one(k, mapping[k], force, specs.get(k)), keys)
                  if e]
    if errors:
        sys.exit("\n".join(errors))

    # Pictures of products that left the catalogue would only bloat the repo.
    wanted = {f"{key}.png" for key in keys}
    for stale in IMAGES.glob("*.png"):
        if stale.name not in wanted:
            stale.unlink()

    ALIASES.write_text(
        "".join(f"images/en/{key}\timages/{key}\n" for key in keys), encoding="utf-8")
    manifest.update(lambda resource: resource.startswith("images/"),
                    [(f"images/{key}", source_text(mapping[key], specs.get(key)), LICENCE)
                     for key in keys])
    total = sum((IMAGES / f"{key}.png").stat().st_size for key in keys)
    print(f"{len(keys)} pictures, {total // 1024} KiB")


if __name__ == "__main__":
    main()
