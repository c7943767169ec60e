#!/usr/bin/env python3
"""Writes the offline product lists assets/LlistaES.txt and assets/LlistaEN.txt.

Both lists come from tools/catalogue.tsv, so a product keeps the same id (and so the
same picture) in both languages. Column 4 is the price in euro cents in both lists: the
game converts it to dollars itself for English players (x 0.83). Where a US shop's price
differs, the catalogue's sixth column holds it in US cents, and LlistaEN's column 4 is
written so that the game's conversion shows exactly that price.

Usage: tools/make_lists.py   (run from anywhere; paths are relative to the repo)
"""

import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CATALOGUE = ROOT / "tools" / "catalogue.tsv"
ASSETS = ROOT / "assets"

ID_PATTERN = re.compile(r"^[a-z0-9_]+$")


def read_catalogue():
    products = []
    seen = set()
    for number, line in enumerate(CATALOGUE.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) not in (5, 6):
            sys.exit(f"{CATALOGUE}:{number}: expected 5 or 6 TAB-separated fields, got {len(fields)}")
        category, ident, title_es, title_en, cents = (f.strip() for f in fields[:5])
        us_cents = fields[5].strip() if len(fields) == 6 else None
        if us_cents is not None and (not us_cents.isdigit() or int(us_cents) <= 0):
            sys.exit(f"{CATALOGUE}:{number}: US price {us_cents!r} must be a positive whole number of cents")
        # The game compares column 1 as text, so "01" or " 1" would never be drawn.
        if not category.isdigit() or str(int(category)) != category or not 1 <= int(category) <= 20:
            sys.exit(f"{CATALOGUE}:{number}: bad category {category!r}")
        if not ID_PATTERN.match(ident):
            sys.exit(f"{CATALOGUE}:{number}: id {ident!r} must be a lower-case ascii slug")
        if not cents.isdigit() or int(cents) <= 0:
            sys.exit(f"{CATALOGUE}:{number}: price {cents!r} must be a positive whole number of cents")
        for title in (title_es, title_en):
            if not title or "\t" in title:
                sys.exit(f"{CATALOGUE}:{number}: empty title")
        key = f"{category}_{ident}"
        if key in seen:
            sys.exit(f"{CATALOGUE}:{number}: duplicate key {key}")
        seen.add(key)
        english = cents if us_cents is None else str(euro_cents_showing(int(us_cents), number))
        products.append((category, ident, title_es, title_en, cents, english))
    return products


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def shown_dollar_cents(euro_cents):
    """The US cents the game shows for a list price, computed as the game does it."""
    euros = float32(float32(float(euro_cents)) / float32(100.0))
    return round(euros * 0.83 * 100.0)  # Python rounds halves to even, like the game


def euro_cents_showing(us_cents, number):
    guess = round(us_cents / 0.83)
    for candidate in (guess, guess - 1, guess + 1):
        if candidate > 0 and shown_dollar_cents(candidate) == us_cents:
            return candidate
    sys.exit(f"{CATALOGUE}:{number}: no list price shows exactly {us_cents} US cents")


def write_list(path, rows):
    # No header, no blank line and no trailing newline: with category 0 every line can be drawn.
    path.write_text("\n".join("\t".join(row) for row in rows), encoding="utf-8", newline="\n")


def main():
    products = read_catalogue()
    write_list(ASSETS / "LlistaES.txt", [(c, i, es, p) for c, i, es, _, p, _ in products])
    write_list(ASSETS / "LlistaEN.txt", [(c, i, en, p) for c, i, _, en, _, p in products])
    counts = {}
    for category, *_ in products:
        counts[int(category)] = counts.get(int(category), 0) + 1
    print(f"{len(products)} products:", " ".join(f"{c}:{n}" for c, n in sorted(counts.items())))


if __name__ == "__main__":
    main()
