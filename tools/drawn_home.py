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
import tempfile

from convert import fit, run

CLIPART = pathlib.Path("/usr/share/openclipart/png")
FONT = "DejaVu-Sans-Bold"
OUTLINE = "#3A3F47"
COLOURS = 32

DRAWINGS = {}


def drawing(name, *sources):
    """Registers a drawing under `name`; `sources` are the clip-art files it adds.

    The drawing leaves here trimmed at the picture's final size and reduced to a small
    palette, so that make_pictures.py neither resamples it nor keeps the thousands of edge
    shades that would make a drawn picture several times the size of a clip-art one."""
    def register(function):
        def draw(out, subject=None):
            function(out, subject)
            run([str(out), "-background", "none", "-alpha", "on", "-trim", "+repage",
                  "-resize", "240x240", "+dither", "-colors", str(COLOURS), f"png:{out}"])
        draw.sources = tuple(sources)
        draw.__module__ = function.__module__
        DRAWINGS[name] = draw
        return function
    return register


def _compose(out, size, layers, before=(), after=()):
    """Draws `before` on a transparent canvas, lays each (png, x, y) on it, then `after`."""
    args = ["-size", size, "xc:none", *before]
    for png, x, y in layers:
        args += [str(png), "-gravity", "northwest", "-geometry", f"+{x}+{y}", "-composite"]
    run([*args, *after, f"png:{out}"])


def _badge(text, x, y, radius=30, colour="#1F6FB2"):
    """A round count badge centred on (x, y)."""
    size = 26 if len(text) < 3 else 20
    return ["-fill", colour, "-stroke", "white", "-strokewidth", "4",
            "-draw", f"circle {x},{y} {x + radius},{y}", "-stroke", "none",
            "-fill", "white", "-font", FONT, "-pointsize", str(size), "-gravity", "northwest",
            # DejaVu Sans Bold digits are about 0.64 of the point size wide
            "-annotate", f"+{x - int(0.32 * size * len(text))}+{y - size // 2 - 4}", text]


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
            fit(subject, box, piece, _hue(hues[i]) if hues else (), centred=False)
            layers.append((piece, i * step[0], i * step[1]))
        width, height = (int(v) for v in box.split("x"))
        canvas = size or f"{width + step[0] * (count - 1) + 4}x{height + step[1] * (count - 1) + 4}"
        after = _badge(*badge) if badge else ()
        _compose(out, canvas, layers[::-1] if step[1] < 0 else layers, after=after)


# ---------------------------------------------------------------------------- health

@drawing("first_aid_kit")
def _first_aid_kit(out, subject=None):
    run(["-size", "240x220", "xc:none",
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
    run(["-size", "240x240", "xc:none",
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
    run(["-size", "240x260", "xc:none",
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
        fit(CLIPART / "office/lens_lente_francesco_ro_r.png", "230x230", lens, centred=False)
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
    run(["-size", "240x240", "xc:none",
          *_ring(120, 150, 76, 70, "#D5DAE0", "#7E8893", 16),
          # the claws of the setting and the stone they hold
          "-fill", "#C3CAD2", "-stroke", "#7E8893", "-strokewidth", "3",
          "-draw", "polygon 96,86 144,86 132,64 108,64",
          *_gem(120, 46, 40),
          f"png:{out}"])


@drawing("gold_hoops")
def _gold_hoops(out, subject=None):
    run(["-size", "240x200", "xc:none",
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
    run(["-size", "240x200", "xc:none",
          *_chain(120, 100, 96, 70, 18, "#E4E8EC", "#6F7A86", 0, 340, 16),
          # the clasp
          "-fill", "#C9D0D8", "-stroke", "#6F7A86", "-strokewidth", "3",
          "-draw", "roundrectangle 204,84 226,114 6,6",
          f"png:{out}"])


@drawing("diamond_pendant", "signs_and_symbols/money/diamond_juliane_krug_01.png")
def _diamond_pendant(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        stone = pathlib.Path(folder) / "stone.png"
        fit(CLIPART / "signs_and_symbols/money/diamond_juliane_krug_01.png", "80x80", stone,
            ["-modulate", "115,20,100"], centred=False)
        _compose(out, "240x240", [(stone, 80, 146)],
                 before=[*_chain(120, 20, 104, 134, 30, "#F2C230", "#A87B00", 10, 170, 6),
                         "-fill", "#F2C230", "-stroke", "#A87B00", "-strokewidth", "3",
                         "-draw", "polygon 108,142 132,142 126,160 114,160",
                         "-fill", "none", "-draw", "circle 120,146 120,138"])


@drawing("bridal_tiara")
def _bridal_tiara(out, subject=None):
    cx, cy, rx, ry = 120, 200, 100, 80
    draw = []
    for angle in range(206, 335, 16):
        rad = math.radians(angle)
        x, y = cx + rx * math.cos(rad), cy + ry * math.sin(rad)
        # each point of the filigree leans out from the band, the middle one tallest
        rise = 62 - abs(angle - 270) * 0.6
        tilt = angle + 90
        leaf = f"translate {x:.1f},{y:.1f} rotate {tilt:.0f}"
        draw += ["-fill", "#E3E8EE", "-stroke", "#6F7A86", "-strokewidth", "3",
                 "-draw", f"{leaf} ellipse 0,{-rise / 2:.0f} 9,{rise / 2:.0f} 0,360",
                 "-fill", "#EAF6FF", "-stroke", "#5C8DB8", "-strokewidth", "2",
                 "-draw", f"{leaf} circle 0,{-rise:.0f} {7 if angle != 270 else 11},{-rise:.0f}"]
    band = []
    for angle in range(200, 341, 4):  # the band, in short lines: ImageMagick closes stroked arcs
        r0, r1 = math.radians(angle), math.radians(angle + 4)
        band.append(f"line {cx + rx * math.cos(r0):.0f},{cy + ry * math.sin(r0):.0f} "
                    f"{cx + rx * math.cos(r1):.0f},{cy + ry * math.sin(r1):.0f}")
    stones = []
    for angle in range(210, 331, 10):
        rad = math.radians(angle)
        x, y = cx + rx * math.cos(rad), cy + ry * math.sin(rad)
        stones += ["-draw", f"circle {x:.0f},{y:.0f} {x + 4:.0f},{y:.0f}"]
    run(["-size", "240x200", "xc:none", *draw,
          "-fill", "none", "-stroke", "#6F7A86", "-strokewidth", "14",
          *sum((["-draw", line] for line in band), []),
          "-stroke", "#D5DAE0", "-strokewidth", "9",
          *sum((["-draw", line] for line in band), []),
          "-fill", "#EAF6FF", "-stroke", "#5C8DB8", "-strokewidth", "2", *stones,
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
    run(["-size", "240x220", "xc:none",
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
            "-fill", "#C7CCD1",
            "-draw", f"rectangle {cap_left},{neck + 20} {cap_right},{neck + 50}",
            "-stroke", "#8A9199", "-strokewidth", "2", *ridges,
            "-fill", "#4A4F57", "-stroke", "none",
            "-draw", f"roundrectangle {cap_left + 6},{neck + 50} {cap_right - 6},{neck + 58} 3,3",
            "-fill", "#FFFFFFA0",
            "-draw", f"ellipse {30 if kind != 'candle' else 40},40 7,16 0,360"]


def _bulb_file(out, kind, **options):
    run(["-size", "100x170", "xc:none", *_bulb(kind, **options), f"png:{out}"])


def _bulb_pack(out, kind, count, badge=None, **options):
    """A pack's bulbs side by side, the back row smaller, with the count badge."""
    with tempfile.TemporaryDirectory() as folder:
        piece = pathlib.Path(folder) / "bulb.png"
        _bulb_file(piece, kind, **options)
        back = pathlib.Path(folder) / "back.png"
        run([str(piece), "-resize", "85%", f"png:{back}"])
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
        piece, mask = tmp / "bulb.png", tmp / "mask.png"
        _bulb_file(piece, "a60", glass="white")
        # the glass tinted red-green-blue across, the rest of the bulb as drawn
        run(["-size", "100x170", "xc:black", "-fill", "white", "-draw", GLASS["a60"][0],
              "-morphology", "Erode", "Disk:3", f"png:{mask}"])
        tinted = tmp / "tinted.png"
        run([str(piece), "(", "-size", "100x170", "xc:none", "-fill", "#E53935",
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
        run(["-size", "100x170", "xc:none", *_bulb("a60", glass="#FFF8E1"),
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
            "-fill", "#9EA4AA", "-draw", "rectangle 36,110 42,128",
            "-draw", "rectangle 58,110 64,128",
            "-draw", "roundrectangle 33,126 45,136 3,3",
            "-draw", "roundrectangle 55,126 67,136 3,3"]


@drawing("gu10_pack10")
def _gu10_pack10(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        piece = pathlib.Path(folder) / "spot.png"
        run(["-size", "100x140", "xc:none", *_gu10(), f"png:{piece}"])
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
    run(["-size", "240x220", "xc:none", *draw, f"png:{out}"])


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
    for curve in curves:  # the wire, in short lines: this ImageMagick closes a stroked path
        wire = [point(curve, i / 40) for i in range(41)]
        for (x0, y0), (x1, y1) in zip(wire, wire[1:]):
            draw += ["-draw", f"line {x0:.0f},{y0:.0f} {x1:.0f},{y1:.0f}"]
    i = 0
    for curve in curves:
        for step in range(1, 8):
            x, y = point(curve, step / 8)
            colour = colours[i % len(colours)]
            i += 1
            draw += ["-stroke", "none", "-fill", colour + "55",
                     "-draw", f"circle {x:.0f},{y + 20:.0f} {x + 16:.0f},{y + 20:.0f}",
                     "-fill", "#2E7D32",
                     "-draw", f"rectangle {x - 5:.0f},{y:.0f} {x + 5:.0f},{y + 9:.0f}",
                     "-fill", colour, "-stroke", "#00000055", "-strokewidth", "1",
                     "-draw", f"ellipse {x:.0f},{y + 20:.0f} 7,12 0,360",
                     "-stroke", "none", "-fill", "#FFFFFFB0",
                     "-draw", f"ellipse {x - 2:.0f},{y + 16:.0f} 2,4 0,360"]
    run(["-size", "240x230", "xc:none", *draw, f"png:{out}"])


def _glow(x, y, r, colour="#FFE082"):
    return ["-fill", colour + "50", "-draw", f"circle {x},{y} {x + r},{y}",
            "-fill", colour + "70", "-draw", f"circle {x},{y} {x + r * 2 // 3},{y}"]


@drawing("lighthouse_lamp", "buildings/homes/lighthouse_matthew_gates_.png")
def _lighthouse_lamp(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        tower = pathlib.Path(folder) / "tower.png"
        fit(CLIPART / "buildings/homes/lighthouse_matthew_gates_.png", "120x190", tower,
            centred=False)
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
        fit(CLIPART / "science/astronomy/full_moon_dan_gerhards_01.png", "170x170", moon,
            ["-fill", "#FFC857", "-colorize", "45"], centred=False)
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
    run(["-size", "240x240", "xc:none", *draw, "-stroke", "none", "-fill", "#43A047", *grass,
          f"png:{out}"])


# ---------------------------------------------------------------------------- kitchen

@drawing("espresso_machine")
def _espresso_machine(out, subject=None):
    run(["-size", "240x240", "xc:none",
          # body, water tank lid, pressure gauge, group head with its portafilter, drip tray
          "-fill", "#B0BEC5", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 40,10 210,60 10,10",
          "-fill", "#C62828", "-draw", "roundrectangle 40,56 210,200 8,8",
          "-fill", "#ECEFF1", "-draw", "circle 170,90 170,70",
          "-stroke", "#C62828", "-strokewidth", "3", "-draw", "line 170,90 180,78",
          "-fill", "#9EA7AD", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 74,96 138,120 6,6",
          "-fill", "#263238", "-draw", "roundrectangle 14,118 140,134 6,6",
          "-fill", "#ECEFF1", "-stroke", OUTLINE, "-strokewidth", "3",
          "-draw", "roundrectangle 88,148 124,184 4,4",
          "-fill", "#6D4C41", "-stroke", "none", "-draw", "rectangle 91,160 121,181",
          "-fill", "#9EA7AD", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 30,196 220,228 6,6",
          "-stroke", "#546E7A", "-strokewidth", "2",
          *sum((["-draw", f"line {x},202 {x},222"] for x in range(44, 210, 12)), []),
          "-stroke", "#4E342E", "-strokewidth", "3", "-draw", "line 100,136 100,146",
          "-draw", "line 112,136 112,146",
          f"png:{out}"])


@drawing("jug_blender")
def _jug_blender(out, subject=None):
    run(["-size", "200x260", "xc:none",
          # lid, the clear jug with its handle and blades, the motor base and its dial
          "-fill", "#263238", "-stroke", OUTLINE, "-strokewidth", "3",
          "-draw", "roundrectangle 44,4 150,22 6,6",
          "-fill", "none", "-stroke", OUTLINE, "-strokewidth", "10",
          "-draw", "path 'M 150,40 Q 196,44 190,90 Q 186,140 150,150'",
          "-fill", "#D9F0F7", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "polygon 40,20 154,20 140,170 56,170",
          "-stroke", "none", "-fill", "#F48FB1", "-draw", "polygon 50,90 146,90 140,168 56,168",
          "-fill", "#FFFFFF80", "-draw", "polygon 56,28 70,28 68,160 62,160",
          "-stroke", "#90A4AE", "-strokewidth", "2",
          *sum((["-draw", f"line 128,{y} 140,{y}"] for y in range(50, 160, 20)), []),
          "-stroke", "#546E7A", "-strokewidth", "4", "-draw", "line 74,158 122,150",
          "-fill", "#455A64", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "polygon 40,170 156,170 176,252 20,252",
          "-fill", "#CFD8DC", "-draw", "circle 98,214 98,196",
          "-stroke", "#263238", "-strokewidth", "4", "-draw", "line 98,214 108,202",
          f"png:{out}"])


@drawing("mug_set", "food/beverages/mug.png")
def _mug_set(out, subject=None):
    _row(out, CLIPART / "food/beverages/mug.png", 4, "110x110", (42, 0), hues=[0, 60, -60, 120])


@drawing("espresso_cups")
def _espresso_cups(out, subject=None):
    draw = []
    for x, y in ((10, 20), (130, 20), (70, 110)):
        # saucer, the small cup on it, its handle and the crema
        draw += ["-fill", "#FAFAFA", "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"ellipse {x + 50},{y + 84} 52,12 0,360",
                 "-fill", "none", "-strokewidth", "7",
                 "-draw", f"ellipse {x + 82},{y + 48} 12,13 0,360",
                 "-fill", "#FAFAFA", "-strokewidth", "3",
                 "-draw", f"path 'M {x + 14},{y + 26} L {x + 86},{y + 26} Q {x + 84},{y + 80} "
                          f"{x + 50},{y + 82} Q {x + 16},{y + 80} {x + 14},{y + 26} Z'",
                 "-fill", "#8D5524", "-draw", f"ellipse {x + 50},{y + 27} 36,8 0,360",
                 "-fill", "#C68642", "-stroke", "none",
                 "-draw", f"ellipse {x + 46},{y + 26} 20,4 0,360",
                 "-fill", "#C62828", "-draw", f"rectangle {x + 21},{y + 44} {x + 79},{y + 52}"]
    run(["-size", "240x210", "xc:none", *draw, *_badge("6", 206, 176), f"png:{out}"])


def _plate_stack(count, x, y, rx, ry, rim, well, step=10):
    draw = []
    for i in range(count):
        cy = y - i * step
        draw += ["-fill", rim, "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"ellipse {x},{cy} {rx},{ry} 0,360"]
    top = y - (count - 1) * step
    return [*draw, "-fill", well, "-stroke", "#9AA4AF", "-strokewidth", "2",
            "-draw", f"ellipse {x},{top} {rx * 0.62:.0f},{ry * 0.62:.0f} 0,360"]


@drawing("dinnerware_set")
def _dinnerware_set(out, subject=None):
    run(["-size", "240x220", "xc:none",
          *_plate_stack(5, 92, 170, 88, 34, "#FAFAFA", "#F2F4F6"),
          *_plate_stack(4, 176, 186, 56, 22, "#FAFAFA", "#F2F4F6", 8),
          # blue rims on the plates, and a bowl on top of the small stack
          "-fill", "none", "-stroke", "#1E5AA8", "-strokewidth", "4",
          "-draw", "ellipse 92,130 80,30 0,360", "-draw", "ellipse 176,162 50,19 0,360",
          "-fill", "#FAFAFA", "-stroke", OUTLINE, "-strokewidth", "3",
          "-draw", "path 'M 136,110 Q 140,160 176,160 Q 212,160 216,110 Z'",
          "-stroke", "#1E5AA8", "-strokewidth", "4", "-draw", "line 138,112 214,112",
          f"png:{out}"])


@drawing("dessert_plates")
def _dessert_plates(out, subject=None):
    run(["-size", "240x200", "xc:none",
          *_plate_stack(6, 120, 150, 110, 40, "#FFF8E7", "#FFF2D6", 9),
          "-fill", "none", "-stroke", "#C0392B", "-strokewidth", "3",
          "-draw", "ellipse 120,105 98,35 0,360",
          # a slice of cake on the top plate
          "-fill", "#F4D19B", "-stroke", "#8D5A2B", "-strokewidth", "3",
          "-draw", "polygon 84,96 156,82 156,58 84,72",
          "-fill", "#FCE4EC", "-draw", "polygon 84,72 156,58 130,46 84,56",
          "-fill", "#D81B60", "-stroke", "none", "-draw", "circle 112,54 112,48",
          f"png:{out}"])


def _glass_row(out, shape, count, liquid=None):
    """Glasses with a dark rim line, so they read on a white card."""
    draw = []
    for i in range(count):
        x = 20 + i * 70
        draw += shape(x, liquid)
    run(["-size", f"{60 + 70 * count}x240", "xc:none", *draw, f"png:{out}"])


def _wine_glass(x, liquid):
    return ["-fill", "#E8F1F8", "-stroke", "#5B7083", "-strokewidth", "3",
            "-draw", f"path 'M {x},20 L {x + 80},20 Q {x + 84},104 {x + 40},118 "
                     f"Q {x - 4},104 {x},20 Z'",
            "-fill", liquid, "-stroke", "none",
            "-draw", f"path 'M {x + 3},64 L {x + 77},64 Q {x + 76},104 {x + 40},114 "
                     f"Q {x + 4},104 {x + 3},64 Z'",
            "-fill", "#E8F1F8", "-stroke", "#5B7083", "-strokewidth", "3",
            "-draw", f"rectangle {x + 37},118 {x + 43},200",
            "-draw", f"ellipse {x + 40},204 34,8 0,360",
            "-stroke", "none", "-fill", "#FFFFFFC0",
            "-draw", f"rectangle {x + 12},28 {x + 17},90"]


def _tumbler(x, liquid):
    return ["-fill", "#E3F0F8", "-stroke", "#4F6B80", "-strokewidth", "4",
            "-draw", f"polygon {x},40 {x + 80},40 {x + 72},220 {x + 8},220",
            "-fill", liquid, "-stroke", "none",
            "-draw", f"polygon {x + 4},110 {x + 76},110 {x + 70},216 {x + 10},216",
            "-fill", "#FFFFFFC0",
            "-draw", f"polygon {x + 10},50 {x + 18},50 {x + 22},206 {x + 16},206",
            "-fill", "none", "-stroke", "#4F6B80", "-strokewidth", "3",
            "-draw", f"ellipse {x + 40},40 40,6 0,360"]


@drawing("wine_glasses")
def _wine_glasses(out, subject=None):
    _glass_row(out, _wine_glass, 3, "#9B1B30")


@drawing("water_glasses")
def _water_glasses(out, subject=None):
    _glass_row(out, _tumbler, 3, "#B3DDF2")


@drawing("salad_bowl")
def _salad_bowl(out, subject=None):
    leaves = []
    for x, y, rx, ry, angle, colour in ((60, 90, 44, 24, -30, "#7CB342"),
                                         (176, 88, 46, 24, 30, "#689F38"),
                                         (120, 70, 50, 28, 0, "#8BC34A"),
                                         (90, 62, 34, 20, -50, "#558B2F"),
                                         (150, 60, 34, 20, 50, "#9CCC65")):
        leaves += ["-fill", colour, "-stroke", "#33691E", "-strokewidth", "3",
                   "-draw", f"translate {x},{y} rotate {angle} ellipse 0,0 {rx},{ry} 0,360",
                   "-stroke", "#DCEDC8", "-strokewidth", "2",
                   "-draw", f"translate {x},{y} rotate {angle} line {-rx + 8},0 {rx - 8},0"]
    for x, y in ((100, 84), (150, 80), (70, 96)):
        leaves += ["-fill", "#E53935", "-stroke", "#8E1B1B", "-strokewidth", "2",
                   "-draw", f"circle {x},{y} {x + 13},{y}",
                   "-stroke", "none", "-fill", "#FFCDD2",
                   "-draw", f"circle {x - 4},{y - 4} {x - 1},{y - 4}"]
    run(["-size", "240x230", "xc:none", *leaves,
          "-fill", "#F5F0E6", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "path 'M 8,100 L 232,100 Q 226,196 120,200 Q 14,196 8,100 Z'",
          "-fill", "#2E7D9A", "-stroke", "none",
          "-draw", "path 'M 13,126 L 227,126 Q 225,138 222,146 L 18,146 Q 15,138 13,126 Z'",
          "-fill", "#E8E0D0", "-stroke", OUTLINE, "-strokewidth", "3",
          "-draw", "roundrectangle 84,198 156,220 6,6",
          f"png:{out}"])


@drawing("ice_trays")
def _ice_trays(out, subject=None):
    def tray(x, y, colour, wells):
        draw = ["-fill", colour, "-stroke", OUTLINE, "-strokewidth", "4",
                "-draw", f"roundrectangle {x},{y} {x + 150},{y + 80} 14,14"]
        for row in range(2):
            for col in range(5):
                wx, wy = x + 10 + col * 27, y + 10 + row * 32
                draw += ["-fill", wells, "-stroke", "none",
                         "-draw", f"roundrectangle {wx},{wy} {wx + 22},{wy + 27} 5,5"]
        return draw
    run(["-size", "240x200", "xc:none", *tray(80, 10, "#4FC3F7", "#0288D1"),
          *tray(10, 100, "#F06292", "#C2185B"),
          # two cubes out of the tray
          "-fill", "#E1F5FE", "-stroke", "#4F8FB0", "-strokewidth", "3",
          "-draw", "roundrectangle 178,130 212,164 6,6",
          "-draw", "roundrectangle 196,156 230,190 6,6",
          f"png:{out}"])


# ---------------------------------------------------------------------------- luggage

def _trolley(x, y, w, h, colour, shade, handle=True):
    """A hard-shell case on wheels, upright, at (x, y) sized w x h."""
    ribs = []
    for i in range(1, 4):
        rx = x + w * i // 4
        ribs += ["-draw", f"line {rx},{y + 12} {rx},{y + h - 12}"]
    draw = []
    if handle:
        draw += ["-fill", "none", "-stroke", "#546E7A", "-strokewidth", "6",
                 "-draw", f"line {x + w // 3},{y} {x + w // 3},{y - h // 3}",
                 "-draw", f"line {x + 2 * w // 3},{y} {x + 2 * w // 3},{y - h // 3}",
                 "-stroke", "#263238", "-strokewidth", "8",
                 "-draw", f"line {x + w // 3 - 4},{y - h // 3} {x + 2 * w // 3 + 4},{y - h // 3}"]
    return [*draw, "-fill", colour, "-stroke", OUTLINE, "-strokewidth", "4",
            "-draw", f"roundrectangle {x},{y} {x + w},{y + h} 14,14",
            "-stroke", shade, "-strokewidth", "4", *ribs,
            "-fill", "#263238", "-stroke", "none",
            "-draw", f"circle {x + 14},{y + h + 8} {x + 22},{y + h + 8}",
            "-draw", f"circle {x + w - 14},{y + h + 8} {x + w - 22},{y + h + 8}",
            "-fill", "#263238", "-draw", f"roundrectangle {x + w // 2 - 14},{y - 6} "
                                         f"{x + w // 2 + 14},{y + 4} 3,3"]


@drawing("cabin_trolley")
def _cabin_trolley(out, subject=None):
    run(["-size", "200x260", "xc:none", *_trolley(40, 70, 120, 170, "#1E88E5", "#1565C0"),
          f"png:{out}"])


@drawing("trolley_set")
def _trolley_set(out, subject=None):
    run(["-size", "240x240", "xc:none",
          *_trolley(6, 40, 100, 180, "#455A64", "#37474F"),
          *_trolley(96, 80, 82, 140, "#546E7A", "#455A64"),
          *_trolley(166, 116, 66, 104, "#78909C", "#607D8B"),
          f"png:{out}"])


@drawing("travel_backpack")
def _travel_backpack(out, subject=None):
    run(["-size", "200x240", "xc:none",
          # the carry loop, the body with its zip around, the front pocket and straps
          "-fill", "none", "-stroke", "#263238", "-strokewidth", "8",
          "-draw", "roundrectangle 82,2 118,30 10,10",
          "-fill", "#00695C", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 24,20 176,232 28,28",
          "-fill", "none", "-stroke", "#E0E0E0", "-strokewidth", "3",
          "-draw", "roundrectangle 36,32 164,220 22,22",
          "-fill", "#00897B", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 46,120 154,212 16,16",
          "-stroke", "#E0E0E0", "-strokewidth", "3", "-draw", "line 58,136 142,136",
          "-fill", "#FFB300", "-stroke", "none", "-draw", "roundrectangle 134,130 146,148 3,3",
          "-draw", "roundrectangle 150,40 160,60 3,3",
          "-fill", "#263238", "-draw", "roundrectangle 8,70 28,200 8,8",
          "-draw", "roundrectangle 172,70 192,200 8,8",
          f"png:{out}"])


@drawing("garment_bag")
def _garment_bag(out, subject=None):
    run(["-size", "180x260", "xc:none",
          # the hanger hook, the long bag folded in half with its handle, the zip and window
          "-fill", "none", "-stroke", "#616161", "-strokewidth", "6",
          "-draw", "path 'M 90,40 L 90,22 Q 90,6 104,8 Q 114,12 110,22'",
          "-fill", "#37474F", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "polygon 90,34 20,60 16,250 164,250 160,60",
          "-fill", "none", "-stroke", "#B0BEC5", "-strokewidth", "3",
          "-draw", "line 90,40 90,246",
          "-fill", "#90A4AE80", "-stroke", "#B0BEC5", "-strokewidth", "2",
          "-draw", "roundrectangle 30,80 80,140 6,6",
          "-fill", "none", "-stroke", "#1B1B1B", "-strokewidth", "8",
          "-draw", "roundrectangle 70,150 110,190 8,8",
          "-fill", "#FFB300", "-stroke", "none", "-draw", "roundrectangle 86,60 94,74 2,2",
          f"png:{out}"])


@drawing("canvas_duffel")
def _canvas_duffel(out, subject=None):
    run(["-size", "240x200", "xc:none",
          # leather handles, the canvas body, leather ends and straps, the zip
          "-fill", "none", "-stroke", "#6D4C41", "-strokewidth", "10",
          "-draw", "path 'M 80,80 Q 80,20 120,20 Q 160,20 160,80'",
          "-fill", "#C8B88A", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 10,70 230,190 40,40",
          "-fill", "#8D6E63", "-draw", "path 'M 10,110 Q 10,70 50,70 L 50,190 Q 10,190 10,150 Z'",
          "-draw", "path 'M 230,110 Q 230,70 190,70 L 190,190 Q 230,190 230,150 Z'",
          "-fill", "#8D6E63", "-stroke", "none", "-draw", "rectangle 74,70 88,190",
          "-draw", "rectangle 152,70 166,190",
          "-stroke", "#5D4037", "-strokewidth", "3", "-draw", "line 50,82 190,82",
          "-fill", "#BDBDBD", "-stroke", "none", "-draw", "roundrectangle 170,78 180,94 2,2",
          f"png:{out}"])


# ---------------------------------------------------------------------------- office

@drawing("ballpoint_pens")
def _ballpoint_pens(out, subject=None):
    draw = []
    for i, angle in enumerate((-24, -12, 0, 12, 24)):
        pen = f"translate 120,214 rotate {angle}"
        draw += ["-fill", "#1E4FA8", "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"{pen} roundrectangle -9,-196 9,-40 4,4",
                 "-fill", "#E3EAF5", "-draw", f"{pen} polygon -9,-40 9,-40 3,-14 -3,-14",
                 "-fill", "#3A3F47", "-draw", f"{pen} polygon -3,-14 3,-14 0,-4",
                 "-fill", "#0D2F6E", "-draw", f"{pen} roundrectangle -10,-204 10,-186 4,4",
                 "-fill", "#C0C6CE", "-draw", f"{pen} roundrectangle 8,-192 14,-120 2,2"]
    run(["-size", "240x240", "xc:none", *draw, *_badge("10", 204, 204), f"png:{out}"])


def _pencil(x, y, height, colour, tip="#F2C79B", lead="#333333", width=22):
    half = width // 2
    return ["-fill", colour, "-stroke", OUTLINE, "-strokewidth", "3",
            "-draw", f"rectangle {x - half},{y} {x + half},{y + height}",
            "-fill", tip, "-draw", f"polygon {x - half},{y} {x + half},{y} {x},{y - 30}",
            "-fill", lead, "-stroke", "none",
            "-draw", f"polygon {x - 4},{y - 18} {x + 4},{y - 18} {x},{y - 30}",
            "-stroke", "#00000040", "-strokewidth", "2",
            "-draw", f"line {x - half // 3},{y + 4} {x - half // 3},{y + height}",
            "-draw", f"line {x + half // 3},{y + 4} {x + half // 3},{y + height}"]


@drawing("pencil_box")
def _pencil_box(out, subject=None):
    draw = []
    for i in range(6):
        x = 40 + i * 32
        draw += _pencil(x, 50 + (i % 2) * 14, 150, "#F9C80E")
    run(["-size", "240x250", "xc:none", *draw,
          # the open box the pencils stand in
          "-fill", "#2E7D32", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 12,120 228,240 6,6",
          "-fill", "#FFFFFF", "-stroke", "none", "-draw", "roundrectangle 30,150 130,176 4,4",
          "-fill", "#1B5E20", "-draw", "rectangle 12,200 228,206",
          "-fill", "#333333", "-font", FONT, "-pointsize", "22", "-gravity", "northwest",
          "-annotate", "+54+150", "HB",
          f"png:{out}"])


@drawing("crayon_box")
def _crayon_box(out, subject=None):
    colours = ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA", "#6D4C41"]
    draw = []
    for i, colour in enumerate(colours):
        x = 36 + i * 28
        top = 40 + (i % 3) * 12
        draw += ["-fill", colour, "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"rectangle {x - 11},{top + 20} {x + 11},{top + 140}",
                 "-draw", f"polygon {x - 11},{top + 22} {x + 11},{top + 22} {x + 5},{top} "
                          f"{x - 5},{top}",
                 "-stroke", "#00000060", "-strokewidth", "3",
                 "-draw", f"line {x - 11},{top + 34} {x + 11},{top + 34}",
                 "-draw", f"line {x - 11},{top + 40} {x + 11},{top + 40}"]
    run(["-size", "240x240", "xc:none", *draw,
          # the box, its window flap and the count
          "-fill", "#FFCA28", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "polygon 10,110 230,110 222,236 18,236",
          "-fill", "#2E7D32", "-draw", "polygon 10,110 230,110 226,150 14,150",
          "-fill", "#2E7D32", "-stroke", "none", "-font", FONT, "-pointsize", "44",
          "-gravity", "northwest", "-annotate", "+92+170", "24",
          f"png:{out}"])


@drawing("erasers", "office/eraser.png")
def _erasers(out, subject=None):
    _row(out, CLIPART / "office/eraser.png", 3, "150x110", (40, 48), hues=[0, 90, -70])


@drawing("paper_clips")
def _paper_clips(out, subject=None):
    clips = []
    for x, y, angle in ((50, 60, -30), (110, 50, 10), (170, 64, 40), (80, 96, 70), (150, 100, -60)):
        clip = f"translate {x},{y} rotate {angle}"
        # the wire's three loops, each a little inside the last
        clips += ["-fill", "none", "-stroke", "#5F6B78", "-strokewidth", "7",
                  "-draw", f"{clip} roundrectangle -16,-50 16,50 16,16",
                  "-draw", f"{clip} roundrectangle -10,-38 10,42 10,10",
                  "-stroke", "#CFD8DC", "-strokewidth", "3",
                  "-draw", f"{clip} roundrectangle -16,-50 16,50 16,16",
                  "-draw", f"{clip} roundrectangle -10,-38 10,42 10,10"]
    run(["-size", "240x240", "xc:none", *clips,
          # the small box they come in
          "-fill", "#1E88E5", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "polygon 20,130 220,130 206,234 34,234",
          "-fill", "#64B5F6", "-draw", "polygon 20,130 220,130 210,150 30,150",
          "-fill", "none", "-stroke", "#FFFFFF", "-strokewidth", "5",
          "-draw", "roundrectangle 104,166 136,220 16,16",
          "-draw", "roundrectangle 110,176 130,214 10,10",
          f"png:{out}"])


@drawing("push_pins")
def _push_pins(out, subject=None):
    draw = []
    for x, y, angle, colour in ((60, 70, -30, "#E53935"), (150, 60, 25, "#1E88E5"),
                                (100, 130, -5, "#FDD835"), (186, 140, 40, "#43A047"),
                                (40, 160, -55, "#8E24AA"), (140, 190, 65, "#FB8C00")):
        pin = f"translate {x},{y} rotate {angle}"
        draw += ["-fill", "#B0BEC5", "-stroke", "#546E7A", "-strokewidth", "2",
                 "-draw", f"{pin} polygon -3,10 3,10 0,44",
                 "-fill", colour, "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"{pin} roundrectangle -20,-30 20,-20 5,5",
                 "-draw", f"{pin} polygon -10,-20 10,-20 7,0 -7,0",
                 "-draw", f"{pin} roundrectangle -16,0 16,10 4,4",
                 "-stroke", "none", "-fill", "#FFFFFF80",
                 "-draw", f"{pin} rectangle -14,-28 -6,-22"]
    run(["-size", "240x240", "xc:none", *draw, f"png:{out}"])


@drawing("folders", "office/folder_01.png")
def _folders(out, subject=None):
    _row(out, CLIPART / "office/folder_01.png", 3, "170x130", (28, 34),
         hues=[0, 40, -40], badge=("10", 210, 204), size="240x240")


def _envelope(x, y, w, h):
    return ["-fill", "#FFFFFF", "-stroke", "#5F6B78", "-strokewidth", "3",
            "-draw", f"rectangle {x},{y} {x + w},{y + h}",
            "-fill", "#F1F3F5",
            "-draw", f"polygon {x},{y} {x + w},{y} {x + w // 2},{y + h * 3 // 5}",
            "-fill", "none", "-draw", f"line {x},{y + h} {x + w * 2 // 5},{y + h * 2 // 5}",
            "-draw", f"line {x + w},{y + h} {x + w * 3 // 5},{y + h * 2 // 5}"]


@drawing("envelopes")
def _envelopes(out, subject=None):
    draw = []
    for i in range(4, -1, -1):
        draw += _envelope(10 + i * 8, 30 + i * 16, 190, 110)
    run(["-size", "240x240", "xc:none", *draw, *_badge("50", 200, 200), f"png:{out}"])


@drawing("copy_paper_ream")
def _copy_paper_ream(out, subject=None):
    lines = []
    for y in range(54, 72, 4):
        lines += ["-draw", f"line 22,{y} 200,{y}"]
    run(["-size", "240x220", "xc:none",
          # a ream seen from above and in front: the wrapper, its band, sheets fanned on top
          "-fill", "#FFFFFF", "-stroke", "#5F6B78", "-strokewidth", "3",
          "-draw", "polygon 20,70 60,30 230,30 190,70",
          "-fill", "#E3F2FD", "-draw", "polygon 20,70 190,70 190,200 20,200",
          "-fill", "#CFE3F5", "-draw", "polygon 190,70 230,30 230,160 190,200",
          "-fill", "#1565C0", "-stroke", "none", "-draw", "polygon 20,110 190,110 190,160 20,160",
          "-fill", "#0D47A1", "-draw", "polygon 190,110 230,70 230,120 190,160",
          "-fill", "#FFFFFF", "-draw", "roundrectangle 60,120 150,150 6,6",
          "-fill", "#FFFFFF", "-stroke", "#8A96A3", "-strokewidth", "2",
          "-draw", "polygon 50,40 80,10 220,16 190,46",
          "-draw", "polygon 40,52 66,22 214,26 188,56",
          f"png:{out}"])


@drawing("sticky_notes")
def _sticky_notes(out, subject=None):
    draw = []
    for x, y, colour, shade in ((100, 10, "#F48FB1", "#C2185B"), (10, 60, "#81D4FA", "#0277BD"),
                                (120, 110, "#A5D6A7", "#2E7D32"), (40, 120, "#FFF176", "#F9A825")):
        for k in range(3, 0, -1):
            draw += ["-fill", colour, "-stroke", shade, "-strokewidth", "2",
                     "-draw", f"rectangle {x + k * 3},{y + k * 3} "
                              f"{x + 106 + k * 3},{y + 106 + k * 3}"]
        draw += ["-fill", colour, "-stroke", shade, "-strokewidth", "3",
                 "-draw", f"polygon {x},{y} {x + 106},{y} {x + 106},{y + 80} {x + 80},{y + 106} "
                          f"{x},{y + 106}",
                 "-fill", shade + "60", "-stroke", "none",
                 "-draw", f"polygon {x + 106},{y + 80} {x + 80},{y + 106} {x + 84},{y + 84}"]
    run(["-size", "240x240", "xc:none", *draw, f"png:{out}"])


@drawing("scientific_calculator")
def _scientific_calculator(out, subject=None):
    keys = []
    for row in range(5):  # the function keys: small and dark
        for col in range(6):
            x, y = 28 + col * 24, 102 + row * 16
            keys += ["-fill", "#546E7A" if row else "#8E24AA",
                     "-draw", f"roundrectangle {x},{y} {x + 18},{y + 10} 3,3"]
    for row in range(4):  # the digit keys: bigger and light
        for col in range(5):
            x, y = 28 + col * 29, 190 + row * 24
            colour = "#ECEFF1" if col < 3 else ("#FF7043" if row == 0 else "#B0BEC5")
            keys += ["-fill", colour, "-draw", f"roundrectangle {x},{y} {x + 23},{y + 18} 4,4"]
    run(["-size", "200x300", "xc:none",
          "-fill", "#263238", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 14,6 186,292 18,18",
          "-fill", "#B8C9A5", "-stroke", "#111111", "-strokewidth", "3",
          "-draw", "roundrectangle 28,22 172,82 6,6",
          "-fill", "#37474F", "-stroke", "none",
          "-draw", "rectangle 40,36 120,44", "-draw", "rectangle 100,58 160,72",
          *keys, f"png:{out}"])


@drawing("heavy_stapler")
def _heavy_stapler(out, subject=None):
    run(["-size", "260x180", "xc:none",
          # the base, the tall hinge block, the long lever arm and its rubber grip
          "-fill", "#263238", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 6,140 254,172 10,10",
          "-fill", "#37474F", "-draw", "roundrectangle 200,60 250,146 8,8",
          "-fill", "#B0BEC5", "-draw", "polygon 20,100 240,40 248,70 30,126",
          "-fill", "#C62828", "-draw", "path 'M 14,88 Q 10,70 30,66 L 200,26 Q 226,22 240,40 "
                                       "L 250,60 L 20,112 Q 8,108 14,88 Z'",
          "-fill", "#90A4AE", "-draw", "roundrectangle 20,126 60,142 3,3",
          "-fill", "#FFFFFF50", "-stroke", "none", "-draw", "polygon 36,74 196,36 200,44 40,82",
          f"png:{out}"])


# ---------------------------------------------------------------------------- sport

def _ball(out, radius, base, pattern, outline=OUTLINE):
    """A ball: `pattern` drawn over the `base` colour, cut to the circle, outlined."""
    side = 2 * radius + 8
    c = side // 2
    with tempfile.TemporaryDirectory() as folder:
        tmp = pathlib.Path(folder)
        face, mask = tmp / "face.png", tmp / "mask.png"
        run(["-size", f"{side}x{side}", f"xc:{base}", *pattern, f"png:{face}"])
        run(["-size", f"{side}x{side}", "xc:black", "-fill", "white",
              "-draw", f"circle {c},{c} {c + radius},{c}", f"png:{mask}"])
        run([str(face), str(mask), "-alpha", "off", "-compose", "CopyOpacity", "-composite",
              "-compose", "over", "-fill", "none", "-stroke", outline, "-strokewidth", "5",
              "-draw", f"circle {c},{c} {c + radius - 2},{c}",
              "-stroke", "none", "-fill", "#FFFFFF50",
              "-draw", f"ellipse {c - radius // 3},{c - radius // 2} "
                       f"{radius // 4},{radius // 7} 0,360",
              f"png:{out}"])


@drawing("volleyball")
def _volleyball(out, subject=None):
    _ball(out, 110, "#FFFFFF", [
        # the ball's panels: two curved bands across it and the seams between the panels
        "-fill", "#FFC107", "-stroke", OUTLINE, "-strokewidth", "3",
        "-draw", "path 'M -10,70 Q 118,130 250,60 L 250,110 Q 118,180 -10,120 Z'",
        "-fill", "#1E5AA8",
        "-draw", "path 'M -10,150 Q 118,210 250,140 L 250,190 Q 118,260 -10,200 Z'",
        "-fill", "#1E5AA8",
        "-draw", "path 'M 80,-10 Q 40,30 70,90 L 110,100 Q 80,40 130,-10 Z'"])


@drawing("handball", "recreation/sports/handball_ball_brice_boye_01.png")
def _handball(out, subject=None):
    # the panelled leather ball, its panels red as on a match handball rather than the
    # black and white of a football
    with tempfile.TemporaryDirectory() as folder:
        seams = pathlib.Path(folder) / "seams.png"
        fit(CLIPART / "recreation/sports/handball_ball_brice_boye_01.png", "230x230", seams,
            centred=False)
        _compose(out, "232x232", [(seams, 0, 0)],
                 before=["-fill", "#D32F2F", "-draw", "circle 115,115 115,6"],
                 after=["-fill", "#FFFFFF60", "-draw", "ellipse 80,60 30,16 0,360"])


@drawing("rugby_ball")
def _rugby_ball(out, subject=None):
    stitches = []
    for x in range(90, 160, 12):
        stitches += ["-draw", f"line {x},{66} {x},{82}"]
    run(["-size", "240x150", "xc:none",
          "-fill", "#FAFAFA", "-stroke", OUTLINE, "-strokewidth", "5",
          "-draw", "ellipse 120,75 112,66 0,360",
          "-fill", "#1E5AA8", "-stroke", "none",
          "-draw", "ellipse 40,75 9,48 0,360", "-draw", "ellipse 200,75 9,48 0,360",
          "-fill", "none", "-stroke", "#9AA4AF", "-strokewidth", "3",
          "-draw", "ellipse 120,75 112,22 0,360",
          "-stroke", "#7A4A1E", "-strokewidth", "4", "-draw", "line 86,74 154,74", *stitches,
          f"png:{out}"])


@drawing("pool_balls")
def _pool_balls(out, subject=None):
    colours = ["#FDD835", "#1E5AA8", "#D32F2F", "#6A1B9A", "#FB8C00", "#2E7D32", "#7B1F1F",
               "#111111", "#FDD835", "#1E5AA8", "#D32F2F", "#6A1B9A", "#FB8C00", "#2E7D32",
               "#7B1F1F"]
    balls, i = [], 0
    for row in range(5):
        for col in range(row + 1):
            x = 120 + (col - row / 2) * 40
            y = 40 + row * 35
            colour = colours[i]
            striped = i >= 8
            i += 1
            balls += ["-fill", "white" if striped else colour, "-stroke", "#212121",
                      "-strokewidth", "2", "-draw", f"circle {x:.0f},{y} {x + 19:.0f},{y}"]
            if striped:
                balls += ["-fill", colour, "-stroke", "none",
                          "-draw", f"rectangle {x - 16:.0f},{y - 9} {x + 16:.0f},{y + 9}"]
            balls += ["-fill", "white", "-stroke", "none",
                      "-draw", f"circle {x:.0f},{y} {x + 7:.0f},{y}"]
    run(["-size", "240x230", "xc:none",
          # the wooden triangle rack round the balls
          "-fill", "none", "-stroke", "#8D5A2B", "-strokewidth", "12",
          "-draw", "polygon 120,4 230,200 10,200",
          *balls, f"png:{out}"])


@drawing("binoculars")
def _binoculars(out, subject=None):
    def barrel(x):
        return ["-fill", "#263238", "-stroke", OUTLINE, "-strokewidth", "4",
                "-draw", f"roundrectangle {x},{40} {x + 70},{150} 14,14",
                "-fill", "#37474F", "-draw", f"roundrectangle {x - 6},{140} {x + 76},{210} 12,12",
                "-fill", "#1A237E", "-draw", f"ellipse {x + 35},{206} 34,12 0,360",
                "-fill", "#7986CB", "-stroke", "none",
                "-draw", f"ellipse {x + 28},{204} 12,5 0,360",
                "-fill", "#455A64", "-draw", f"roundrectangle {x + 8},{20} {x + 62},{46} 8,8",
                "-stroke", "#000000", "-strokewidth", "2",
                *sum((["-draw", f"line {x + 6},{y} {x + 64},{y}"] for y in range(64, 130, 10)), [])]
    run(["-size", "240x230", "xc:none", *barrel(10), *barrel(160),
          # the hinge bridge and the focus wheel between the barrels
          "-fill", "#455A64", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 76,70 164,110 10,10",
          "-fill", "#90A4AE", "-draw", "roundrectangle 104,40 136,74 6,6",
          f"png:{out}"])


# ---------------------------------------------------------------------------- tools

@drawing("screwdriver_set")
def _screwdriver_set(out, subject=None):
    draw = []
    for i, (colour, length) in enumerate((("#D32F2F", 150), ("#FBC02D", 130), ("#1E88E5", 112),
                                          ("#D32F2F", 150), ("#FBC02D", 130), ("#1E88E5", 112))):
        x = 24 + i * 38
        flat = i < 3
        draw += ["-fill", "#B0BEC5", "-stroke", "#546E7A", "-strokewidth", "2",
                 "-draw", f"rectangle {x - 4},{96} {x + 4},{96 + length}",
                 "-fill", "#78909C",
                 "-draw", (f"rectangle {x - 7},{86 + length} {x + 7},{96 + length}" if flat
                           else f"polygon {x - 6},{86 + length} {x + 6},{86 + length} "
                                f"{x},{100 + length}"),
                 "-fill", colour, "-stroke", OUTLINE, "-strokewidth", "3",
                 "-draw", f"roundrectangle {x - 15},{6} {x + 15},{100} 12,12",
                 "-fill", "#212121", "-stroke", "none",
                 "-draw", f"roundrectangle {x - 15},{68} {x + 15},{80} 3,3",
                 "-fill", "#FFFFFF60", "-draw", f"rectangle {x - 9},{14} {x - 4},{62}"]
    run(["-size", "240x260", "xc:none", *draw, f"png:{out}"])


@drawing("cordless_drill")
def _cordless_drill(out, subject=None):
    run(["-size", "260x260", "xc:none",
          # the bit and chuck, the motor body, the grip, the battery pack under it
          "-fill", "#B0BEC5", "-stroke", "#546E7A", "-strokewidth", "2",
          "-draw", "polygon 2,78 44,72 44,88 2,84",
          "-fill", "#37474F", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 36,56 76,104 6,6",
          "-fill", "#F57C00", "-draw", "roundrectangle 70,34 230,122 30,30",
          "-fill", "#263238", "-draw", "roundrectangle 184,48 222,108 14,14",
          "-fill", "#F57C00", "-draw", "polygon 118,112 176,112 168,206 126,206",
          "-fill", "#263238", "-draw", "polygon 130,130 164,130 160,196 134,196",
          "-fill", "#212121", "-draw", "roundrectangle 104,118 122,150 6,6",
          "-fill", "#37474F", "-draw", "roundrectangle 90,200 206,252 10,10",
          "-fill", "#76FF03", "-stroke", "none",
          "-draw", "rectangle 110,224 124,232", "-draw", "rectangle 130,224 144,232",
          "-draw", "rectangle 150,224 164,232",
          "-fill", "#FFFFFF50", "-draw", "roundrectangle 84,44 180,58 6,6",
          f"png:{out}"])


@drawing("adjustable_wrench")
def _adjustable_wrench(out, subject=None):
    run(["-size", "260x200", "xc:none",
          "-draw", "translate 130,100 rotate -35 "
                   "fill '#9AA4AF' stroke '#3A3F47' stroke-width 4 "
                   # the handle with its hanging hole
                   "roundrectangle -20,-14 124,14 12,12 "
                   "fill white circle 104,0 112,0 "
                   # the head: a fixed jaw, the moving jaw and the worm screw between them
                   "fill '#B0BEC5' path 'M -30,-34 L -96,-34 Q -120,-34 -120,-10 L -96,-10 "
                   "L -96,10 L -120,10 Q -120,34 -96,40 L -30,40 Q -10,30 -10,0 "
                   "Q -10,-24 -30,-34 Z' "
                   "fill '#78909C' rectangle -100,-2 -40,8 "
                   "fill '#546E7A' roundrectangle -70,14 -40,34 4,4",
          "-stroke", "#263238", "-strokewidth", "2",
          f"png:{out}"])


# ---------------------------------------------------------------------------- clocks

def _dial(cx, cy, r, face="#FAFAFA", hands="#212121", ticks="#37474F"):
    draw = ["-fill", face, "-stroke", "#3A3F47", "-strokewidth", "3",
            "-draw", f"circle {cx},{cy} {cx + r},{cy}", "-stroke", ticks, "-strokewidth", "3"]
    for hour in range(12):
        a = math.radians(hour * 30)
        inner = r * (0.74 if hour % 3 == 0 else 0.82)
        draw += ["-draw", f"line {cx + inner * math.sin(a):.0f},{cy - inner * math.cos(a):.0f} "
                          f"{cx + r * 0.9 * math.sin(a):.0f},{cy - r * 0.9 * math.cos(a):.0f}"]
    return [*draw, "-stroke", hands, "-strokewidth", "5",
            "-draw", f"line {cx},{cy} {cx - r * 0.35:.0f},{cy - r * 0.35:.0f}",
            "-strokewidth", "3", "-draw", f"line {cx},{cy} {cx + r * 0.2:.0f},{cy - r * 0.65:.0f}",
            "-stroke", "#D32F2F", "-strokewidth", "2",
            "-draw", f"line {cx},{cy} {cx + r * 0.6:.0f},{cy + r * 0.3:.0f}",
            "-stroke", "none", "-fill", hands, "-draw", f"circle {cx},{cy} {cx + 5},{cy}"]


@drawing("wristwatch")
def _wristwatch(out, subject=None):
    links = []
    for y in list(range(4, 64, 14)) + list(range(178, 240, 14)):
        links += ["-draw", f"roundrectangle 84,{y} 156,{y + 12} 3,3"]
    run(["-size", "240x240", "xc:none",
          # the steel bracelet above and below, the case, the crown and the dial
          "-fill", "#C5CDD6", "-stroke", "#5F6B78", "-strokewidth", "2", *links,
          "-fill", "#AEB8C2", "-stroke", "#3A3F47", "-strokewidth", "4",
          "-draw", "circle 120,120 120,44",
          "-fill", "#8A96A3", "-draw", "roundrectangle 192,110 208,130 3,3",
          *_dial(120, 120, 62, face="#1C2E4A", hands="#ECEFF1", ticks="#ECEFF1"),
          f"png:{out}"])


@drawing("pocket_watch")
def _pocket_watch(out, subject=None):
    chain = _chain(70, 60, 60, 50, 12, "#F2C230", "#A87B00", 180, 330, 8)
    run(["-size", "240x260", "xc:none", *chain,
          # the bow and crown on top, the gold case, the white enamel dial
          "-fill", "none", "-stroke", "#A87B00", "-strokewidth", "8",
          "-draw", "circle 130,34 130,18",
          "-fill", "#E0A800", "-stroke", "#7A5A00", "-strokewidth", "3",
          "-draw", "roundrectangle 116,46 144,70 5,5",
          "-fill", "#F2C230", "-stroke", "#7A5A00", "-strokewidth", "4",
          "-draw", "circle 130,160 130,66",
          *_dial(130, 160, 80, face="#FFFDF5"),
          f"png:{out}"])


@drawing("kids_alarm_clock")
def _kids_alarm_clock(out, subject=None):
    run(["-size", "240x250", "xc:none",
          # bells, hammer, feet, the body, a smiling dial with coloured hours
          "-fill", "#FDD835", "-stroke", "#3A3F47", "-strokewidth", "4",
          "-draw", "path 'M 22,78 A 40,40 0 0 1 86,30 Z'",
          "-draw", "path 'M 154,30 A 40,40 0 0 1 218,78 Z'",
          "-stroke", "#3A3F47", "-strokewidth", "6", "-draw", "line 120,24 120,40",
          "-draw", "line 60,200 40,236", "-draw", "line 180,200 200,236",
          "-fill", "#E91E63", "-strokewidth", "4", "-draw", "circle 120,130 120,38",
          *_dial(120, 130, 72, face="#FFFFFF", hands="#1E88E5", ticks="#43A047"),
          "-fill", "none", "-stroke", "#FB8C00", "-strokewidth", "4",
          "-draw", "arc 92,140 148,186 20,160",
          "-stroke", "none", "-fill", "#1E88E5",
          "-draw", "circle 96,104 96,98", "-draw", "circle 144,104 144,98",
          f"png:{out}"])


# ---------------------------------------------------------------------------- instruments

@drawing("orff_xylophone")
def _orff_xylophone(out, subject=None):
    bars = []
    for i in range(10):
        x = 20 + i * 21
        length = 130 - i * 7
        top = 70 + (130 - length) // 2
        bars += ["-fill", "#D9A066", "-stroke", "#7A4A1E", "-strokewidth", "2",
                 "-draw", f"roundrectangle {x},{top} {x + 17},{top + length} 3,3",
                 "-fill", "#5D3A1A", "-stroke", "none",
                 "-draw", f"circle {x + 8},{top + 12} {x + 10},{top + 12}",
                 "-draw", f"circle {x + 8},{top + length - 12} {x + 10},{top + length - 12}"]
    run(["-size", "250x240", "xc:none",
          # the trapezoid resonator box, the rosewood bars on it, two felt mallets
          "-fill", "#A0652E", "-stroke", "#5D3A1A", "-strokewidth", "4",
          "-draw", "polygon 10,60 240,90 240,180 10,210",
          "-fill", "#8A5526", "-draw", "polygon 10,210 240,180 240,196 10,228",
          *bars,
          "-stroke", "#8D6E63", "-strokewidth", "6", "-draw", "line 60,40 200,10",
          "-draw", "line 80,56 220,30",
          "-stroke", "none", "-fill", "#5C6BC0",
          "-draw", "circle 54,42 54,30", "-draw", "circle 74,58 74,46",
          f"png:{out}"])


@drawing("digital_piano")
def _digital_piano(out, subject=None):
    keys = []
    for i in range(15):
        x = 16 + i * 14
        keys += ["-fill", "white", "-stroke", "#555555", "-strokewidth", "1",
                 "-draw", f"rectangle {x},80 {x + 14},130"]
    for i in range(14):
        if i % 7 in (2, 6):
            continue
        x = 16 + i * 14 + 9
        keys += ["-fill", "#111111", "-stroke", "none", "-draw", f"rectangle {x},80 {x + 9},110"]
    run(["-size", "240x240", "xc:none",
          # the slim cabinet with its panel and speakers, the keys, the legs and pedals
          "-fill", "#212121", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "roundrectangle 6,40 234,138 8,8",
          "-fill", "#37474F", "-stroke", "none", "-draw", "rectangle 14,50 226,74",
          "-fill", "#4FC3F7", "-draw", "rectangle 100,56 140,68",
          "-fill", "#616161", "-draw", "circle 40,62 40,56", "-draw", "circle 200,62 200,56",
          *keys,
          "-fill", "#212121", "-stroke", OUTLINE, "-strokewidth", "4",
          "-draw", "rectangle 18,136 34,232", "-draw", "rectangle 206,136 222,232",
          "-draw", "rectangle 34,170 206,182",
          "-fill", "#B0A060", "-draw", "roundrectangle 96,214 114,230 3,3",
          "-draw", "roundrectangle 126,214 144,230 3,3",
          f"png:{out}"])


# ---------------------------------------------------------------------------- music

@drawing("lp_box_set")
def _lp_box_set(out, subject=None):
    covers = ["#C62828", "#1565C0", "#F9A825", "#2E7D32", "#6A1B9A", "#EF6C00", "#00838F",
              "#AD1457", "#4E342E", "#283593", "#9E9D24", "#37474F", "#D84315", "#00695C",
              "#5D4037", "#FFFFFF"]
    grid = []
    for i, colour in enumerate(covers):
        x, y = 26 + (i % 4) * 40, 58 + (i // 4) * 40
        grid += ["-fill", colour, "-stroke", "#9E9E9E", "-strokewidth", "1",
                 "-draw", f"rectangle {x},{y} {x + 34},{y + 34}"]
    spines = []
    for y in range(36, 222, 12):
        spines += ["-draw", f"line 198,{y} 230,{y - 26}"]
    run(["-size", "240x230", "xc:none",
          # the box: its top, its side showing the records' spines, its black front
          "-fill", "#424242", "-stroke", "#111111", "-strokewidth", "3",
          "-draw", "polygon 14,30 46,4 232,4 200,30",
          "-fill", "#303030", "-draw", "polygon 200,30 232,4 232,200 200,226",
          "-stroke", "#8D8D8D", "-strokewidth", "2", *spines,
          "-fill", "#1B1B1B", "-stroke", "#111111", "-strokewidth", "3",
          "-draw", "rectangle 14,30 200,226",
          *grid,
          "-fill", "white", "-stroke", "none", "-font", FONT, "-pointsize", "18",
          "-gravity", "northwest", "-annotate", "+24+34", "THE BEATLES",
          f"png:{out}"])


@drawing("singles_box")
def _singles_box(out, subject=None):
    sleeves = []
    for i, colour in enumerate(("#C62828", "#1565C0", "#F9A825", "#2E7D32", "#6A1B9A")):
        x = 24 + i * 8
        sleeves += ["-fill", colour, "-stroke", "#111111", "-strokewidth", "2",
                    "-draw", f"rectangle {x},{40 - i * 6} {x + 150},{180}"]
    run(["-size", "240x240", "xc:none",
          # a record pulled out of its sleeve behind the rest
          "-fill", "#111111", "-draw", "circle 170,70 170,6",
          "-fill", "none", "-stroke", "#3A3A3A", "-strokewidth", "1",
          "-draw", "circle 170,70 170,18", "-draw", "circle 170,70 170,30",
          "-stroke", "none", "-fill", "#E8C547", "-draw", "circle 170,70 170,52",
          "-fill", "#111111", "-draw", "circle 170,70 170,62",
          *sleeves,
          # the box front
          "-fill", "#B22234", "-stroke", "#5A1018", "-strokewidth", "4",
          "-draw", "polygon 10,110 220,110 220,234 10,234",
          "-fill", "#8E1B2A", "-draw", "polygon 220,110 236,96 236,220 220,234",
          "-fill", "white", "-stroke", "none", "-font", FONT, "-pointsize", "30",
          "-gravity", "northwest", "-annotate", "+24+126", "ELVIS",
          "-pointsize", "22", "-annotate", "+24+170", "10 × 45 rpm",
          f"png:{out}"])


@drawing("ping_pong_set", "recreation/sports/table_tennis_racquets_o_01r.png")
def _ping_pong_set(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        bats = pathlib.Path(folder) / "bats.png"
        fit(CLIPART / "recreation/sports/table_tennis_racquets_o_01r.png", "200x200", bats,
            centred=False)
        balls = []
        for x, y in ((200, 150), (214, 196), (172, 204)):
            balls += ["-fill", "#FF9800", "-stroke", "#B35F00", "-strokewidth", "3",
                      "-draw", f"circle {x},{y} {x + 16},{y}"]
        _compose(out, "240x230", [(bats, 0, 0)], after=balls)


@drawing("dartboard_darts", "recreation/sports/dartboard_ruud_steltenpo_01.png")
def _dartboard_darts(out, subject=None):
    with tempfile.TemporaryDirectory() as folder:
        board = pathlib.Path(folder) / "board.png"
        fit(CLIPART / "recreation/sports/dartboard_ruud_steltenpo_01.png", "200x200", board,
            centred=False)
        darts = []
        for x, y, angle, flight in ((90, 80, 35, "#E53935"), (120, 118, 55, "#1E88E5"),
                                    (70, 130, 20, "#43A047")):
            dart = f"translate {x},{y} rotate {angle}"
            darts += ["-fill", "#B0BEC5", "-stroke", "#37474F", "-strokewidth", "2",
                      "-draw", f"{dart} rectangle 0,-3 50,3",
                      "-fill", "#263238", "-draw", f"{dart} roundrectangle 14,-5 40,5 3,3",
                      "-fill", flight,
                      "-draw", f"{dart} polygon 50,0 78,-16 84,-16 70,0 84,16 78,16"]
        # three darts in the board, three more beside it
        spare = []
        for i, flight in enumerate(("#E53935", "#1E88E5", "#43A047")):
            y = 150 + i * 22
            spare += ["-fill", "#B0BEC5", "-stroke", "#37474F", "-strokewidth", "2",
                      "-draw", f"polygon 150,{y} 176,{y - 2} 176,{y + 2}",
                      "-fill", "#263238", "-draw", f"roundrectangle 176,{y - 5} 206,{y + 5} 3,3",
                      "-fill", flight, "-draw", f"polygon 206,{y} 230,{y - 10} 236,{y - 10} "
                                               f"226,{y} 236,{y + 10} 230,{y + 10}"]
        _compose(out, "240x230", [(board, 0, 0)], after=[*darts, *spare])
