#!/usr/bin/env python3
"""Writes the map's ground-level art: the walkers, the road tiles and kerbs, the ground and what
grows on it, as templates (assets/Templates/) and materials (assets/Materials/).

Standard library only, and the output is the same on every run: `python3 tools/make_map_art.py`
remakes every file byte for byte; `--check` only compares and exits 1 naming each file that differs.
The level generator (app/levelgen) places the kerbs, the ground and its decoration on each map with
these templates; the shapes are the engine's built-in ones, kept to few triangles because the
software renderer paints every one of them each frame.

Colours come from the game's one palette (tools/palette.py):
- the lamplighters: a plum coat (`COAT`) that reads on slate and on lit gold roads alike, a cream
  face, a night-ink hat, and a lamp in lamp gold held ahead of them, so the lamp shows where they walk;
  the leader carries a cream star above its hat;
- roads: slate tiles between light slate kerbs; a lit road is lamp gold laid over the slate;
- the ground: the meadow (`MEADOW`) under the playfield, stepping down to the night at its edge;
  trees in pine green (`PINE`), grass tufts in a lighter meadow, lamp posts of
  slate with a gold lamp.
"""

import json
import os
import sys

from palette import (AMBER, COAT, CREAM, GOLD, GOLD_LIGHT, GREEN, INK, MEADOW, NIGHT, PINE, SKIN, SLATE,
                     SLATE_LIGHT, mix)

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

BACKGROUND_QUEUE = 1000  # flat things everything stands on: painted first, the higher over the lower
OPAQUE, TRANSPARENT, ADDITIVE = 0, 1, 2


def number(value):
    return round(value, 3)


def color(rgba):
    return {"r": number(rgba[0]), "g": number(rgba[1]), "b": number(rgba[2]), "a": number(rgba[3])}


def material(rgba, emission=None, blend=OPAQUE, queue=None):
    asset = {"$type": "Material", "_color": color(rgba)}
    if blend != OPAQUE:
        asset["_blendMode"] = blend
    if emission is not None:
        asset["_emission"] = color(emission)
    if queue is not None:
        asset["_renderQueue"] = queue
    return asset


def scaled(rgba, factor):
    return (rgba[0] * factor, rgba[1] * factor, rgba[2] * factor, 1.0)


MATERIALS = {
    # The walkers.
    "UnitCoat": material(COAT),
    "UnitFace": material(SKIN),
    "UnitHat": material(INK),
    "UnitLamp": material(GOLD_LIGHT, emission=scaled(AMBER, 0.45)),
    "LeaderStar": material(CREAM, emission=scaled(CREAM, 0.35)),
    # The roads: the tile, its kerbs, and the lamplight laid over a tile once a walker has crossed it.
    "Road": material(SLATE, queue=BACKGROUND_QUEUE),
    "Kerb": material(SLATE_LIGHT, queue=BACKGROUND_QUEUE),
    "RoadActive": material(mix(GOLD, AMBER, 0.25), emission=scaled(AMBER, 0.2), blend=TRANSPARENT,
                           queue=BACKGROUND_QUEUE),
    "Junction": material(mix(SLATE, SLATE_LIGHT, 0.55), queue=BACKGROUND_QUEUE),
    # The ground: the playfield, and two steps from it down to the night around it.
    "Ground": material(MEADOW, queue=BACKGROUND_QUEUE),
    "GroundEdge": material(mix(MEADOW, NIGHT, 0.35), queue=BACKGROUND_QUEUE),
    "GroundEdgeOuter": material(mix(MEADOW, NIGHT, 0.7), queue=BACKGROUND_QUEUE),
    # What grows and stands on it.
    "TreeCrown": material(PINE),
    "Grass": material(mix(MEADOW, GREEN, 0.45)),
    "LampPost": material(SLATE_LIGHT),
    "LampPostLight": material(GOLD_LIGHT, emission=scaled(GOLD, 0.5)),
}


def vec(x, y, z):
    return {"x": number(x), "y": number(y), "z": number(z)}


def renderer(mesh, material_name):
    return {"type": "MeshRenderer",
            "fields": {"_mesh": {"asset": f"Primitives/{mesh}"}, "_materials": [{"asset": f"Materials/{material_name}"}]}}


def node(name, position=(0, 0, 0), scale=(1, 1, 1), euler=None, components=None, children=None, **extra):
    """An object of a template: `extra` holds "id" and "layer" where the object has them."""
    result = {"name": name}
    result.update(extra)
    transform = {"position": vec(*position)}
    if euler is not None:
        transform["euler"] = vec(*euler)
    transform["scale"] = vec(*scale)
    result["transform"] = transform
    if components:
        result["components"] = components
    if children:
        result["children"] = children
    return result


def shape(name, mesh, material_name, position, scale, euler=None, children=None, **extra):
    return node(name, position, scale, euler, components=[renderer(mesh, material_name)], children=children,
                **extra)


def template(root):
    return {"$type": "Template", "root": root}


def unit():
    """A lamplighter: a cloak, a face under a hat, and a lamp on a pole held ahead (+z is where it
    walks), capped dark so it reads on a lit road. The body is what turns and what the shake animates; the leader's star is shown by the
    view only on its path's leader."""
    body = node("Body", id=2, children=[
        shape("Coat", "Cone", "UnitCoat", (0, 0.19, 0), (0.36, 0.38, 0.36)),
        shape("Face", "Box", "UnitFace", (0, 0.4, 0), (0.15, 0.14, 0.15)),
        shape("Hat", "Cone", "UnitHat", (0, 0.53, 0), (0.24, 0.16, 0.24)),
        shape("Pole", "Box", "LampPost", (0.13, 0.42, 0.11), (0.03, 0.03, 0.26)),
        shape("Lamp", "Box", "UnitLamp", (0.13, 0.36, 0.25), (0.13, 0.14, 0.13)),
        shape("LampCap", "Cone", "UnitHat", (0.13, 0.46, 0.25), (0.17, 0.07, 0.17)),
        shape("LeaderStar", "Box", "LeaderStar", (0, 0.78, 0), (0.14, 0.14, 0.14), euler=(45, 0, 45), id=3),
    ])
    components = [
        {"type": "UnitView",
         "fields": {"_model": {"ref": 2}, "_animation": {"ref": 1}, "_rigidbody": {"ref": 1}, "_leaderMark": {"ref": 3}}},
        {"type": "Rigidbody"},
        {"type": "SphereCollider", "fields": {"_isTrigger": True, "_center": vec(0, 0.15, 0), "_radius": 0.15}},
        {"type": "Animation", "fields": {"_clip": {"asset": "Animations/UnitShake"}}},
    ]
    return template(node("Unit", id=1, layer=14, components=components, children=[body]))


def road():
    """A road tile: a slab of slate on the grid spot; the first walker across lays the lamplight over
    it. Its trigger reaches up to catch the walkers."""
    components = [
        {"type": "RoadView"},
        renderer("Box", "Road"),
        {"type": "BoxCollider", "fields": {"_isTrigger": True, "_center": vec(0, 5, 0), "_size": vec(1, 10, 1)}},
    ]
    return template(node("Road", scale=(1, 0.04, 1), id=1, layer=13, components=components))


def kerb():
    """A kerb: a low stone edge along a road's side, stretched by the level generator along each run
    of road without a neighbour beside it. One unit long across x; the generator sets its scale."""
    return template(shape("Kerb", "Box", "Kerb", (0, 0.04, 0), (1, 0.08, 0.08)))


def ground():
    """One flat slab of ground; the level generator lays it under the playfield and in steps around
    it, each step lower than the one inside it so the inner paints over the outer where they meet."""
    return template(shape("Ground", "Box", "Ground", (0, -0.1, 0), (1, 0.02, 1)))


# Decoration is copied into every map, so each piece is as few objects as its look allows; its root
# stays on the ground, where the level generator places it.


def tree():
    """A pine: two cones of needles, the upper one stacked on the lower, as tall as a house's first
    floor."""
    return template(node("Tree", children=[
        shape("Crown", "Cone", "TreeCrown", (0, 0.4, 0), (0.62, 0.56, 0.62), children=[
            shape("Top", "Cone", "TreeCrown", (0, 0.6, 0), (0.7, 0.8, 0.7)),
        ]),
    ]))


def grass():
    """A tuft of grass: a low spray of blades, leaning a little."""
    return template(node("Grass", children=[
        shape("Tuft", "Cone", "Grass", (0, 0.07, 0), (0.16, 0.14, 0.16), euler=(0, 0, 12)),
    ]))


def lamp_post():
    """A lamp post beside a road: a slate post with its lamp lit."""
    return template(node("LampPost", children=[
        shape("Post", "Box", "LampPost", (0, 0.3, 0), (0.05, 0.6, 0.05), children=[
            shape("Head", "Box", "LampPostLight", (0, 0.57, 0), (2.4, 0.17, 2.4)),
        ]),
    ]))


TEMPLATES = {
    "Unit": unit(),
    "Road": road(),
    "Kerb": kerb(),
    "Ground": ground(),
    "Tree": tree(),
    "Grass": grass(),
    "LampPost": lamp_post(),
}


def outputs():
    files = {}
    for name, asset in MATERIALS.items():
        files[os.path.join("Materials", name + ".json")] = asset
    for name, asset in TEMPLATES.items():
        files[os.path.join("Templates", name + ".json")] = asset
    return {path: json.dumps(asset, indent=2) + "\n" for path, asset in files.items()}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in outputs().items():
        full = os.path.join(ASSETS, path)
        try:
            with open(full, encoding="utf-8") as file:
                current = file.read()
        except OSError:
            current = None
        if current == text:
            continue
        if check:
            stale.append(path)
            continue
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)
        print(f"wrote assets/{path}")
    if stale:
        for path in stale:
            print(f"assets/{path} is not what tools/make_map_art.py writes; run it and commit the result",
                  file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
