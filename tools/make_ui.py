#!/usr/bin/env python3
"""Makes the screen assets: category and mode icons, flags, feedback pictures, coin,
backgrounds, button shapes, the launcher icon, the two sounds and the fonts.

Icons that show a thing (a category, a thumb, an arrow, a speech bubble) come from Debian's
public-domain clip art (package openclipart-png); shapes, flags and the launcher icon are
drawn here with ImageMagick, the sounds are synthesised with sox, and the fonts are copied
from the DejaVu package. Every asset is recorded in assets/images/SOURCES.tsv.

Usage: tools/make_ui.py
"""

import pathlib
import shutil
import subprocess
import sys

import manifest

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CLIPART = pathlib.Path("/usr/share/openclipart/png")
FONTS = pathlib.Path("/usr/share/fonts/truetype/dejavu")
BOLD = str(FONTS / "DejaVuSans-Bold.ttf")
CLIPART_LICENCE = "public domain (openclipart)"
OWN_LICENCE = "own drawing, same licence as the game"
DRAWN = "drawn by tools/make_ui.py"

# Colours shared with assets/palette.json, so drawn icons match the screens.
PRIMARY = "#2E5EAA"
ACCENT = "#F5A623"
RIGHT = "#1E7B3A"
WRONG = "#C0392B"
GOLD = "#F2C230"
GOLD_DARK = "#C8961E"

CATEGORY_ICONS = {
    1: "people/clothing/t-shirt_01.png",
    2: "education/books/stack_of_books_01.png",
    3: "computer/hardware/laptop.png",
    4: "recreation/toys/teddybear_jarno_vasamaa_.png",
    5: "transportation/vehicles/car.png",
    6: "unsorted/biberon.png",
    7: "people/woman_eye_lumen_design_s_01.png",
    8: "electronics/cinepresa_architetto_fra_01.png",
    9: "containers/paperbag1_juliane_krug.png",
    10: "science/medicine/barattolo_di_pillole_arc_01.png",
    11: "signs_and_symbols/money/diamond_juliane_krug_01.png",
    12: "food/toque_01.png",
    13: "electronics/bulb/lightbulb_brightlit_benj_.png",
    14: "transportation/little_tan_suitcase_jona_.png",
    15: "recreation/music/musical_note_nicu_bucule_01.png",
    16: "recreation/music/guitar_jarno_vasamaa1.png",
    17: "office/stappler.png",
    18: "recreation/sports/soccer_ball_ganson.png",
    19: "tools/tools_nicu_buculei_01.png",
    20: "signs_and_symbols/clocks/alarm_clock_mike_powers_.png",
}

# name -> (clip art source, extra ImageMagick operations)
CLIPART_PICTURES = {
    "ui/thumb_up": ("people/bodypart/thumbs_up_nathan_eady_01.png", []),
    # The same hand turned upside down, so both verdicts share one style.
    "ui/thumb_down": ("people/bodypart/thumbs_up_nathan_eady_01.png", ["-flip", "-flop"]),
    "ui/arrow_up": ("computer/buttons/arrow-up-green_benji_par_01.png", []),
    "ui/arrow_down": ("computer/buttons/arrow-down-red_benji_par_01.png", []),
    "ui/speech_left": ("shapes/callouts/rnd_rectg_l.png", []),
    "ui/speech_right": ("shapes/callouts/rnd_rectg_r.png", []),
}

# Flags as the flag widget indexes them; the manifest header repeats this order.
FLAG_ORDER = ["en", "es", "fr", "pt", "it", "de", "hu", "ca", "ru", "nl"]
FLAG_W, FLAG_H = 240, 160


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command[:3])} ...: {result.stderr.strip()}")


def png_out(name):
    path = ASSETS / f"{name}.png"
    path.parent.mkdir(parents=True, exist_ok=True)
    return ["-strip", "-define", "png:compression-level=9",
            "-define", "png:exclude-chunks=date,time", f"png:{path}"]


def from_clipart(name, source, extra=(), box=240):
    run(["convert", str(CLIPART / source), "-background", "none", "-alpha", "on",
         "-trim", "+repage", *extra, "-resize", f"{box}x{box}",
         "-gravity", "center", "-bordercolor", "none", "-border", "8",
         "+dither", "-colors", "255",
         # Quantising gives the transparent backdrop an alpha of 1/255, which a renderer
         # shows as a faint box: make near-invisible pixels fully transparent again.
         "-channel", "A", "-fx", "u<0.02?0:u", "+channel", *png_out(name)])
    return (name, f"openclipart-png: {source}", CLIPART_LICENCE)


def drawn(name, size, *operations):
    run(["convert", "-size", size, "xc:none", *operations, *png_out(name)])
    return (name, DRAWN, OWN_LICENCE)


def stripes(name, colours, vertical):
    """A flag of equal stripes, drawn one stripe at a time."""
    count = len(colours)
    draws = []
    for index, colour in enumerate(colours):
        if vertical:
            x0, x1 = index * FLAG_W // count, (index + 1) * FLAG_W // count - 1
            draws += ["-fill", colour, "-draw", f"rectangle {x0},0 {x1},{FLAG_H - 1}"]
        else:
            y0, y1 = index * FLAG_H // count, (index + 1) * FLAG_H // count - 1
            draws += ["-fill", colour, "-draw", f"rectangle 0,{y0} {FLAG_W - 1},{y1}"]
    return drawn(name, f"{FLAG_W}x{FLAG_H}", *draws)


def make_flags():
    w, h = FLAG_W, FLAG_H
    rows = []
    rows.append(drawn("ui/flag_es", f"{w}x{h}",
                      "-fill", "#AA151B", "-draw", f"rectangle 0,0 {w - 1},{h - 1}",
                      "-fill", "#F1BF00", "-draw", f"rectangle 0,{h // 4} {w - 1},{3 * h // 4 - 1}"))
    # Union flag: white and red saltires under the white and red cross.
    rows.append(drawn("ui/flag_en", f"{w}x{h}",
                      "-fill", "#012169", "-draw", f"rectangle 0,0 {w - 1},{h - 1}",
                      "-stroke", "white", "-strokewidth", "32",
                      "-draw", f"line 0,0 {w},{h}", "-draw", f"line {w},0 0,{h}",
                      "-stroke", "#C8102E", "-strokewidth", "10",
                      "-draw", f"line 0,0 {w},{h}", "-draw", f"line {w},0 0,{h}",
                      "-stroke", "none", "-fill", "white",
                      "-draw", f"rectangle {w // 2 - 26},0 {w // 2 + 26},{h}",
                      "-draw", f"rectangle 0,{h // 2 - 26} {w},{h // 2 + 26}",
                      "-fill", "#C8102E",
                      "-draw", f"rectangle {w // 2 - 15},0 {w // 2 + 15},{h}",
                      "-draw", f"rectangle 0,{h // 2 - 15} {w},{h // 2 + 15}"))
    rows.append(stripes("ui/flag_fr", ["#002395", "#FFFFFF", "#ED2939"], vertical=True))
    cx, cy, r = 2 * w // 5, h // 2, h // 5
    rows.append(drawn("ui/flag_pt", f"{w}x{h}",
                      "-fill", "#DA291C", "-draw", f"rectangle 0,0 {w - 1},{h - 1}",
                      "-fill", "#046A38", "-draw", f"rectangle 0,0 {2 * w // 5 - 1},{h - 1}",
                      "-fill", "none", "-stroke", "#FFE900", "-strokewidth", "7",
                      "-draw", f"circle {cx},{cy} {cx + r},{cy}",
                      "-stroke", "none", "-fill", "white",
                      "-draw", f"roundrectangle {cx - 14},{cy - 18} {cx + 14},{cy + 16} 6,6",
                      "-fill", "#DA291C",
                      "-draw", f"roundrectangle {cx - 10},{cy - 14} {cx + 10},{cy + 12} 5,5"))
    rows.append(stripes("ui/flag_it", ["#009246", "#FFFFFF", "#CE2B37"], vertical=True))
    rows.append(stripes("ui/flag_de", ["#000000", "#DD0000", "#FFCE00"], vertical=False))
    rows.append(stripes("ui/flag_hu", ["#CD2A3E", "#FFFFFF", "#436F4D"], vertical=False))
    rows.append(stripes("ui/flag_ca", ["#FCDD09", "#DA121A"] * 4 + ["#FCDD09"], vertical=False))
    rows.append(stripes("ui/flag_ru", ["#FFFFFF", "#0039A6", "#D52B1E"], vertical=False))
    rows.append(stripes("ui/flag_nl", ["#AE1C28", "#FFFFFF", "#21468B"], vertical=False))
    if sorted(r[0] for r in rows) != sorted(f"ui/flag_{code}" for code in FLAG_ORDER):
        sys.exit("flag set does not match FLAG_ORDER")
    return rows


def make_shapes():
    rows = []
    # White shapes: the engine tints them, so they carry no colour of their own.
    rows.append(drawn("ui/button", "256x96", "-fill", "white",
                      "-draw", "roundrectangle 0,0 255,95 34,34"))
    rows.append(drawn("ui/button_round", "128x128", "-fill", "white",
                      "-draw", "circle 63.5,63.5 63.5,0"))
    rows.append(drawn("ui/panel", "256x256", "-fill", "white",
                      "-draw", "roundrectangle 0,0 255,255 28,28"))
    rows.append(drawn("ui/check", "160x160", "-fill", "none", "-stroke", RIGHT,
                      "-strokewidth", "26", "-draw", "stroke-linecap round",
                      "-draw", "stroke-linejoin round",
                      "-draw", "polyline 28,84 64,122 134,40"))
    rows.append(drawn("ui/cross", "160x160", "-fill", "none", "-stroke", WRONG,
                      "-strokewidth", "26", "-draw", "stroke-linecap round",
                      "-draw", "line 36,36 124,124", "-draw", "line 124,36 36,124"))
    rows.append(drawn("ui/coin", "128x128",
                      "-fill", GOLD_DARK, "-draw", "circle 64,64 64,2",
                      "-fill", GOLD, "-draw", "circle 64,64 64,12",
                      "-fill", "none", "-stroke", GOLD_DARK, "-strokewidth", "4",
                      "-draw", "circle 64,64 64,22",
                      "-stroke", "none", "-fill", GOLD_DARK, "-font", BOLD,
                      "-pointsize", "60", "-gravity", "center", "-annotate", "+0+2", "V"))
    rows.append(drawn("ui/bg_main", "180x320",
                      "(", "-size", "180x320", "gradient:#3D7BD9-#1D3F7A", ")",
                      "-compose", "copy", "-composite"))
    rows.append(drawn("ui/bg_game", "180x320",
                      "(", "-size", "180x320", "gradient:#F4F7FB-#D6E2F2", ")",
                      "-compose", "copy", "-composite"))
    return rows


def make_modes():
    rows = []
    keys = []
    for row in range(4):
        for col in range(3):
            x, y = 52 + col * 52, 40 + row * 46
            keys += ["-draw", f"roundrectangle {x},{y} {x + 40},{y + 36} 8,8"]
    rows.append(drawn("ui/mode1", "256x256", "-fill", PRIMARY,
                      "-draw", "roundrectangle 36,20 220,236 24,24", "-fill", "white", *keys))
    tiles = []
    for index, (x, y) in enumerate([(28, 28), (136, 28), (28, 136), (136, 136)]):
        tiles += ["-fill", RIGHT if index == 1 else PRIMARY,
                  "-draw", f"roundrectangle {x},{y} {x + 92},{y + 92} 18,18"]
    rows.append(drawn("ui/mode2", "256x256", *tiles))
    rows.append(drawn("ui/mode3", "256x256", "-fill", "none", "-strokewidth", "24",
                      "-draw", "stroke-linecap round", "-draw", "stroke-linejoin round",
                      "-stroke", RIGHT, "-draw", "polyline 20,130 52,164 108,88",
                      "-stroke", WRONG, "-draw", "line 150,90 226,166",
                      "-draw", "line 226,90 150,166"))
    rows.append(drawn("ui/mode4", "256x256", "-stroke", "none",
                      "-fill", RIGHT, "-draw", "polygon 72,24 124,96 92,96 92,132 52,132 52,96 20,96",
                      "-fill", WRONG, "-draw",
                      "polygon 184,232 236,160 204,160 204,124 164,124 164,160 132,160"))
    rows.append(make_game2())
    return rows


def make_game2():
    """The two-product game: two products side by side, the dearer one raised."""
    return drawn("ui/game2", "256x256", "-stroke", "none",
                 "-fill", PRIMARY, "-draw", "roundrectangle 20,96 116,228 16,16",
                 "-fill", RIGHT, "-draw", "roundrectangle 140,28 236,228 16,16",
                 "-fill", "white", "-draw", "roundrectangle 40,124 96,180 10,10",
                 "-draw", "roundrectangle 160,56 216,112 10,10")


def make_launcher():
    path = ASSETS / "ic_launcher.png"
    run(["convert", "-size", "256x256", "xc:none",
         "(", "-size", "256x256", "gradient:#3D7BD9-#1D3F7A", ")",
         "(", "-size", "256x256", "xc:none", "-fill", "white",
         "-draw", "roundrectangle 0,0 255,255 56,56", ")",
         "-delete", "0", "-compose", "copy-opacity", "-composite",
         # A price tag with its hole, and a question mark: guess the price.
         "-compose", "over", "-fill", ACCENT,
         "-draw", "polygon 64,92 132,40 212,40 212,216 132,216 64,164",
         "-fill", "#1D3F7A", "-draw", "circle 104,128 104,114",
         "-fill", "white", "-font", BOLD, "-pointsize", "120",
         "-gravity", "center", "-annotate", "+36+6", "?",
         "-strip", "-define", "png:compression-level=9",
         "-define", "png:exclude-chunks=date,time", f"png:{path}"])
    return ("ic_launcher", DRAWN, OWN_LICENCE)


def make_sounds():
    sounds = ASSETS / "sounds"
    sounds.mkdir(parents=True, exist_ok=True)
    common = ["-r", "22050", "-c", "1", "-b", "16"]
    # A rising two-note chime for a right answer.
    run(["sox", "-n", *common, str(sounds / "correct.wav"),
         "synth", "0.14", "sine", "1046.5", "sine", "1318.5", ":",
         "synth", "0.26", "sine", "1568", "fade", "q", "0.005", "0.26", "0.18",
         "vol", "0.6"])
    # A short soft tick for button presses.
    run(["sox", "-n", *common, str(sounds / "click.wav"),
         "synth", "0.035", "sine", "1800", "fade", "q", "0.002", "0.035", "0.03",
         "vol", "0.5"])
    return [("sounds/correct", "synthesised by tools/make_ui.py with sox", OWN_LICENCE),
            ("sounds/click", "synthesised by tools/make_ui.py with sox", OWN_LICENCE)]


def copy_fonts():
    target = ASSETS / "fonts"
    target.mkdir(parents=True, exist_ok=True)
    rows = []
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        shutil.copyfile(FONTS / name, target / name)
        rows.append((f"fonts/{name[:-4]}", f"fonts-dejavu-core: {FONTS / name}",
                     "Bitstream Vera / DejaVu fonts licence (free)"))
    return rows


def main():
    rows = []
    for number, source in CATEGORY_ICONS.items():
        rows.append(from_clipart(f"ui/category{number}", source))
    for name, (source, extra) in CLIPART_PICTURES.items():
        rows.append(from_clipart(name, source, extra))
    rows += make_modes()
    rows += make_flags()
    rows += make_shapes()
    rows.append(make_launcher())
    rows += make_sounds()
    rows += copy_fonts()
    manifest.update(lambda resource: not resource.startswith("images/"), rows)
    print(f"{len(rows)} screen assets")


if __name__ == "__main__":
    main()
