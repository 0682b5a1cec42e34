#!/usr/bin/env python3
"""Draws the game's UI pictures to assets/Sprites/ as PNG files.

Standard library only (zlib and struct write the PNGs), so the art can be remade anywhere:
`python3 tools/make_sprites.py`. Shapes are signed distance fields, which gives smooth edges at any
size without a drawing library. The output is the same on every run.

The colours are the game's one palette (tools/palette.py): deep blue-violet panels (the colour of
the night ground), lamp golds for everything the player presses, cream for icons and text, and the
three house colours (warm peach, lamp teal, garden green) as accents.
"""

import math
import os
import struct
import zlib

from palette import (AMBER, AMBER_DEEP, CREAM, GOLD, GOLD_LIGHT, INK, NIGHT, PANEL_BOTTOM, PANEL_RIM, PANEL_TOP,
                     PEACH, SKIN, SKIN_SHADE, SLATE, SLATE_LIGHT, TEAL, mix, rgb)

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites"))


class Canvas:
    """RGBA pixels in 0..1, not premultiplied, y growing downwards as in the file."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, sdf, paint, box=None, soft=1.0):
        """Paints where sdf(x, y) < 0 with paint (a colour, or a function of x and y giving one).

        Edges are anti-aliased over `soft` pixels; `box` (x0, y0, x1, y1) limits the work."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0) - 2), max(0, int(y0) - 2)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 2), min(self.height, int(math.ceil(y1)) + 2)
        flat = None if callable(paint) else paint
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.width
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                coverage = 0.5 - d / soft
                if coverage <= 0.0:
                    continue
                if coverage > 1.0:
                    coverage = 1.0
                colour = flat if flat is not None else paint(px, py)
                self.blend(row + x, colour, coverage)

    def blend(self, index, colour, coverage):
        dst = self.pixels[index]
        a = colour[3] * coverage
        if a <= 0.0:
            return
        out_a = a + dst[3] * (1.0 - a)
        for c in range(3):
            dst[c] = (colour[c] * a + dst[c] * dst[3] * (1.0 - a)) / out_a
        dst[3] = out_a

    def save(self, name, border=None):
        """Writes assets/Sprites/<name>.png; `border` (left, bottom, right, top in pixels) marks a
        picture for 9-slicing."""
        self.write(os.path.join(OUT, name + ".png"), border)

    def write(self, path, border=None):
        """Writes the PNG file at path, making its folder when needed."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # no filter
            for x in range(self.width):
                p = self.pixels[y * self.width + x]
                raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", header))
            if border is not None:
                out.write(chunk(b"tEXt", b"Border\0" + " ".join(str(v) for v in border).encode()))
            out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            out.write(chunk(b"IEND", b""))
        print(f"{path}: {self.width} x {self.height}")


# Signed distances: negative inside, in pixels.

def rounded_rect(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - (hw - r)
        qy = abs(y - cy) - (hh - r)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey or 1e-9)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def ring_arc(cx, cy, radius, half_width, start, end):
    """A ring between the angles start..end (radians, clockwise on screen from +x)."""
    def d(x, y):
        angle = math.atan2(y - cy, x - cx) % (2 * math.pi)
        a0, a1 = start % (2 * math.pi), end % (2 * math.pi)
        within = (a0 <= angle <= a1) if a0 <= a1 else (angle >= a0 or angle <= a1)
        if within:
            return abs(math.hypot(x - cx, y - cy) - radius) - half_width
        ends = []
        for a in (start, end):
            ex, ey = cx + radius * math.cos(a), cy + radius * math.sin(a)
            ends.append(math.hypot(x - ex, y - ey) - half_width)
        return min(ends)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def grow(shape, amount):
    return lambda x, y: shape(x, y) - amount


def star_points(cx, cy, outer, inner, points=5, rotation=-math.pi / 2):
    result = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = rotation + i * math.pi / points
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


def radial(inner, outer, cx, cy, radius):
    return lambda x, y: mix(inner, outer, math.hypot(x - cx, y - cy) / radius)


# The pictures.

def panel():
    # Drawn at the size of a result window, so that its corners and rim look right at 1:1 in the
    # 9-slice that every window shape stretches it with.
    w, h = 960, 820
    c = Canvas(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 88)
    c.fill(body, PANEL_RIM)
    c.fill(grow(body, -9), vertical(PANEL_TOP, PANEL_BOTTOM, 0, h))
    # A faint glow along the top edge, as if lamplight fell on it.
    c.fill(rounded_rect(w / 2, 56, w / 2 - 80, 10, 10), rgb("FFE08A", 0.10))
    return c


def toast():
    w, h = 400, 100
    c = Canvas(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 48)
    c.fill(body, rgb("4C5496", 0.95))
    c.fill(grow(body, -4), rgb("1B1F3A", 0.92))
    return c


def gold_pill(w, h):
    c = Canvas(w, h)
    r = h / 2 - 2
    body = rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, r)
    c.fill(body, AMBER_DEEP)
    c.fill(rounded_rect(w / 2, h / 2 - 3, w / 2 - 4, h / 2 - 5, r - 2), vertical(GOLD_LIGHT, AMBER, 0, h))
    c.fill(rounded_rect(w / 2, h * 0.28, w / 2 - r * 0.9, h * 0.09, h * 0.09), rgb("FFFFFF", 0.35))
    return c


def button():
    return gold_pill(280, 84)


def button_round():
    s = 128
    c = Canvas(s, s)
    c.fill(circle(s / 2, s / 2 + 2, s / 2 - 3), rgb("12142A", 0.6))
    c.fill(circle(s / 2, s / 2, s / 2 - 3), AMBER)
    c.fill(circle(s / 2, s / 2, s / 2 - 9), vertical(PANEL_TOP, PANEL_BOTTOM, 0, s))
    return c


def icon_canvas():
    return Canvas(96, 96)


def close_icon():
    c = icon_canvas()
    c.fill(union(segment(26, 26, 70, 70, 8), segment(70, 26, 26, 70, 8)), CREAM)
    return c


def settings_icon():
    c = icon_canvas()
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(segment(48 + 26 * math.cos(a), 48 + 26 * math.sin(a),
                             48 + 36 * math.cos(a), 48 + 36 * math.sin(a), 7))
    gear = subtract(union(circle(48, 48, 28), *teeth), circle(48, 48, 11))
    c.fill(gear, CREAM)
    return c


def restart_icon():
    c = icon_canvas()
    start, end = math.radians(-60), math.radians(220)
    c.fill(ring_arc(48, 48, 28, 7, start, end), CREAM)
    # The arrow head at the open end of the arc, pointing on into the gap.
    ex, ey = 48 + 28 * math.cos(start), 48 + 28 * math.sin(start)
    tx, ty = -math.sin(start), math.cos(start)  # along the arc, clockwise on screen
    nx, ny = math.cos(start), math.sin(start)
    head = [(ex + nx * 17, ey + ny * 17), (ex - tx * 18, ey - ty * 18), (ex - nx * 17, ey - ny * 17)]
    c.fill(polygon(head), CREAM)
    return c


def fast_forward_icon():
    c = icon_canvas()
    c.fill(union(polygon([(18, 24), (50, 48), (18, 72)]), polygon([(48, 24), (80, 48), (48, 72)])), CREAM)
    return c


def hand():
    s = 128
    c = Canvas(s, s)
    finger = segment(56, 24, 56, 70, 11)
    palm = rounded_rect(68, 88, 30, 26, 14)
    knuckles = union(segment(78, 64, 78, 74, 10), segment(96, 68, 96, 78, 9))
    thumb = segment(38, 96, 30, 74, 9)
    shape = union(finger, palm, knuckles, thumb)
    # A cream rim first, so that the hand stands out on the dark map as well as on the panels.
    c.fill(grow(shape, 7), rgb("FFF4DC", 0.95))
    c.fill(grow(shape, 3), INK)
    c.fill(shape, vertical(SKIN, SKIN_SHADE, 10, 118))
    c.fill(segment(52, 24, 52, 40, 3), rgb("FFFFFF", 0.45))  # a shine on the fingertip
    c.fill(rounded_rect(68, 119, 26, 6, 5), AMBER)  # a cuff
    return c


def star(filled):
    s = 128
    c = Canvas(s, s)
    shape = polygon(star_points(s / 2, s / 2 + 4, 58, 25))
    rounded = grow(polygon(star_points(s / 2, s / 2 + 4, 52, 22)), 4)
    if filled:
        c.fill(grow(shape, 1), AMBER_DEEP)
        c.fill(grow(rounded, -4), vertical(GOLD_LIGHT, AMBER, 10, 118))
        c.fill(polygon(star_points(s / 2 - 6, s / 2 - 6, 14, 6)), rgb("FFFFFF", 0.4))
    else:
        c.fill(grow(shape, 1), PANEL_RIM)
        c.fill(grow(rounded, -4), rgb("1B1F3A"))
    return c


def switch(on):
    w, h = 160, 80
    c = Canvas(w, h)
    track = rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2)
    c.fill(track, AMBER_DEEP if on else SLATE)
    c.fill(grow(track, -4), vertical(GOLD, AMBER, 0, h) if on else vertical(rgb("2A2F55"), rgb("20244A"), 0, h))
    knob_x = w - h / 2 if on else h / 2
    c.fill(circle(knob_x, h / 2 + 2, h / 2 - 9), rgb("12142A", 0.4))
    c.fill(circle(knob_x, h / 2, h / 2 - 9), vertical(rgb("FFFFFF"), CREAM, 0, h) if on else SLATE_LIGHT)
    return c


def reward():
    c = icon_canvas()
    c.fill(circle(48, 50, 42), AMBER_DEEP)
    c.fill(circle(48, 47, 40), vertical(GOLD_LIGHT, AMBER, 8, 88))
    c.fill(circle(48, 47, 30), AMBER)
    c.fill(circle(48, 47, 27), vertical(GOLD, GOLD_LIGHT, 20, 74))
    # A lamp flame in the middle: the light the player earns.
    def flame(scale, cy):
        return union(circle(48, cy, 12 * scale), polygon([(48 - 11.6 * scale, cy - 3 * scale), (48, cy - 32 * scale),
                                                         (48 + 11.6 * scale, cy - 3 * scale)]))
    c.fill(grow(flame(1.0, 60), 2), AMBER_DEEP)
    c.fill(flame(1.0, 60), vertical(CREAM, GOLD_LIGHT, 28, 72))
    c.fill(flame(0.5, 64), AMBER)
    return c


def bubble():
    s = 128
    c = Canvas(s, s)
    c.fill(circle(s / 2, s / 2, s / 2 - 4), radial(rgb("FFF4DC", 0.10), rgb("FFE08A", 0.35), s / 2, s / 2, s / 2 - 4))
    c.fill(subtract(circle(s / 2, s / 2, s / 2 - 4), circle(s / 2, s / 2, s / 2 - 9)), rgb("FFE08A", 0.8))
    c.fill(ring_arc(s / 2, s / 2, s / 2 - 22, 4, math.radians(200), math.radians(250)), rgb("FFFFFF", 0.8))
    return c


def progress(fill):
    w, h = 760, 44
    c = Canvas(w, h)
    body = rounded_rect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1)
    if fill:
        c.fill(body, vertical(GOLD_LIGHT, AMBER, 0, h))
        c.fill(rounded_rect(w / 2, h * 0.3, w / 2 - 18, 3, 3), rgb("FFFFFF", 0.4))
    else:
        # A rim a little lighter than the ground, so the empty bar shows on the map too.
        c.fill(body, PANEL_RIM)
        c.fill(rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, h / 2 - 4), rgb("12142A", 0.95))
    return c


def loading():
    """The lamp of the loading screen: a street lantern in a pool of warm light."""
    s = 256
    c = Canvas(s, s)
    c.fill(circle(128, 110, 118), radial(rgb("FFC94D", 0.45), rgb("FFC94D", 0.0), 128, 110, 118))
    c.fill(segment(128, 150, 128, 246, 7), SLATE_LIGHT)  # the post
    c.fill(rounded_rect(128, 246, 30, 6, 4), SLATE_LIGHT)
    c.fill(polygon([(92, 70), (164, 70), (150, 50), (106, 50)]), INK)  # the cap
    c.fill(segment(128, 36, 128, 50, 4), INK)
    c.fill(rounded_rect(128, 108, 32, 40, 8), INK)  # the frame
    c.fill(rounded_rect(128, 108, 25, 33, 6), radial(rgb("FFFFFF"), GOLD, 128, 108, 38))
    c.fill(segment(128, 76, 128, 140, 2.5), rgb("2A1E3D", 0.5))
    c.fill(rounded_rect(128, 152, 26, 6, 4), INK)
    return c


def music_icon():
    c = icon_canvas()
    c.fill(union(segment(40, 24, 40, 66, 4), segment(70, 18, 70, 60, 4),
                 polygon([(36, 20), (74, 12), (74, 26), (36, 34)]),
                 circle(31, 68, 11), circle(61, 62, 11)), CREAM)
    return c


def sound_icon():
    c = icon_canvas()
    c.fill(union(rounded_rect(24, 48, 10, 13, 3), polygon([(24, 38), (48, 18), (48, 78), (24, 58)])), CREAM)
    c.fill(ring_arc(50, 48, 16, 4, math.radians(-45), math.radians(45)), CREAM)
    c.fill(ring_arc(50, 48, 30, 4, math.radians(-45), math.radians(45)), CREAM)
    return c


def vibration_icon():
    c = icon_canvas()
    c.fill(subtract(rounded_rect(48, 48, 18, 32, 6), rounded_rect(48, 46, 12, 22, 2)), CREAM)
    c.fill(circle(48, 74, 3), CREAM)
    for side in (-1, 1):
        x = 48 + side * 28
        c.fill(union(segment(x, 30, x + side * 6, 40, 3), segment(x + side * 6, 40, x, 50, 3),
                     segment(x, 50, x + side * 6, 60, 3), segment(x + side * 6, 60, x, 70, 3)), CREAM)
    return c


def placeholder():
    """What a missing picture shows: magenta and white squares no real art looks like."""
    s = 64
    c = Canvas(s, s)
    for y in range(s):
        for x in range(s):
            c.pixels[y * s + x] = list(rgb("FF00FF") if (x // 16 + y // 16) % 2 == 0 else rgb("FFFFFF"))
    return c


def tutorial_swipe():
    """A finger swiping across a road junction, with the four ways it may choose."""
    s = 320
    c = Canvas(s, s)
    c.fill(rounded_rect(160, 160, 150, 150, 40), rgb("1B1F3A"))
    road = union(segment(160, 300, 160, 30, 20), segment(30, 160, 290, 160, 20))
    c.fill(road, rgb("3B3F63"))
    c.fill(segment(160, 300, 160, 160, 8), GOLD)  # the way walked so far
    for ax, ay, bx, by in ((160, 112, 160, 56), (208, 160, 264, 160), (112, 160, 56, 160)):
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        c.fill(segment(ax, ay, bx - ux * 12, by - uy * 12, 6), CREAM)
        c.fill(polygon([(bx, by), (bx - ux * 22 - uy * 16, by - uy * 22 + ux * 16),
                        (bx - ux * 22 + uy * 16, by - uy * 22 - ux * 16)]), CREAM)
    finger = hand()
    paste(c, finger, 118, 168)
    return c


def tutorial_goal():
    """A house whose windows light up as the lamplighters arrive."""
    s = 320
    c = Canvas(s, s)
    c.fill(rounded_rect(160, 160, 150, 150, 40), rgb("1B1F3A"))
    c.fill(circle(160, 190, 120), radial(rgb("FFC94D", 0.35), rgb("FFC94D", 0.0), 160, 190, 120))
    c.fill(rounded_rect(160, 200, 70, 70, 6), PEACH)
    c.fill(polygon([(76, 134), (160, 64), (244, 134)]), rgb("94453D"))
    for i, (wx, wy) in enumerate(((130, 180), (190, 180), (130, 235), (190, 235))):
        c.fill(rounded_rect(wx, wy, 16, 18, 3), GOLD_LIGHT if i < 3 else rgb("21233A"))
    for i, ux in enumerate((52, 86)):
        c.fill(circle(ux, 280, 12), GOLD_LIGHT)
    paste(c, star(True), 232, 24, scale=0.55)
    return c


def tutorial_tile():
    """The night tile every tutorial picture is drawn on."""
    c = Canvas(320, 320)
    c.fill(rounded_rect(160, 160, 150, 150, 40), rgb("1B1F3A"))
    return c


def small_house(c, cx, cy, lit):
    """A house of the tutorial's pictures at half size: a roof over a wall with two windows."""
    c.fill(rounded_rect(cx, cy + 10, 34, 30, 4), PEACH)
    c.fill(polygon([(cx - 42, cy - 18), (cx, cy - 52), (cx + 42, cy - 18)]), rgb("94453D"))
    for wx in (cx - 14, cx + 14):
        c.fill(rounded_rect(wx, cy + 6, 8, 9, 2), GOLD_LIGHT if lit else rgb("21233A"))


def tutorial_lake():
    """The lake fills last: two houses already lit, the road on to the lake rising below them."""
    c = tutorial_tile()
    road = rgb("3B3F63")
    c.fill(union(segment(86, 118, 160, 190, 14), segment(234, 118, 160, 190, 14), segment(160, 190, 160, 222, 14)),
           road)
    for cx in (86, 234):
        c.fill(circle(cx, 96, 62), radial(rgb("FFC94D", 0.3), rgb("FFC94D", 0.0), cx, 96, 62))
        small_house(c, cx, 92, True)
        paste(c, star(True), cx + 14, 34, scale=0.3)
    lake = subtract(rounded_rect(160, 262, 104, 34, 34), rounded_rect(160, 226, 130, 30, 0))
    c.fill(rounded_rect(160, 262, 104, 34, 34), rgb("2F6F80"))
    c.fill(lake, TEAL)
    for wx in (118, 160, 202):
        c.fill(segment(wx - 12, 262, wx + 12, 262, 3), CREAM)
    c.fill(union(circle(160, 222, 11), polygon([(150, 217), (160, 196), (170, 217)])), TEAL)
    return c


def tutorial_mill():
    """A mill that fills itself: touched by one lamplighter, it lights on its own, step by step."""
    c = tutorial_tile()
    c.fill(segment(44, 268, 132, 268, 14), rgb("3B3F63"))
    c.fill(circle(176, 168, 128), radial(rgb("FFC94D", 0.3), rgb("FFC94D", 0.0), 176, 168, 128))
    c.fill(polygon([(142, 272), (158, 142), (194, 142), (210, 272)]), rgb("94453D"))
    for i, wy in enumerate((250, 218, 186)):
        c.fill(rounded_rect(176, wy, 10, 11, 2), GOLD_LIGHT if i < 2 else rgb("21233A"))
    hub_x, hub_y = 176, 140
    for a in (math.pi / 4, 3 * math.pi / 4, 5 * math.pi / 4, 7 * math.pi / 4):
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy, dx
        inner, outer, width = 14, 84, 28
        c.fill(polygon([(hub_x + inner * dx, hub_y + inner * dy), (hub_x + outer * dx, hub_y + outer * dy),
                        (hub_x + outer * dx + width * px, hub_y + outer * dy + width * py),
                        (hub_x + inner * dx + width * px, hub_y + inner * dy + width * py)]), PEACH)
    c.fill(circle(hub_x, hub_y, 13), GOLD_LIGHT)
    # Filling on its own: a gold ring around the hub, two thirds of the way round.
    c.fill(ring_arc(hub_x, hub_y, 104, 6, math.radians(-90), math.radians(150)), GOLD)
    c.fill(circle(120, 268, 13), GOLD_LIGHT)  # the one lamplighter that touched it
    return c


def tutorial_loop():
    """A loop: the chosen branch runs round a block and back into the same junction, and the walkers
    follow it all the way round."""
    c = tutorial_tile()
    road = rgb("3B3F63")
    loop = union(segment(110, 110, 250, 110, 16), segment(250, 110, 250, 250, 16), segment(250, 250, 110, 250, 16),
                 segment(110, 250, 110, 110, 16))
    c.fill(union(loop, segment(110, 250, 110, 300, 16), segment(110, 110, 40, 110, 16)), road)
    c.fill(segment(110, 300, 110, 250, 7), GOLD)  # the way walked so far
    c.fill(circle(110, 250, 18), SLATE_LIGHT)  # the junction
    # The branch chosen goes round: a cream arrow along the loop, back to where it started.
    for ax, ay, bx, by in ((110, 232, 110, 128), (128, 110, 232, 110), (250, 128, 250, 232)):
        c.fill(segment(ax, ay, bx, by, 5), CREAM)
    c.fill(segment(232, 250, 150, 250, 5), CREAM)
    c.fill(polygon([(130, 250), (152, 236), (152, 264)]), CREAM)
    for ux, uy in ((110, 182), (180, 110), (250, 182)):
        c.fill(circle(ux, uy, 12), GOLD_LIGHT)
    return c


def marker_base():
    """A goal's kind marker: a small dark disc with a gold rim, read at a glance beside its count."""
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 30), GOLD)
    c.fill(circle(32, 32, 26), NIGHT)
    return c


def marker_house():
    """A house that counts every unit: a roof over a door, as in the tutorial's picture."""
    c = marker_base()
    c.fill(polygon([(14, 30), (32, 14), (50, 30)]), rgb("94453D"))
    c.fill(rounded_rect(32, 39, 13, 11, 2), PEACH)
    c.fill(rounded_rect(32, 43, 4, 7, 1), NIGHT)
    return c


def marker_mill():
    """A mill that fills itself once touched: a tower under four sails, each a blade to one side."""
    c = marker_base()
    c.fill(polygon([(26, 52), (29, 30), (35, 30), (38, 52)]), rgb("94453D"))
    hub_x, hub_y = 32, 28
    for a in (math.pi / 4, 3 * math.pi / 4, 5 * math.pi / 4, 7 * math.pi / 4):
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy, dx
        inner, outer, width = 4, 19, 7
        c.fill(polygon([(hub_x + inner * dx, hub_y + inner * dy), (hub_x + outer * dx, hub_y + outer * dy),
                        (hub_x + outer * dx + width * px, hub_y + outer * dy + width * py),
                        (hub_x + inner * dx + width * px, hub_y + inner * dy + width * py)]), PEACH)
    c.fill(circle(hub_x, hub_y, 4), GOLD_LIGHT)
    return c


def marker_energy():
    """An energy house, whose units walk faster: a bolt."""
    c = marker_base()
    c.fill(polygon([(36, 12), (20, 36), (31, 36), (27, 52), (44, 27), (33, 27)]), GOLD_LIGHT)
    return c


def marker_lake():
    """The lake, which must fill last: a drop over a ripple."""
    c = marker_base()
    c.fill(union(circle(32, 36, 10), polygon([(23, 32), (32, 14), (41, 32)])), TEAL)
    c.fill(segment(18, 50, 46, 50, 2), TEAL)
    return c


def paste(target, source, left, top, scale=1.0):
    """Draws `source` onto `target` with its top-left corner at (left, top), scaled (nearest pixel)."""
    w, h = int(source.width * scale), int(source.height * scale)
    for y in range(h):
        for x in range(w):
            tx, ty = left + x, top + y
            if not (0 <= tx < target.width and 0 <= ty < target.height):
                continue
            p = source.pixels[int(y / scale) * source.width + int(x / scale)]
            if p[3] > 0:
                target.blend(ty * target.width + tx, tuple(p), 1.0)


# Pictures that stretch to many sizes keep their rounded ends and corners through a 9-slice border.
BORDERS = {
    "UI/panel": (96, 96, 96, 96),
    "UI/toast": (48, 48, 48, 48),
    "UI/progressBack": (22, 0, 22, 0),
    "UI/progressFill": (22, 0, 22, 0),
}

SPRITES = {
    "UI/panel": panel,
    "UI/button": button,
    "UI/buttonRound": button_round,
    "UI/close": close_icon,
    "UI/settings": settings_icon,
    "UI/restart": restart_icon,
    "UI/fastForward": fast_forward_icon,
    "UI/hand": hand,
    "UI/star": lambda: star(True),
    "UI/star_grey": lambda: star(False),
    "UI/On": lambda: switch(True),
    "UI/Off": lambda: switch(False),
    "UI/reward": reward,
    "UI/IconSoft": bubble,
    "UI/progressBack": lambda: progress(False),
    "UI/progressFill": lambda: progress(True),
    "UI/loading": loading,
    "UI/music": music_icon,
    "UI/sound": sound_icon,
    "UI/vibration": vibration_icon,
    "UI/toast": toast,
    "UI/tutorial_swipe": tutorial_swipe,
    "UI/tutorial_goal": tutorial_goal,
    "UI/tutorial_lake": tutorial_lake,
    "UI/tutorial_mill": tutorial_mill,
    "UI/tutorial_loop": tutorial_loop,
    "UI/marker_house": marker_house,
    "UI/marker_mill": marker_mill,
    "UI/marker_energy": marker_energy,
    "UI/marker_lake": marker_lake,
    "Placeholder": placeholder,
}


def main():
    for name, draw in SPRITES.items():
        draw().save(name, BORDERS.get(name))


if __name__ == "__main__":
    main()
