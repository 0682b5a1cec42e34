#!/usr/bin/env python3
"""Draws the web app's home-screen icons to app/web/icons/ (192 and 512 pixels square).

`python3 tools/make_icons.py` remakes them byte for byte; `--check` only compares and exits 1 when
a committed icon differs from what the script draws. Same shapes as the UI pictures
(tools/make_sprites.py) and the game's palette (tools/palette.py): a lit house in the warm evening. The night fills the whole square and the
house keeps inside the middle 80%, so a phone may crop the icon to a circle or a rounded square.
"""

import os
import sys
import tempfile

from make_sprites import (AMBER_DEEP, GOLD, GOLD_LIGHT, INK, NIGHT, PANEL_TOP, PEACH, Canvas, circle,
                          grow, polygon, rgb, radial, rounded_rect, vertical)

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "web", "icons"))
SIZES = (192, 512)


def icon(size):
    """The icon drawn at size pixels; shapes are laid out on a 512 grid and scaled."""
    k = size / 512
    c = Canvas(size, size)
    c.fill(rounded_rect(size / 2, size / 2, size / 2, size / 2, 0), vertical(PANEL_TOP, NIGHT, 0, size))
    # The lamp's glow, brightest behind the window.
    c.fill(circle(256 * k, 290 * k, 200 * k), radial(rgb("FFC94D", 0.6), rgb("FFC94D", 0.0), 256 * k, 290 * k, 200 * k))
    roof = polygon([(130 * k, 232 * k), (256 * k, 122 * k), (382 * k, 232 * k)])
    c.fill(grow(roof, 10 * k), AMBER_DEEP)
    body = rounded_rect(256 * k, 306 * k, 106 * k, 86 * k, 14 * k)
    c.fill(body, PEACH)
    window = rounded_rect(256 * k, 292 * k, 38 * k, 38 * k, 8 * k)
    c.fill(grow(window, 6 * k), INK)
    c.fill(window, vertical(GOLD_LIGHT, GOLD, 254 * k, 330 * k))
    # The ground the house stands on.
    c.fill(rounded_rect(256 * k, 402 * k, 130 * k, 10 * k, 10 * k), rgb("4C5496"))
    return c


def main():
    check = "--check" in sys.argv[1:]
    differs = []
    for size in SIZES:
        path = os.path.join(OUT, f"icon-{size}.png")
        if not check:
            icon(size).write(path)
            continue
        with tempfile.TemporaryDirectory() as scratch:
            drawn = os.path.join(scratch, "icon.png")
            icon(size).write(drawn)
            with open(drawn, "rb") as new, open(path, "rb") as committed:
                if new.read() != committed.read():
                    differs.append(path)
    for path in differs:
        print(f"{path} differs from what tools/make_icons.py draws: run it and commit the icons", file=sys.stderr)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
