#!/usr/bin/env python3
"""Makes the high-contrast pictures: plain backgrounds in place of the blue gradients, and
right/wrong marks that differ in shape, not only in colour.

  ui/bg_main_hc                   the start screen's dark blue gradient as one flat dark blue
  ui/bg_game_hc                   the other screens' light gradient as flat white; every text
                                  on them keeps one contrast from top to bottom
  ui/check_hc                     right: a round badge with a tick
  ui/cross_hc                     wrong: a square badge with a cross

The colours are high contrast's own (assets/palette.json, set "highContrast"). Plain
Python (zlib), nothing to install; shapes are sampled 4x4 per pixel for smooth edges.
assets/palette.json's "highContrastPictures" names which picture stands in for which.

Usage: tools/make_contrast_pictures.py
"""

import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
UI = ROOT / "assets" / "ui"
DARK = (0x06, 0x2A, 0x66)        # highContrast.primaryDark
LIGHT = (0xFF, 0xFF, 0xFF)       # highContrast.background
RIGHT = (0x00, 0x5A, 0xB5)       # highContrast.right
WRONG = (0xB5, 0x4A, 0x00)       # highContrast.wrong
WHITE = (0xFF, 0xFF, 0xFF)
SAMPLES = 4


def write_png(path, width, height, pixel):
    """An 8-bit RGBA PNG of pixel(x, y) -> (r, g, b, a), with no time or text chunk."""
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            row.extend(pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    path.write_bytes(b"\x89PNG\r\n\x1a\n"
                     + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def badge(path, size, colour, inside_badge, strokes, width):
    """A badge of `colour` (inside_badge(x, y) for points in 0..1) with white strokes."""

    def sample(u, v):
        if any(segment_distance(u, v, *s) <= width / 2 for s in strokes) and inside_badge(u, v):
            return WHITE, 1.0
        if inside_badge(u, v):
            return colour, 1.0
        return (0, 0, 0), 0.0

    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = (x + (sx + 0.5) / SAMPLES) / size
                v = (y + (sy + 0.5) / SAMPLES) / size
                rgb, a = sample(u, v)
                for k in range(3):
                    acc[k] += rgb[k] * a
                acc[3] += a
        n = SAMPLES * SAMPLES
        alpha = acc[3] / n
        if acc[3] == 0:
            return (0, 0, 0, 0)
        return tuple(round(acc[k] / acc[3]) for k in range(3)) + (round(alpha * 255),)

    write_png(path, size, size, pixel)


def main():
    write_png(UI / "bg_main_hc.png", 180, 320, lambda x, y: DARK + (255,))
    write_png(UI / "bg_game_hc.png", 180, 320, lambda x, y: LIGHT + (255,))
    # Right: a disc with a tick.
    badge(UI / "check_hc.png", 160, RIGHT,
          lambda u, v: math.hypot(u - 0.5, v - 0.5) <= 0.47,
          [(0.27, 0.52, 0.43, 0.68), (0.43, 0.68, 0.74, 0.34)], 0.12)
    # Wrong: a square with rounded-off corners and a cross.
    badge(UI / "cross_hc.png", 160, WRONG,
          lambda u, v: 0.06 <= u <= 0.94 and 0.06 <= v <= 0.94,
          [(0.28, 0.28, 0.72, 0.72), (0.72, 0.28, 0.28, 0.72)], 0.12)
    for name in ("bg_main_hc", "bg_game_hc", "check_hc", "cross_hc"):
        print(f"wrote assets/ui/{name}.png")


if __name__ == "__main__":
    main()
