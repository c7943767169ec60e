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
import tempfile

from convert import fit, run

FONT = "DejaVu-Sans-Bold"


def _with_label(subject, box, at, draw, out):
    """Runs the drawing `draw` (a list of convert arguments on a canvas) and lays the subject
    art, fitted into box, at the offset `at` on top of it."""
    if subject is None or not pathlib.Path(subject).is_file():
        run([*draw, f"png:{out}"])
        return
    with tempfile.TemporaryDirectory() as folder:
        label = pathlib.Path(folder) / "label.png"
        fit(subject, box, label)
        run([*draw, str(label), "-gravity", "northwest", "-geometry", at, "-composite",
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
    run(["-size", "240x260", "xc:none",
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
    run(["-size", "240x260", "xc:none",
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
        run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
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
    run(["-size", "240x260", "xc:none",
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
    run(["-size", "250x240", "xc:none",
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
    run(["-size", "240x260", "xc:none",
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
    run(["-size", "260x110", "xc:none",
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
    run(["-size", "240x260", "xc:none",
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
    run(["-size", "240x260", "xc:none",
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
    run(["-size", "260x200", "xc:none",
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
    run(["-size", "260x260", "xc:none",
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
    run(["-size", "240x260", "xc:none",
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



def _covered(out, subject, colour="#A7B1BB", hem="#6C7782",
             skirt="roundrectangle 8,120 232,180 12,12", rain=False, tyres=True):
    """A vehicle under its fitted cover: the subject's outline in the cover's fabric, with the
    elastic hem and a few folds drawn only where the fabric is."""
    with tempfile.TemporaryDirectory() as folder:
        shape = pathlib.Path(folder) / "shape.png"
        run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
              "-resize", "236x180", "-fill", colour, "-colorize", "100",
              "-morphology", "Close", "Disk:6",
              "-gravity", "south", "-background", "none", "-extent", "240x190",
              # the fabric falls past the wheels nearly to the ground
              "-fill", colour, "-draw", skirt,
              f"png:{shape}"])
        run([str(shape),
              "(", "-size", "240x190", "xc:none", "-fill", "none",
              "-stroke", hem, "-strokewidth", "8",
              "-draw", "line 0,176 240,176" if tyres else "line 60,150 180,150",
              "-stroke", "#FFFFFF70", "-strokewidth", "5",
              "-draw", "bezier 70,40 84,100 70,150 90,190",
              "-draw", "bezier 140,30 150,100 136,140 150,190",
              "-stroke", "#00000030", "-strokewidth", "5",
              "-draw", "bezier 190,60 196,120 186,150 200,190", ")",
              "-compose", "src-atop", "-composite",
              "-compose", "over", "-fill", "#1E1E1E",
              *(["-draw", "roundrectangle 30,180 70,188 3,3",
                 "-draw", "roundrectangle 170,180 210,188 3,3"] if tyres else []),
              f"png:{out}"])
    if rain:  # a waterproof cover: the rain runs off it
        drops = []
        for x, y in ((30, 60), (80, 40), (130, 56), (180, 36), (220, 70), (56, 90), (200, 100)):
            drops += ["-draw", f"path 'M {x},{y} Q {x - 7},{y + 14} {x},{y + 18} "
                               f"Q {x + 7},{y + 14} {x},{y} Z'"]
        run([str(out), "-background", "none", "-gravity", "south", "-extent", "240x250",
              "-fill", "#42A5F5", "-stroke", "none", *drops, f"png:{out}"])


def _bike_rack(out, subject):
    """A bicycle carried on a rack strapped to a car's boot: the boot, the rack's frame and
    arms, the bicycle hung on them."""
    return _with_label(subject, "200x120", "+22+8",
                       ["-size", "240x260", "xc:none",
                        # the back of the car: boot lid, rear window, bumper, lights
                        "-fill", "#2E6DB4", "-stroke", "#1A3F6B", "-strokewidth", "3",
                        "-draw", "path 'M 20,250 L 20,170 Q 24,150 60,146 L 180,146 "
                                 "Q 216,150 220,170 L 220,250 Z'",
                        "-fill", "#9CC3E6", "-draw", "polygon 60,146 80,110 160,110 180,146",
                        "-fill", "#D32F2F", "-stroke", "none",
                        "-draw", "roundrectangle 26,176 54,196 4,4",
                        "-draw", "roundrectangle 186,176 214,196 4,4",
                        "-fill", "#333333", "-draw", "rectangle 20,226 220,250",
                        # the rack: its feet on the boot and the two arms the bike hangs on
                        "-stroke", "#111111", "-strokewidth", "8", "-fill", "none",
                        "-draw", "line 70,200 96,84", "-draw", "line 170,200 144,84",
                        "-draw", "line 96,84 150,70", "-draw", "line 144,84 90,70",
                        "-strokewidth", "3", "-stroke", "#F2C94C",
                        "-draw", "line 82,150 60,112", "-draw", "line 158,150 180,112"], out)


def _satnav(out, subject=None):
    """A car sat-nav: a wide screen with a road map and the route, on its suction mount."""
    run(["-size", "260x240", "xc:none",
          # the mount: suction cup and arm
          "-fill", "#2B2B2B", "-draw", "ellipse 130,226 40,12 0,360",
          "-stroke", "#2B2B2B", "-strokewidth", "12", "-draw", "line 130,220 130,170",
          "-stroke", "#1A1A1A", "-strokewidth", "3", "-fill", "#222222",
          "-draw", "roundrectangle 8,20 252,176 14,14",
          "-fill", "#E8F0D8", "-stroke", "none", "-draw", "rectangle 22,32 238,164",
          # roads, the route and the car's arrow
          "-stroke", "#FFFFFF", "-strokewidth", "12",
          "-draw", "line 22,120 238,90", "-draw", "line 90,32 120,164",
          "-stroke", "#C9CBB8", "-strokewidth", "2",
          "-draw", "line 22,120 238,90", "-draw", "line 90,32 120,164",
          "-stroke", "#1E88E5", "-strokewidth", "8",
          "-draw", "line 112,164 104,110", "-draw", "line 104,110 238,90",
          "-stroke", "none", "-fill", "#8BC34A", "-draw", "rectangle 150,36 230,76",
          "-fill", "#E53935", "-draw", "polygon 108,150 96,128 120,128",
          "-fill", "#263238", "-draw", "rectangle 22,32 238,50",
          f"png:{out}"])


def _dash_cam(out, subject=None):
    """A dash cam: its body with a large lens, hung from the windscreen by its mount."""
    run(["-size", "240x200", "xc:none",
          "-fill", "#4A4F57", "-draw", "roundrectangle 90,6 150,30 8,8",
          "-stroke", "#4A4F57", "-strokewidth", "14", "-draw", "line 120,24 120,60",
          "-stroke", "#111111", "-strokewidth", "3", "-fill", "#2B2E33",
          "-draw", "roundrectangle 20,56 220,190 22,22",
          "-fill", "#111111", "-draw", "circle 120,123 120,69",
          "-fill", "#1F3A5F", "-draw", "circle 120,123 120,89",
          "-fill", "#0B1420", "-draw", "circle 120,123 120,105",
          "-stroke", "none", "-fill", "#FFFFFFAA", "-draw", "circle 108,110 108,100",
          "-fill", "#E53935", "-draw", "circle 196,80 196,74",
          f"png:{out}"])


def _phone_mount(out, subject=None):
    """A smartphone held in a car mount: its side grips, the arm and the vent clip."""
    run(["-size", "240x260", "xc:none",
          "-stroke", "#2B2B2B", "-strokewidth", "14", "-draw", "line 120,180 120,236",
          "-stroke", "none", "-fill", "#2B2B2B", "-draw", "roundrectangle 80,226 160,254 8,8",
          "-fill", "#1E1E1E", "-draw", "roundrectangle 64,8 176,204 16,16",
          "-fill", "#4FC3F7", "-draw", "roundrectangle 72,24 168,188 6,6",
          "-fill", "#81D4FA", "-draw", "polygon 72,140 168,80 168,188 72,188",
          # the grips around it
          "-fill", "#555B63", "-draw", "roundrectangle 44,70 70,150 6,6",
          "-draw", "roundrectangle 170,70 196,150 6,6",
          "-draw", "roundrectangle 96,196 144,214 6,6",
          f"png:{out}"])


def _car_charger(out, subject=None):
    """A 12 V socket charger: its plug body with the spring contact, and the face with two
    USB ports."""
    run(["-size", "200x260", "xc:none",
          "-fill", "#B0BEC5", "-draw", "rectangle 92,230 108,254",
          "-fill", "#2B2B2B", "-stroke", "#111111", "-strokewidth", "3",
          "-draw", "path 'M 60,110 L 140,110 L 130,236 L 70,236 Z'",
          "-fill", "#9E9E9E", "-draw", "rectangle 56,120 64,150", "-draw", "rectangle 136,120 144,150",
          "-fill", "#3A3A3A", "-draw", "roundrectangle 30,20 170,116 16,16",
          "-fill", "#111111", "-stroke", "#90A4AE", "-strokewidth", "3",
          "-draw", "roundrectangle 48,42 152,62 3,3", "-draw", "roundrectangle 48,78 152,98 3,3",
          "-stroke", "none", "-fill", "#CFD8DC",
          "-draw", "rectangle 56,46 144,52", "-draw", "rectangle 56,82 144,88",
          "-fill", "#29B6F6", "-draw", "circle 100,28 100,25",
          f"png:{out}"])


def _warning_triangle(out, subject=None):
    """A red reflective warning triangle on its folding stand."""
    run(["-size", "240x240", "xc:none",
          "-stroke", "#555555", "-strokewidth", "6",
          "-draw", "line 60,224 120,200", "-draw", "line 180,224 120,200",
          "-stroke", "#8B1010", "-strokewidth", "3", "-fill", "#E53935",
          "-draw", "polygon 120,8 232,206 8,206",
          "-fill", "#FF8A80", "-draw", "polygon 120,48 198,186 42,186",
          "-fill", "#FFFFFF", "-draw", "polygon 120,86 166,166 74,166",
          f"png:{out}"])


def _fob_case(out, subject=None):
    """A car key fob in a silicone case: the case's buttons and the key ring through it."""
    run(["-size", "200x260", "xc:none",
          "-fill", "none", "-stroke", "#9E9E9E", "-strokewidth", "8",
          "-draw", "circle 100,34 100,8",
          "-stroke", "#0D47A1", "-strokewidth", "3", "-fill", "#1E88E5",
          "-draw", "roundrectangle 40,50 160,250 46,46",
          "-fill", "#1565C0", "-draw", "roundrectangle 86,56 114,76 8,8",
          "-fill", "#90CAF9", "-stroke", "#0D47A1",
          "-draw", "circle 100,120 100,98", "-draw", "circle 100,180 100,158",
          "-draw", "roundrectangle 82,212 118,236 8,8",
          "-fill", "#0D47A1", "-stroke", "none",
          "-draw", "polygon 90,124 100,108 110,124", "-draw", "polygon 90,176 100,192 110,176",
          f"png:{out}"])


def _wrench_set(out, subject=None):
    """A set of combination wrenches in graduated sizes, fanned on their rack."""
    draw = ["-size", "260x240", "xc:none"]
    for i in range(7):
        x = 26 + i * 34
        length = 150 + i * 10
        head = 10 + i
        draw += ["-stroke", "#6E757C", "-strokewidth", str(8 + i // 2),
                 "-draw", f"line {x},{230 - length + head} {x},{226 - head}",
                 "-stroke", "#6E757C", "-strokewidth", "3", "-fill", "#C9CED3",
                 "-draw", f"circle {x},{230 - length} {x},{230 - length - head}",
                 "-fill", "none", "-stroke", "#6E757C", "-strokewidth", "4",
                 "-draw", f"circle {x},{230 - length} {x},{230 - length - head // 2}",
                 ]
    # the canvas roll whose pockets hold the open ends
    draw += ["-fill", "#C62828", "-stroke", "#7F1D1D", "-strokewidth", "3",
             "-draw", "roundrectangle 6,140 254,236 8,8",
             "-stroke", "#FFCDD2", "-strokewidth", "2",
             *[arg for i in range(8) for arg in ("-draw", f"line {9 + i * 34},146 {9 + i * 34},230")],
             "-draw", "line 10,146 250,146"]
    run([*draw, f"png:{out}"])


def _hand_vacuum(out, subject=None):
    """A handheld car vacuum: a long body with the handle over it, the clear dust bowl, the
    crevice nozzle in front and the cable to the 12 V socket."""
    run(["-size", "260x200", "xc:none",
          "-fill", "none", "-stroke", "#212121", "-strokewidth", "5",
          "-draw", "bezier 236,130 256,160 240,190 200,186",
          "-fill", "#212121", "-stroke", "none", "-draw", "roundrectangle 186,178 206,194 4,4",
          "-fill", "#37474F", "-stroke", "#102027", "-strokewidth", "3",
          "-draw", "path 'M 150,70 L 150,40 Q 150,20 170,20 L 226,20 Q 244,20 244,40 L 244,130 "
                   "L 216,130 L 216,52 L 178,52 L 178,70 Z'",
          "-fill", "#E53935", "-draw", "roundrectangle 120,66 246,140 22,22",
          "-fill", "#B3E5FCCC", "-draw", "path 'M 60,72 L 124,66 L 124,140 L 60,134 Z'",
          "-fill", "#90A4AE", "-stroke", "none", "-draw", "rectangle 66,110 118,130",
          "-fill", "#37474F", "-stroke", "#102027", "-strokewidth", "3",
          "-draw", "polygon 4,96 62,80 62,126 4,112",
          "-fill", "#FFCA28", "-stroke", "none", "-draw", "roundrectangle 188,30 204,44 3,3",
          f"png:{out}"])


def _key_strap(out, subject=None):
    """A leather keyring: the strap looped through its metal ring, with a car key on it."""
    run(["-size", "240x260", "xc:none",
          "-fill", "none", "-stroke", "#9E9E9E", "-strokewidth", "8",
          "-draw", "circle 120,116 120,88",
          "-stroke", "#4E2A12", "-strokewidth", "3", "-fill", "#8B4A20",
          "-draw", "path 'M 96,10 L 144,10 L 138,92 Q 120,100 102,92 Z'",
          "-stroke", "#E8C9A0", "-strokewidth", "2", "-fill", "none",
          "-draw", "path 'M 104,18 L 136,18 L 131,84 Q 120,90 109,84 Z'",
          "-stroke", "#111111", "-strokewidth", "3", "-fill", "#1E1E1E",
          "-draw", "roundrectangle 90,140 150,200 16,16",
          "-fill", "#B0BEC5", "-draw", "path 'M 110,200 L 130,200 L 130,250 L 120,256 "
                                       "L 110,250 L 110,236 L 118,232 L 110,226 Z'",
          "-fill", "#E53935", "-stroke", "none", "-draw", "circle 120,168 120,160",
          f"png:{out}"])


def _wash_brush(out, subject=None):
    """A car wash brush: a long pole, the hose fitting and the soft bristle head."""
    bristles = []
    for x in range(30, 212, 8):
        bristles += ["-draw", f"line {x},160 {x - 4 + (x % 3) * 4},232"]
    run(["-size", "240x240", "xc:none",
          "-stroke", "#1565C0", "-strokewidth", "14", "-draw", "line 120,8 120,140",
          "-stroke", "none", "-fill", "#FFB300", "-draw", "roundrectangle 108,6 132,34 4,4",
          "-fill", "#0D47A1", "-draw", "roundrectangle 20,128 220,164 10,10",
          "-stroke", "#42A5F5", "-strokewidth", "6", *bristles,
          f"png:{out}"])


def _router(out, subject=None):
    """A Wi-Fi router: its flat black box, four antennas and the status lights."""
    lights = []
    for i in range(6):
        lights += ["-draw", f"circle {58 + i * 26},{190} {62 + i * 26},{190}"]
    run(["-size", "240x240", "xc:none",
          "-stroke", "#1E1E1E", "-strokewidth", "12",
          "-draw", "line 44,170 24,30", "-draw", "line 96,166 92,16",
          "-draw", "line 144,166 148,16", "-draw", "line 196,170 216,30",
          "-stroke", "#000000", "-strokewidth", "3", "-fill", "#2B2E33",
          "-draw", "polygon 30,166 210,166 232,206 8,206",
          "-fill", "#1A1C20", "-draw", "rectangle 8,206 232,226",
          "-stroke", "none", "-fill", "#4CAF50", *lights,
          f"png:{out}"])


def _crop_top(fraction, out, subject):
    """The subject art with its lower part (a caption drawn under it) cut away."""
    run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
          "-gravity", "north", "-crop", f"100%x{fraction}%+0+0", "+repage", f"png:{out}"])


def _gaming_tower(out, subject=None):
    """A gaming PC: a black case with a glass side, its lit fans and graphics card."""
    fans = []
    for y, colour in ((60, "#E040FB"), (120, "#00E5FF"), (180, "#E040FB")):
        fans += ["-fill", "none", "-stroke", colour, "-strokewidth", "5",
                 "-draw", f"circle 150,{y} 150,{y - 24}",
                 "-stroke", "#555555", "-strokewidth", "3", "-fill", "#333333",
                 "-draw", f"circle 150,{y} 150,{y - 8}"]
    run(["-size", "200x250", "xc:none",
          "-fill", "#1A1A1A", "-stroke", "#000000", "-strokewidth", "3",
          "-draw", "roundrectangle 20,6 188,244 8,8",
          "-fill", "#0E1A24", "-stroke", "#5A6A7A", "-draw", "rectangle 30,16 114,232",
          "-fill", "#2E3A46", "-stroke", "none", "-draw", "rectangle 38,120 108,140",
          "-fill", "#76FF03", "-draw", "rectangle 38,140 108,144",
          "-fill", "#444444", "-draw", "rectangle 44,40 80,76",
          *fans,
          "-fill", "#00E5FF", "-stroke", "none", "-draw", "rectangle 20,236 188,244",
          f"png:{out}"])


def _ram_kit(out, subject=None):
    """A kit of two memory modules, one before the other, with their heat spreaders."""
    def stick(x, y, colour):
        pins = [arg for px in range(x + 8, x + 196, 7)
                for arg in ("-draw", f"rectangle {px},{y + 64} {px + 3},{y + 76}")]
        return ["-fill", "#1B5E20", "-stroke", "#0B2E10", "-strokewidth", "2",
                "-draw", f"rectangle {x},{y} {x + 200},{y + 78}",
                "-fill", colour, "-stroke", "#111111",
                "-draw", f"polygon {x},{y - 14} {x + 200},{y - 14} {x + 200},{y + 58} "
                         f"{x + 120},{y + 58} {x + 110},{y + 48} {x},{y + 48}",
                "-stroke", "none", "-fill", "#E6B422", *pins,
                "-fill", "white", "-draw", f"rectangle {x + 92},{y + 64} {x + 98},{y + 78}"]
    run(["-size", "260x200", "xc:none", *stick(46, 30, "#C62828"), *stick(14, 110, "#B71C1C"),
          f"png:{out}"])


def _mech_keyboard(out, subject=None):
    """A backlit mechanical keyboard: dark keycaps standing over a rainbow of light."""
    draw = ["-size", "260x130", "xc:none",
            "-fill", "#111111", "-stroke", "#000000", "-strokewidth", "2",
            "-draw", "roundrectangle 4,10 256,124 10,10"]
    glow = ["#FF1744", "#FF9100", "#FFEA00", "#00E676", "#00B0FF", "#D500F9"]
    for row in range(5):
        for col in range(14):
            x, y = 12 + col * 17.4, 18 + row * 20
            w = 14
            if row == 4 and 4 <= col <= 9:
                if col > 4:
                    continue
                w = 14 + 17.4 * 5
            draw += ["-fill", glow[(col // 3 + row) % len(glow)], "-stroke", "none",
                     "-draw", f"roundrectangle {x - 1:.0f},{y - 1} {x + w + 1:.0f},{y + 17} 3,3",
                     "-fill", "#2A2A2A",
                     "-draw", f"roundrectangle {x + 1:.0f},{y + 1} {x + w - 1:.0f},{y + 13} 2,2"]
    run([*draw, f"png:{out}"])


def _gaming_mouse(out, subject=None):
    """A gaming mouse: an angular black shell, side buttons and its lit strips and wheel."""
    run(["-size", "200x260", "xc:none",
          "-fill", "none", "-stroke", "#333333", "-strokewidth", "5",
          "-draw", "bezier 100,20 100,6 130,4 150,2",
          "-fill", "#1E1E1E", "-stroke", "#000000", "-strokewidth", "3",
          "-draw", "path 'M 100,20 L 150,40 L 172,120 L 160,220 L 120,252 L 80,252 L 40,220 "
                   "L 28,120 L 50,40 Z'",
          "-stroke", "#444444", "-strokewidth", "3", "-draw", "line 100,24 100,110",
          "-stroke", "none", "-fill", "#E53935", "-draw", "roundrectangle 92,44 108,84 7,7",
          "-fill", "none", "-stroke", "#FF1744", "-strokewidth", "5",
          "-draw", "line 40,130 54,210", "-draw", "line 160,130 146,210",
          "-stroke", "none", "-fill", "#555555",
          "-draw", "roundrectangle 30,120 40,146 3,3", "-draw", "roundrectangle 32,152 42,176 3,3",
          "-fill", "#FF1744", "-draw", "polygon 84,200 116,200 100,226",
          f"png:{out}"])


def _portable_drive(out, subject=None):
    """A portable hard drive: a slim black case, its activity light and the USB cable."""
    run(["-size", "240x240", "xc:none",
          "-fill", "none", "-stroke", "#37474F", "-strokewidth", "6",
          "-draw", "bezier 150,210 190,236 226,210 220,150",
          "-stroke", "none", "-fill", "#90A4AE", "-draw", "rectangle 212,126 228,152",
          "-fill", "#263238", "-stroke", "#000000", "-strokewidth", "3",
          "-draw", "roundrectangle 30,14 170,224 16,16",
          "-fill", "#37474F", "-stroke", "none", "-draw", "roundrectangle 40,24 160,120 10,10",
          "-fill", "#29B6F6", "-draw", "roundrectangle 80,200 120,206 3,3",
          f"png:{out}"])


def _slim_writer(out, subject=None):
    """An external slim DVD writer: its flat case, the tray open with a disc, the USB cable."""
    run(["-size", "260x200", "xc:none",
          "-fill", "none", "-stroke", "#37474F", "-strokewidth", "5",
          "-draw", "bezier 236,120 258,150 250,190 200,190",
          "-fill", "#263238", "-stroke", "#000000", "-strokewidth", "3",
          "-draw", "polygon 70,30 246,30 230,130 54,130",
          "-fill", "#37474F", "-draw", "polygon 54,130 230,130 230,146 54,146",
          "-fill", "#CFD8DC", "-draw", "polygon 20,120 160,120 150,176 4,176",
          "-fill", "#E1F5FE", "-stroke", "#78909C",
          "-draw", "ellipse 82,148 66,24 0,360",
          "-fill", "#B39DDB", "-stroke", "none", "-draw", "ellipse 82,148 50,18 0,360",
          "-fill", "#CFD8DC", "-draw", "ellipse 82,148 12,5 0,360",
          f"png:{out}"])


def _gamepad(out, subject=None):
    """A PC gamepad: the grips, two sticks, the cross pad and four coloured buttons."""
    run(["-size", "260x200", "xc:none",
          "-fill", "#37474F", "-stroke", "#102027", "-strokewidth", "3",
          "-draw", "path 'M 60,30 L 200,30 Q 240,30 250,90 Q 262,170 230,186 Q 206,194 "
                   "184,150 L 76,150 Q 54,194 30,186 Q -2,170 10,90 Q 20,30 60,30 Z'",
          "-fill", "#222B30", "-draw", "circle 92,120 92,98", "-draw", "circle 168,120 168,98",
          "-fill", "#546E7A", "-draw", "circle 92,120 92,108", "-draw", "circle 168,120 168,108",
          "-stroke", "none", "-fill", "#ECEFF1",
          "-draw", "rectangle 42,68 80,80", "-draw", "rectangle 55,55 67,93",
          "-fill", "#43A047", "-draw", "circle 210,88 210,79",
          "-fill", "#E53935", "-draw", "circle 228,70 228,61",
          "-fill", "#1E88E5", "-draw", "circle 192,70 192,61",
          "-fill", "#FDD835", "-draw", "circle 210,52 210,43",
          f"png:{out}"])


def _ultrabook(out, subject=None):
    """A thin silver ultrabook, open, seen from the front."""
    run(["-size", "260x190", "xc:none",
          "-fill", "#B0B7BF", "-stroke", "#6E757C", "-strokewidth", "3",
          "-draw", "roundrectangle 40,6 220,146 8,8",
          "-fill", "#1E2A38", "-stroke", "none", "-draw", "rectangle 48,14 212,138",
          "-fill", "#3D5A80", "-draw", "polygon 48,138 212,50 212,138",
          "-fill", "#D5DADF", "-stroke", "#6E757C", "-strokewidth", "3",
          "-draw", "path 'M 40,146 L 220,146 L 256,172 L 4,172 Z'",
          "-fill", "#9AA1A9", "-stroke", "none", "-draw", "rectangle 4,172 256,178",
          "-fill", "#B0B7BF", "-draw", "roundrectangle 106,156 154,168 3,3",
          f"png:{out}"])


def _foam_glider(out, subject=None):
    """A foam glider: a flat fuselage, a broad slotted wing, a tailplane and its nose weight."""
    run(["-size", "260x200", "xc:none",
          "-fill", "#FFEB3B", "-stroke", "#8D7B00", "-strokewidth", "3",
          "-draw", "polygon 20,100 236,92 240,104 20,112",
          "-fill", "#E53935", "-stroke", "#7F1D1D",
          "-draw", "polygon 92,100 144,100 136,196 108,198",
          "-draw", "polygon 92,104 144,104 136,8 108,6",
          "-fill", "#1E88E5", "-stroke", "#0D3C6E",
          "-draw", "polygon 196,98 222,96 236,140 190,142",
          "-draw", "polygon 196,100 222,98 234,60 192,58",
          "-fill", "#1E1E1E", "-stroke", "none", "-draw", "roundrectangle 8,96 30,116 6,6",
          f"png:{out}"])


def _dice_cup(out, subject):
    """A leather dice cup tipped over, with the dice rolled out in front of it."""
    return _with_label(subject, "150x100", "+84+150",
                       ["-size", "240x260", "xc:none",
                        "-fill", "#6D3B1A", "-stroke", "#3B1E0A", "-strokewidth", "3",
                        "-draw", "polygon 24,40 124,30 140,190 40,200",
                        "-fill", "#4A260F", "-draw", "ellipse 82,198 52,14 0,360",
                        "-fill", "#8B4A20", "-draw", "ellipse 74,36 50,12 0,360",
                        "-stroke", "#C9A227", "-strokewidth", "4",
                        "-draw", "line 28,74 128,64", "-draw", "line 36,168 136,158"], out)


def _colour_cards(out, subject=None):
    """A fan of colour cards of a shedding game: red, yellow, green and blue cards with their
    white oval, over the face-down pile."""
    cards = []
    for i, colour in enumerate(("#E53935", "#FDD835", "#43A047", "#1E88E5")):
        angle = -24 + i * 16
        cards += ["(", "-size", "96x144", "xc:none",
                  "-fill", "white", "-stroke", "#333333", "-strokewidth", "2",
                  "-draw", "roundrectangle 1,1 94,142 10,10",
                  "-fill", colour, "-stroke", "none", "-draw", "roundrectangle 7,7 88,136 7,7",
                  "-fill", "white", "-draw", "ellipse 48,72 30,48 0,360",
                  "-fill", colour, "-draw", "ellipse 48,72 16,30 0,360",
                  "-background", "none", "-rotate", str(angle), ")",
                  "-geometry", f"+{34 + i * 38}+{30 - (4 if i in (1, 2) else 0)}",
                  "-composite"]
    run(["-size", "260x230", "xc:none",
          "-fill", "#1E1E1E", "-stroke", "#333333", "-strokewidth", "2",
          "-draw", "roundrectangle 10,70 106,214 10,10",
          "-fill", "#E53935", "-stroke", "none", "-draw", "ellipse 58,142 30,46 0,360",
          *cards, f"png:{out}"])


def _train_set(out, subject):
    """A wooden toy train on a loop of its wooden track."""
    sleepers = []
    for i in range(0, 360, 20):
        rad = math.radians(i)
        sleepers += ["-draw", f"line {120 + 100 * math.cos(rad):.0f},{190 + 40 * math.sin(rad):.0f} "
                              f"{120 + 118 * math.cos(rad):.0f},{190 + 50 * math.sin(rad):.0f}"]
    return _with_label(subject, "170x130", "+35+80",
                       ["-size", "240x250", "xc:none",
                        "-fill", "none", "-stroke", "#D9A066", "-strokewidth", "18",
                        "-draw", "ellipse 120,190 109,45 0,360",
                        "-stroke", "#A86B32", "-strokewidth", "3",
                        "-draw", "ellipse 120,190 104,43 0,360",
                        "-draw", "ellipse 120,190 114,47 0,360"], out)


def _plastic_sled(out, subject=None):
    """A kids' plastic sled: a moulded red tray with a raised nose, runners and its pull rope."""
    run(["-size", "260x180", "xc:none",
          "-fill", "none", "-stroke", "#F2C94C", "-strokewidth", "5",
          "-draw", "bezier 40,70 10,40 20,10 60,20",
          "-fill", "#D32F2F", "-stroke", "#7F1D1D", "-strokewidth", "3",
          "-draw", "path 'M 30,120 Q 20,60 60,64 L 230,80 Q 250,84 248,120 L 240,150 "
                   "Q 236,162 220,162 L 60,162 Q 34,160 30,120 Z'",
          "-fill", "#B71C1C", "-draw", "path 'M 60,90 L 224,100 L 220,140 L 64,140 Z'",
          "-stroke", "#7F1D1D", "-strokewidth", "4", "-fill", "none",
          "-draw", "line 84,162 84,174", "-draw", "line 200,162 200,174",
          "-draw", "line 60,174 224,174",
          "-stroke", "none", "-fill", "#FFFFFF55", "-draw", "roundrectangle 70,70 200,78 3,3",
          f"png:{out}"])


def _wooden_rattle(out, subject=None):
    """A wooden baby rattle: a ring with coloured beads and a round handle."""
    beads = []
    for i, colour in enumerate(("#E57373", "#FFD54F", "#81C784", "#64B5F6", "#BA68C8")):
        rad = math.radians(200 + i * 35)
        beads += ["-fill", colour, "-stroke", "#5D4037", "-strokewidth", "2",
                  "-draw", f"circle {120 + 60 * math.cos(rad):.0f},{92 + 60 * math.sin(rad):.0f} "
                           f"{120 + 60 * math.cos(rad) + 16:.0f},{92 + 60 * math.sin(rad):.0f}"]
    run(["-size", "240x260", "xc:none",
          "-fill", "none", "-stroke", "#C68A4E", "-strokewidth", "14",
          "-draw", "circle 120,92 120,32",
          *beads,
          "-stroke", "#8E5B2C", "-strokewidth", "3", "-fill", "#D9A066",
          "-draw", "roundrectangle 106,150 134,230 12,12",
          "-draw", "circle 120,234 120,214",
          f"png:{out}"])


def _digital_thermometer(out, subject=None):
    """A digital thermometer for babies: a white stick with its screen, button and soft tip."""
    run(["-size", "260x120", "xc:none",
          "-fill", "#64B5F6", "-stroke", "#1E5A8A", "-strokewidth", "3",
          "-draw", "roundrectangle 180,48 250,72 10,10",
          "-fill", "#B0BEC5", "-draw", "roundrectangle 236,54 254,66 6,6",
          "-fill", "#FFFFFF", "-draw", "path 'M 14,30 Q 10,60 14,90 L 190,76 L 190,44 Z'",
          "-fill", "#B2DFDB", "-stroke", "#37474F", "-draw", "roundrectangle 40,42 120,78 4,4",
          "-fill", "#37474F", "-stroke", "none", "-font", FONT, "-pointsize", "24",
          "-gravity", "northwest", "-annotate", "+46+46", "37.0",
          "-fill", "#F48FB1", "-draw", "circle 150,60 150,50",
          f"png:{out}"])


def _thermo_duck(out, subject):
    """A bath duck with the thermometer strip on its side that turns when the water is hot."""
    with tempfile.TemporaryDirectory() as folder:
        duck = pathlib.Path(folder) / "duck.png"
        fit(subject, "240x220", duck)
        run(["-size", "240x240", "xc:none", str(duck), "-gravity", "north", "-composite",
              "-fill", "white", "-stroke", "#37474F", "-strokewidth", "3",
              "-draw", "roundrectangle 70,120 150,160 10,10",
              "-stroke", "none", "-fill", "#4CAF50", "-draw", "rectangle 80,130 104,150",
              "-fill", "#FFC107", "-draw", "rectangle 104,130 122,150",
              "-fill", "#E53935", "-draw", "rectangle 122,130 140,150",
              "-fill", "#37474F", "-draw", "polygon 108,118 116,118 112,128",
              f"png:{out}"])


def _bodysuit(out, subject=None, colour="#F8BBD0", count="×5"):
    """A short-sleeved baby bodysuit, with its envelope neck and the snaps between the legs,
    and a badge of how many come in the pack."""
    run(["-size", "240x240", "xc:none",
          "-fill", colour, "-stroke", "#8E5B6B", "-strokewidth", "3",
          "-draw", "path 'M 80,20 Q 120,44 160,20 L 214,52 L 196,94 L 168,82 L 166,160 "
                   "Q 166,200 146,218 L 94,218 Q 74,200 74,160 L 72,82 L 44,94 L 26,52 Z'",
          "-fill", "white", "-draw", "path 'M 94,214 L 146,214 L 138,232 L 102,232 Z'",
          "-fill", "none", "-stroke", "#8E5B6B", "-strokewidth", "2",
          "-draw", "bezier 84,26 104,54 136,54 156,26",
          "-fill", "#8E5B6B", "-stroke", "none",
          "-draw", "circle 110,224 110,220", "-draw", "circle 130,224 130,220",
          "-fill", "#F6C85F", "-stroke", "white", "-strokewidth", "4",
          "-draw", "circle 196,190 196,152",
          "-fill", "#1F2A37", "-stroke", "none", "-font", FONT, "-pointsize", "28",
          "-gravity", "northwest", "-annotate", "+176+174", count,
          f"png:{out}"])


def _changing_bag(out, subject=None):
    """A diaper changing bag: a padded tote with its shoulder strap, a front pocket holding a
    bottle, and the folded changing mat strapped to the side."""
    run(["-size", "240x250", "xc:none",
          "-fill", "none", "-stroke", "#455A64", "-strokewidth", "10",
          "-draw", "bezier 50,90 40,0 200,0 190,90",
          "-fill", "#78909C", "-stroke", "#37474F", "-strokewidth", "3",
          "-draw", "roundrectangle 24,80 216,244 24,24",
          "-fill", "#B0BEC5", "-draw", "roundrectangle 44,140 196,230 14,14",
          "-fill", "#E3F2FD", "-draw", "roundrectangle 80,110 110,150 6,6",
          "-fill", "#FFCA28", "-draw", "roundrectangle 86,98 104,112 4,4",
          "-stroke", "#37474F", "-strokewidth", "2", "-fill", "none",
          "-draw", "line 44,160 196,160",
          "-fill", "#F8BBD0", "-stroke", "#37474F", "-strokewidth", "3",
          "-draw", "roundrectangle 150,100 200,134 6,6",
          "-fill", "#37474F", "-stroke", "none", "-draw", "circle 120,190 120,184",
          f"png:{out}"])


def _country_loaf(out, subject=None):
    """A round country loaf with its flour-dusted crust and the baker's cuts."""
    run(["-size", "260x200", "xc:none",
          "-fill", "#B8732F", "-stroke", "#6E3F14", "-strokewidth", "3",
          "-draw", "path 'M 14,150 Q 10,40 130,34 Q 250,40 246,150 Q 240,186 130,188 "
                   "Q 20,186 14,150 Z'",
          "-fill", "#D99A55", "-stroke", "none", "-draw", "ellipse 130,96 96,50 0,360",
          "-fill", "#F3E3C8", "-stroke", "#8A5523", "-strokewidth", "3",
          "-draw", "path 'M 60,110 Q 90,76 110,66 Q 96,90 70,118 Z'",
          "-draw", "path 'M 110,120 Q 140,80 160,66 Q 148,96 120,128 Z'",
          "-draw", "path 'M 160,124 Q 186,96 204,84 Q 194,108 168,132 Z'",
          "-stroke", "none", "-fill", "#FFFFFF66",
          *[arg for x, y in ((70, 70), (150, 50), (200, 70), (100, 150), (180, 150))
            for arg in ("-draw", f"circle {x},{y} {x + 3},{y}")],
          f"png:{out}"])


def _bacon_pack(out, subject=None):
    """A tray of sliced streaky bacon under film: wavy rashers of lean and fat."""
    rashers = []
    for i in range(4):
        y = 54 + i * 34
        rashers += ["-fill", "#C0392B", "-stroke", "#7B1E14", "-strokewidth", "2",
                    "-draw", f"path 'M 34,{y} Q 80,{y - 14} 120,{y} Q 160,{y + 14} 206,{y} "
                             f"L 206,{y + 30} Q 160,{y + 44} 120,{y + 30} Q 80,{y + 16} 34,{y + 30} Z'",
                    "-fill", "none", "-stroke", "#F5D5C5", "-strokewidth", "6",
                    "-draw", f"bezier 38,{y + 10} 80,{y - 4} 160,{y + 24} 202,{y + 10}",
                    "-stroke", "#F5D5C5", "-strokewidth", "3",
                    "-draw", f"bezier 38,{y + 22} 80,{y + 8} 160,{y + 36} 202,{y + 22}"]
    run(["-size", "240x230", "xc:none",
          "-fill", "#263238", "-stroke", "#111111", "-strokewidth", "3",
          "-draw", "roundrectangle 14,24 226,214 14,14",
          *rashers,
          "-stroke", "none", "-fill", "#FFFFFF33", "-draw", "polygon 30,40 80,40 40,200 20,200",
          f"png:{out}"])


def _sausage_links(out, subject=None):
    """A string of six fresh pork sausages, twisted into links."""
    draw = ["-size", "260x220", "xc:none"]
    points = [(48, 60), (120, 40), (192, 60), (200, 140), (128, 170), (56, 150)]
    for i, (x, y) in enumerate(points):
        angle = (-20, 0, 20, -20, 0, 20)[i]
        draw += ["(", "-size", "100x56", "xc:none",
                 "-fill", "#E8A88A", "-stroke", "#9C5A3C", "-strokewidth", "3",
                 "-draw", "roundrectangle 4,6 96,50 24,24",
                 "-fill", "#FFFFFF55", "-stroke", "none", "-draw", "roundrectangle 20,14 80,20 3,3",
                 "-background", "none", "-rotate", str(angle), ")",
                 "-geometry", f"+{x - 50}+{y - 28}", "-composite"]
    run([*draw, f"png:{out}"])


def _sugar_bag(out, subject=None):
    """A paper bag of white sugar, folded shut, with a heap of its crystals before it."""
    run(["-size", "240x260", "xc:none",
          "-fill", "#F5F1E6", "-stroke", "#5E6B78", "-strokewidth", "3",
          "-draw", "polygon 50,40 190,40 200,250 40,250",
          "-fill", "#E2DBC8", "-draw", "polygon 50,20 190,20 190,48 50,48",
          "-fill", "#1565C0", "-stroke", "none", "-draw", "rectangle 44,100 196,170",
          # sugar cubes on the bag's band
          *[arg for x, y in ((70, 120), (120, 120), (95, 84))
            for arg in ("-fill", "#FFFFFF", "-stroke", "#78909C", "-strokewidth", "2",
                        "-draw", f"polygon {x},{y} {x + 40},{y} {x + 40},{y + 40} {x},{y + 40}",
                        "-fill", "#E3E8EC",
                        "-draw", f"polygon {x},{y} {x + 12},{y - 10} {x + 52},{y - 10} {x + 40},{y}",
                        "-fill", "#CFD8DC",
                        "-draw", f"polygon {x + 40},{y} {x + 52},{y - 10} {x + 52},{y + 30} "
                                 f"{x + 40},{y + 40}")],
          f"png:{out}"])


def _pasta_pack(out, subject=None):
    """A long packet of dry spaghetti, the bundle of strands seen through its window."""
    strands = []
    for x in range(46, 196, 6):
        strands += ["-draw", f"line {x},20 {x + 4},236"]
    run(["-size", "240x260", "xc:none",
          "-fill", "#1565C0", "-stroke", "#0D3C6E", "-strokewidth", "3",
          "-draw", "roundrectangle 30,8 210,252 10,10",
          "-fill", "#FFF3C4", "-stroke", "none", "-draw", "roundrectangle 44,40 196,200 8,8",
          "-stroke", "#E0B44C", "-strokewidth", "3", *strands,
          "-stroke", "none", "-fill", "#1565C0",
          "-draw", "rectangle 30,8 210,40", "-draw", "rectangle 30,200 210,252",
          "-fill", "#E53935", "-draw", "rectangle 30,214 210,226",
          f"png:{out}"])


def _golden_apples(out, subject):
    """Golden apples: the clip art's apple turned from red to yellow-gold, three of them."""
    with tempfile.TemporaryDirectory() as folder:
        apple = pathlib.Path(folder) / "apple.png"
        run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
              "-resize", "130x130", "-modulate", "112,105,128", f"png:{apple}"])
        run(["-size", "260x240", "xc:none",
              str(apple), "-geometry", "+8+96", "-composite",
              str(apple), "-geometry", "+122+96", "-composite",
              str(apple), "-geometry", "+64+6", "-composite",
              f"png:{out}"])


def _croissants(out, subject):
    """Six croissants, two rows of three, for a pack of six."""
    with tempfile.TemporaryDirectory() as folder:
        one = pathlib.Path(folder) / "one.png"
        run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
              "-resize", "100x80", "-fill", "#C8862E", "-colorize", "45", f"png:{one}"])
        draw = ["-size", "300x200", "xc:none"]
        for row, y in ((0, 10), (1, 96)):
            for i in range(3):
                draw += [str(one), "-geometry", f"+{10 + i * 90 + row * 10}+{y}", "-composite"]
        run([*draw, f"png:{out}"])


def _blouse(out, subject=None):
    """A women's silk blouse: a soft sheen, a tie-neck bow, long gathered sleeves."""
    run(["-size", "240x250", "xc:none",
          "-fill", "#F3D6E4", "-stroke", "#9C5A7A", "-strokewidth", "3",
          # the sleeves, then the body over them
          "-draw", "path 'M 70,36 L 20,120 L 12,226 L 40,230 L 56,130 L 74,100 Z'",
          "-draw", "path 'M 170,36 L 220,120 L 228,226 L 200,230 L 184,130 L 166,100 Z'",
          "-draw", "path 'M 96,20 L 70,36 L 66,150 Q 62,220 70,244 L 170,244 Q 178,220 174,150 "
                   "L 170,36 L 144,20 Q 120,36 96,20 Z'",
          "-fill", "#FFFFFF80", "-stroke", "none",
          "-draw", "path 'M 84,60 Q 96,150 86,236 L 98,236 Q 106,150 94,60 Z'",
          # the tie at the neck
          "-fill", "#E6A8C4", "-stroke", "#9C5A7A", "-strokewidth", "3",
          "-draw", "polygon 120,36 90,22 92,54", "-draw", "polygon 120,36 150,22 148,54",
          "-draw", "polygon 116,40 104,100 114,96", "-draw", "polygon 124,40 136,100 126,96",
          "-draw", "circle 120,38 120,30",
          f"png:{out}"])


def _running_tee(out, subject=None):
    """A running T-shirt: a light technical tee with raglan seams, mesh panels and a reflective
    stripe."""
    dots = []
    for y in range(96, 200, 10):
        for x in (72, 82, 158, 168):
            dots += ["-draw", f"circle {x},{y} {x + 2},{y}"]
    run(["-size", "240x240", "xc:none",
          "-fill", "#00ACC1", "-stroke", "#005662", "-strokewidth", "3",
          "-draw", "path 'M 88,18 Q 120,40 152,18 L 226,58 L 204,112 L 176,98 L 178,226 "
                   "L 62,226 L 64,98 L 36,112 L 14,58 Z'",
          "-fill", "none", "-stroke", "#005662", "-strokewidth", "2",
          "-draw", "line 88,18 64,98", "-draw", "line 152,18 176,98",
          "-stroke", "none", "-fill", "#00838F", *dots,
          "-fill", "#FFEB3B", "-draw", "polygon 64,150 176,132 176,144 64,162",
          "-fill", "#FFFFFF", "-draw", "polygon 64,160 176,142 176,146 64,164",
          f"png:{out}"])


def _straw_tote(out, subject=None):
    """A straw beach tote: woven natural straw, two leather handles."""
    weave = []
    for y in range(96, 236, 12):
        weave += ["-draw", f"line 30,{y} 210,{y}"]
    for x in range(36, 206, 14):
        weave += ["-draw", f"line {x},90 {x + 4},238"]
    run(["-size", "240x250", "xc:none",
          "-fill", "none", "-stroke", "#6D3B1A", "-strokewidth", "9",
          "-draw", "bezier 66,96 66,10 110,10 110,96", "-draw", "bezier 130,96 130,10 174,10 174,96",
          "-fill", "#E2C17C", "-stroke", "#8A6A2A", "-strokewidth", "3",
          "-draw", "polygon 20,86 220,86 200,244 40,244",
          "-stroke", "#B8944A", "-strokewidth", "2", *weave,
          "-stroke", "#8A6A2A", "-strokewidth", "3", "-fill", "#C9A25A",
          "-draw", "rectangle 20,80 220,96",
          f"png:{out}"])


def _book_box(out, subject):
    """A box set of seven books: the spines standing in their slipcase, the series art on the
    side of the case."""
    spines = []
    colours = ("#4A2C6B", "#1F4E79", "#7A2E1E", "#2E5E3A", "#5A4A2A", "#6B1F4E", "#1F1F4A")
    for i, colour in enumerate(colours):
        x = 96 + i * 20
        spines += ["-fill", colour, "-stroke", "#111111", "-strokewidth", "1",
                   "-draw", f"rectangle {x},30 {x + 18},224",
                   "-fill", "#E6B422", "-stroke", "none",
                   "-draw", f"rectangle {x + 3},50 {x + 15},54",
                   "-draw", f"rectangle {x + 3},196 {x + 15},200"]
    return _with_label(subject, "76x120", "+12+70",
                       ["-size", "250x250", "xc:none",
                        "-fill", "#3A2A5A", "-stroke", "#111111", "-strokewidth", "3",
                        "-draw", "polygon 4,40 92,20 92,240 4,230",
                        "-fill", "#2A1E44", "-draw", "polygon 92,20 240,20 240,240 92,240",
                        *spines], out)


def _mandala_book(out, subject):
    """An adult colouring book: a cover with a part-coloured mandala, and its pencils."""
    petals = []
    for i in range(12):
        rad = math.radians(i * 30)
        x, y = 96 + 50 * math.cos(rad), 110 + 50 * math.sin(rad)
        fill = ("#E91E63", "#FFC107", "#03A9F4", "#FFFFFF")[i % 4]
        petals += ["-fill", fill, "-draw", f"circle {x:.0f},{y:.0f} {x + 18:.0f},{y:.0f}"]
    return _with_label(subject, "90x200", "+150+40",
                       ["-size", "250x250", "xc:none",
                        "-fill", "#F3EEDF", "-draw", "rectangle 8,10 178,244",
                        "-fill", "#2E7D6B", "-draw", "roundrectangle 0,4 170,238 4,4",
                        "-fill", "#FFFFFF", "-draw", "rectangle 16,26 176,196",
                        "-stroke", "#1E1E1E", "-strokewidth", "2", *petals,
                        "-fill", "#FFFFFF", "-draw", "circle 96,110 96,82",
                        "-fill", "#8BC34A", "-draw", "circle 96,110 96,96",
                        "-stroke", "none", "-fill", "#00000040", "-draw", "rectangle 0,4 12,238"],
                       out)


def _baby_hat(out, subject=None):
    """A knitted baby hat: a small rounded cap with ribbed brim, ear flaps and ties."""
    ribs = []
    for x in range(44, 200, 10):
        ribs += ["-draw", f"line {x},150 {x},178"]
    run(["-size", "240x250", "xc:none",
          "-fill", "none", "-stroke", "#F48FB1", "-strokewidth", "6",
          "-draw", "bezier 56,200 50,230 70,240 60,248", "-draw", "bezier 184,200 190,230 170,240 180,248",
          "-fill", "#F8BBD0", "-stroke", "#AD5A7A", "-strokewidth", "3",
          "-draw", "path 'M 36,160 Q 30,30 120,28 Q 210,30 204,160 Z'",
          "-draw", "path 'M 40,168 L 76,168 L 70,206 Q 56,214 46,204 Z'",
          "-draw", "path 'M 164,168 L 200,168 L 194,204 Q 184,214 170,206 Z'",
          "-fill", "#F48FB1", "-draw", "roundrectangle 32,146 208,180 10,10",
          "-stroke", "#AD5A7A", "-strokewidth", "2", *ribs,
          "-fill", "none", "-stroke", "#F48FB1", "-strokewidth", "3",
          *[arg for y in (60, 90, 120) for arg in ("-draw", f"bezier 50,{y + 20} 90,{y} 150,{y} 190,{y + 20}")],
          "-fill", "#FFFFFF", "-stroke", "#AD5A7A", "-strokewidth", "3",
          "-draw", "circle 120,24 120,8",
          f"png:{out}"])


def _baby_socks(out, subject=None):
    """A pair of tiny baby socks with the rubber dots that keep them from slipping, and a badge
    of how many pairs come in the pack."""
    def sock(x, colour):
        dots = [arg for y in range(150, 206, 14) for dx in (14, 34, 54)
                for arg in ("-draw", f"circle {x + dx + (y % 28) // 2},{y} {x + dx + (y % 28) // 2 + 4},{y}")]
        return ["-fill", colour, "-stroke", "#5C6F82", "-strokewidth", "3",
                "-draw", f"path 'M {x},20 L {x + 56},20 L {x + 56},130 Q {x + 96},150 {x + 96},190 "
                         f"Q {x + 96},226 {x + 56},226 L {x + 24},226 Q {x - 4},226 {x},190 Z'",
                "-fill", "#FFFFFF", "-draw", f"rectangle {x},20 {x + 56},46",
                "-fill", "#5C6F82", "-stroke", "none", *dots]
    run(["-size", "260x240", "xc:none", *sock(16, "#B3E5FC"), *sock(120, "#C8E6C9"),
          "-fill", "#F6C85F", "-stroke", "white", "-strokewidth", "4",
          "-draw", "circle 214,196 214,158",
          "-fill", "#1F2A37", "-stroke", "none", "-font", FONT, "-pointsize", "28",
          "-gravity", "northwest", "-annotate", "+194+180", "×6",
          f"png:{out}"])


def _baby_toothbrush(out, subject=None):
    """A baby's toothbrush: a chunky rounded handle with a grip ring, a tiny head of soft
    bristles."""
    bristles = []
    for x in range(176, 222, 7):
        bristles += ["-draw", f"line {x},52 {x},80"]
    run(["-size", "240x160", "xc:none",
          "-stroke", "#B3E5FC", "-strokewidth", "5", *bristles,
          "-fill", "#81C784", "-stroke", "#2E7D32", "-strokewidth", "3",
          "-draw", "path 'M 20,120 Q 10,90 40,86 L 150,84 Q 170,82 176,78 L 224,78 Q 232,90 224,100 "
                   "L 176,100 Q 160,110 150,112 L 40,140 Q 24,142 20,120 Z'",
          "-fill", "#FFF176", "-draw", "circle 60,114 60,98",
          "-fill", "#81C784", "-draw", "circle 60,114 60,106",
          f"png:{out}"])


def _toy_robot(out, subject=None):
    """A toy robot: a boxy tin body with lit eyes and chest lights, antenna and claw hands."""
    run(["-size", "240x260", "xc:none",
          "-stroke", "#455A64", "-strokewidth", "4", "-draw", "line 120,8 120,34",
          "-fill", "#E53935", "-stroke", "none", "-draw", "circle 120,10 120,2",
          "-fill", "#90A4AE", "-stroke", "#37474F", "-strokewidth", "3",
          "-draw", "roundrectangle 70,30 170,100 12,12",
          "-fill", "#FFEB3B", "-draw", "circle 98,62 98,48", "-draw", "circle 142,62 142,48",
          "-fill", "#37474F", "-draw", "roundrectangle 96,82 144,90 3,3",
          "-fill", "#1E88E5", "-draw", "roundrectangle 56,106 184,206 12,12",
          "-fill", "#E3F2FD", "-draw", "roundrectangle 80,122 160,166 6,6",
          "-fill", "#E53935", "-draw", "circle 96,144 96,136",
          "-fill", "#4CAF50", "-draw", "circle 120,144 120,136",
          "-fill", "#FFEB3B", "-draw", "circle 144,144 144,136",
          "-fill", "#90A4AE", "-draw", "roundrectangle 18,112 52,176 10,10",
          "-draw", "roundrectangle 188,112 222,176 10,10",
          "-draw", "roundrectangle 70,206 110,250 6,6", "-draw", "roundrectangle 130,206 170,250 6,6",
          "-fill", "none", "-stroke", "#37474F", "-strokewidth", "6",
          "-draw", "bezier 22,176 22,196 48,196 48,176", "-draw", "bezier 192,176 192,196 218,196 218,176",
          f"png:{out}"])


def _microfiber(out, subject=None):
    """A folded microfibre towel, its plush pile and stitched edge, a corner lifted."""
    fibres = []
    for i in range(140):
        x = 30 + (i * 53) % 180
        y = 70 + (i * 29) % 130
        fibres += ["-draw", f"circle {x},{y} {x + 2},{y}"]
    run(["-size", "240x240", "xc:none",
          "-fill", "#1565C0", "-stroke", "#0D3C6E", "-strokewidth", "3",
          "-draw", "roundrectangle 20,150 220,224 12,12",
          "-draw", "roundrectangle 20,100 220,174 12,12",
          "-fill", "#1E88E5", "-draw", "path 'M 20,60 L 180,60 Q 220,60 220,90 L 220,140 "
                                     "L 20,140 Z'",
          "-fill", "#64B5F6", "-draw", "polygon 180,60 220,90 172,100",
          "-stroke", "none", "-fill", "#42A5F5", *fibres,
          "-fill", "none", "-stroke", "#BBDEFB", "-strokewidth", "2",
          "-draw", "line 28,70 170,70", "-draw", "line 28,132 212,132",
          "-draw", "line 28,182 212,182", "-draw", "line 28,214 212,214",
          f"png:{out}"])


def _bows(out, subject):
    """A pack of six hair bows: the bow art in six colours, two rows of three."""
    with tempfile.TemporaryDirectory() as folder:
        draw = ["-size", "300x210", "xc:none"]
        for i, hue in enumerate((100, 160, 40, 130, 70, 190)):
            one = pathlib.Path(folder) / f"bow{i}.png"
            run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
                  "-resize", "96x80", "-modulate", f"100,120,{hue}", f"png:{one}"])
            draw += [str(one), "-geometry", f"+{4 + (i % 3) * 100}+{10 + (i // 3) * 100}",
                     "-composite"]
        run([*draw, f"png:{out}"])


def _bath_set(out, subject=None):
    """A bath gift set: a gift box, open, holding a bottle of shower gel, a pump of body lotion
    and a round sponge, a ribbon over its front."""
    run(["-size", "250x250", "xc:none",
          # the lid leant behind
          "-fill", "#C2185B", "-stroke", "#5E0B2C", "-strokewidth", "3",
          "-draw", "polygon 40,20 220,6 226,40 46,54",
          # the products standing in the box
          "-fill", "#81D4FA", "-stroke", "#01579B", "-draw", "roundrectangle 40,56 92,190 14,14",
          "-fill", "#01579B", "-draw", "roundrectangle 52,38 80,60 4,4",
          "-fill", "#FFF3E0", "-stroke", "#8D6E63", "-draw", "roundrectangle 104,80 156,190 14,14",
          "-fill", "#8D6E63", "-draw", "rectangle 122,58 138,82", "-draw", "rectangle 122,50 162,58",
          "-fill", "#FFD54F", "-stroke", "#B28704", "-draw", "ellipse 196,140 34,40 0,360",
          "-stroke", "none", "-fill", "#B28704",
          *[arg for x, y in ((186, 124), (206, 136), (190, 152), (202, 116), (210, 158))
            for arg in ("-draw", f"circle {x},{y} {x + 3},{y}")],
          # the box front and its ribbon
          "-fill", "#E91E63", "-stroke", "#5E0B2C", "-strokewidth", "3",
          "-draw", "rectangle 24,150 234,244",
          "-fill", "#FFD54F", "-stroke", "none", "-draw", "rectangle 118,150 140,244",
          f"png:{out}"])


def _candy_bag(out, subject):
    """A bag of assorted hard candies: the wrapped candy of the clip art in several colours,
    tumbled over the bag's face."""
    with tempfile.TemporaryDirectory() as folder:
        label = pathlib.Path(folder) / "label.png"
        draw = ["-size", "200x170", "xc:none"]
        spots = ((0, 0, 100, -20), (90, 10, 160, 25), (20, 80, 40, 15), (100, 90, 130, -30))
        for i, (x, y, hue, angle) in enumerate(spots):
            one = pathlib.Path(folder) / f"candy{i}.png"
            run([str(subject), "-background", "none", "-alpha", "on", "-trim", "+repage",
                  "-resize", "100x70", "-modulate", f"100,110,{hue}", "-rotate", str(angle),
                  f"png:{one}"])
            draw += [str(one), "-geometry", f"+{x}+{y}", "-composite"]
        run([*draw, f"png:{label}"])
        _bag(out, label, colour="#F3E5F5", crimp="#8E24AA")


def _hand_soap(out, subject=None):
    """A pump dispenser of liquid hand soap, the foam of bubbles rising from its spout."""
    _pump(out, None, body="#B3E5FC", pump="#FFFFFF", tall=False, line="#0277BD")
    bubbles = []
    for x, y, r in ((190, 40, 14), (214, 70, 9), (168, 20, 8), (110, 190, 18), (140, 214, 10),
                    (90, 220, 8)):
        bubbles += ["-draw", f"circle {x},{y} {x + r},{y}"]
    run([str(out), "-fill", "#FFFFFFCC", "-stroke", "#4FC3F7", "-strokewidth", "3", *bubbles,
          f"png:{out}"])


def _plush_penguin(out, subject=None):
    """A plush penguin: a soft pear-shaped body with stitched seams, stubby flippers and feet,
    big embroidered eyes and the sewn-in tag."""
    run(["-size", "240x260", "xc:none",
          "-fill", "#FFB300", "-stroke", "#8D5A00", "-strokewidth", "3",
          "-draw", "ellipse 84,238 34,16 0,360", "-draw", "ellipse 156,238 34,16 0,360",
          "-fill", "#263238", "-stroke", "#101418",
          "-draw", "ellipse 36,150 22,50 0,360", "-draw", "ellipse 204,150 22,50 0,360",
          "-draw", "path 'M 120,16 C 40,16 36,110 40,160 C 44,220 80,240 120,240 "
                   "C 160,240 196,220 200,160 C 204,110 200,16 120,16 Z'",
          "-fill", "#FAFAFA", "-stroke", "#B0BEC5",
          "-draw", "path 'M 120,70 C 70,70 66,130 70,170 C 74,214 96,230 120,230 "
                   "C 144,230 166,214 170,170 C 174,130 170,70 120,70 Z'",
          "-fill", "white", "-stroke", "#101418", "-strokewidth", "2",
          "-draw", "circle 96,64 96,48", "-draw", "circle 144,64 144,48",
          "-fill", "#101418", "-draw", "circle 100,66 100,58", "-draw", "circle 140,66 140,58",
          "-fill", "#FFB300", "-stroke", "#8D5A00", "-draw", "polygon 106,86 134,86 120,104",
          "-fill", "none", "-stroke", "#90A4AE", "-strokewidth", "2",
          "-draw", "line 120,108 120,226",
          "-fill", "#E53935", "-stroke", "none", "-draw", "rectangle 190,180 214,200",
          f"png:{out}"])


def _baby_cereal(out, subject=None):
    """A box of baby oatmeal cereal: on its face a bowl of porridge with oat flakes and a
    baby's spoon."""
    with tempfile.TemporaryDirectory() as folder:
        label = pathlib.Path(folder) / "label.png"
        flakes = []
        for x, y in ((70, 62), (100, 56), (130, 64), (156, 58), (86, 74), (118, 76), (146, 74)):
            flakes += ["-draw", f"ellipse {x},{y} 9,5 0,360"]
        run(["-size", "220x170", "xc:none",
              "-stroke", "#F06292", "-strokewidth", "10", "-draw", "line 150,70 206,10",
              "-fill", "#F06292", "-stroke", "none", "-draw", "ellipse 150,70 16,10 0,360",
              "-fill", "#F3E3C0", "-stroke", "#8A6A3A", "-strokewidth", "3",
              "-draw", "ellipse 110,66 90,22 0,360",
              "-stroke", "none", "-fill", "#D9B77A", *flakes,
              "-fill", "#64B5F6", "-stroke", "#1E5A8A", "-strokewidth", "3",
              "-draw", "path 'M 20,68 Q 30,160 110,160 Q 190,160 200,68 Q 110,96 20,68 Z'",
              f"png:{label}"])
        _box(out, label, colour="#FFF3D6", side="#E0A526")


def _pacifiers(out, subject=None):
    """Two silicone pacifiers, one behind the other: the shield with its air holes, the ring
    and the teat."""
    def one(x, y, colour, ring):
        return ["-fill", "#EBCB8B", "-stroke", "#8A6A3A", "-strokewidth", "3",
                "-draw", f"ellipse {x + 52},{y} 30,18 0,360",
                "-fill", colour, "-stroke", "#4A3A50", "-strokewidth", "3",
                "-draw", f"path 'M {x},{y - 36} Q {x + 30},{y - 10} {x + 26},{y} "
                         f"Q {x + 30},{y + 10} {x},{y + 36} Q {x - 30},{y + 40} {x - 36},{y} "
                         f"Q {x - 30},{y - 40} {x},{y - 36} Z'",
                "-fill", "white", "-stroke", "none",
                "-draw", f"circle {x - 14},{y - 18} {x - 9},{y - 18}",
                "-draw", f"circle {x - 14},{y + 18} {x - 9},{y + 18}",
                "-fill", "none", "-stroke", ring, "-strokewidth", "9",
                "-draw", f"circle {x - 48},{y} {x - 48},{y - 26}"]
    run(["-size", "260x240", "xc:none", *one(170, 70, "#81D4FA", "#0288D1"),
          *one(110, 160, "#F8BBD0", "#D81B60"), f"png:{out}"])


def _frozen_pizza(out, subject=None):
    """A frozen four-cheese pizza: the flat box, a whole pizza on its lid with a cheese of its
    own in each quarter, and the frost star of a frozen food."""
    with tempfile.TemporaryDirectory() as folder:
        label = pathlib.Path(folder) / "label.png"
        quarters = []
        for i, (cheese, spots) in enumerate((("#FFE082", "#FFFFFF"), ("#FFF8E1", "#90A4AE"),
                                             ("#FFCA28", "#F57F17"), ("#FFF3C4", "#E0C080"))):
            wedge = " ".join(f"{100 + 78 * math.cos(math.radians(a)):.0f},"
                             f"{100 + 78 * math.sin(math.radians(a)):.0f}"
                             for a in range(i * 90, i * 90 + 91, 10))
            quarters += ["-fill", cheese, "-draw", f"polygon 100,100 {wedge}", "-fill", spots]
            for r, a in ((40, 20), (56, 55), (28, 70)):
                rad = math.radians(i * 90 + a)
                x, y = 100 + r * math.cos(rad), 100 + r * math.sin(rad)
                quarters += ["-draw", f"circle {x:.0f},{y:.0f} {x + 6:.0f},{y:.0f}"]
        run(["-size", "200x200", "xc:none",
              "-fill", "#D9A066", "-stroke", "#8A5523", "-strokewidth", "3",
              "-draw", "circle 100,100 100,8", "-stroke", "none", *quarters,
              "-stroke", "#C8A060", "-strokewidth", "2",
              "-draw", "line 100,22 100,178", "-draw", "line 22,100 178,100",
              f"png:{label}"])
        _box(out, label, colour="#1565C0", side="#0D47A1", size="180x150")
        flake = []
        for angle in range(0, 180, 60):
            rad = math.radians(angle)
            flake += ["-draw", f"line {206 - 16 * math.cos(rad):.0f},{44 - 16 * math.sin(rad):.0f} "
                               f"{206 + 16 * math.cos(rad):.0f},{44 + 16 * math.sin(rad):.0f}"]
        run([str(out), "-fill", "#E3F2FD", "-stroke", "#0D47A1", "-strokewidth", "3",
              "-draw", "circle 206,44 206,20", "-stroke", "#1E88E5", "-strokewidth", "4", *flake,
              f"png:{out}"])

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
        run(["-size", f"{width + 40}x250", "xc:none", *backs,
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
    "hand_soap": _hand_soap,
    "plush_penguin": _plush_penguin,
    "formula_tin": _tin,
    "ice_cream_tub": _tub,
    "blonde_dye": functools.partial(_box, colour="#FFF3C4", side="#D9C27E", swatch="#E8C872"),
    "red_dye": functools.partial(_box, colour="#FBD3CF", side="#C0392B", swatch="#B3261E"),
    "brown_dye": functools.partial(_box, colour="#EAD7C3", side="#7B4A2A", swatch="#6B3E22"),
    "baby_cereal": _baby_cereal,
    "pacifiers": _pacifiers,
    "green_tea": functools.partial(_box, colour="#A5D6A7", side="#2E7D32", size="170x130"),
    "frozen_pizza": _frozen_pizza,
    "puzzle_box": functools.partial(_box, colour="#E3F2FD", side="#1565C0", size="180x140"),
    "chips_bag": _bag,
    "candy_bag": _candy_bag,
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
    "car_cover": _covered,
    "motorcycle_cover": functools.partial(_covered, colour="#5C6B7A", hem="#263238",
                                          skirt="polygon 60,150 70,110 170,104 180,150",
                                          rain=True, tyres=False),
    "bike_rack": _bike_rack,
    "satnav": _satnav,
    "dash_cam": _dash_cam,
    "phone_mount": _phone_mount,
    "car_charger": _car_charger,
    "warning_triangle": _warning_triangle,
    "fob_case": _fob_case,
    "wrench_set": _wrench_set,
    "hand_vacuum": _hand_vacuum,
    "key_strap": _key_strap,
    "wash_brush": _wash_brush,
    "router": _router,
    "switch_unlabelled": functools.partial(_crop_top, 55),
    "gaming_tower": _gaming_tower,
    "ram_kit": _ram_kit,
    "mech_keyboard": _mech_keyboard,
    "gaming_mouse": _gaming_mouse,
    "portable_drive": _portable_drive,
    "slim_writer": _slim_writer,
    "gamepad": _gamepad,
    "ultrabook": _ultrabook,
    "foam_glider": _foam_glider,
    "dice_cup": _dice_cup,
    "colour_cards": _colour_cards,
    "train_set": _train_set,
    "plastic_sled": _plastic_sled,
    "wooden_rattle": _wooden_rattle,
    "digital_thermometer": _digital_thermometer,
    "thermo_duck": _thermo_duck,
    "bodysuits": _bodysuit,
    "changing_bag": _changing_bag,
    "country_loaf": _country_loaf,
    "bacon_pack": _bacon_pack,
    "sausage_links": _sausage_links,
    "sugar_bag": _sugar_bag,
    "pasta_pack": _pasta_pack,
    "golden_apples": _golden_apples,
    "croissants": _croissants,
    "blouse": _blouse,
    "running_tee": _running_tee,
    "straw_tote": _straw_tote,
    "book_box": _book_box,
    "mandala_book": _mandala_book,
    "baby_hat": _baby_hat,
    "baby_socks": _baby_socks,
    "baby_toothbrush": _baby_toothbrush,
    "toy_robot": _toy_robot,
    "microfiber": _microfiber,
    "hair_bows": _bows,
    "bath_set": _bath_set,
    **{f"film_box_{name}": functools.partial(_film_box, name) for name in FILM_BOXES},
}
