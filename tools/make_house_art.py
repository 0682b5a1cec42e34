#!/usr/bin/env python3
"""Builds the houses of the map: the house template, the look of each kind and their materials.

Standard library only, the same output on every run: `python3 tools/make_house_art.py` writes
assets/Templates/House.json, assets/Templates/Houses/*.json and the house materials in
assets/Materials/; `--check` writes nothing and fails, naming the files, when a committed output
differs from what the script makes.

Every house is the one template (the trigger, the count label, the light, its pool on the ground,
the confetti) and wears the look of its kind, a template of its own that the house view puts under
its meshes once it knows its kind:
- the cottage, a plain goal: a pitched roof with its ridge across, a door, two windows, a chimney;
- the lantern house (energy): the cottage with a tall glass lantern at its front corner;
- the mill (fills itself once touched): a square tower under a gabled cap with four sails that turn
  while it fills;
- the depot the lamplighters set out from (every source): wider, its gable to the front, a big
  door, an amber roof and a lamp post that is always lit;
- the lake: water on a shore, a jetty whose four lamps light one by one.
Floors stack on top of the walls, each with a ledge and its own windows, and the roof rides on the
newest. The scene's frame: x right, y up, z away from the camera, so fronts face -z; a house stands
on y = 0 and is at most about 1.3 units across, inside the tile it stands on.
"""

import json
import os
import sys

from palette import (AMBER_DEEP, CREAM, GLOW, GOLD, GOLD_LIGHT, GREEN, LIGHT, METAL, PEACH, ROOF, ROSE, SHORE, SLATE,
                     STONE, TEAL, WATER, WATER_LIGHT, WINDOW_BRIGHT, WINDOW_DARK, WINDOW_GREEN, WOOD)

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

# The height each floor adds (the balance's GrowDelta); the house view lifts parts and roof by it.
FLOOR = 0.4
# Floors a house can gain (the balance's MaxHouseLevel).
FLOORS = 3
HOUSE_TYPES = {"None": 0, "Simple": 1, "Energy": 2, "Environment": 3}

# Blend modes and queues of the engine's materials.
ADDITIVE = 2
BACKGROUND_QUEUE = 1000


def material(colour, emission=None, blend=None, queue=None):
    fields = {"$type": "Material", "_color": colour_fields(colour)}
    if emission is not None:
        fields["_emission"] = colour_fields(emission)
    if blend is not None:
        fields["_blendMode"] = blend
    if queue is not None:
        fields["_renderQueue"] = queue
    return fields


def colour_fields(colour):
    return {key: round(value, 3) for key, value in zip("rgba", colour)}


def glowing(colour, strength):
    """The emission of a lit thing: its own colour, part of it unaffected by the night's shading."""
    return tuple(channel * strength for channel in colour[:3]) + (1.0,)


MATERIALS = {
    # The look of a house not yet lit, and of each kind once lit (the balance names them).
    "HouseInactive": material(SLATE),
    "HouseSimple": material(PEACH),
    "HouseEnergy": material(TEAL),
    "HouseEnvironment": material(GREEN),
    "WindowDark": material(WINDOW_DARK),
    "WindowWarm": material(GOLD_LIGHT, emission=(0.55, 0.42, 0.12, 1.0)),
    "WindowBright": material(WINDOW_BRIGHT, emission=(0.3, 0.5, 0.6, 1.0)),
    "WindowGreen": material(WINDOW_GREEN, emission=(0.3, 0.5, 0.2, 1.0)),
    "Light": material(LIGHT, blend=ADDITIVE),
    "GroundGlow": material(GLOW, blend=ADDITIVE, queue=BACKGROUND_QUEUE),
    # What every look shares, whatever its state.
    "Roof": material(ROOF),
    "RoofDepot": material(AMBER_DEEP),
    "HouseStone": material(STONE),
    "HouseDoor": material(WOOD),
    "LampMetal": material(METAL),
    "DepotLamp": material(GOLD_LIGHT, emission=glowing(GOLD, 0.6)),
    "SailCloth": material(CREAM),
    "LakeWater": material(WATER),
    "LakeRipple": material(WATER_LIGHT),
    "LakeShore": material(SHORE),
}


class Ids:
    """Local ids of one template file, handed out in order."""

    def __init__(self, first):
        self.next = first

    def __call__(self):
        self.next += 1
        return self.next - 1


def vec(x, y, z):
    return {"x": round(x, 4), "y": round(y, 4), "z": round(z, 4)}


def node(name, at=(0, 0, 0), size=(1, 1, 1), turn=None, mesh=None, paint=None, id=None, layer=None,
         active=True, children=(), components=()):
    """An object of a template; with `mesh` and `paint` it draws that primitive in that material."""
    out = {"name": name}
    if id is not None:
        out["id"] = id
    if layer is not None:
        out["layer"] = layer
    if not active:
        out["active"] = False
    out["transform"] = {"position": vec(*at), "scale": vec(*size)}
    if turn is not None:
        out["transform"]["euler"] = vec(*turn)
    components = list(components)
    if mesh is not None:
        components.append({"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Primitives/" + mesh},
                                                              "_materials": [{"asset": "Materials/" + paint}]}})
    if components:
        out["components"] = components
    if children:
        out["children"] = list(children)
    return out


def ref(id):
    return {"ref": id}


def front_quad(name, x, y, z, w, h, paint, id=None):
    """A flat face on a front wall, a hair in front of it so it paints over the wall."""
    return node(name, (x, y, z - 0.006), (w, h, 1), mesh="Quad", paint=paint, id=id)


class Look:
    """A look's template being built: its objects and the lists the house view drives."""

    def __init__(self, name, house_type, source, label_height):
        self.name = name
        self.house_type = house_type
        self.source = source
        self.label_height = label_height
        self.ids = Ids(2)
        self.parts, self.buildings, self.windows = [], [], []
        self.ceiling = None
        self.sails = None
        self.children = []

    def wall(self, name, at, size):
        id = self.ids()
        self.buildings.append(id)
        return node(name, at, size, mesh="Box", paint="HouseInactive", id=id)

    def window(self, name, x, y, z, w, h, mesh="Quad"):
        id = self.ids()
        self.windows.append(id)
        if mesh == "Quad":
            return front_quad(name, x, y, z, w, h, "WindowDark", id=id)
        return node(name, (x, y, z), (w, h, w), mesh=mesh, paint="WindowDark", id=id)

    def floors(self, width, depth, top, window_xs):
        """The floors a house gains, hidden until then; each grows up out of the one below.

        The house view puts floor n's part at n floors' height; its storey starts where the walls (and
        the floors under it) end: `top` above the ground for the first."""
        for n in range(1, FLOORS + 1):
            front = -depth / 2
            storey = [self.wall("Walls", (0, FLOOR / 2, 0), (width, FLOOR, depth)),
                      node("Ledge", (0, 0.025, 0), (width + 0.06, 0.05, depth + 0.06), mesh="Box",
                           paint="HouseStone")]
            storey += [self.window("Window{}".format(i + 1), x, FLOOR * 0.55, front, 0.16, 0.18)
                       for i, x in enumerate(window_xs)]
            id = self.ids()
            self.parts.append(id)
            self.children.append(node("Floor{}".format(n), id=id, active=False, children=[
                node("Storey", (0, top - FLOOR, 0), children=storey)]))

    def roof(self, *parts):
        """The roof: it rides on the newest floor; its look (the first child) eases into place."""
        self.ceiling = self.ids()
        self.children.append(node("Roof", id=self.ceiling, children=[node("RoofLook", children=parts)]))

    def template(self):
        fields = {"_houseType": HOUSE_TYPES[self.house_type], "_source": self.source,
                  "_labelHeight": self.label_height, "_parts": [ref(i) for i in self.parts],
                  "_ceiling": ref(self.ceiling) if self.ceiling is not None else None,
                  "_buildings": [ref(i) for i in self.buildings], "_windows": [ref(i) for i in self.windows]}
        if self.sails is not None:
            fields["_sails"] = ref(self.sails)
        # The root is named as the shake animation expects the building under the house's meshes.
        root = node("Body", id=1, children=self.children,
                    components=[{"type": "HouseLook", "fields": fields}])
        return {"$type": "Template", "root": root}


def cottage(name="Cottage", house_type="None", lantern=False):
    """A plain house: walls on a stone plinth, a door between two windows, the ridge across."""
    look = Look(name, house_type, False, 1.7)
    width, depth, top = 1.0, 0.8, 0.6
    front = -depth / 2
    look.children += [
        node("Plinth", (0, 0.04, 0), (width + 0.08, 0.08, depth + 0.08), mesh="Box", paint="HouseStone"),
        look.wall("Walls", (0, top / 2, 0), (width, top, depth)),
        front_quad("Door", 0, 0.23, front, 0.2, 0.3, "HouseDoor"),
        look.window("Window1", -0.3, 0.36, front, 0.2, 0.2),
        look.window("Window2", 0.3, 0.36, front, 0.2, 0.2),
    ]
    look.floors(width * 0.96, depth * 0.96, top, (-0.28, 0.28))
    roof = [
        node("Slopes", (0, top + 0.22, 0), (depth + 0.18, 0.44, width + 0.16), turn=(0, 90, 0), mesh="Prism",
             paint="Roof"),
        node("Chimney", (0.32, top + 0.34, 0.16), (0.13, 0.32, 0.13), mesh="Box", paint="HouseStone"),
    ]
    if lantern:
        # A tall glass lantern at the front corner, clear of the count above the roof: it lights with
        # the windows, in the energy house's cold glow.
        x, z = -(width / 2 + 0.1), front - 0.1
        look.children += [
            node("LanternPost", (x, 0.36, z), (0.05, 0.72, 0.05), mesh="Box", paint="LampMetal"),
            look.window("Lantern", x, 0.84, z, 0.17, 0.24, mesh="Box"),
            node("LanternCap", (x, 0.985, z), (0.22, 0.05, 0.22), mesh="Box", paint="LampMetal"),
        ]
    look.roof(*roof)
    return look


def depot():
    """Where the lamplighters set out: wider, gable to the front, a big door and a lit lamp post."""
    look = Look("Depot", "None", True, 2.2)
    width, depth, top = 1.2, 0.9, 0.7
    front = -depth / 2
    look.children += [
        node("Plinth", (0, 0.04, 0), (width + 0.08, 0.08, depth + 0.08), mesh="Box", paint="HouseStone"),
        look.wall("Walls", (0, top / 2, 0), (width, top, depth)),
        front_quad("DoorFrame", 0, 0.31, front, 0.44, 0.46, "HouseStone"),
        node("Door", (0, 0.31, front - 0.02), (0.34, 0.42, 1), mesh="Quad", paint="HouseDoor"),
        look.window("Window1", -0.42, 0.44, front, 0.18, 0.22),
        look.window("Window2", 0.42, 0.44, front, 0.18, 0.22),
        node("LampPost", (0.56, 0.3, front - 0.14), (0.05, 0.6, 0.05), mesh="Box", paint="LampMetal"),
        node("Lamp", (0.56, 0.64, front - 0.14), (0.13, 0.13, 0.13), mesh="Box", paint="DepotLamp"),
        node("LampCap", (0.56, 0.73, front - 0.14), (0.17, 0.06, 0.17), mesh="Prism", paint="LampMetal"),
    ]
    look.floors(width * 0.96, depth * 0.96, top, (-0.36, 0, 0.36))
    look.roof(
        node("Gable", (0, top + 0.25, 0), (width + 0.12, 0.5, depth + 0.12), mesh="Prism", paint="RoofDepot"),
        front_quad("GableWindow", 0, top + 0.17, -(depth + 0.12) / 2, 0.16, 0.16, "WindowWarm"),
    )
    return look


def mill():
    """A mill: a square tower, a gabled cap and four sails on a hub before it, turned by the house."""
    look = Look("Mill", "Simple", False, 1.8)
    width, top = 0.8, 0.6
    front = -width / 2
    look.children += [
        node("Plinth", (0, 0.05, 0), (width + 0.1, 0.1, width + 0.1), mesh="Box", paint="HouseStone"),
        look.wall("Walls", (0, top / 2, 0), (width, top, width)),
        front_quad("Door", 0, 0.22, front, 0.18, 0.28, "HouseDoor"),
        look.window("Window", 0, 0.46, front, 0.14, 0.14),
    ]
    look.floors(width * 0.96, width * 0.96, top, (0,))
    look.sails = look.ids()
    blades = [node("Blade{}".format(i + 1), turn=(0, 0, 45 + 90 * i), children=[
        node("Spar", (0, 0.28, 0), (0.035, 0.5, 0.03), mesh="Box", paint="HouseDoor"),
        node("Cloth", (0.07, 0.31, -0.02), (0.11, 0.4, 1), mesh="Quad", paint="SailCloth"),
    ]) for i in range(4)]
    look.roof(
        node("Cap", (0, top + 0.2, 0), (width + 0.12, 0.4, width + 0.12), mesh="Prism", paint="Roof"),
        node("Sails", (0, top + 0.18, -(width + 0.12) / 2 - 0.06), id=look.sails, children=[
            node("Hub", (0, 0, 0.02), (0.12, 0.12, 0.08), mesh="Box", paint="HouseDoor")] + blades),
    )
    return look


def lake():
    """The lake: water on a shore, and a jetty whose lamps light one by one, from the shore out."""
    look = Look("Lake", "Environment", False, 1.0)
    look.children += [
        # Flat layers paint in the order of their depth: the water lies a little higher and nearer
        # than the shore's centre, so it always paints over it.
        node("Shore", (0, 0.02, 0.04), (1.62, 0.04, 1.36), mesh="Cylinder", paint="LakeShore"),
        node("Water", (0, 0.05, 0), (1.34, 0.04, 1.08), mesh="Cylinder", paint="LakeWater"),
        node("Ripple1", (-0.3, 0.075, 0.14), (0.32, 0.03, 1), turn=(90, 0, 0), mesh="Quad", paint="LakeRipple"),
        node("Ripple2", (-0.12, 0.075, -0.24), (0.24, 0.03, 1), turn=(90, 0, 0), mesh="Quad", paint="LakeRipple"),
        node("Jetty", (0.36, 0.1, -0.08), (0.82, 0.04, 0.22), mesh="Box", paint="HouseDoor"),
        node("Reeds1", (-0.68, 0.11, 0.3), (0.05, 0.22, 0.05), mesh="Box", paint="HouseEnvironment"),
        node("Reeds2", (-0.6, 0.09, 0.4), (0.05, 0.18, 0.05), mesh="Box", paint="HouseEnvironment"),
    ]
    for i, x in enumerate((0.7, 0.5, 0.3, 0.1)):
        look.children += [
            node("Post{}".format(i + 1), (x, 0.26, -0.2), (0.04, 0.32, 0.04), mesh="Box", paint="LampMetal"),
            look.window("Lamp{}".format(i + 1), x, 0.48, -0.2, 0.15, 0.15, mesh="Box"),
            node("Cap{}".format(i + 1), (x, 0.575, -0.2), (0.18, 0.04, 0.18), mesh="Box", paint="LampMetal"),
        ]
    return look


LOOKS = [cottage(), cottage("LanternHouse", "Energy", lantern=True), mill(), depot(), lake()]


def house():
    """The house every map places: what all kinds share, and the list of looks it chooses from."""
    confetti = [PEACH, ROSE, GOLD, TEAL, GREEN, CREAM]
    view = {"_hpText": ref(20), "_canvas": ref(19), "_marker": ref(40), "_light": ref(15),
            "_startLightScale": 0.5, "_maxLightScale": 1.0, "_animation": ref(1), "_vfxPoint": ref(21),
            "_parts": [], "_ceiling": None, "_buildings": [], "_windows": [], "_falseLight": [ref(16)],
            "_confetti": [ref(22)], "_mesh": ref(23),
            "_looks": [{"asset": "Templates/Houses/" + look.name} for look in LOOKS]}
    label = {"name": "Count", "id": 20, "transform": {
        "type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
        "sizeDelta": {"x": 0, "y": 0}}, "components": [{"type": "TextLabel", "fields": {
            "_color": {"r": 1, "g": 1, "b": 1, "a": 1.0}, "_raycastTarget": False,
            "_text": "0", "_fontSize": 44, "_alignment": 4, "_richText": True}}]}
    marker = {"name": "Marker", "id": 40, "transform": {
        "type": "RectTransform", "anchorMin": {"x": 0, "y": 0.5}, "anchorMax": {"x": 0, "y": 0.5},
        "pivot": {"x": 1, "y": 0.5}, "sizeDelta": {"x": 56, "y": 56}, "anchoredPosition": {"x": 44, "y": 0}},
        "components": [{"type": "Image", "fields": {"_color": {"r": 1, "g": 1, "b": 1, "a": 1.0},
                                                    "_raycastTarget": False}}]}
    canvas = {"name": "Canvas", "id": 19, "transform": {
        "type": "RectTransform", "position": vec(0, 1.4, -0.2), "scale": vec(0.01, 0.01, 0.01),
        "sizeDelta": {"x": 200, "y": 60}}, "components": [{"type": "Canvas", "fields": {"_renderMode": 1}}],
        "children": [label, marker]}
    particles = {"type": "ParticleSystem", "fields": {
        "_duration": 1.0, "_looping": False, "_playOnAwake": False, "_startLifetime": 1.6, "_startSpeed": 4.0,
        "_startSize": 0.12, "_startColorChoices": [colour_fields(c) for c in confetti], "_gravityModifier": 0.5,
        "_rateOverTime": 0, "_bursts": [{"Time": 0, "Count": 60}], "_maxParticles": 120, "_shapeAngle": 35,
        "_shapeRadius": 0.3, "_fadeOut": True, "_material": {"asset": "Materials/Confetti"}}}
    root = node("House", id=1, layer=8, children=[
        node("Mesh", id=23),
        node("Light", (0, 0.4, 0), (0.5, 0.5, 0.5), id=15, active=False, children=[
            node("Volume", size=(3, 3, 3), mesh="Sphere", paint="Light")]),
        node("GroundGlow", (0, 0.02, 0), (2.4, 0.02, 2.4), id=16, active=False, mesh="Cylinder", paint="GroundGlow"),
        canvas,
        node("VfxPoint", (0, 1.6, 0), id=21),
        node("Confetti", (0, 1.2, 0), id=22, components=[particles]),
    ], components=[
        {"type": "HouseView", "fields": view},
        {"type": "BoxCollider", "fields": {"_isTrigger": True, "_center": vec(0, 0.5, 0), "_size": vec(1.2, 1.0, 1.2)}},
        {"type": "Animation", "fields": {"_clip": {"asset": "Animations/HouseShake"}}},
    ])
    return {"$type": "Template", "root": root}


def outputs():
    files = {os.path.join("Templates", "House.json"): house()}
    for look in LOOKS:
        files[os.path.join("Templates", "Houses", look.name + ".json")] = look.template()
    for name, fields in MATERIALS.items():
        files[os.path.join("Materials", name + ".json")] = fields
    return {path: json.dumps(content, indent=2) + "\n" for path, content in files.items()}


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print("usage: make_house_art.py [--check]", file=sys.stderr)
        return 2
    stale = []
    for path, text in outputs().items():
        full = os.path.join(ASSETS, path)
        try:
            with open(full, encoding="utf-8") as file:
                same = file.read() == text
        except OSError:
            same = False
        if same:
            continue
        if check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)
    if stale:
        print("make_house_art.py: these outputs differ from what the script makes (run it and commit them): "
              + ", ".join(sorted(stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
