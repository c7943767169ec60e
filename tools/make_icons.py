#!/usr/bin/env python3
"""Makes the menu and software-centre icons from the launcher icon.

Reads assets/ic_launcher.png (any bit depth, RGBA) and writes the hicolor theme's sizes,
48, 64, 128 and 256 pixels, as 8-bit RGBA PNGs into packaging/icons/<N>x<N>/. Scaling
averages the covered source area with the colour weighted by opacity, so edges neither
darken nor fringe. Plain Python (zlib), nothing to install; the output is the same on
every machine. The scalable icon packaging/icons/scalable/com.lumor.valomir.svg is drawn
by hand in the same shapes.

Usage: tools/make_icons.py
"""

import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "assets" / "ic_launcher.png"
OUT = ROOT / "packaging" / "icons"
SIZES = (48, 64, 128, 256)
NAME = "com.lumor.valomir.png"


def read_png(path):
    """Width, height and rows of (r, g, b, a) floats in 0..1 of an RGBA or RGB PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if colour not in (2, 6) or depth not in (8, 16) or interlace:
        sys.exit(f"{path}: wants a non-interlaced 8- or 16-bit RGB(A) PNG")
    channels = 4 if colour == 6 else 3
    step = channels * depth // 8
    stride = width * step
    raw = zlib.decompress(idat)
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = prior[i]
            corner = prior[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        prior = row
        top = 65535.0 if depth == 16 else 255.0
        pixels = []
        for x in range(width):
            if depth == 16:
                values = struct.unpack(">" + "H" * channels, row[x * step:(x + 1) * step])
            else:
                values = row[x * step:(x + 1) * step]
            values = [v / top for v in values]
            if channels == 3:
                values.append(1.0)
            pixels.append(values)
        rows.append(pixels)
    return width, height, rows


def scale(width, height, rows, size):
    """Area-average resampling to size x size, colour weighted by opacity."""
    out = []
    fx, fy = width / size, height / size
    for oy in range(size):
        y0, y1 = oy * fy, (oy + 1) * fy
        line = []
        for ox in range(size):
            x0, x1 = ox * fx, (ox + 1) * fx
            acc = [0.0, 0.0, 0.0, 0.0]
            area = 0.0
            y = int(y0)
            while y < y1 and y < height:
                wy = min(y + 1, y1) - max(y, y0)
                x = int(x0)
                while x < x1 and x < width:
                    w = wy * (min(x + 1, x1) - max(x, x0))
                    r, g, b, a = rows[y][x]
                    acc[0] += r * a * w
                    acc[1] += g * a * w
                    acc[2] += b * a * w
                    acc[3] += a * w
                    area += w
                    x += 1
                y += 1
            alpha = acc[3] / area
            if acc[3] > 0:
                colour = [c / acc[3] for c in acc[:3]]
            else:
                colour = [0.0, 0.0, 0.0]
            line.append([round(min(max(c, 0.0), 1.0) * 255) for c in colour + [alpha]])
        out.append(line)
    return out


def write_png(path, rows):
    """An 8-bit RGBA PNG with no time or text chunk (the same bytes on every run)."""
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(v for px in line for v in px) for line in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n"
                     + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    width, height, rows = read_png(SOURCE)
    if width != height:
        sys.exit(f"{SOURCE}: the launcher icon must be square")
    for size in SIZES:
        target = OUT / f"{size}x{size}" / NAME
        write_png(target, scale(width, height, rows, size))
        print(f"wrote {target.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
