"""Product drawings for the home categories (health, jewellery, kitchen, lighting, luggage,
music, instruments, office, sport, tools, clocks) where the clip art has no close picture.

Each drawing is a function (out, subject) registered in DRAWINGS under the name that
tools/pictures.tsv gives as "draw|name"; tools/covers.py merges this table into its own.
`subject` is the row's openclipart-png file (or a missing path for "-"). A drawing that
composes further clip art names those files in its `sources` attribute, so that
make_pictures.py lists every file it was made from in assets/images/SOURCES.tsv.
"""

import math
import pathlib
import subprocess
import tempfile

CLIPART = pathlib.Path("/usr/share/openclipart/png")
FONT = "DejaVu-Sans-Bold"
OUTLINE = "#3A3F47"

DRAWINGS = {}


def _run(args):
    result = subprocess.run(["convert", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(result.stderr.strip())


def drawing(name, *sources):
    """Registers a drawing under `name`; `sources` are the clip-art files it adds."""
    def register(function):
        function.sources = tuple(sources)
        DRAWINGS[name] = function
        return function
    return register


def _fit(source, box, out, extra=()):
    """Clip art trimmed and fitted into box (WxH) keeping its shape; `extra` are further
    convert options applied to it (a hue shift, a rotation)."""
    _run([str(source), "-background", "none", "-alpha", "on", "-trim", "+repage",
          "-resize", box, *extra, f"png:{out}"])


def _compose(out, size, layers, before=(), after=()):
    """Draws `before` on a transparent canvas, lays each (png, x, y) on it, then `after`."""
    args = ["-size", size, "xc:none", *before]
    for png, x, y in layers:
        args += [str(png), "-gravity", "northwest", "-geometry", f"+{x}+{y}", "-composite"]
    _run([*args, *after, f"png:{out}"])


def _badge(text, x, y, radius=30, colour="#1F6FB2"):
    """A round count badge centred on (x, y)."""
    size = 26 if len(text) < 3 else 20
    return ["-fill", colour, "-stroke", "white", "-strokewidth", "4",
            "-draw", f"circle {x},{y} {x + radius},{y}", "-stroke", "none",
            "-fill", "white", "-font", FONT, "-pointsize", str(size), "-gravity", "northwest",
            "-annotate", f"+{x - radius + 4}+{y - size // 2 - 4}", f"{text:^4}"]


def _hue(shift):
    return ["-modulate", f"100,100,{100 + shift}"]


def _row(out, subject, count, box, step, hues=None, badge=None, size=None):
    """`count` copies of the subject art overlapping from left to right, each shifted in hue
    when `hues` is given: a set of mugs, a pack of erasers."""
    with tempfile.TemporaryDirectory() as folder:
        tmp = pathlib.Path(folder)
        layers = []
        for i in range(count):
            piece = tmp / f"{i}.png"
            _fit(subject, box, piece, _hue(hues[i]) if hues else ())
            layers.append((piece, i * step[0], i * step[1]))
        width, height = (int(v) for v in box.split("x"))
        canvas = size or f"{width + step[0] * (count - 1) + 4}x{height + step[1] * (count - 1) + 4}"
        after = _badge(*badge) if badge else ()
        _compose(out, canvas, layers[::-1] if step[1] < 0 else layers, after=after)


# ---------------------------------------------------------------------------- health

@drawing("first_aid_kit")
def _first_aid_kit(out, subject=None):
    _run(["-size", "240x220", "xc:none",
          # the carrying handle, the case, its lid seam and latches, the white cross
          "-fill", "none", "-stroke", "#7A1010", "-strokewidth", "12",
          "-draw", "roundrectangle 84,14 156,60 14,14",
          "-stroke", "#8E1212", "-strokewidth", "4", "-fill", "#D32F2F",
          "-draw", "roundrectangle 10,44 230,212 18,18",
          "-stroke", "none", "-fill", "#B71C1C", "-draw", "rectangle 12,84 228,92",
          "-fill", "#E0E0E0", "-draw", "roundrectangle 40,78 62,100 4,4",
          "-draw", "roundrectangle 178,78 200,100 4,4",
          "-fill", "white", "-draw", "rectangle 102,110 138,190",
          "-draw", "rectangle 80,132 160,168",
          "-fill", "#FFFFFF40", "-draw", "roundrectangle 20,52 220,78 12,12",
          f"png:{out}"])


@drawing("vitamin_tub")
def _vitamin_tub(out, subject=None):
    tablets = []
    for x, y in ((36, 204), (70, 214), (196, 206)):
        tablets += ["-fill", "#F9A825", "-stroke", "#C77800", "-strokewidth", "2",
                    "-draw", f"ellipse {x},{y} 18,10 0,360",
                    "-stroke", "#C77800", "-draw", f"line {x - 12},{y} {x + 12},{y}"]
    _run(["-size", "240x240", "xc:none",
          # a white tub with an orange screw lid and label, a few tablets in front
          "-fill", "#FF8F00", "-stroke", "#B35F00", "-strokewidth", "3",
          "-draw", "roundrectangle 56,8 184,52 8,8",
          "-stroke", "#B35F00", "-strokewidth", "2",
          *sum((["-draw", f"line {x},12 {x},48"] for x in range(66, 180, 10)), []),
          "-fill", "#FAFAFA", "-stroke", "#8B9099", "-strokewidth", "3",
          "-draw", "roundrectangle 48,48 192,218 16,16",
          "-stroke", "none", "-fill", "#FFB300",
          "-draw", "rectangle 50,90 190,180",
          "-fill", "white", "-draw", "circle 120,135 120,99",
          "-fill", "#FF6F00", "-font", FONT, "-pointsize", "52", "-gravity", "northwest",
          "-annotate", "+101+104", "C",
          *tablets,
          f"png:{out}"])


@drawing("sanitizer_gel")
def _sanitizer_gel(out, subject=None):
    _run(["-size", "240x260", "xc:none",
          # a clear bottle of blue gel with a pump head
          "-fill", "#ECEFF1", "-stroke", "#546E7A", "-strokewidth", "3",
          "-draw", "rectangle 104,34 136,62",
          "-fill", "#FFFFFF", "-draw", "roundrectangle 92,20 196,38 6,6",
          "-draw", "roundrectangle 84,58 156,80 6,6",
          "-fill", "#DDF3FB", "-stroke", "#4F7C8A", "-strokewidth", "4",
          "-draw", "roundrectangle 56,78 184,252 24,24",
          "-stroke", "none", "-fill", "#4FC3F7",
          "-draw", "roundrectangle 62,120 178,246 20,20",
          "-fill", "#FFFFFF", "-draw", "roundrectangle 76,150 164,212 8,8",
          "-fill", "#2E9E5B", "-draw", "rectangle 112,160 128,202",
          "-draw", "rectangle 100,172 140,190",
          "-fill", "#FFFFFF80", "-draw", "roundrectangle 68,90 80,240 6,6",
          "-fill", "#B3E5FC", "-draw", "circle 150,132 150,127", "-draw", "circle 98,228 98,224",
          f"png:{out}"])


@drawing("led_magnifier", "office/lens_lente_francesco_ro_r.png")
def _led_magnifier(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        lens = pathlib.Path(folder) / "lens.png"
        _fit(CLIPART / "office/lens_lente_francesco_ro_r.png", "230x230", lens)
        leds = []
        for angle in range(0, 360, 30):
            rad = math.radians(angle)
            x, y = 77 + 52 * math.cos(rad), 77 + 52 * math.sin(rad)
            leds += ["-draw", f"circle {x:.0f},{y:.0f} {x + 5:.0f},{y:.0f}"]
        _compose(out, "240x240", [(lens, 0, 0)],
                 before=["-fill", "#FFF59D90", "-draw", "circle 80,80 80,0"],
                 after=["-fill", "#FFFDE7", "-stroke", "#F9A825", "-strokewidth", "2", *leds,
                        "-stroke", "none", "-fill", "#263238",
                        "-draw", "roundrectangle 168,174 186,192 3,3",
                        "-fill", "#76FF03", "-draw", "circle 177,183 177,179"])


# ---------------------------------------------------------------------------- jewellery

def _ring(cx, cy, rx, ry, metal, shade, width=12):
    return ["-fill", "none", "-stroke", shade, "-strokewidth", str(width + 4),
            "-draw", f"ellipse {cx},{cy} {rx},{ry} 0,360",
            "-stroke", metal, "-strokewidth", str(width),
            "-draw", f"ellipse {cx},{cy} {rx},{ry} 0,360",
            "-stroke", "#FFFFFFB0", "-strokewidth", "3",
            "-draw", f"ellipse {cx},{cy} {rx - 2},{ry - 2} 200,300"]


def _gem(cx, cy, r, face="#E3F2FD", edge="#5C8DB8"):
    """A brilliant-cut stone seen from the side: crown and pavilion."""
    top, girdle, bottom = cy - r * 0.6, cy, cy + r
    return ["-fill", face, "-stroke", edge, "-strokewidth", "3",
            "-draw", f"polygon {cx - r * 0.55:.0f},{top:.0f} {cx + r * 0.55:.0f},{top:.0f} "
                     f"{cx + r:.0f},{girdle:.0f} {cx:.0f},{bottom:.0f} {cx - r:.0f},{girdle:.0f}",
            "-strokewidth", "2",
            "-draw", f"line {cx - r:.0f},{girdle:.0f} {cx + r:.0f},{girdle:.0f}",
            "-draw", f"line {cx - r * 0.3:.0f},{girdle:.0f} {cx:.0f},{bottom:.0f}",
            "-draw", f"line {cx + r * 0.3:.0f},{girdle:.0f} {cx:.0f},{bottom:.0f}",
            "-draw", f"line {cx - r * 0.55:.0f},{top:.0f} {cx - r * 0.3:.0f},{girdle:.0f}",
            "-draw", f"line {cx + r * 0.55:.0f},{top:.0f} {cx + r * 0.3:.0f},{girdle:.0f}",
            "-stroke", "none", "-fill", "#FFFFFFD0",
            "-draw", f"polygon {cx - r * 0.4:.0f},{top + 3:.0f} {cx - r * 0.1:.0f},{top + 3:.0f} "
                     f"{cx - r * 0.3:.0f},{girdle - 2:.0f}"]


@drawing("engagement_ring")
def _engagement_ring(out, subject=None):
    _run(["-size", "240x240", "xc:none",
          *_ring(120, 150, 76, 70, "#D5DAE0", "#7E8893", 16),
          # the claws of the setting and the stone they hold
          "-fill", "#C3CAD2", "-stroke", "#7E8893", "-strokewidth", "3",
          "-draw", "polygon 96,86 144,86 132,64 108,64",
          *_gem(120, 46, 40),
          f"png:{out}"])


@drawing("gold_hoops")
def _gold_hoops(out, subject=None):
    _run(["-size", "240x200", "xc:none",
          *_ring(70, 110, 52, 64, "#F2C230", "#A87B00", 12),
          *_ring(170, 110, 52, 64, "#F2C230", "#A87B00", 12),
          # the posts that go through the ear
          "-fill", "none", "-stroke", "#A87B00", "-strokewidth", "4",
          "-draw", "line 70,46 70,30", "-draw", "line 170,46 170,30",
          f"png:{out}"])


def _chain(cx, cy, rx, ry, links, metal, shade, start=0, end=360, size=9):
    draw = []
    for i in range(links):
        angle = math.radians(start + (end - start) * i / max(links - 1, 1))
        x, y = cx + rx * math.cos(angle), cy + ry * math.sin(angle)
        tilt = math.degrees(angle) + (90 if i % 2 else 0)
        draw += ["-fill", "none", "-stroke", shade, "-strokewidth", "6",
                 "-draw", f"translate {x:.1f},{y:.1f} rotate {tilt:.0f} "
                          f"ellipse 0,0 {size},{size * 0.6:.1f} 0,360",
                 "-stroke", metal, "-strokewidth", "3",
                 "-draw", f"translate {x:.1f},{y:.1f} rotate {tilt:.0f} "
                          f"ellipse 0,0 {size},{size * 0.6:.1f} 0,360"]
    return draw


@drawing("silver_bracelet")
def _silver_bracelet(out, subject=None):
    _run(["-size", "240x200", "xc:none",
          *_chain(120, 100, 96, 70, 26, "#E4E8EC", "#6F7A86", 0, 352, 13),
          # the clasp
          "-fill", "#C9D0D8", "-stroke", "#6F7A86", "-strokewidth", "3",
          "-draw", "roundrectangle 204,84 226,114 6,6",
          f"png:{out}"])


@drawing("diamond_pendant", "signs_and_symbols/money/diamond_juliane_krug_01.png")
def _diamond_pendant(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        stone = pathlib.Path(folder) / "stone.png"
        _fit(CLIPART / "signs_and_symbols/money/diamond_juliane_krug_01.png", "80x80", stone,
             ["-modulate", "115,20,100"])
        _compose(out, "240x240", [(stone, 80, 146)],
                 before=[*_chain(120, 20, 104, 134, 30, "#F2C230", "#A87B00", 10, 170, 6),
                         "-fill", "#F2C230", "-stroke", "#A87B00", "-strokewidth", "3",
                         "-draw", "polygon 108,142 132,142 126,160 114,160",
                         "-fill", "none", "-draw", "circle 120,146 120,138"])


@drawing("bridal_tiara")
def _bridal_tiara(out, subject=None):
    peaks = [(24, 132), (56, 96), (88, 70), (120, 30), (152, 70), (184, 96), (216, 132)]
    stones = []
    for i, (x, y) in enumerate(peaks):
        r = 13 if i == 3 else 8
        stones += ["-fill", "#EAF6FF", "-stroke", "#5C8DB8", "-strokewidth", "2",
                   "-draw", f"circle {x},{y} {x + r},{y}",
                   "-stroke", "none", "-fill", "white",
                   "-draw", f"circle {x - 2},{y - 3} {x + 1},{y - 3}"]
    for x in range(40, 205, 16):  # a row of small crystals along the band
        stones += ["-fill", "#EAF6FF", "-stroke", "#5C8DB8", "-strokewidth", "2",
                   "-draw", f"circle {x},138 {x + 5},138"]
    _run(["-size", "240x200", "xc:none",
          # a silver band rising in arches to a centre peak, crystals on the points
          "-fill", "#DDE3EA", "-stroke", "#6F7A86", "-strokewidth", "4",
          "-draw", "path 'M 14,150 Q 30,112 56,96 Q 72,66 88,70 Q 100,40 120,30 "
                   "Q 140,40 152,70 Q 168,66 184,96 Q 210,112 226,150 Z'",
          "-fill", "none", "-stroke", "#8A96A3", "-strokewidth", "3",
          "-draw", "circle 120,80 120,58", "-draw", "circle 78,108 78,94",
          "-draw", "circle 162,108 162,94",
          "-fill", "#C5CDD6", "-stroke", "#6F7A86", "-strokewidth", "4",
          "-draw", "roundrectangle 10,130 230,148 8,8",
          *stones,
          f"png:{out}"])


@drawing("jewelled_crown")
def _jewelled_crown(out, subject=None):
    jewels = []
    for x, colour in ((56, "#C62828"), (120, "#1565C0"), (184, "#2E7D32")):
        jewels += ["-fill", colour, "-stroke", "#7A5A00", "-strokewidth", "2",
                   "-draw", f"ellipse {x},{172} 14,11 0,360"]
    tips = []
    for x, y in ((22, 40), (71, 62), (120, 20), (169, 62), (218, 40)):
        tips += ["-fill", "#FFF3C4", "-stroke", "#7A5A00", "-strokewidth", "2",
                 "-draw", f"circle {x},{y} {x + 9},{y}"]
    _run(["-size", "240x220", "xc:none",
          # five points on a gold band, pearls on the points and jewels on the band
          "-fill", "#F2C230", "-stroke", "#7A5A00", "-strokewidth", "4",
          "-draw", "polygon 22,48 52,120 71,70 96,120 120,28 144,120 169,70 188,120 218,48 "
                   "210,150 30,150",
          "-fill", "#E0A800", "-draw", "roundrectangle 26,148 214,198 6,6",
          "-stroke", "none", "-fill", "#FFFFFF60", "-draw", "rectangle 30,152 210,158",
          *jewels, *tips,
          f"png:{out}"])
