"""Shared writer of assets/images/SOURCES.tsv, the list of where every shipped asset comes from.

Two scripts own parts of the manifest: make_pictures.py the product pictures ("images/..."),
make_ui.py everything else. Each one replaces only its own rows, so they can run in any order.
"""

import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
MANIFEST = ROOT / "assets" / "images" / "SOURCES.tsv"

HEADER = [
    "# Source of every shipped picture, sound and font. Columns: resource name, source, licence.",
    "# Product pictures: tools/make_pictures.py from tools/pictures.tsv. Screen assets: tools/make_ui.py.",
    "# The language flags ui/flag_* are listed in the order the flag widget indexes them:",
    "# 0 en, 1 es, 2 fr, 3 pt, 4 it, 5 de, 6 hu, 7 ca, 8 ru, 9 nl.",
    "resource\tsource\tlicence",
]


def _read_rows():
    if not MANIFEST.exists():
        return []
    rows = []
    for line in MANIFEST.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or line.startswith("resource\t"):
            continue
        fields = line.split("\t")
        if len(fields) == 3:
            rows.append(tuple(fields))
    return rows


def update(owns, new_rows):
    """Replaces the rows whose resource name `owns` accepts by `new_rows`, keeps the others."""
    kept = [row for row in _read_rows() if not owns(row[0])]
    rows = sorted(set(kept) | set(new_rows))
    MANIFEST.parent.mkdir(parents=True, exist_ok=True)
    MANIFEST.write_text("\n".join(HEADER + ["\t".join(row) for row in rows]) + "\n", encoding="utf-8")
