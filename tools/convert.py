"""The ImageMagick steps the picture tools share: running `convert`, and fitting clip art
into a box."""

import subprocess


def run(args):
    """Runs `convert` with `args`; its own message when it fails."""
    result = subprocess.run(["convert", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(result.stderr.strip())


def fit(source, box, out, extra=(), centred=True):
    """Clip art trimmed and fitted into box (WxH) keeping its shape, `extra` convert options
    applied to it (a hue shift, a rotation); centred on a transparent canvas of exactly that
    box unless `centred` is false."""
    run([str(source), "-background", "none", "-alpha", "on", "-trim", "+repage",
         "-resize", box, *extra,
         *(["-gravity", "center", "-extent", box] if centred else []), f"png:{out}"])
