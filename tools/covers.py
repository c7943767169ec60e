"""Draws a product's medium around its subject art: a DVD, Blu-ray or 4K case, a CD case, a
vinyl sleeve or a book cover, with the work's title on it.

Films, albums and books are bought as an object; a camel alone says nothing about a Blu-ray of
"Lawrence of Arabia". make_pictures.py calls cover() for every product whose row in
tools/pictures.tsv names a medium; the subject art still comes from openclipart-png.
"""

import math
import pathlib
import tempfile

from convert import fit, run

FONT = "DejaVu-Sans-Bold"
SERIF = "DejaVu-Serif-Bold"

# Medium -> (case width, case height, band label, band colour).
CASES = {
    "dvd": (170, 240, "DVD", "#1C2E5C"),
    "bluray": (170, 222, "Blu-ray", "#0B5ED7"),
    "uhd": (170, 222, "4K ULTRA HD", "#111111"),
}


def _caption(text, box, colour, font, out):
    run(["-background", "none", "-fill", colour, "-font", font, "-gravity", "center",
          "-size", box, f"caption:{text}", f"png:{out}"])


def _case(medium, title, colour, subject, out, tmp):
    width, height, label, band = CASES[medium]
    art, words = tmp / "art.png", tmp / "words.png"
    fit(subject, f"{width - 24}x{height - 104}", art)
    _caption(title or " ", f"{width - 24}x42", "white", FONT, words)
    band_font = 15 if len(label) > 8 else 20
    run(["-size", f"{width}x{height}", "xc:none",
          # the plastic case, its cover and the band that names the format
          "-fill", "#2B2B2B", "-draw", f"roundrectangle 0,0 {width - 1},{height - 1} 9,9",
          "-fill", colour, "-draw", f"rectangle 8,34 {width - 9},{height - 9}",
          "-fill", band, "-draw", f"roundrectangle 4,4 {width - 5},30 6,6",
          "-fill", "white", "-font", FONT, "-pointsize", str(band_font), "-gravity", "north",
          "-annotate", "+0+7", label,
          "-fill", "#00000066", "-draw", f"rectangle 8,{height - 58} {width - 9},{height - 9}",
          str(art), "-gravity", "north", "-geometry", "+0+42", "-composite",
          str(words), "-gravity", "south", "-geometry", "+0+12", "-composite",
          f"png:{out}"])


def _cd(title, colour, subject, out, tmp, discs):
    side = 200
    art, words, front = tmp / "art.png", tmp / "words.png", tmp / "front.png"
    fit(subject, f"{side - 40}x{side - 80}", art)
    _caption(title or " ", f"{side - 36}x42", "white", FONT, words)
    run(["-size", f"{side}x{side}", "xc:none",
          "-fill", "#C9D1D9", "-draw", f"roundrectangle 0,0 {side - 1},{side - 1} 6,6",
          "-fill", "#7D8791", "-draw", f"rectangle 3,3 16,{side - 4}",
          "-fill", colour, "-draw", f"rectangle 19,3 {side - 4},{side - 4}",
          "-fill", "#00000066", "-draw", f"rectangle 19,{side - 52} {side - 4},{side - 4}",
          "-fill", "white", "-font", FONT, "-pointsize", "12", "-gravity", "northwest",
          "-annotate", "90x90+14+8", "COMPACT DISC",
          str(art), "-gravity", "north", "-geometry", "+8+10", "-composite",
          str(words), "-gravity", "south", "-geometry", "+8+6", "-composite",
          f"png:{front}"])
    # A box set shows the edges of the cases behind the front one.
    depth = min(max(discs, 1), 4) - 1
    canvas = side + 8 * depth
    draw = ["-size", f"{canvas}x{canvas}", "xc:none"]
    for i in range(depth, 0, -1):
        x = 8 * i
        draw += ["-fill", "#9AA5B1",
                 "-draw", f"roundrectangle {x},{x} {x + side - 1},{x + side - 1} 6,6"]
    run([*draw, str(front), "-gravity", "northwest", "-geometry", "+0+0", "-composite",
          f"png:{out}"])


def _vinyl(title, colour, subject, out, tmp):
    side = 200
    art, words = tmp / "art.png", tmp / "words.png"
    fit(subject, f"{side - 40}x{side - 80}", art)
    _caption(title or " ", f"{side - 24}x40", "white", FONT, words)
    cx, cy, r = side - 20, side // 2, side // 2 - 6
    grooves = []
    for ring in range(r - 8, 30, -10):
        grooves += ["-draw", f"circle {cx},{cy} {cx + ring},{cy}"]
    run(["-size", f"{cx + r + 2}x{side}", "xc:none",
          # the record slides out of the sleeve on the right
          "-fill", "#111111", "-draw", f"circle {cx},{cy} {cx + r},{cy}",
          "-fill", "none", "-stroke", "#3A3A3A", "-strokewidth", "1", *grooves,
          "-stroke", "none", "-fill", "#E8C547", "-draw", f"circle {cx},{cy} {cx + 24},{cy}",
          "-fill", "#111111", "-draw", f"circle {cx},{cy} {cx + 3},{cy}",
          "-fill", colour, "-draw", f"rectangle 0,0 {side - 1},{side - 1}",
          "-fill", "#00000066", "-draw", f"rectangle 0,{side - 50} {side - 1},{side - 1}",
          str(art), "-gravity", "northwest", "-geometry", "+20+10", "-composite",
          str(words), "-gravity", "southwest", "-geometry", "+12+6", "-composite",
          f"png:{out}"])


def _ink(colour):
    """Dark ink on a light cover, white on a dark one."""
    red, green, blue = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#1F2A37" if 0.299 * red + 0.587 * green + 0.114 * blue > 150 else "white"


def _book(title, colour, subject, out, tmp):
    width, height = 170, 236
    art, words = tmp / "art.png", tmp / "words.png"
    fit(subject, f"{width - 40}x{height - 120}", art)
    _caption(title or " ", f"{width - 34}x70", _ink(colour), SERIF, words)
    run(["-size", f"{width + 8}x{height + 6}", "xc:none",
          # the pages seen from the side, the cover, and the shade of the spine
          "-fill", "#F3EEDF", "-draw", f"rectangle 8,6 {width + 7},{height + 5}",
          "-fill", "#CFC7B0", "-draw", f"line {width + 2},8 {width + 2},{height + 3}",
          "-fill", colour, "-draw", f"roundrectangle 0,0 {width - 1},{height - 1} 4,4",
          "-fill", "#00000040", "-draw", f"rectangle 0,0 12,{height - 1}",
          "-fill", "#FFFFFF55", "-draw", f"rectangle 14,0 15,{height - 1}",
          str(words), "-gravity", "north", "-geometry", "+6+12", "-composite",
          str(art), "-gravity", "south", "-geometry", "+6+16", "-composite",
          f"png:{out}"])


def cover(spec, subject, out):
    """Draws the cover that `spec` ("medium|title|#colour[|discs]") describes into `out`."""
    fields = spec.split("|")
    medium, title, colour = fields[0], fields[1], fields[2]
    discs = int(fields[3]) if len(fields) > 3 and fields[3] else 1
    with tempfile.TemporaryDirectory() as folder:
        tmp = pathlib.Path(folder)
        if medium in CASES:
            _case(medium, title, colour, subject, out, tmp)
        elif medium == "cd":
            _cd(title, colour, subject, out, tmp, discs)
        elif medium == "vinyl":
            _vinyl(title, colour, subject, out, tmp)
        elif medium == "book":
            _book(title, colour, subject, out, tmp)
        else:
            raise ValueError(f"unknown medium {medium!r}")


def _badge(text, colour, subject, out, tmp):
    """The subject art with a round badge that tells this variant from its sibling products
    (a count, a size, "0m+" for a baby's version)."""
    art, words = tmp / "art.png", tmp / "words.png"
    fit(subject, "220x220", art)
    _caption(text, "64x40", _ink(colour), FONT, words)
    run(["-size", "240x240", "xc:none",
          str(art), "-gravity", "northwest", "-geometry", "+0+0", "-composite",
          "-fill", colour, "-stroke", "white", "-strokewidth", "4",
          "-draw", "circle 196,196 196,156",
          str(words), "-gravity", "northwest", "-geometry", "+164+176", "-composite",
          f"png:{out}"])


def _car_battery(out, subject=None):
    run(["-size", "240x200", "xc:none",
          # the terminals, the case and its lid, the polarity marks
          "-fill", "#B3261E", "-draw", "roundrectangle 40,18 76,48 4,4",
          "-fill", "#222222", "-draw", "roundrectangle 164,18 200,48 4,4",
          "-fill", "#3C3F44", "-draw", "roundrectangle 10,40 230,196 12,12",
          "-fill", "#2A2C30", "-draw", "roundrectangle 10,40 230,72 10,10",
          "-fill", "#F2C94C", "-draw", "rectangle 30,96 210,150",
          "-fill", "#1F2A37", "-font", FONT, "-pointsize", "30", "-gravity", "center",
          "-annotate", "+0+14", "12V",
          "-fill", "white", "-pointsize", "34", "-gravity", "northwest",
          "-annotate", "+44+68", "+", "-annotate", "+172+64", "\u2212",
          f"png:{out}"])


def _oven_rack(out, subject=None):
    bars = []
    for x in range(34, 220, 16):
        bars += ["-draw", f"line {x},26 {x},174"]
    run(["-size", "240x200", "xc:none",
          "-fill", "none", "-stroke", "#8A9199", "-strokewidth", "8",
          "-draw", "roundrectangle 14,20 226,180 10,10",
          "-stroke", "#AEB4BA", "-strokewidth", "4", *bars,
          "-stroke", "#6E757C", "-strokewidth", "6",
          "-draw", "line 14,100 226,100",
          f"png:{out}"])


def _dumbbells(out, subject=None):
    def bell(y):
        return ["-fill", "#9AA0A6", "-draw", f"roundrectangle 40,{y + 22} 200,{y + 34} 5,5",
                "-fill", "#1F1F1F",
                "-draw", f"roundrectangle 52,{y} 74,{y + 56} 6,6",
                "-draw", f"roundrectangle 166,{y} 188,{y + 56} 6,6",
                "-fill", "#3A3A3A",
                "-draw", f"roundrectangle 30,{y + 8} 52,{y + 48} 5,5",
                "-draw", f"roundrectangle 188,{y + 8} 210,{y + 48} 5,5"]
    run(["-size", "240x180", "xc:none", *bell(14), *bell(104), f"png:{out}"])


def _high_chair(out, subject=None):
    wood, dark = "#C68A4E", "#8E5B2C"
    run(["-size", "240x260", "xc:none",
          "-stroke", dark, "-strokewidth", "10", "-fill", "none",
          # four splayed legs and the foot rest between them
          "-draw", "line 82,150 40,254", "-draw", "line 158,150 200,254",
          "-draw", "line 96,150 80,250", "-draw", "line 144,150 160,250",
          "-draw", "line 58,214 182,214",
          "-stroke", "none", "-fill", wood,
          # the back, the seat and the tray in front of it
          "-draw", "roundrectangle 84,8 156,120 16,16",
          "-fill", "#F4D9B0", "-draw", "roundrectangle 96,22 144,104 10,10",
          "-fill", wood, "-draw", "roundrectangle 66,118 174,152 8,8",
          "-fill", "#E9E4D8", "-stroke", "#9E9A90", "-strokewidth", "3",
          "-draw", "roundrectangle 22,92 150,110 8,8",
          "-stroke", dark, "-strokewidth", "6", "-draw", "line 70,110 70,132",
          f"png:{out}"])


def _baby_monitor(out, subject):
    with tempfile.TemporaryDirectory() as folder:
        baby = pathlib.Path(folder) / "baby.png"
        fit(subject, "70x70", baby)
        grille = []
        for y in range(170, 214, 12):
            for x in range(58, 124, 12):
                grille += ["-draw", f"circle {x},{y} {x + 3},{y}"]
        run(["-size", "240x240", "xc:none",
              # the parent unit: antenna, body, screen with the baby, speaker grille
              "-fill", "#4A4F57", "-draw", "roundrectangle 128,6 140,60 5,5",
              "-fill", "#F3F4F6", "-stroke", "#8B9099", "-strokewidth", "4",
              "-draw", "roundrectangle 30,40 152,232 20,20",
              "-fill", "#BFE3F2", "-stroke", "#3A3F47", "-strokewidth", "4",
              "-draw", "roundrectangle 48,60 134,146 8,8",
              "-stroke", "none", "-fill", "#5A6270", *grille,
              str(baby), "-gravity", "northwest", "-geometry", "+56+68", "-composite",
              # the camera unit beside it
              "-fill", "#F3F4F6", "-stroke", "#8B9099", "-strokewidth", "4",
              "-draw", "roundrectangle 170,170 226,232 10,10",
              "-draw", "circle 198,140 198,104",
              "-fill", "#2E3440", "-stroke", "none", "-draw", "circle 198,140 198,122",
              "-fill", "#7FB3D5", "-draw", "circle 192,134 192,129",
              f"png:{out}"])


def _makeup_brushes(out, subject=None):
    # (x of the handle, top of the tip, tip half-width, tip length, tip colour)
    brushes = [(62, 30, 26, 62, "#D8A47F"), (102, 14, 16, 58, "#3B2F2F"),
               (140, 24, 22, 50, "#E7B9A8"), (178, 40, 12, 40, "#5C4033")]
    draw = []
    for x, top, half, length, tip in brushes:
        ferrule = top + length - 6
        draw += ["-fill", tip, "-draw",
                 f"ellipse {x},{top + length // 2} {half},{length // 2} 0,360",
                 "-fill", "#C9CED6", "-draw",
                 f"roundrectangle {x - 8},{ferrule} {x + 8},{ferrule + 30} 3,3",
                 "-fill", "#1E1E24", "-draw",
                 f"roundrectangle {x - 6},{ferrule + 28} {x + 6},{ferrule + 110} 4,4"]
    run(["-size", "240x260", "xc:none", *draw,
          # the cup they stand in
          "-fill", "#C2185B", "-draw", "polygon 34,160 206,160 192,254 48,254",
          "-fill", "#E04A86", "-draw", "rectangle 34,160 206,176",
          f"png:{out}"])


def _bread_basket(out, subject):
    with tempfile.TemporaryDirectory() as folder:
        loaf = pathlib.Path(folder) / "loaf.png"
        fit(subject, "190x110", loaf)
        weave = []
        for x in range(30, 220, 18):  # the stakes lean in with the bowl's sides
            weave += ["-draw", f"line {x},132 {120 + (x - 120) * 0.72:.0f},222"]
        for y in range(144, 222, 16):
            inset = 14 + 30 * (y - 126) / 100
            weave += ["-draw", f"line {inset + 4:.0f},{y} {236 - inset:.0f},{y}"]
        run(["-size", "240x240", "xc:none",
              str(loaf), "-gravity", "northwest", "-geometry", "+26+22", "-composite",
              # a wicker bowl: its rim, a body tapering to the foot, the weave
              "-fill", "#B7793A", "-stroke", "none",
              "-draw", "polygon 14,126 226,126 196,226 44,226",
              "-stroke", "#8A5523", "-strokewidth", "4", *weave,
              "-stroke", "none", "-fill", "#9C6230",
              "-draw", "roundrectangle 8,116 232,140 12,12",
              f"png:{out}"])

def _jump_starter(out, subject=None):
    run(["-size", "240x240", "xc:none",
          # the cables, drawn first so the pack and the clamps sit on them
          "-fill", "none", "-strokewidth", "7",
          "-stroke", "#C62828", "-draw", "bezier 92,150 60,200 30,170 36,120",
          "-stroke", "#212121", "-draw", "bezier 148,150 180,200 210,170 204,120",
          # the pack: a case, its charge lights and its screen
          "-stroke", "none", "-fill", "#FFB300", "-draw", "roundrectangle 70,70 170,180 14,14",
          "-fill", "#263238", "-draw", "roundrectangle 84,86 156,128 6,6",
          "-fill", "#76FF03", "-font", FONT, "-pointsize", "26", "-gravity", "northwest",
          "-annotate", "+94+89", "12V",
          "-fill", "#263238",
          "-draw", "circle 96,152 96,144", "-draw", "circle 120,152 120,144",
          "-draw", "circle 144,152 144,144",
          # the clamps
          "-fill", "#E53935", "-draw", "polygon 22,124 50,124 44,70 28,70",
          "-fill", "#424242", "-draw", "polygon 190,124 218,124 212,70 196,70",
          "-fill", "#B0BEC5", "-draw", "rectangle 26,58 46,72", "-draw", "rectangle 194,58 214,72",
          f"png:{out}"])


def _tyre_inflator(out, subject=None):
    ticks = []
    for angle in range(-120, 121, 30):
        rad = math.radians(angle - 90)
        x1, y1 = 150 + 30 * math.cos(rad), 92 + 30 * math.sin(rad)
        x2, y2 = 150 + 38 * math.cos(rad), 92 + 38 * math.sin(rad)
        ticks += ["-draw", f"line {x1:.0f},{y1:.0f} {x2:.0f},{y2:.0f}"]
    run(["-size", "240x240", "xc:none",
          # the hose coiled beside the body, ending in its valve nozzle
          "-fill", "none", "-stroke", "#1B1B1B", "-strokewidth", "8",
          "-draw", "bezier 72,190 20,200 16,120 40,96",
          "-stroke", "#9E9E9E", "-strokewidth", "10", "-draw", "line 40,96 48,78",
          # the body and its gauge
          "-stroke", "none", "-fill", "#37474F", "-draw", "roundrectangle 64,40 226,214 18,18",
          "-fill", "#FF6F00", "-draw", "roundrectangle 64,168 226,214 16,16",
          "-fill", "white", "-draw", "circle 150,92 150,46",
          "-stroke", "#37474F", "-strokewidth", "3", *ticks,
          "-stroke", "#D32F2F", "-strokewidth", "4", "-draw", "line 150,92 172,68",
          "-stroke", "none", "-fill", "#37474F", "-draw", "circle 150,92 150,86",
          "-fill", "white", "-font", FONT, "-pointsize", "24", "-gravity", "northwest",
          "-annotate", "+122+176", "PSI",
          f"png:{out}"])


def _sunshade(out, subject=None):
    folds = []
    for x in range(36, 224, 20):  # each fold starts on the curved top edge
        top = 40 + 20 * ((x - 120) / 104) ** 2
        folds += ["-draw", f"line {x},{top + 5:.0f} {x},{226}"]
    rays = []
    for angle in range(0, 360, 45):
        rad = math.radians(angle)
        rays += ["-draw", f"line {200 + 24 * math.cos(rad):.0f},{36 + 24 * math.sin(rad):.0f} "
                          f"{200 + 34 * math.cos(rad):.0f},{36 + 34 * math.sin(rad):.0f}"]
    run(["-size", "240x240", "xc:none",
          # an accordion of reflective panels shaped to the windscreen, with its mirror cut-out
          "-fill", "#C9D1D9", "-stroke", "#7D8590", "-strokewidth", "4",
          "-draw", "path 'M 16,60 Q 120,20 224,60 L 224,226 L 16,226 Z'",
          "-stroke", "#9AA4AF", "-strokewidth", "3", *folds,
          "-stroke", "#7D8590", "-strokewidth", "4", "-fill", "#2D333B",
          "-draw", "roundrectangle 100,44 140,72 6,6",
          "-stroke", "none", "-fill", "#FFFFFF88",
          "-draw", "polygon 30,72 62,62 62,214 30,214",
          # the sun it keeps out
          "-fill", "#FFC107", "-draw", "circle 200,36 200,18",
          "-stroke", "#FFC107", "-strokewidth", "5", *rays,
          f"png:{out}"])

DRAWINGS = {"car_battery": _car_battery, "oven_rack": _oven_rack, "dumbbells": _dumbbells,
            "high_chair": _high_chair, "baby_monitor": _baby_monitor,
            "makeup_brushes": _makeup_brushes, "bread_basket": _bread_basket,
            "jump_starter": _jump_starter, "tyre_inflator": _tyre_inflator,
            "sunshade": _sunshade}
import drawn_goods; DRAWINGS.update(drawn_goods.DRAWINGS)  # noqa: E402,E702 (packaging and goods)
DRAWINGS.update(__import__("drawn_home").DRAWINGS)  # products drawn for the home categories


def picture(spec, subject, out):
    """A cover, a badge variant or a drawing, as `spec` says; `subject` is the art it uses."""
    fields = spec.split("|")
    if fields[0] == "draw":
        DRAWINGS[fields[1]](out, subject)
        return
    if fields[0] == "badge":
        with tempfile.TemporaryDirectory() as folder:
            _badge(fields[1], fields[2], subject, out, pathlib.Path(folder))
        return
    cover(spec, subject, out)
