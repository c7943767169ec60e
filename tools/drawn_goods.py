"""Drawings of the goods that the clip art has no close picture of: packaging (bottles, jars,
tubes, boxes, bags) around a piece of subject art as its label, and a few products drawn whole
from shapes (an NVMe SSD, a pregnancy pillow, a mascara, a box set of films).

covers.py adds DRAWINGS to its own, so that a row "draw|<name>" of tools/pictures.tsv draws
one of these; the subject art of the row (or "-" for none) is passed in as `subject`. Every
drawing writes a transparent PNG of at most 260 px on its long side into `out`, which
make_pictures.py trims, fits and quantises like any other picture.
"""

import functools
import math
import pathlib
import subprocess
import tempfile

FONT = "DejaVu-Sans-Bold"


def _run(args):
    result = subprocess.run(["convert", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(result.stderr.strip())


def _fit(subject, box, out):
    """The subject art trimmed and fitted into box (WxH), centred on a transparent canvas."""
    _run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
          "-resize", box, "-gravity", "center", "-extent", box, f"png:{out}"])


def _with_label(subject, box, at, draw, out):
    """Runs the drawing `draw` (a list of convert arguments on a canvas) and lays the subject
    art, fitted into box, at the offset `at` on top of it."""
    if subject is None or not pathlib.Path(subject).is_file():
        _run([*draw, f"png:{out}"])
        return
    with tempfile.TemporaryDirectory() as folder:
        label = pathlib.Path(folder) / "label.png"
        _fit(subject, box, label)
        _run([*draw, str(label), "-gravity", "northwest", "-geometry", at, "-composite",
              f"png:{out}"])


# --- packaging -----------------------------------------------------------------------------

def _perfume(out, subject, glass="#F4A7C3", cap="#C9A227", tall=False):
    """A faceted glass bottle with a gold atomiser (or a screw cap when tall, for a cologne)."""
    if tall:
        body = ["-fill", glass, "-stroke", "#7A6A50", "-strokewidth", "3",
                "-draw", "roundrectangle 50,70 190,252 18,18",
                "-fill", "#FFFFFF55", "-stroke", "none", "-draw", "roundrectangle 60,80 76,240 6,6",
                "-fill", cap, "-stroke", "#7A6A50", "-strokewidth", "3",
                "-draw", "roundrectangle 92,14 148,52 6,6",
                "-fill", "#DDD6C4", "-draw", "rectangle 100,50 140,72"]
        return _with_label(subject, "100x100", "+70+120",
                           ["-size", "240x260", "xc:none", *body,
                            "-fill", "#FFFFFFCC", "-stroke", "none",
                            "-draw", "roundrectangle 64,112 176,228 10,10"], out)
    body = ["-fill", glass, "-stroke", "#9C4A6A", "-strokewidth", "3",
            "-draw", "polygon 44,96 196,96 214,132 214,236 196,254 44,254 26,236 26,132",
            "-fill", "#FFFFFF66", "-stroke", "none", "-draw", "polygon 40,132 56,110 56,236 40,226",
            "-fill", cap, "-stroke", "#7A5E10", "-strokewidth", "3",
            "-draw", "rectangle 96,58 144,96",
            "-fill", "#2B2B2B", "-draw", "roundrectangle 106,20 134,58 6,6",
            "-fill", "#2B2B2B", "-draw", "rectangle 134,32 156,40"]
    return _with_label(subject, "110x110", "+65+126",
                       ["-size", "240x260", "xc:none", *body], out)


def _spray(out, subject, liquid="#F8C8D8", cap="#FFFFFF"):
    """A tall clear spray bottle of a toner, its liquid tinted, its label the subject art."""
    return _with_label(subject, "90x90", "+75+130",
                       ["-size", "240x260", "xc:none",
                        "-fill", "#E6EEF2", "-stroke", "#6A7A86", "-strokewidth", "3",
                        "-draw", "roundrectangle 70,70 170,254 20,20",
                        "-stroke", "none", "-fill", liquid,
                        "-draw", "roundrectangle 73,110 167,251 18,18",
                        "-fill", "#FFFFFF", "-stroke", "#6A7A86", "-strokewidth", "2",
                        "-draw", "roundrectangle 78,122 162,226 8,8",
                        "-fill", cap, "-stroke", "#6A7A86", "-strokewidth", "3",
                        "-draw", "roundrectangle 96,36 144,72 6,6",
                        "-fill", "#6A7A86", "-stroke", "none",
                        "-draw", "roundrectangle 104,10 150,36 6,6",
                        "-draw", "rectangle 150,16 166,24"], out)


def _dropper(out, subject=None):
    """A small amber bottle of oil with a dropper cap and a drop on its label."""
    _run(["-size", "240x260", "xc:none",
          "-fill", "#9A5B13", "-stroke", "#5C3608", "-strokewidth", "3",
          "-draw", "roundrectangle 62,104 178,254 22,22",
          "-fill", "#FFFFFF44", "-stroke", "none", "-draw", "roundrectangle 72,116 86,240 6,6",
          "-fill", "#F5EBD0", "-draw", "roundrectangle 78,150 162,230 6,6",
          "-fill", "#E0A526", "-draw", "path 'M 120,160 C 104,186 100,196 100,204 "
                                       "A 20,20 0 0 0 140,204 C 140,196 136,186 120,160 Z'",
          "-fill", "#1E1E1E", "-draw", "roundrectangle 88,70 152,106 6,6",
          "-draw", "roundrectangle 100,14 140,76 18,18",
          f"png:{out}"])


def _oil_jug(out, subject=None):
    """A plastic jug of motor oil with its handle, spout and a grade label."""
    _run(["-size", "240x260", "xc:none",
          "-fill", "#1E5AA8", "-stroke", "#0D2D57", "-strokewidth", "3",
          "-draw", "path 'M 40,80 L 140,80 L 200,120 L 200,250 L 40,250 Z'",
          "-fill", "none", "-strokewidth", "16", "-stroke", "#1E5AA8",
          "-draw", "path 'M 150,92 L 192,120 L 192,170'",
          "-strokewidth", "3", "-stroke", "#0D2D57", "-fill", "#F2C94C",
          "-draw", "roundrectangle 44,46 88,82 4,4",
          "-fill", "#F2C94C", "-draw", "rectangle 52,140 176,226",
          "-fill", "#1F2A37", "-stroke", "none", "-font", FONT, "-pointsize", "30",
          "-gravity", "northwest", "-annotate", "+60+150", "5W-30",
          "-fill", "#B3261E", "-draw", "path 'M 114,192 C 104,206 102,210 102,214 "
                                       "A 12,12 0 0 0 126,214 C 126,210 124,206 114,192 Z'",
          f"png:{out}"])


def _pump(out, subject, body="#FFFFFF", pump="#E9E9E9", tall=True, line="#6E6E6E"):
    """A pump bottle of lotion or soap, its label the subject art."""
    top = 78 if tall else 120
    return _with_label(subject, "96x96", f"+72+{top + 60}",
                       ["-size", "240x260", "xc:none",
                        "-fill", body, "-stroke", line, "-strokewidth", "4",
                        "-draw", f"roundrectangle 62,{top} 178,254 26,26",
                        "-fill", pump, "-draw", f"rectangle 100,{top - 26} 140,{top}",
                        "-draw", f"rectangle 112,{top - 50} 128,{top - 26}",
                        "-draw", f"roundrectangle 96,{top - 64} 176,{top - 48} 6,6",
                        "-stroke", "none", "-fill", "#FFFFFF55",
                        "-draw", f"roundrectangle 72,{top + 16} 84,240 5,5"], out)


def _tube(out, subject, colour="#F7D6E0", cap="#C2185B"):
    """A squeeze tube of cream standing on its cap, its label the subject art."""
    return _with_label(subject, "92x92", "+74+88",
                       ["-size", "240x260", "xc:none",
                        "-fill", colour, "-stroke", "#7A6A70", "-strokewidth", "3",
                        "-draw", "path 'M 54,20 L 186,20 L 170,196 L 70,196 Z'",
                        "-fill", "#00000022", "-stroke", "none",
                        "-draw", "rectangle 54,20 186,36",
                        "-stroke", "#7A6A70", "-strokewidth", "2",
                        "-draw", "line 58,30 182,30",
                        "-fill", cap, "-stroke", "#4A2A34", "-strokewidth", "3",
                        "-draw", "roundrectangle 82,194 158,250 8,8"], out)


def _jar(out, subject, glass="#E8A33C", lid="#8A5A2B", label="#FFF6DA", wide=False):
    """A glass jar with a screw lid and a round label of the subject art."""
    left, right = (36, 204) if wide else (56, 184)
    return _with_label(subject, "100x90", "+70+126",
                       ["-size", "240x260", "xc:none",
                        "-fill", glass, "-stroke", "#5C3A14", "-strokewidth", "3",
                        "-draw", f"roundrectangle {left},80 {right},254 26,26",
                        "-fill", lid, "-draw", f"roundrectangle {left + 8},44 {right - 8},86 8,8",
                        "-stroke", "#00000040", "-strokewidth", "2",
                        *[arg for x in range(left + 18, right - 12, 12)
                          for arg in ("-draw", f"line {x},50 {x},80")],
                        "-stroke", "#5C3A14", "-strokewidth", "2", "-fill", label,
                        "-draw", "roundrectangle 62,118 178,226 14,14",
                        "-stroke", "none", "-fill", "#FFFFFF55",
                        "-draw", f"roundrectangle {left + 10},100 {left + 22},240 5,5"], out)


def _tub(out, subject, colour="#FFF4D6", lid="#7B4A2A"):
    """A round tub (ice cream, cream) seen from the side, tapering to its foot."""
    return _with_label(subject, "110x96", "+65+100",
                       ["-size", "240x240", "xc:none",
                        "-fill", colour, "-stroke", "#6B5440", "-strokewidth", "3",
                        "-draw", "path 'M 24,74 L 216,74 L 196,222 Q 120,236 44,222 Z'",
                        "-fill", lid, "-draw", "roundrectangle 16,50 224,82 12,12",
                        "-stroke", "none", "-fill", "#FFFFFF44",
                        "-draw", "polygon 40,90 54,90 62,214 50,212"], out)


def _tin(out, subject, colour="#F3F6FA", band="#4A90D9"):
    """A tall tin of formula powder with its lid, a coloured band and the subject art."""
    return _with_label(subject, "100x96", "+70+104",
                       ["-size", "240x260", "xc:none",
                        "-fill", colour, "-stroke", "#5E6B78", "-strokewidth", "3",
                        "-draw", "roundrectangle 46,50 194,250 14,14",
                        "-fill", band, "-stroke", "none", "-draw", "rectangle 48,210 192,236",
                        "-fill", "#D7DEE6", "-stroke", "#5E6B78", "-strokewidth", "3",
                        "-draw", "roundrectangle 40,26 200,62 10,10",
                        "-stroke", "none", "-fill", "#FFFFFF66",
                        "-draw", "roundrectangle 56,68 66,200 4,4"], out)


def _box(out, subject, colour="#E0A526", side="#B07A10", window=None, size="160x200",
         swatch=None):
    """A carton box in three quarters: its front carries the subject art, its side a shade;
    `swatch` draws a curl of hair in that colour (for a hair dye)."""
    width, height = (int(v) for v in size.split("x"))
    x0, y0 = 20, 260 - height - 10
    x1, y1 = x0 + width, y0 + height
    depth = 36
    draw = ["-size", "240x260", "xc:none",
            "-fill", side, "-stroke", "#3A2A10", "-strokewidth", "3",
            "-draw", f"polygon {x1},{y0} {x1 + depth},{y0 - 20} {x1 + depth},{y1 - 20} {x1},{y1}",
            "-fill", "#FFFFFF55",
            "-draw", f"polygon {x0},{y0} {x0 + depth},{y0 - 20} {x1 + depth},{y0 - 20} {x1},{y0}",
            "-fill", colour, "-draw", f"rectangle {x0},{y0} {x1},{y1}"]
    if swatch:
        draw += ["-fill", "none", "-stroke", swatch, "-strokewidth", "16",
                 "-draw", f"bezier {x0 + 18},{y1 - 20} {x0 + 40},{y1 - 80} "
                          f"{x0 + 60},{y1 + 10} {x0 + 90},{y1 - 50}",
                 "-stroke", "none"]
    art_box = f"{width - 24}x{height - (70 if swatch else 30)}"
    if not swatch:
        return _with_label(subject, art_box, f"+{x0 + 12}+{y0 + 12}", draw, out)
    # a dye's box shows the model's head and hair large, not her whole figure
    with tempfile.TemporaryDirectory() as folder:
        head = pathlib.Path(folder) / "head.png"
        _run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
              "-gravity", "north", "-crop", "100%x30%+0+0", "+repage", "-trim", "+repage",
              f"png:{head}"])
        return _with_label(head, art_box, f"+{x0 + 12}+{y0 + 12}", draw, out)


def _bag(out, subject, colour="#D32F2F", crimp="#B71C1C", tall=False):
    """A crimped snack bag (pillow pack): sealed top and bottom, the subject art on its face."""
    top, bottom = (10, 250) if tall else (30, 230)
    teeth_top = " ".join(f"{x},{top + (0 if i % 2 else 8)}" for i, x in
                         enumerate(range(40, 201, 10)))
    teeth_bottom = " ".join(f"{x},{bottom - (0 if i % 2 else 8)}" for i, x in
                            enumerate(range(200, 39, -10)))
    return _with_label(subject, "130x120", f"+55+{(top + bottom) // 2 - 60}",
                       ["-size", "240x260", "xc:none",
                        "-fill", colour, "-stroke", "#3A0A0A", "-strokewidth", "3",
                        "-draw", f"path 'M 40,{top + 20} Q 30,{(top + bottom) // 2} 40,"
                                 f"{bottom - 20} L 200,{bottom - 20} Q 210,"
                                 f"{(top + bottom) // 2} 200,{top + 20} Z'",
                        "-fill", crimp, "-draw", f"polygon 40,{top + 22} {teeth_top} 200,{top + 22}",
                        "-draw", f"polygon 200,{bottom - 22} {teeth_bottom} 40,{bottom - 22}",
                        "-stroke", "none", "-fill", "#FFFFFF40",
                        "-draw", f"roundrectangle 52,{top + 34} 64,{bottom - 34} 5,5"], out)


def _coffee_bag(out, subject=None):
    """A gusseted bag of ground coffee with a one-way valve, folded top and a bean label."""
    beans = []
    for x, y, angle in ((96, 160, -20), (140, 150, 25), (118, 196, 5)):
        beans += ["-fill", "#4E2A12", "-draw", f"ellipse {x},{y} 18,26 0,360",
                  "-stroke", "#C99A6A", "-strokewidth", "3", "-fill", "none",
                  "-draw", f"line {x + int(6 * math.sin(math.radians(angle)))},{y - 20} "
                           f"{x - int(6 * math.sin(math.radians(angle)))},{y + 20}",
                  "-stroke", "none"]
    _run(["-size", "240x260", "xc:none",
          "-fill", "#3B2416", "-stroke", "#1B0F08", "-strokewidth", "3",
          "-draw", "polygon 50,40 190,40 200,252 40,252",
          "-fill", "#2A170D", "-draw", "rectangle 50,20 190,46",
          "-stroke", "none", "-fill", "#E9D8B8", "-draw", "roundrectangle 62,110 178,232 10,10",
          *beans,
          "-fill", "#1B0F08", "-draw", "circle 120,78 120,66",
          "-fill", "#6B4A36", "-draw", "circle 120,78 120,72",
          f"png:{out}"])


def _juice_carton(out, subject):
    """A gable-top carton of juice, its front the subject art."""
    return _with_label(subject, "100x100", "+40+118",
                       ["-size", "240x260", "xc:none",
                        "-fill", "#F7F7F2", "-stroke", "#4F5A3A", "-strokewidth", "3",
                        "-draw", "polygon 30,90 150,90 150,254 30,254",
                        "-fill", "#E4E4DA", "-draw", "polygon 150,90 200,70 200,234 150,254",
                        "-fill", "#F39C12", "-draw", "polygon 30,90 90,40 150,90",
                        "-fill", "#D68910", "-draw", "polygon 150,90 90,40 140,20 200,70",
                        "-fill", "#F39C12", "-draw", "rectangle 84,26 146,40",
                        "-fill", "#1E8449", "-draw", "roundrectangle 160,40 180,62 4,4",
                        "-fill", "#F39C12", "-stroke", "none",
                        "-draw", "rectangle 32,226 148,252"], out)


def _egg_carton(out, subject=None):
    """An open carton of twelve eggs: two rows of six in their cups, the lid raised behind."""
    eggs = []
    for row, y in ((0, 120), (1, 170)):
        for i in range(6):
            x = 38 + i * 34 + row * 8
            eggs += ["-fill", "#C99A6A", "-stroke", "#8A6440", "-strokewidth", "2",
                     "-draw", f"ellipse {x},{y} 15,20 0,360",
                     "-fill", "#FFFFFF66", "-stroke", "none",
                     "-draw", f"ellipse {x - 5},{y - 7} 4,6 0,360"]
    _run(["-size", "250x240", "xc:none",
          # the lid, tipped back
          "-fill", "#B8AE9A", "-stroke", "#6F6656", "-strokewidth", "3",
          "-draw", "polygon 20,96 230,96 214,30 36,30",
          *eggs,
          # the cups' front edge
          "-fill", "#CFC6B2", "-stroke", "#6F6656", "-strokewidth", "3",
          "-draw", "path 'M 14,176 L 236,176 L 226,226 L 24,226 Z'",
          "-stroke", "#8F8672", "-strokewidth", "2",
          *[arg for x in range(48, 230, 34) for arg in ("-draw", f"line {x},180 {x},222")],
          f"png:{out}"])


def _scrub(out, subject):
    """An open tub of body scrub: the lid leant behind, the pink grains inside, the fruit of
    its scent on the label."""
    grains = []
    for i in range(60):
        x = 46 + (i * 37) % 150
        y = 80 + (i * 11) % 22
        grains += ["-draw", f"circle {x},{y} {x + 2},{y}"]
    return _with_label(subject, "84x84", "+78+136",
                       ["-size", "240x240", "xc:none",
                        "-fill", "#C2185B", "-stroke", "#5E0B2C", "-strokewidth", "3",
                        "-draw", "ellipse 170,52 60,24 0,360",
                        "-fill", "#F8BBD0", "-draw", "path 'M 30,90 L 210,90 L 198,226 "
                                                    "Q 120,238 42,226 Z'",
                        "-fill", "#F06292", "-draw", "ellipse 120,90 90,24 0,360",
                        "-stroke", "none", "-fill", "#FFFFFFAA", *grains,
                        "-fill", "#FFFFFF", "-stroke", "#5E0B2C", "-strokewidth", "2",
                        "-draw", "roundrectangle 70,128 170,214 10,10"], out)


def _sheet_mask(out, subject=None):
    """A sheet face mask soaked in honey: a face-shaped sheet with eye and mouth cut-outs, a
    drip of honey on the dipper beside it."""
    _run(["-size", "240x260", "xc:none",
          "-fill", "#F2C14E", "-stroke", "#9A6B12", "-strokewidth", "3",
          "-draw", "path 'M 100,20 C 30,20 20,110 30,160 C 44,230 80,252 100,252 "
                   "C 120,252 156,230 170,160 C 180,110 170,20 100,20 Z'",
          "-fill", "white", "-draw", "ellipse 70,112 20,11 0,360",
          "-draw", "ellipse 130,112 20,11 0,360",
          "-draw", "ellipse 100,200 26,10 0,360",
          "-fill", "none", "-stroke", "#D9A53A", "-strokewidth", "2",
          "-draw", "path 'M 92,140 Q 100,170 108,140'",
          # a honey dipper with its drip
          "-stroke", "#7B4A2A", "-strokewidth", "8", "-draw", "line 214,20 214,140",
          "-stroke", "#9A6B12", "-strokewidth", "3", "-fill", "#C98A2B",
          *[arg for y in (140, 160, 180) for arg in ("-draw", f"ellipse 214,{y} 20,9 0,360")],
          "-fill", "#E8A33C", "-stroke", "none",
          "-draw", "path 'M 208,190 Q 214,226 220,190 Z'", "-draw", "circle 214,232 214,224",
          f"png:{out}"])


# --- goods drawn whole ---------------------------------------------------------------------

def _nvme_ssd(out, subject=None):
    """An M.2 NVMe stick: a long green board, its chips, the gold edge and the screw notch."""
    _run(["-size", "260x110", "xc:none",
          "-fill", "#1B5E20", "-stroke", "#0B2E10", "-strokewidth", "2",
          "-draw", "roundrectangle 20,20 250,90 4,4",
          "-fill", "none", "-draw", "circle 240,55 240,47",
          "-fill", "#E6B422", "-stroke", "none",
          *[arg for y in range(26, 86, 6) for arg in ("-draw", f"rectangle 6,{y} 22,{y + 3}")],
          "-fill", "white", "-draw", "rectangle 4,50 22,56",
          "-fill", "#1E1E1E", "-draw", "roundrectangle 40,30 92,80 3,3",
          "-draw", "roundrectangle 104,30 156,80 3,3",
          "-draw", "roundrectangle 168,30 220,80 3,3",
          "-fill", "#3A3A3A", "-draw", "rectangle 48,38 84,42",
          f"png:{out}"])


def _pillow(out, subject=None):
    """A U-shaped pregnancy pillow seen from above: its round head end, the two long arms and
    the seam along them."""
    _run(["-size", "240x260", "xc:none",
          # the round ends of the arms, then the body over them
          "-fill", "#A9CCE3", "-stroke", "#4F6F8F", "-strokewidth", "4",
          "-draw", "ellipse 55,226 33,26 0,360", "-draw", "ellipse 185,226 33,26 0,360",
          "-stroke", "none", "-draw", "rectangle 24,120 86,228", "-draw", "rectangle 154,120 216,228",
          "-stroke", "#4F6F8F", "-draw", "line 22,120 22,226", "-draw", "line 218,120 218,226",
          "-draw", "line 88,120 88,226", "-draw", "line 152,120 152,226",
          "-fill", "#A9CCE3", "-draw", "path 'M 22,122 L 22,108 A 98,96 0 0 1 218,108 L 218,122 "
                                     "L 152,122 L 152,116 A 32,32 0 0 0 88,116 L 88,122 Z'",
          "-stroke", "none", "-draw", "rectangle 24,110 86,124", "-draw", "rectangle 154,110 216,124",
          "-fill", "none", "-stroke", "#7FA7C8", "-strokewidth", "3",
          *[arg for a in range(180, 360, 10) for arg in (
              "-draw", f"line {120 + 65 * math.cos(math.radians(a)):.0f},"
                       f"{112 + 64 * math.sin(math.radians(a)):.0f} "
                       f"{120 + 65 * math.cos(math.radians(a + 10)):.0f},"
                       f"{112 + 64 * math.sin(math.radians(a + 10)):.0f}")],
          "-draw", "line 55,112 55,236", "-draw", "line 185,112 185,236",
          f"png:{out}"])


def _diaper_pack(out, subject):
    """A soft plastic pack of diapers with a baby on its face and a size tab."""
    return _with_label(subject, "110x110", "+62+74",
                       ["-size", "240x260", "xc:none",
                        "-fill", "#3C8DDB", "-stroke", "#1D4F82", "-strokewidth", "3",
                        "-draw", "roundrectangle 30,30 210,252 30,30",
                        "-fill", "#2B6FB3", "-draw", "roundrectangle 30,30 210,60 20,20",
                        "-fill", "#FFFFFF", "-stroke", "none",
                        "-draw", "ellipse 120,128 74,66 0,360",
                        "-fill", "#FFD54F", "-draw", "circle 176,212 176,186",
                        "-fill", "#1D4F82", "-font", FONT, "-pointsize", "34",
                        "-gravity", "northwest", "-annotate", "+165+192", "3",
                        "-fill", "none", "-stroke", "#FFFFFF", "-strokewidth", "5",
                        "-draw", "path 'M 96,30 Q 120,6 144,30'"], out)


def _mascara(out, subject=None):
    """A mascara: its tube standing, the wand drawn out with its brush beside it."""
    bristles = []
    for y in range(120, 236, 7):
        bristles += ["-draw", f"line 148,{y} 196,{y + 3}"]
    _run(["-size", "240x260", "xc:none",
          # the tube and its cap-less neck
          "-fill", "#6A1B9A", "-stroke", "#2E0B44", "-strokewidth", "3",
          "-draw", "roundrectangle 48,60 108,252 20,20",
          "-fill", "#C9A227", "-draw", "rectangle 56,40 100,62",
          "-fill", "#FFFFFF44", "-stroke", "none", "-draw", "roundrectangle 58,74 66,240 3,3",
          # the wand: black cap as a handle, a rod and the brush
          "-fill", "#1E1E1E", "-stroke", "#000000", "-strokewidth", "2",
          "-draw", "roundrectangle 150,8 194,86 10,10",
          "-fill", "#C9A227", "-draw", "rectangle 150,80 194,96",
          "-fill", "#8A8A8A", "-stroke", "none", "-draw", "rectangle 169,96 175,124",
          "-stroke", "#111111", "-strokewidth", "3", *bristles,
          "-stroke", "none", "-fill", "#222222", "-draw", "ellipse 172,180 16,62 0,360",
          f"png:{out}"])


def _eyeliner(out, subject=None):
    """A liquid eyeliner pen, its cap off, and the flick of a line it drew."""
    _run(["-size", "260x200", "xc:none",
          # the stroke it leaves, like a wing of eyeliner
          "-fill", "#111111", "-stroke", "none",
          "-draw", "path 'M 20,170 Q 120,150 200,120 Q 130,168 24,182 Z'",
          # the pen at an angle: body, metal collar, felt tip; the cap beside it
          "-fill", "#1E1E1E", "-stroke", "#000000", "-strokewidth", "2",
          "-draw", "polygon 58,96 206,12 224,40 76,124",
          "-fill", "#C9A227", "-draw", "polygon 40,106 58,96 76,124 58,134",
          "-fill", "#111111", "-draw", "polygon 12,126 40,106 58,134",
          "-fill", "#1E1E1E", "-draw", "roundrectangle 150,130 250,160 8,8",
          "-fill", "#C9A227", "-draw", "rectangle 150,130 162,160",
          "-fill", "#FFFFFF44", "-stroke", "none", "-draw", "polygon 90,84 190,27 194,33 94,90",
          f"png:{out}"])


def _palette(out, subject=None, rows=3, cols=4, case="#1E1E1E"):
    """An open eyeshadow palette: a compact whose lid has a mirror, its pans of colour."""
    shades = ["#F3D9C6", "#E2B48C", "#C68642", "#8D5524", "#F4C2C2", "#D4708C",
              "#9C4A6A", "#5B2A4A", "#D9C27E", "#A7B8C4", "#6B7F99", "#2F2F3A"]
    pans = []
    width, height = 200, 140
    for r in range(rows):
        for c in range(cols):
            x = 30 + c * (width - 20) // cols + 8
            y = 108 + r * (height - 20) // rows + 6
            shade = shades[(r * cols + c) % len(shades)]
            pans += ["-fill", shade, "-stroke", "#00000055", "-strokewidth", "2",
                     "-draw", f"roundrectangle {x},{y} {x + 32},{y + 30} 5,5"]
    _run(["-size", "260x260", "xc:none",
          # the lid with its mirror, tipped back
          "-fill", case, "-stroke", "#000000", "-strokewidth", "2",
          "-draw", "polygon 40,98 220,98 206,16 54,16",
          "-fill", "#C6D3DC", "-draw", "polygon 56,90 204,90 194,26 66,26",
          "-fill", "#FFFFFF88", "-stroke", "none", "-draw", "polygon 80,86 100,86 126,30 106,30",
          # the base and its pans
          "-fill", case, "-stroke", "#000000", "-strokewidth", "2",
          "-draw", "roundrectangle 24,100 236,252 12,12",
          *pans, f"png:{out}"])


def _makeup_case(out, subject=None):
    """A makeup kit in its open case: a tray of shadows, lipsticks and brushes in the lid."""
    shades = ["#F3D9C6", "#E2B48C", "#C68642", "#D4708C", "#9C4A6A", "#6B7F99"]
    pans = []
    for i, shade in enumerate(shades):
        x = 40 + i * 30
        pans += ["-fill", shade, "-stroke", "#00000044", "-strokewidth", "2",
                 "-draw", f"circle {x + 12},{176} {x + 12},{164}"]
    lipsticks = []
    for i, shade in enumerate(("#C2185B", "#E53935", "#AD1457", "#F06292")):
        x = 46 + i * 44
        lipsticks += ["-fill", "#C9A227", "-stroke", "#6B5410", "-strokewidth", "2",
                      "-draw", f"rectangle {x},{214} {x + 20},{240}",
                      "-fill", shade, "-draw", f"polygon {x + 2},{214} {x + 2},{200} "
                                               f"{x + 18},{192} {x + 18},{214}"]
    brushes = []
    for i, tip in enumerate(("#D8A47F", "#3B2F2F", "#E7B9A8")):
        x = 64 + i * 56
        brushes += ["-fill", "#1E1E24", "-draw", f"roundrectangle {x - 5},50 {x + 5},110 3,3",
                    "-fill", "#C9CED6", "-draw", f"rectangle {x - 6},36 {x + 6},52",
                    "-fill", tip, "-draw", f"ellipse {x},26 12,18 0,360"]
    _run(["-size", "240x260", "xc:none",
          # the lid, open, with brushes held in it
          "-fill", "#B0306A", "-stroke", "#5E1737", "-strokewidth", "3",
          "-draw", "roundrectangle 14,6 226,130 14,14",
          "-fill", "#F3C6D8", "-stroke", "none", "-draw", "roundrectangle 26,16 214,120 8,8",
          "-stroke", "none", *brushes,
          # the base with its trays
          "-fill", "#B0306A", "-stroke", "#5E1737", "-strokewidth", "3",
          "-draw", "roundrectangle 14,140 226,254 14,14",
          "-fill", "#2B2B2B", "-stroke", "none", "-draw", "roundrectangle 26,150 214,200 6,6",
          *pans, *lipsticks, f"png:{out}"])


# Box sets of films: medium, title and colour of the front case, the number of cases shown.
FILM_BOXES = {
    "pirates": ("dvd", "Pirates of the Caribbean", "#6B4A2A", 5),
    "godfather": ("bluray", "The Godfather", "#1A1A1A", 3),
    "lotr": ("bluray", "The Lord of the Rings", "#5A4A2A", 3),
    "harry_potter": ("dvd", "Harry Potter", "#4A2C6B", 8),
    "back_future": ("bluray", "Back to the Future", "#B5531E", 3),
    "friends": ("dvd", "Friends", "#7A2E5C", 10),
    "chaplin": ("dvd", "Charlie Chaplin", "#404040", 10),
    "westerns": ("dvd", "Westerns", "#A0522D", 10),
}


def _film_box(name, out, subject):
    """A box set: the front case drawn by covers.py, with the spines of the other cases fanned
    behind it (up to four shown) and a count badge of the films in it."""
    import covers  # covers imports this module; by the time a drawing runs it is loaded

    medium, title, colour, count = FILM_BOXES[name]
    with tempfile.TemporaryDirectory() as folder:
        front = pathlib.Path(folder) / "front.png"
        covers.cover(f"{medium}|{title}|{colour}", subject, front)
        shown = min(count, 4) - 1
        step = 16
        backs = []
        for i in range(shown, 0, -1):
            x = i * step
            backs += ["-fill", "#1E1E1E" if i % 2 else "#3A3A3A",
                      "-stroke", "#000000", "-strokewidth", "2",
                      "-draw", f"roundrectangle {x},{0} {x + 169},{239 - i * 4} 9,9",
                      "-fill", colour, "-stroke", "none",
                      "-draw", f"rectangle {x + 160},{12} {x + 166},{227 - i * 4}"]
        width = 170 + shown * step
        _run(["-size", f"{width + 40}x250", "xc:none", *backs,
              str(front), "-gravity", "northwest", "-geometry", "+0+6", "-composite",
              "-fill", "#F2C94C", "-stroke", "white", "-strokewidth", "4",
              "-draw", f"circle {width - 4},206 {width - 4},170",
              "-fill", "#1F2A37", "-stroke", "none", "-font", FONT, "-pointsize", "28",
              "-gravity", "northwest", "-annotate",
              f"+{width - 4 - (17 if count >= 10 else 9) - 9}+{190}", f"×{count}",
              f"png:{out}"])


DRAWINGS = {
    "rose_perfume": _perfume,
    "lemon_cologne": functools.partial(_perfume, glass="#F7E98E", cap="#C9A227", tall=True),
    "rose_water": _spray,
    "argan_oil": _dropper,
    "motor_oil": _oil_jug,
    "hand_cream": _tube,
    "body_lotion": functools.partial(_pump, body="#EAF4FB", pump="#7FB3D5"),
    "diaper_cream": functools.partial(_tube, colour="#E3F2FD", cap="#42A5F5"),
    "honey_mask": _sheet_mask,
    "strawberry_scrub": _scrub,
    "honey_jar": _jar,
    "baby_shampoo": functools.partial(_pump, body="#FFF59D", pump="#F9A825", tall=False),
    "formula_tin": _tin,
    "ice_cream_tub": _tub,
    "blonde_dye": functools.partial(_box, colour="#FFF3C4", side="#D9C27E", swatch="#E8C872"),
    "red_dye": functools.partial(_box, colour="#FBD3CF", side="#C0392B", swatch="#B3261E"),
    "brown_dye": functools.partial(_box, colour="#EAD7C3", side="#7B4A2A", swatch="#6B3E22"),
    "baby_cereal": functools.partial(_box, colour="#FFE7A8", side="#E0A526"),
    "green_tea": functools.partial(_box, colour="#A5D6A7", side="#2E7D32", size="170x130"),
    "frozen_pizza": functools.partial(_box, colour="#1565C0", side="#0D47A1", size="180x120"),
    "puzzle_box": functools.partial(_box, colour="#E3F2FD", side="#1565C0", size="180x140"),
    "chips_bag": _bag,
    "candy_bag": functools.partial(_bag, colour="#7E57C2", crimp="#512DA8"),
    "coffee_bag": _coffee_bag,
    "juice_carton": _juice_carton,
    "egg_carton": _egg_carton,
    "nvme_ssd": _nvme_ssd,
    "pregnancy_pillow": _pillow,
    "diaper_pack": _diaper_pack,
    "mascara": _mascara,
    "eyeliner": _eyeliner,
    "eyeshadow_palette": _palette,
    "makeup_case": _makeup_case,
    **{f"film_box_{name}": functools.partial(_film_box, name) for name in FILM_BOXES},
}
