"""The game's one palette: the warm evening, for the map and the UI alike.

Every art script takes its colours from here (`from palette import ...`), so a new picture, material
or map object follows the same scheme:
- the night: deep blue-violet for the ground behind the map and the panels of every window;
- slate for everything not yet lit: roads, dark houses, dark windows;
- lamp golds and ambers for light and for everything the player presses (lit roads, lit windows,
  buttons, the lamplighters' lamps);
- cream for icons, text on the night and the lamplighters;
- the house colours once lit, one per kind: warm peach (a plain house), lamp teal (energy) and
  garden green (the lake and its garden), with rose kept for warnings;
- the map's ground: a dusky meadow under the playfield (its edge steps down to the night), pine
  green for its trees; and plum for the lamplighters' coats, dark enough to read on a lit
  gold road and warm enough to stand out from the slate ones.
Colours are written as hex text; `rgb` gives the 0..1 RGBA the pictures and materials use.
"""


def rgb(hex_text, alpha=1.0):
    hex_text = hex_text.lstrip("#")
    return (int(hex_text[0:2], 16) / 255, int(hex_text[2:4], 16) / 255, int(hex_text[4:6], 16) / 255, alpha)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


NIGHT = rgb("1B1F3A")  # the ground behind the map
PANEL_TOP = rgb("323968")
PANEL_BOTTOM = rgb("232850")
PANEL_RIM = rgb("4C5496")
INK = rgb("2A1E3D")  # text and outlines on gold
GOLD_LIGHT = rgb("FFE08A")
GOLD = rgb("FFC94D")
AMBER = rgb("F29E38")
AMBER_DEEP = rgb("C46F1F")
CREAM = rgb("FFF4DC")
SLATE = rgb("4A4E6B")
SLATE_LIGHT = rgb("6B7099")
PEACH = rgb("F2B880")
TEAL = rgb("4FC3D9")
GREEN = rgb("7CC77A")
ROSE = rgb("E8707A")
SKIN = rgb("FFE2C2")
SKIN_SHADE = rgb("F0BE96")
MEADOW = rgb("2B3F4A")  # the playfield's ground
PINE = rgb("2F5E4E")  # the trees' needles
COAT = rgb("7A3F7E")  # the lamplighters' coats
