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
COLOURS = 48

DRAWINGS = {}


def _run(args):
    result = subprocess.run(["convert", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(result.stderr.strip())


def drawing(name, *sources):
    """Registers a drawing under `name`; `sources` are the clip-art files it adds.

    The drawing leaves here trimmed at the picture's final size and reduced to a small
    palette, so that make_pictures.py neither resamples it nor keeps the thousands of edge
    shades that would make a drawn picture several times the size of a clip-art one."""
    def register(function):
        def draw(out, subject=None):
            function(out, subject)
            _run([str(out), "-background", "none", "-alpha", "on", "-trim", "+repage",
                  "-resize", "240x240", "+dither", "-colors", str(COLOURS), f"png:{out}"])
        draw.sources = tuple(sources)
        draw.__module__ = function.__module__
        DRAWINGS[name] = draw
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
          *_chain(120, 100, 96, 70, 18, "#E4E8EC", "#6F7A86", 0, 340, 16),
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


# ---------------------------------------------------------------------------- lighting

# Bulb shapes on a 100x170 canvas: the glass, the neck it sits in and the cap's width.
GLASS = {
    "a60": ("path 'M 32,104 C 32,86 4,76 4,50 A 46,46 0 1 1 96,50 C 96,76 68,86 68,104 Z'",
            104, 32, 68),
    "candle": ("path 'M 50,4 C 60,28 78,52 78,78 C 78,96 66,104 64,110 L 36,110 "
               "C 34,104 22,96 22,78 C 22,52 40,28 50,4 Z'", 110, 36, 64),
    "globe": ("path 'M 36,100 A 48,48 0 1 1 64,100 Z'", 100, 36, 64),
}


def _bulb(kind, glass="#F7F7F2", edge=OUTLINE, extra=()):
    """Convert options that draw one LED bulb of `kind` on a 100x170 canvas."""
    shape, neck, left, right = GLASS[kind]
    narrow = kind != "a60"  # E14 caps are narrower than E27
    cap_left, cap_right = (38, 62) if narrow else (34, 66)
    ridges = []
    for y in range(neck + 24, neck + 48, 7):
        ridges += ["-draw", f"line {cap_left},{y} {cap_right},{y + 4}"]
    return ["-fill", glass, "-stroke", edge, "-strokewidth", "4", "-draw", shape,
            *extra,
            # the white plastic heat sink, the threaded cap and its contact
            "-fill", "#E6E8EB", "-stroke", edge, "-strokewidth", "3",
            "-draw", f"roundrectangle {left - 2},{neck - 2} {right + 2},{neck + 20} 5,5",
            "-fill", "#C7CCD1", "-draw", f"rectangle {cap_left},{neck + 20} {cap_right},{neck + 50}",
            "-stroke", "#8A9199", "-strokewidth", "2", *ridges,
            "-fill", "#4A4F57", "-stroke", "none",
            "-draw", f"roundrectangle {cap_left + 6},{neck + 50} {cap_right - 6},{neck + 58} 3,3",
            "-fill", "#FFFFFFA0",
            "-draw", f"ellipse {30 if kind != 'candle' else 40},40 7,16 0,360"]


def _bulb_file(out, kind, **options):
    _run(["-size", "100x170", "xc:none", *_bulb(kind, **options), f"png:{out}"])


def _bulb_pack(out, kind, count, badge=None, **options):
    """A pack's bulbs side by side, the back row smaller, with the count badge."""
    with tempfile.TemporaryDirectory() as folder:
        piece = pathlib.Path(folder) / "bulb.png"
        _bulb_file(piece, kind, **options)
        back = pathlib.Path(folder) / "back.png"
        _run([str(piece), "-resize", "85%", f"png:{back}"])
        if count == 3:
            layers, size = [(back, 10, 0), (back, 130, 0), (piece, 70, 40)], "240x220"
        else:
            layers = [(back, 0, 0), (back, 75, 0), (back, 150, 0),
                      (piece, 0, 60), (piece, 70, 60), (piece, 140, 60)]
            size = "240x240"
        _compose(out, size, layers, after=_badge(*badge) if badge else ())


@drawing("led_bulb_e27")
def _led_bulb_e27(out, subject=None):
    _bulb_file(out, "a60")


@drawing("led_bulb_pack6")
def _led_bulb_pack6(out, subject=None):
    _bulb_pack(out, "a60", 6, badge=("6", 206, 200), glass="#FFF8E1")


@drawing("led_bulb_pack3")
def _led_bulb_pack3(out, subject=None):
    _bulb_pack(out, "a60", 3, badge=("3", 204, 186))


@drawing("led_candle_e14")
def _led_candle_e14(out, subject=None):
    _bulb_file(out, "candle", glass="#FFF3D6")


@drawing("led_globe_e14")
def _led_globe_e14(out, subject=None):
    _bulb_file(out, "globe")


@drawing("smart_bulb_rgb")
def _smart_bulb_rgb(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        tmp = pathlib.Path(folder)
        piece, rainbow, mask = tmp / "bulb.png", tmp / "rainbow.png", tmp / "mask.png"
        _bulb_file(piece, "a60", glass="white")
        # the glass tinted red-green-blue across, the rest of the bulb as drawn
        _run(["-size", "100x170", "gradient:", "-rotate", "90", "-resize", "100x170!",
              "-function", "Sinusoid", "1,0,0.5,0.5", "+level-colors", "#E53935,#1E88E5",
              f"png:{rainbow}"])
        _run(["-size", "100x170", "xc:black", "-fill", "white", "-draw", GLASS["a60"][0],
              "-morphology", "Erode", "Disk:3", f"png:{mask}"])
        tinted = tmp / "tinted.png"
        _run([str(piece), "(", "-size", "100x170", "xc:none", "-fill", "#E53935",
              "-draw", "rectangle 0,0 33,170", "-fill", "#43A047", "-draw", "rectangle 34,0 66,170",
              "-fill", "#1E88E5", "-draw", "rectangle 67,0 100,170", "-blur", "0x12",
              str(mask), "-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
              "-compose", "over", "-composite", f"png:{tinted}"])
        arcs = []
        for r in (18, 32, 46):
            arcs += ["-draw", f"arc {196 - r},{60 - r} {196 + r},{60 + r} 225,315"]
        _compose(out, "240x200", [(tinted, 40, 20)],
                 after=["-fill", "none", "-stroke", "#1E88E5", "-strokewidth", "7",
                        *arcs, "-stroke", "none", "-fill", "#1E88E5",
                        "-draw", "circle 196,62 196,55"])


@drawing("dusk_sensor_bulb")
def _dusk_sensor_bulb(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        piece = pathlib.Path(folder) / "bulb.png"
        # the light sensor is the dark window in the heat sink
        _run(["-size", "100x170", "xc:none", *_bulb("a60", glass="#FFF8E1"),
              "-fill", "#263238", "-draw", "roundrectangle 42,108 58,120 4,4",
              "-fill", "#80DEEA", "-draw", "circle 50,114 50,111", f"png:{piece}"])
        stars = []
        for x, y in ((30, 60), (46, 30), (22, 130)):
            stars += ["-draw", f"circle {x},{y} {x + 4},{y}"]
        _compose(out, "240x220", [(piece, 110, 30)],
                 before=["-fill", "#3949AB", "-draw", "circle 66,86 66,28",
                         "-fill", "none", "-draw", "circle 66,86 66,86",
                         "-fill", "white", "-draw", "circle 90,70 90,22", "-fill", "#FFC107",
                         *stars])


def _gu10(glass="#FFF8E1"):
    """One GU10 spot on a 100x140 canvas: the reflector cup, the lens, the two pins."""
    return ["-fill", "#ECEFF1", "-stroke", OUTLINE, "-strokewidth", "4",
            "-draw", "polygon 4,22 96,22 66,96 34,96",
            "-fill", glass, "-draw", "ellipse 50,22 46,16 0,360",
            "-fill", "#FFD54F", "-stroke", "none",
            "-draw", "circle 36,20 36,15", "-draw", "circle 64,20 64,15",
            "-draw", "circle 50,28 50,23", "-draw", "circle 50,13 50,8",
            "-fill", "#C7CCD1", "-stroke", OUTLINE, "-strokewidth", "3",
            "-draw", "roundrectangle 34,94 66,110 4,4",
            "-fill", "#9EA4AA", "-draw", "rectangle 36,110 42,128", "-draw", "rectangle 58,110 64,128",
            "-draw", "roundrectangle 33,126 45,136 3,3", "-draw", "roundrectangle 55,126 67,136 3,3"]


@drawing("gu10_pack10")
def _gu10_pack10(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        piece = pathlib.Path(folder) / "spot.png"
        _run(["-size", "100x140", "xc:none", *_gu10(), f"png:{piece}"])
        _compose(out, "240x220", [(piece, 0, 0), (piece, 140, 0), (piece, 70, 70)],
                 after=_badge("10", 196, 186))


@drawing("scented_candles")
def _scented_candles(out, subject=None):
    draw = []
    for x, glass, wax in ((6, "#D7C4E6", "#B39DDB"), (160, "#F6D7B0", "#FFB74D"),
                          (80, "#CDE8D2", "#81C784")):
        y = 70 if x == 80 else 40
        draw += ["-fill", "#FFB300", "-stroke", "none",
                 "-draw", f"ellipse {x + 38},{y + 10} 7,16 0,360",
                 "-fill", "#FFF59D", "-draw", f"ellipse {x + 38},{y + 14} 3,8 0,360",
                 "-stroke", "#333333", "-strokewidth", "2",
                 "-draw", f"line {x + 38},{y + 24} {x + 38},{y + 34}",
                 # the glass jar, the wax in it and the label band
                 "-fill", glass, "-stroke", OUTLINE, "-strokewidth", "4",
                 "-draw", f"roundrectangle {x},{y + 32} {x + 76},{y + 140} 10,10",
                 "-stroke", "none", "-fill", wax,
                 "-draw", f"roundrectangle {x + 4},{y + 46} {x + 72},{y + 136} 8,8",
                 "-fill", "#FAFAFA", "-draw", f"rectangle {x + 4},{y + 74} {x + 72},{y + 108}",
                 "-fill", wax, "-draw", f"circle {x + 38},{y + 91} {x + 38},{y + 82}",
                 "-fill", "#FFFFFF70", "-draw", f"rectangle {x + 8},{y + 40} {x + 14},{y + 130}"]
    _run(["-size", "240x220", "xc:none", *draw, f"png:{out}"])


@drawing("christmas_lights")
def _christmas_lights(out, subject=None):
    colours = ["#E53935", "#FDD835", "#43A047", "#1E88E5", "#FB8C00", "#8E24AA"]
    def point(curve, t):
        (x0, y0, x1, y1, x2, y2, x3, y3) = curve
        return ((1 - t) ** 3 * x0 + 3 * (1 - t) ** 2 * t * x1 + 3 * (1 - t) * t * t * x2
                + t ** 3 * x3,
                (1 - t) ** 3 * y0 + 3 * (1 - t) ** 2 * t * y1 + 3 * (1 - t) * t * t * y2
                + t ** 3 * y3)
    curves = ((6, 30, 60, 110, 120, 110, 234, 30), (6, 120, 60, 200, 160, 200, 234, 120))
    draw = ["-fill", "none", "-stroke", "#1B5E20", "-strokewidth", "4"]
    for curve in curves:  # the wire, as a polyline: a stroked open path would be closed
        wire = " ".join(f"{x:.0f},{y:.0f}" for x, y in (point(curve, i / 40) for i in range(41)))
        draw += ["-draw", f"polyline {wire}"]
    i = 0
    for curve in curves:
        for step in range(1, 8):
            x, y = point(curve, step / 8)
            colour = colours[i % len(colours)]
            i += 1
            draw += ["-stroke", "none", "-fill", colour + "55",
                     "-draw", f"circle {x:.0f},{y + 20:.0f} {x + 16:.0f},{y + 20:.0f}",
                     "-fill", "#2E7D32", "-draw", f"rectangle {x - 5:.0f},{y:.0f} {x + 5:.0f},{y + 9:.0f}",
                     "-fill", colour, "-stroke", "#00000055", "-strokewidth", "1",
                     "-draw", f"ellipse {x:.0f},{y + 20:.0f} 7,12 0,360",
                     "-stroke", "none", "-fill", "#FFFFFFB0",
                     "-draw", f"ellipse {x - 2:.0f},{y + 16:.0f} 2,4 0,360"]
    _run(["-size", "240x230", "xc:none", *draw, f"png:{out}"])


def _glow(x, y, r, colour="#FFE082"):
    return ["-fill", colour + "50", "-draw", f"circle {x},{y} {x + r},{y}",
            "-fill", colour + "70", "-draw", f"circle {x},{y} {x + r * 2 // 3},{y}"]


@drawing("lighthouse_lamp", "buildings/homes/lighthouse_matthew_gates_.png")
def _lighthouse_lamp(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        tower = pathlib.Path(folder) / "tower.png"
        _fit(CLIPART / "buildings/homes/lighthouse_matthew_gates_.png", "120x190", tower)
        _compose(out, "240x250", [(tower, 84, 16)],
                 before=[*_glow(144, 36, 60),
                         "-fill", "#FFE082", "-draw", "polygon 144,30 240,4 240,60",
                         "-draw", "polygon 144,30 48,4 48,60"],
                 after=[# the lamp's round base, its switch and the cord to the plug
                        "-fill", "#1565C0", "-stroke", "#0D47A1", "-strokewidth", "3",
                        "-draw", "roundrectangle 70,200 218,230 12,12",
                        "-fill", "#FFFFFF", "-draw", "roundrectangle 186,208 204,222 4,4",
                        "-fill", "none", "-stroke", "#424242", "-strokewidth", "4",
                        "-draw", "bezier 70,220 30,222 40,246 10,240",
                        "-stroke", "none", "-fill", "#424242",
                        "-draw", "roundrectangle 0,230 16,248 3,3"])


@drawing("moon_lamp", "science/astronomy/full_moon_dan_gerhards_01.png")
def _moon_lamp(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        moon = pathlib.Path(folder) / "moon.png"
        _fit(CLIPART / "science/astronomy/full_moon_dan_gerhards_01.png", "170x170", moon,
             ["-fill", "#FFC857", "-colorize", "45"])
        _compose(out, "240x250", [(moon, 35, 10)],
                 before=_glow(120, 95, 118, "#FFD54F"),
                 after=[# the wooden cradle it rests on
                        "-fill", "#8D5A2B", "-stroke", "#5D3A1A", "-strokewidth", "3",
                        "-draw", "path 'M 70,176 Q 120,214 170,176 L 178,184 Q 120,230 62,184 Z'",
                        "-draw", "roundrectangle 70,224 170,244 8,8",
                        "-draw", "rectangle 112,206 128,226"])


@drawing("solar_lights")
def _solar_lights(out, subject=None):
    draw = []
    for x, top in ((30, 70), (120, 40), (200, 80)):
        cells = []
        for cx in range(x - 22, x + 21, 11):
            cells += ["-draw", f"line {cx},{top - 6} {cx},{top + 4}"]
        draw += [*_glow(x, top + 38, 40),
                 # stake, frosted body, cap and the solar panel on it
                 "-fill", "#37474F", "-stroke", "none",
                 "-draw", f"polygon {x - 6},{top + 74} {x + 6},{top + 74} {x},{top + 170}",
                 "-fill", "#FFF8E1", "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"roundrectangle {x - 18},{top + 10} {x + 18},{top + 70} 6,6",
                 "-fill", "#FFD54F", "-stroke", "none",
                 "-draw", f"circle {x},{top + 40} {x + 8},{top + 40}",
                 "-fill", "#263238", "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"roundrectangle {x - 26},{top - 8} {x + 26},{top + 12} 4,4",
                 "-fill", "#1E3A8A", "-stroke", "none",
                 "-draw", f"rectangle {x - 22},{top - 5} {x + 22},{top + 5}",
                 "-stroke", "#90A4AE", "-strokewidth", "1", *cells,
                 "-draw", f"line {x - 22},{top} {x + 22},{top}",
                 "-fill", "#37474F", "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"roundrectangle {x - 14},{top + 68} {x + 14},{top + 80} 3,3"]
    grass = []
    for x in range(0, 240, 10):
        grass += ["-draw", f"polygon {x},236 {x + 10},236 {x + 4},{214 + (x * 7) % 12}"]
    _run(["-size", "240x240", "xc:none", *draw, "-stroke", "none", "-fill", "#43A047", *grass,
          f"png:{out}"])
