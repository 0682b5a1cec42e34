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
- for what the houses are built of: plum roofs, pale stone trim that marks each floor, brown wood
  for doors, the jetty and the sails' spars, dark metal for lamp caps, and the lake's blues on a
  dark green shore;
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

# The houses of the map (tools/make_house_art.py).
ROOF = rgb("6A4560")  # roofs of cottages, mills and lantern houses: a plum that stays dark by night
WINDOW_DARK = rgb("21233A")  # an unlit window or lamp
WINDOW_BRIGHT = rgb("C8F4FF")  # a lit energy window: cold lamp glass
WINDOW_GREEN = rgb("C9F7B0")  # a lit jetty lamp of the lake
STONE = rgb("8A8FB3")  # plinths, floor ledges, chimneys: the pale trim that marks each floor
WOOD = rgb("7A4B3A")  # doors, the jetty, the sails' spars
WATER = rgb("2B5C8A")  # the lake
WATER_LIGHT = rgb("6FB7D9")  # ripples on the lake
SHORE = rgb("4E6B52")  # the lake's grassy shore
METAL = rgb("2A2E4A")  # lamp caps and the lantern's frame
LIGHT = rgb("FF9E29", 0.24)  # the light volume over a lit house
GLOW = rgb("FFA338", 0.42)  # the pool of light on the ground under a lit house
MEADOW = rgb("2B3F4A")  # the playfield's ground
PINE = rgb("2F5E4E")  # the trees' needles
COAT = rgb("7A3F7E")  # the lamplighters' coats
