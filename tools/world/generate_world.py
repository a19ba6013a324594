#!/usr/bin/env python3
"""Builds the game map: its terrain, road network, sites, props and contract 1.

Run from anywhere: `python3 tools/world/generate_world.py`. It writes

  content/terrain/construction_map_height.raw   1025 x 1025 heights, 16-bit little endian
  content/terrain/<layer>.png                    the ground layers' tiles
  content/templates/map/*.json                   the props, built of primitives
  content/templates/navigation/arrow.json        the guidance arrow
  content/templates/contracts/contract1.json     contract 1 "Groundbreaking"
  content/scenes/Construction_Map.json           the world part of the game scene

The scene's managers and screens are kept as they are: only the objects this tool makes
(listed in WORLD_OBJECTS) are replaced, so the script can be run again after any change of
the layout. The output is deterministic.

World axes: x east, z north, y up. The terrain covers x, z in -512..512; the plain where the
depot, the sites and the roads lie is at y = 0.
"""

import json
import math
import os
import struct
import sys
import zlib

import contract7
import contract6
import contract4
import contract5
import contract3
import contract2

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# Terrain ------------------------------------------------------------------------------------
SIZE = 1024.0          # metres a side
SAMPLES = 1025         # heightmap samples a side (1 m apart)
ALPHA = 1024           # alphamap cells a side
HEIGHT_RANGE = 80.0    # metres between the lowest and the highest possible sample
BASE_Y = -20.0         # world y of height 0; the plain (y = 0) is 20 m up, so pits can be dug
ORIGIN = -SIZE / 2     # world x and z of the terrain's corner

LAYERS = ["grass", "dug_ground", "dirt", "gravel", "asphalt"]
GRASS, DUG, DIRT, GRAVEL, ASPHALT = range(5)

# Colours (linear 0..1) ------------------------------------------------------------------------
YELLOW = [0.95, 0.72, 0.02, 1]
ORANGE = [0.96, 0.45, 0.08, 1]
PALE_YELLOW = [1.0, 0.86, 0.3, 1]
HIGHLIGHT = [1.0, 0.95, 0.55, 1]
CONCRETE = [0.62, 0.62, 0.60, 1]
CONCRETE_DARK = [0.45, 0.45, 0.44, 1]
BRICK = [0.62, 0.27, 0.18, 1]
STEEL = [0.55, 0.57, 0.60, 1]
DARK = [0.16, 0.16, 0.17, 1]
WHITE = [0.92, 0.92, 0.90, 1]
RED = [0.80, 0.12, 0.10, 1]
BLUE = [0.18, 0.36, 0.62, 1]
GLASS = [0.30, 0.42, 0.52, 1]
WOOD = [0.45, 0.30, 0.16, 1]
LEAF = [0.22, 0.45, 0.18, 1]
LEAF_DARK = [0.14, 0.34, 0.16, 1]
DIRT_COLOR = [0.45, 0.32, 0.20, 1]
DUG_COLOR = [0.30, 0.21, 0.13, 1]
GRAVEL_COLOR = [0.56, 0.55, 0.52, 1]
ROCK = [0.50, 0.48, 0.45, 1]
ASPHALT_COLOR = [0.20, 0.20, 0.22, 1]
WATER = [0.17, 0.42, 0.56, 1]
MARKER = [1.0, 0.80, 0.10, 0.45]


def r3(values):
    return [round(v, 3) for v in values]


# Primitive helpers -----------------------------------------------------------------------------
def part(name, mesh, pos, scale, color, euler=None, collider=False, shadows=True, trigger=False):
    """One primitive: a mesh of the given shape, optionally with a box collider of its size."""
    transform = {"position": r3(pos), "scale": r3(scale)}
    if euler:
        transform["euler"] = r3(euler)
    material = {"color": r3(color)}
    if len(color) == 4 and color[3] < 1:
        material["transparent"] = True
    renderer = {"type": "MeshRenderer", "material": material}
    if not shadows:
        renderer["castShadows"] = False
    components = [{"type": "MeshFilter", "mesh": "primitive:" + mesh}, renderer]
    if collider:
        box = {"type": "BoxCollider"}
        if mesh == "cylinder":
            box["size"] = [1, 2, 1]
        if trigger:
            box["isTrigger"] = True
        components.append(box)
    return {"name": name, "transform": transform, "components": components}


def box(name, pos, size, color, euler=None, collider=False, shadows=True):
    return part(name, "cube", pos, size, color, euler, collider, shadows)


def cylinder(name, pos, radius, height, color, euler=None, collider=False, shadows=True):
    return part(name, "cylinder", pos, [radius * 2, height / 2, radius * 2], color, euler,
                collider, shadows)


def group(name, pos, children, euler=None, components=None, obj_id=None, tag=None, scale=None):
    transform = {"position": r3(pos)}
    if euler:
        transform["euler"] = r3(euler)
    if scale:
        transform["scale"] = r3(scale)
    node = {"name": name, "transform": transform}
    if obj_id:
        node["id"] = obj_id
    if tag:
        node["tag"] = tag
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def place(template, pos, yaw=0, name=None, scale=None):
    entry = {"template": "templates/map/" + template + ".json",
             "transform": {"position": r3(pos)}}
    if yaw:
        entry["transform"]["euler"] = [0, round(yaw, 2), 0]
    if scale:
        entry["transform"]["scale"] = r3(scale)
    if name:
        entry["name"] = name
    return entry


# Props -------------------------------------------------------------------------------------------
def prop_templates():
    """The props of the map as templates: each stands with its base at its origin."""
    t = {}
    t["tree_pine"] = group("TreePine", [0, 0, 0], [
        cylinder("Trunk", [0, 1.0, 0], 0.22, 2.0, WOOD, collider=True),
        part("CrownLow", "cone", [0, 3.2, 0], [3.2, 3.6, 3.2], LEAF_DARK),
        part("CrownHigh", "cone", [0, 5.2, 0], [2.2, 3.0, 2.2], LEAF_DARK),
    ])
    t["tree_round"] = group("TreeRound", [0, 0, 0], [
        cylinder("Trunk", [0, 1.2, 0], 0.25, 2.4, WOOD, collider=True),
        part("Crown", "sphere", [0, 4.0, 0], [3.8, 3.4, 3.8], LEAF),
    ])
    t["bush"] = group("Bush", [0, 0, 0], [
        part("Leaves", "sphere", [0, 0.6, 0], [2.2, 1.4, 2.0], LEAF, shadows=False),
    ])
    t["rock"] = group("Rock", [0, 0, 0], [
        part("Stone", "sphere", [0, 0.5, 0], [3.0, 2.0, 2.4], ROCK, collider=True),
    ])
    # A 6 m fence panel along x: two posts and two rails.
    t["fence"] = group("Fence", [0, 0, 0], [
        box("Post", [-3, 0.75, 0], [0.14, 1.5, 0.14], STEEL),
        box("RailTop", [0, 1.35, 0], [6, 0.08, 0.06], STEEL, shadows=False),
        box("Mesh", [0, 0.75, 0], [6, 1.1, 0.02], [0.62, 0.66, 0.68, 0.5], shadows=False),
    ])
    t["cone"] = group("Cone", [0, 0, 0], [
        box("Foot", [0, 0.03, 0], [0.42, 0.06, 0.42], DARK, shadows=False),
        part("Body", "cone", [0, 0.4, 0], [0.34, 0.7, 0.34], ORANGE, shadows=False),
    ])
    t["barrier"] = group("Barrier", [0, 0, 0], [
        box("Block", [0, 0.45, 0], [2.0, 0.9, 0.5], WHITE, collider=True),
        box("StripeLeft", [-0.5, 0.55, 0], [0.45, 0.3, 0.52], RED, shadows=False),
        box("StripeRight", [0.5, 0.55, 0], [0.45, 0.3, 0.52], RED, shadows=False),
    ])
    t["cabin"] = group("SiteCabin", [0, 0, 0], [
        box("Body", [0, 1.35, 0], [6.0, 2.5, 2.5], WHITE, collider=True),
        box("Roof", [0, 2.65, 0], [6.2, 0.12, 2.7], BLUE),
        box("Base", [0, 0.05, 0], [6.2, 0.1, 2.7], DARK, shadows=False),
        box("Door", [-1.8, 1.05, -1.26], [0.9, 1.9, 0.04], BLUE, shadows=False),
        box("Window1", [0.2, 1.6, -1.26], [1.2, 0.8, 0.04], GLASS, shadows=False),
        box("Window2", [1.9, 1.6, -1.26], [1.2, 0.8, 0.04], GLASS, shadows=False),
    ])
    t["lamp_post"] = group("LampPost", [0, 0, 0], [
        cylinder("Pole", [0, 3.5, 0], 0.09, 7.0, STEEL, collider=True),
        box("Arm", [0, 6.9, 0.6], [0.1, 0.1, 1.3], STEEL, shadows=False),
        box("Lamp", [0, 6.8, 1.2], [0.35, 0.15, 0.6], [1.0, 0.95, 0.75, 1], shadows=False),
    ])
    t["pipe_stack"] = group("PipeStack", [0, 0, 0], [
        cylinder("Pipe1", [-0.8, 0.4, 0], 0.4, 6, CONCRETE, euler=[90, 0, 0], collider=True),
        cylinder("Pipe2", [0.0, 0.4, 0], 0.4, 6, CONCRETE, euler=[90, 0, 0]),
        cylinder("Pipe3", [0.8, 0.4, 0], 0.4, 6, CONCRETE, euler=[90, 0, 0]),
        cylinder("Pipe4", [-0.4, 1.1, 0], 0.4, 6, CONCRETE, euler=[90, 0, 0]),
        cylinder("Pipe5", [0.4, 1.1, 0], 0.4, 6, CONCRETE, euler=[90, 0, 0]),
    ])
    t["panel_stack"] = group("PanelStack", [0, 0, 0], [
        box("Bearer", [0, 0.06, 0], [3.4, 0.12, 6.2], WOOD, shadows=False),
        box("Panel1", [0, 0.27, 0], [3.0, 0.3, 6.0], CONCRETE, collider=True),
        box("Panel2", [0, 0.62, 0], [3.0, 0.3, 6.0], CONCRETE_DARK),
        box("Panel3", [0, 0.97, 0], [3.0, 0.3, 6.0], CONCRETE),
    ])
    t["brick_pallet"] = group("BrickPallet", [0, 0, 0], [
        box("Pallet", [0, 0.07, 0], [1.2, 0.14, 1.0], WOOD, shadows=False),
        box("Bricks", [0, 0.6, 0], [1.1, 0.9, 0.9], BRICK, collider=True),
    ])
    t["fuel_tank"] = group("FuelTank", [0, 0, 0], [
        box("SaddleFront", [0, 0.5, 1.8], [2.4, 1.0, 0.4], CONCRETE_DARK),
        box("SaddleBack", [0, 0.5, -1.8], [2.4, 1.0, 0.4], CONCRETE_DARK),
        cylinder("Tank", [0, 2.0, 0], 1.3, 6.0, WHITE, euler=[90, 0, 0], collider=True),
        cylinder("Band", [0, 2.0, 0], 1.33, 0.6, RED, euler=[90, 0, 0], shadows=False),
        box("Pump", [1.9, 0.8, 0], [0.6, 1.6, 0.6], RED, shadows=False),
    ])
    t["garage_hall"] = group("GarageHall", [0, 0, 0], [
        box("WallBack", [0, 4, 9.8], [30, 8, 0.4], CONCRETE, collider=True),
        box("WallLeft", [-14.8, 4, 0], [0.4, 8, 20], CONCRETE, collider=True),
        box("WallRight", [14.8, 4, 0], [0.4, 8, 20], CONCRETE, collider=True),
        box("FrontPier1", [-11, 4, -9.8], [8, 8, 0.4], CONCRETE, collider=True),
        box("FrontPier2", [11, 4, -9.8], [8, 8, 0.4], CONCRETE, collider=True),
        box("FrontBeam", [0, 7.2, -9.8], [14, 1.6, 0.4], CONCRETE),
        box("DoorFrame", [0, 6.3, -9.9], [14, 0.2, 0.3], YELLOW, shadows=False),
        box("Floor", [0, 0.05, 0], [30, 0.1, 20], CONCRETE_DARK, shadows=False),
        box("RoofLeft", [0, 8.6, 5], [31, 0.3, 10.6], [0.55, 0.18, 0.12, 1], euler=[15, 0, 0]),
        box("RoofRight", [0, 8.6, -5], [31, 0.3, 10.6], [0.55, 0.18, 0.12, 1], euler=[-15, 0, 0]),
        box("Gable", [0, 8.4, 9.8], [30, 1.6, 0.4], CONCRETE),
        box("GableFront", [0, 8.4, -9.8], [30, 1.6, 0.4], CONCRETE),
        # The depot's name on the left pier, below the eaves, where the yard sees it.
        box("Sign", [-11, 5.0, -10.05], [7.2, 1.5, 0.1], YELLOW, shadows=False),
        sign_text("Name", [-11, 5.0, -10.11], "sign.depot.hall", DARK, 0.85, 6.6),
    ])
    t["heap"] = group("Heap", [0, 0, 0], [
        part("Soil", "sphere", [0, 0, 0], [9, 5, 8], DIRT_COLOR, collider=True),
        part("Top", "sphere", [1, 1.6, 0.5], [5, 3, 4.5], DUG_COLOR),
    ])
    t["gravel_heap"] = group("GravelHeap", [0, 0, 0], [
        part("Gravel", "cone", [0, 2.0, 0], [10, 4.0, 10], GRAVEL_COLOR, collider=True),
    ])
    t["formwork"] = group("Formwork", [0, 0, 0], [
        box("North", [0, 0.6, 5.9], [12, 1.2, 0.2], WOOD, collider=True),
        box("South", [0, 0.6, -5.9], [12, 1.2, 0.2], WOOD, collider=True),
        box("East", [5.9, 0.6, 0], [0.2, 1.2, 12], WOOD, collider=True),
        box("West", [-5.9, 0.6, 0], [0.2, 1.2, 12], WOOD, collider=True),
        box("Rebar", [0, 0.9, 0], [11, 0.06, 11], [0.45, 0.25, 0.15, 1], shadows=False),
    ])
    t["foundation"] = group("Foundation", [0, 0, 0], [
        box("Slab", [0, 0.3, 0], [24, 0.6, 18], CONCRETE, collider=True),
        box("Core", [0, 2.1, 0], [6, 3.0, 6], CONCRETE_DARK, collider=True),
        box("Column1", [-9, 2.1, -6], [0.8, 3.0, 0.8], CONCRETE),
        box("Column2", [9, 2.1, -6], [0.8, 3.0, 0.8], CONCRETE),
        box("Column3", [-9, 2.1, 6], [0.8, 3.0, 0.8], CONCRETE),
        box("Column4", [9, 2.1, 6], [0.8, 3.0, 0.8], CONCRETE),
    ])
    lattice = []
    for i in range(4):
        y = 1.5 + i * 3.0
        lattice.append(box("Section%d" % (i + 1), [0, y, 0], [1.6, 2.9, 1.6], YELLOW))
    t["crane_base"] = group("TowerCraneBase", [0, 0, 0], [
        box("Footing", [0, 0.5, 0], [6, 1.0, 6], CONCRETE, collider=True),
    ] + lattice + [
        box("Ballast", [0, 1.4, 0], [3, 0.8, 3], CONCRETE_DARK),
    ])
    t["column"] = group("BridgeColumn", [0, 0, 0], [
        box("Pier", [0, 4, 0], [2.2, 8, 2.2], CONCRETE, collider=True),
        box("Cap", [0, 8.4, 0], [7, 0.8, 2.6], CONCRETE),
    ])
    t["beam_stack"] = group("BeamStack", [0, 0, 0], [
        box("Bearer1", [0, 0.1, -5], [3, 0.2, 0.4], WOOD, shadows=False),
        box("Bearer2", [0, 0.1, 5], [3, 0.2, 0.4], WOOD, shadows=False),
        box("Beam1", [-0.7, 0.8, 0], [1.0, 1.2, 16], CONCRETE, collider=True),
        box("Beam2", [0.7, 0.8, 0], [1.0, 1.2, 16], CONCRETE),
    ])
    t["hopper"] = group("CrusherHopper", [0, 0, 0], [
        box("Leg1", [-2.5, 2.5, -2.5], [0.5, 5, 0.5], STEEL, collider=True),
        box("Leg2", [2.5, 2.5, -2.5], [0.5, 5, 0.5], STEEL, collider=True),
        box("Leg3", [-2.5, 2.5, 2.5], [0.5, 5, 0.5], STEEL, collider=True),
        box("Leg4", [2.5, 2.5, 2.5], [0.5, 5, 0.5], STEEL, collider=True),
        part("Funnel", "cone", [0, 6.5, 0], [7.5, 3.0, 7.5], YELLOW, euler=[180, 0, 0]),
        box("Crusher", [0, 4.2, 0], [3, 1.6, 3], DARK),
        box("Belt", [0, 3.0, 8], [1.4, 0.3, 12], DARK, euler=[-12, 0, 0]),
    ])
    t["brick_block"] = group("OldBrickBlock", [0, 0, 0], [
        box("Walls", [0, 6, 0], [16, 12, 10], BRICK, collider=True),
        box("Roof", [0, 12.3, 0], [16.4, 0.6, 10.4], CONCRETE_DARK),
        box("Cornice", [0, 11.8, 0], [16.6, 0.4, 10.6], CONCRETE),
    ] + [box("Window%d" % i, [-6 + (i % 4) * 4, 3 + (i // 4) * 3.5, -5.02], [1.4, 1.8, 0.06],
             GLASS, shadows=False) for i in range(12)])
    t["house"] = group("House", [0, 0, 0], [
        box("Walls", [0, 3, 0], [9, 6, 8], [0.78, 0.70, 0.58, 1], collider=True),
        box("RoofA", [0, 6.9, 2.2], [9.4, 0.3, 5.2], BRICK, euler=[32, 0, 0]),
        box("RoofB", [0, 6.9, -2.2], [9.4, 0.3, 5.2], BRICK, euler=[-32, 0, 0]),
        box("Door", [0, 1.1, -4.02], [1.1, 2.2, 0.06], WOOD, shadows=False),
        box("WindowL", [-2.8, 3.6, -4.02], [1.4, 1.3, 0.06], GLASS, shadows=False),
        box("WindowR", [2.8, 3.6, -4.02], [1.4, 1.3, 0.06], GLASS, shadows=False),
    ])
    t["tunnel_portal"] = group("TunnelPortal", [0, 0, 0], [
        box("Left", [-6, 4, 0], [3, 8, 3], CONCRETE, collider=True),
        box("Right", [6, 4, 0], [3, 8, 3], CONCRETE, collider=True),
        box("Lintel", [0, 8.5, 0], [15, 2, 3], CONCRETE, collider=True),
        box("Mouth", [0, 3.6, 1.0], [9, 7.2, 1.0], [0.05, 0.05, 0.06, 1], shadows=False),
        box("Sign", [0, 8.6, -1.55], [5, 0.8, 0.1], YELLOW, shadows=False),
    ])
    t["pipe_marker"] = group("GasPipeMarker", [0, 0, 0], [
        cylinder("Post", [0, 0.7, 0], 0.06, 1.4, YELLOW),
        box("Plate", [0, 1.35, 0], [0.4, 0.3, 0.03], YELLOW, shadows=False),
        box("Stripe", [0, 1.35, -0.02], [0.3, 0.08, 0.01], DARK, shadows=False),
    ])
    t.update(sign_templates())
    t["parked_truck"] = parked_truck()
    return t


# Signs --------------------------------------------------------------------------------------------
SIGN_GREEN = [0.05, 0.36, 0.20, 1]
SIGN_WHITE = [0.96, 0.96, 0.94, 1]
SIGN_INK = [0.08, 0.10, 0.16, 1]
BOARD_Y = 2.6        # height of a site board's text above the ground
BLADE_LENGTH = 2.8   # a direction blade, from the post to its tip
SIGN_SIDE = 8.0      # a sign stands this far to the right of its road's centre line


def sign_text(name, pos, key, color, size, max_width, double_sided=False, back_depth=0.0,
              euler=None):
    """Letters in the world with a localised key: they read for a viewer looking along the
    object's forward (+z), so they sit just in front (-z) of their board's face."""
    text = {"type": "WorldText", "color": r3(color), "characterSize": size,
            "maxWidth": max_width}
    if double_sided:
        text["doubleSided"] = True
        text["backDepth"] = back_depth
    return group(name, pos, None, euler=euler,
                 components=[text, {"type": "UILocalization", "_key": key}])


def sign_templates():
    """Site boards and direction signs. A sign's root carries its text, so that a placement
    names its own key by overriding the root's UILocalization."""
    t = {}
    # A site board: white with a yellow band over dark letters, on two posts; the root is the
    # middle of the letters, BOARD_Y above the ground.
    board = group("SiteBoard", [0, 0, 0], [
        box("Board", [0, 0.05, 0.06], [4.6, 1.7, 0.1], SIGN_WHITE, shadows=False),
        box("Band", [0, 0.8, 0.05], [4.6, 0.22, 0.11], YELLOW, shadows=False),
        box("Foot", [0, -0.74, 0.05], [4.6, 0.1, 0.11], DARK, shadows=False),
        cylinder("PostLeft", [-1.9, -BOARD_Y / 2 + 0.2, 0.17], 0.07, BOARD_Y + 1.4, STEEL,
                 collider=True),
        cylinder("PostRight", [1.9, -BOARD_Y / 2 + 0.2, 0.17], 0.07, BOARD_Y + 1.4, STEEL,
                 collider=True),
    ], components=[{"type": "WorldText", "color": r3(SIGN_INK), "characterSize": 0.75,
                    "maxWidth": 4.2},
                   {"type": "UILocalization", "_key": "sign.site.depot"}])
    t["site_board"] = board
    # A direction blade: green, white letters on both faces, pointing along its +x from the
    # post (the root is the middle of the letters).
    half = BLADE_LENGTH / 2
    t["direction_blade"] = group("DirectionBlade", [0, 0, 0], [
        box("Blade", [-0.12, 0, 0.04], [BLADE_LENGTH - 0.24, 0.52, 0.06], SIGN_GREEN,
            shadows=False),
        # The point: a square turned on its corner, half of it past the blade's end.
        box("Tip", [half - 0.24, 0, 0.04], [0.37, 0.37, 0.06], SIGN_GREEN, euler=[0, 0, 45],
            shadows=False),
    ], components=[{"type": "WorldText", "color": r3(SIGN_WHITE), "characterSize": 0.34,
                    "maxWidth": BLADE_LENGTH - 0.6, "doubleSided": True, "backDepth": 0.08},
                   {"type": "UILocalization", "_key": "sign.site.depot"}])
    t["sign_post"] = group("SignPost", [0, 0, 0], [
        cylinder("Post", [0, 2.2, 0], 0.07, 4.4, STEEL, collider=True),
        part("Cap", "sphere", [0, 4.42, 0], [0.18, 0.18, 0.18], STEEL, shadows=False),
    ])
    return t


def labelled(entry, key):
    """A sign placement that shows its own key."""
    entry["components"] = [{"type": "UILocalization", "_key": key}]
    return entry


def highlight_frame(obj_id, pos, size):
    """A bright outline of a delivery zone, off until a bucket is over the zone: four bars
    along its edges, lit so that they read against dug ground."""
    w, d, t = size[0], size[1], 0.25
    bars = [box("North", [0, 0, d / 2], [w + t, 0.12, t], HIGHLIGHT, shadows=False),
            box("South", [0, 0, -d / 2], [w + t, 0.12, t], HIGHLIGHT, shadows=False),
            box("East", [w / 2, 0, 0], [t, 0.12, d + t], HIGHLIGHT, shadows=False),
            box("West", [-w / 2, 0, 0], [t, 0.12, d + t], HIGHLIGHT, shadows=False)]
    return dict(group("Highlight", pos, bars, obj_id=obj_id), active=False)


def parked_truck():
    """A dump truck standing at the truck bay. Its body is a delivery zone that shows the load
    growing as the excavator fills it (one lump per bucket)."""
    wheels = []
    for i, (x, z) in enumerate([(-1.1, 2.6), (1.1, 2.6), (-1.1, -1.2), (1.1, -1.2), (-1.1, -2.6),
                                (1.1, -2.6)]):
        wheels.append(cylinder("Wheel%d" % (i + 1), [x, 0.55, z], 0.55, 0.45, DARK,
                               euler=[0, 0, 90]))
    lumps = []
    for i in range(4):
        lumps.append({"name": "Lump%d" % (i + 1), "id": "lump%d" % (i + 1), "active": False,
                      "transform": {"position": r3([0, -0.2 + i * 0.22, 1.1 - i * 0.7]),
                                    "scale": [2.0, 0.8, 1.8]},
                      "components": [{"type": "MeshFilter", "mesh": "primitive:sphere"},
                                     {"type": "MeshRenderer",
                                      "material": {"color": r3(DUG_COLOR)}},
                                     {"type": "PartOfContent"}]})
    load = {"name": "Load", "id": "load",
            "components": [{"type": "Content", "contentType": "Ground",
                            "allContent": ["#lump1", "#lump2", "#lump3", "#lump4"]}],
            "children": lumps}
    body = group("Body", [0, 2.3, -1.3], [
        box("Floor", [0, -0.6, 0], [2.4, 0.15, 4.6], YELLOW),
        box("SideL", [-1.15, 0.1, 0], [0.1, 1.3, 4.6], YELLOW),
        box("SideR", [1.15, 0.1, 0], [0.1, 1.3, 4.6], YELLOW),
        box("Front", [0, 0.2, 2.25], [2.4, 1.5, 0.1], YELLOW),
        box("Tail", [0, 0.1, -2.25], [2.4, 1.3, 0.1], YELLOW),
        highlight_frame("truckBodyHighlight", [0, 0.8, 0], [2.5, 4.7]),
        load,
    ], obj_id="truckBody", components=[
        # Tall enough to catch a bucket held well above the body.
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.6, 0], "size": [3.4, 5.2, 5.6]},
        {"type": "UnloadingContentZone", "contentType": "Ground", "highlight": "#truckBodyHighlight"},
        {"type": "VisualContentStorage", "contentVisuals": ["#load"]},
        {"type": "ContainerControl", "emptyAllContent": True},
    ])
    return group("ParkedTruck", [0, 0, 0], [
        box("Chassis", [0, 1.05, 0], [2.0, 0.5, 7.6], DARK, collider=True),
        box("Cab", [0, 2.1, 2.9], [2.4, 1.9, 1.8], YELLOW, collider=True),
        box("Windscreen", [0, 2.45, 3.81], [2.1, 0.8, 0.04], GLASS, shadows=False),
        box("Bumper", [0, 0.8, 3.85], [2.4, 0.3, 0.15], DARK, shadows=False),
        box("Beacon", [0, 3.15, 2.9], [0.25, 0.2, 0.25], ORANGE, shadows=False),
        body,
    ] + wheels)


def arrow_template():
    """The guidance arrow: a pale yellow shaft with a yellow head pointing along +z, placed in
    front of the main camera above the middle of the view. The camera sees it from behind at
    about its own height, so the model is pitched nose-up: its flat top, and so its shape,
    faces the camera (the arrow's root stays level, as the arrow behaviour keeps it)."""
    return group("NavigationArrow", [0, 2.3, 9], [
        group("Model", [0, 0, 0], [
            box("Shaft", [0, 0, -0.75], [0.55, 0.24, 1.5], PALE_YELLOW, shadows=False),
            # The head: two bars meeting at the tip and a filler between them (boxes keep
            # their flat faces lit under any scale).
            box("HeadLeft", [-0.33, 0, 0.3], [0.5, 0.26, 1.25], YELLOW, euler=[0, 38, 0],
                shadows=False),
            box("HeadRight", [0.33, 0, 0.3], [0.5, 0.26, 1.25], YELLOW, euler=[0, -38, 0],
                shadows=False),
            box("HeadFill", [0, 0, 0.15], [0.9, 0.25, 0.7], YELLOW, shadows=False),
        ], euler=[-30, 0, 0]),
    ], components=[{"type": "NavigationArrow"}])


# Layout --------------------------------------------------------------------------------------
# Named road points. The depot's yard is a ring; roads leave it towards the sites.
P = {
    "Y_N": (0, 30), "Y_NE": (30, 30), "Y_E": (38, 0), "Y_SE": (30, -30),
    "Y_S": (0, -30), "Y_SW": (-30, -30), "Y_W": (-38, 0), "Y_NW": (-30, 30),
    "TOWER": (0, 282), "PIT_J": (190, 110), "PIT": (190, 168), "DUMP": (330, 110),
    "E_J": (330, 0), "QUARRY": (275, -190), "BRIDGE": (0, -272), "ROADWORKS": (-292, 0),
    "OLDTOWN": (-232, 232), "SE_BEND": (200, -160),
}

# Roads as polylines of named points or coordinates; every road is two-way. `gravel` roads are
# site haul roads, the others asphalt.
ROADS = [
    ("YardRing", ["Y_N", "Y_NE", "Y_E", "Y_SE", "Y_S", "Y_SW", "Y_W", "Y_NW", "Y_N"], "yard"),
    ("NorthRoad", ["Y_N", "TOWER"], "asphalt"),
    ("PitRoad", ["Y_NE", (110, 110), "PIT_J"], "asphalt"),
    ("PitAccess", ["PIT_J", "PIT"], "gravel"),
    ("HaulRoad", ["PIT_J", "DUMP"], "gravel"),
    ("EastRoad", ["Y_E", "E_J"], "asphalt"),
    ("DumpRoad", ["E_J", "DUMP"], "asphalt"),
    ("QuarryRoad", ["E_J", (330, -130), "QUARRY"], "asphalt"),
    ("SouthEastRoad", ["Y_SE", "SE_BEND", "QUARRY"], "gravel"),
    ("SouthRoad", ["Y_S", "BRIDGE"], "asphalt"),
    ("WestRoad", ["Y_W", "ROADWORKS"], "asphalt"),
    ("NorthWestRoad", ["Y_NW", "OLDTOWN"], "asphalt"),
]
ROAD_WIDTH = 8.0
NAV_SPACING = 23.0
REACH_SIZE = 8.0       # side of a reach zone's square, m

# Flat sites: (name, centre x, z, half width x, half length z); the ground is levelled there.
SITES = [
    ("Depot", 0, -5, 70, 66),
    ("ExcavationPit", 190, 192, 42, 40),
    ("DumpSite", 368, 110, 40, 42),
    ("TowerBlock", 0, 320, 48, 40),
    ("RoadWorks", -340, 0, 40, 45),
    ("RiverBridge", 0, -292, 50, 22),
    ("Quarry", 315, -222, 68, 62),
    ("OldTown", -280, 280, 55, 55),
]

RIVER_Z = -330.0
RIVER_HALF = 15.0      # half width of the river bed
RIVER_BANK = 12.0      # width of the sloping banks
RIVER_BED = -5.0       # world y of the bed
WATER_Y = -2.2         # world y of the water surface
QUARRY_CENTRE = (330, -232)
MOUND = (-330, 22)


def river_z(x):
    return RIVER_Z + 9.0 * math.sin(x / 85.0) + 4.0 * math.sin(x / 37.0 + 1.3)


def hash2(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, z, cell, seed):
    gx, gz = x / cell, z / cell
    ix, iz = math.floor(gx), math.floor(gz)
    fx, fz = gx - ix, gz - iz
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = hash2(ix, iz, seed)
    b = hash2(ix + 1, iz, seed)
    c = hash2(ix, iz + 1, seed)
    d = hash2(ix + 1, iz + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz


def smoothstep(e0, e1, v):
    t = min(max((v - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def point(p):
    return P[p] if isinstance(p, str) else p


def road_segments():
    for name, points, kind in ROADS:
        coords = [point(p) for p in points]
        for a, b in zip(coords, coords[1:]):
            yield name, a, b, kind


def natural_height(x, z):
    """The land before the sites are levelled: a plain with low swells, hills at the edges."""
    d = (abs(x) ** 4 + abs(z) ** 4) ** 0.25
    swell = (value_noise(x, z, 90, 1) - 0.5) * 3.0 + (value_noise(x, z, 35, 2) - 0.5) * 1.0
    hills = smoothstep(380, 500, d) * (14 + 22 * value_noise(x, z, 120, 3)
                                       + 6 * value_noise(x, z, 45, 4))
    return swell + hills


def build_heights():
    n = SAMPLES
    heights = [0.0] * (n * n)
    flat = [0.0] * (n * n)  # 1 where the ground is levelled to the plain

    def idx(ix, iz):
        return iz * n + ix

    for iz in range(n):
        z = ORIGIN + iz
        for ix in range(n):
            heights[idx(ix, iz)] = natural_height(ORIGIN + ix, z)

    def level(ix, iz, weight):
        k = idx(ix, iz)
        if weight > flat[k]:
            flat[k] = weight

    margin = 18.0
    for _, a, b, _ in road_segments():
        x0, x1 = min(a[0], b[0]) - ROAD_WIDTH - margin, max(a[0], b[0]) + ROAD_WIDTH + margin
        z0, z1 = min(a[1], b[1]) - ROAD_WIDTH - margin, max(a[1], b[1]) + ROAD_WIDTH + margin
        dx, dz = b[0] - a[0], b[1] - a[1]
        length2 = dx * dx + dz * dz
        for iz in range(max(0, int(z0 - ORIGIN)), min(n, int(z1 - ORIGIN) + 1)):
            z = ORIGIN + iz
            for ix in range(max(0, int(x0 - ORIGIN)), min(n, int(x1 - ORIGIN) + 1)):
                x = ORIGIN + ix
                t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / length2))
                dist = math.hypot(x - a[0] - t * dx, z - a[1] - t * dz)
                level(ix, iz, 1.0 - smoothstep(ROAD_WIDTH, ROAD_WIDTH + margin, dist))
    for _, cx, cz, hx, hz in SITES:
        for iz in range(max(0, int(cz - hz - margin - ORIGIN)),
                        min(n, int(cz + hz + margin - ORIGIN) + 1)):
            z = ORIGIN + iz
            for ix in range(max(0, int(cx - hx - margin - ORIGIN)),
                            min(n, int(cx + hx + margin - ORIGIN) + 1)):
                x = ORIGIN + ix
                outside = max(abs(x - cx) - hx, abs(z - cz) - hz, 0.0)
                level(ix, iz, 1.0 - smoothstep(0, margin, outside))
    for k in range(n * n):
        heights[k] *= 1.0 - flat[k]

    # Carved features: the river across the south, the quarry's stepped pit, the raw mound at
    # the road works and the rock outcrop of the old town.
    qx, qz = QUARRY_CENTRE
    for iz in range(n):
        z = ORIGIN + iz
        for ix in range(n):
            x = ORIGIN + ix
            k = idx(ix, iz)
            h = heights[k]
            dr = abs(z - river_z(x))
            # A valley with banks of about 1 in 2 down to the bed, so the river cuts through
            # the hills at the map's edges without cliffs.
            valley = RIVER_BED + max(0.0, dr - RIVER_HALF) * 0.45
            if valley < h + 3:
                blend = smoothstep(-3, 3, valley - h)  # a soft edge where the bank meets land
                h = valley + (h - valley) * blend if valley < h else h
            dq = math.hypot(x - qx, z - qz)
            if dq < 62:
                terrace = -4.0 * (1 - smoothstep(58, 62, dq)) - 4.0 * (1 - smoothstep(44, 47, dq)) \
                    - 4.0 * (1 - smoothstep(30, 33, dq))
                # The haul ramp runs down from the north-west rim towards the floor.
                along = (x - qx) * -0.77 + (z - qz) * 0.63  # towards the entry, metres
                across = abs((x - qx) * 0.63 + (z - qz) * 0.77)
                if across < 6 and -5 < along < 60:
                    ramp = -12.0 + 12.0 * min(max((along - 5) / 55.0, 0.0), 1.0)
                    terrace = max(terrace, ramp)
                h = min(h, terrace) if terrace < 0 else h
            do = math.hypot(x - (-318), z - 318)
            if do < 22:
                h += 9.0 * (1 - smoothstep(4, 22, do)) * (0.8 + 0.4 * value_noise(x, z, 8, 8))
            heights[k] = h
    return heights


def write_heightmap(heights, path):
    out = bytearray()
    for h in heights:
        v = (h - BASE_Y) / HEIGHT_RANGE
        out += struct.pack("<H", int(round(min(max(v, 0.0), 1.0) * 65535)))
    with open(path, "wb") as f:
        f.write(out)


def height_at(heights, x, z):
    """Bilinear world height at a world position (what the terrain collider reports)."""
    gx, gz = x - ORIGIN, z - ORIGIN
    ix, iz = int(math.floor(gx)), int(math.floor(gz))
    fx, fz = gx - ix, gz - iz
    n = SAMPLES

    def q(h):  # the value the 16-bit file holds
        v = round(min(max((h - BASE_Y) / HEIGHT_RANGE, 0.0), 1.0) * 65535) / 65535.0
        return BASE_Y + v * HEIGHT_RANGE

    def s(a, b):
        return q(heights[min(max(b, 0), n - 1) * n + min(max(a, 0), n - 1)])

    top = s(ix, iz) + (s(ix + 1, iz) - s(ix, iz)) * fx
    bottom = s(ix, iz + 1) + (s(ix + 1, iz + 1) - s(ix, iz + 1)) * fx
    return top + (bottom - top) * fz


# Layer textures -------------------------------------------------------------------------------
def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0,
                                                               0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def layer_texture(path, base, variation, seed, speckle=0.0):
    size = 64
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # Tileable: the noise wraps at the texture's size.
            n1 = value_noise_wrapped(x, y, 16, seed, size)
            n2 = value_noise_wrapped(x, y, 4, seed + 1, size)
            v = (n1 - 0.5) * variation + (n2 - 0.5) * variation * 0.6
            if speckle and hash2(x, y, seed + 2) > 1 - speckle:
                v += variation * 0.8
            for c in base:
                row.append(int(min(max(c + v, 0.0), 1.0) * 255))
        rows.append(row)
    write_png(path, size, size, rows)


def value_noise_wrapped(x, y, cell, seed, size):
    period = size // cell
    gx, gy = x / cell, y / cell
    ix, iy = int(gx), int(gy)
    fx, fy = gx - ix, gy - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def h(a, b):
        return hash2(a % period, b % period, seed)

    top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * fx
    bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * fx
    return top + (bottom - top) * fy


# The road network ------------------------------------------------------------------------------
class Network:
    def __init__(self):
        self.points = []   # (x, z)
        self.links = []    # set of indices per point
        self.index = {}

    def add(self, xz):
        key = (round(xz[0], 2), round(xz[1], 2))
        if key not in self.index:
            self.index[key] = len(self.points)
            self.points.append(key)
            self.links.append([])
        return self.index[key]

    def link(self, a, b):
        if b not in self.links[a]:
            self.links[a].append(b)
        if a not in self.links[b]:
            self.links[b].append(a)


def build_network():
    net = Network()
    goal_sizes = {}
    for name, points, kind in ROADS:
        coords = [point(p) for p in points]
        previous = net.add(coords[0])
        for a, b in zip(coords, coords[1:]):
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            steps = max(1, int(math.ceil(length / NAV_SPACING)))
            for s in range(1, steps + 1):
                t = s / steps
                current = net.add((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                net.link(previous, current)
                previous = current
    # Each reach zone gets a point of its own at its centre, off the road's end: the route's
    # last point then lies in the zone that the task counts, so the arrow leads the machine
    # into it and tracking ends as the zone counts, not some metres short of it.
    for start, goal, size in GOAL_SPURS:
        goal_index = net.add(goal)
        net.link(net.add(point(start)), goal_index)
        goal_sizes[goal_index] = size
    net.goal_sizes = goal_sizes
    return net


def nav_objects(net):
    children = []
    for i, (x, z) in enumerate(net.points):
        # The trigger lies across the road, turned along the first link.
        yaw = 0.0
        if net.links[i]:
            ox, oz = net.points[net.links[i][0]]
            yaw = math.degrees(math.atan2(ox - x, oz - z))
        # A goal point's trigger is its reach zone's square.
        goal = net.goal_sizes.get(i)
        size = [goal, 4, goal] if goal else [ROAD_WIDTH + 6, 4, 8]
        children.append({
            "name": "NavPoint%03d" % i, "id": "nav%03d" % i,
            "transform": {"position": r3([x, 1.5, z]), "euler": [0, round(yaw, 1), 0]},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": size},
                {"type": "NavPoint", "playerTag": "Player",
                 "navLinks": ["#nav%03d" % j for j in net.links[i]]},
            ]})
    return children


YARD = (-48, 48, -62, 38)  # x min, x max, z min, z max of the depot's paved yard


def clip_to_yard(a, b):
    """Moves a road's start from inside the depot's yard to the yard's edge, so the strip does
    not lie across the paved yard."""
    x0, x1, z0, z1 = YARD

    def inside(p):
        return x0 < p[0] < x1 and z0 < p[1] < z1

    if not inside(a) or inside(b):
        return a
    lo, hi = 0.0, 1.0
    for _ in range(30):
        mid = (lo + hi) / 2
        p = (a[0] + (b[0] - a[0]) * mid, a[1] + (b[1] - a[1]) * mid)
        lo, hi = (mid, hi) if inside(p) else (lo, mid)
    return (a[0] + (b[0] - a[0]) * hi, a[1] + (b[1] - a[1]) * hi)


def road_objects():
    """Asphalt strips with a centre line and gravel shoulders, or gravel haul roads, laid on the
    levelled ground just above the terrain (they carry no collider: the wheels run on the
    terrain itself)."""
    children = []
    joints = set()
    for n, (name, a, b, kind) in enumerate(road_segments()):
        if kind == "yard":
            continue  # the yard's pad is the road there
        a = clip_to_yard(a, b)
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        pieces = []
        if kind == "gravel":
            pieces.append(box("Gravel", [0, 0.02, 0], [ROAD_WIDTH + 1, 0.06, length + 1],
                              GRAVEL_COLOR, shadows=False))
        else:
            pieces.append(box("Shoulder", [0, 0.01, 0], [ROAD_WIDTH + 3, 0.06, length + 2],
                              GRAVEL_COLOR, shadows=False))
            pieces.append(box("Asphalt", [0, 0.03, 0], [ROAD_WIDTH, 0.06, length + ROAD_WIDTH],
                              ASPHALT_COLOR, shadows=False))
            if kind == "asphalt":
                pieces.append(box("Line", [0, 0.045, 0], [0.2, 0.06, max(length - 6, 1)],
                                  [0.9, 0.85, 0.6, 1], shadows=False))
        children.append(group("%s_%02d" % (name, n), [cx, 0, cz], pieces, euler=[0, yaw, 0]))
        for p in (a, b):
            if math.hypot(p[0], p[1]) > 45:
                joints.add((p, kind))
    # Round joints so bends show no gaps.
    for k, (p, kind) in enumerate(sorted(joints)):
        color = GRAVEL_COLOR if kind == "gravel" else ASPHALT_COLOR
        radius = (ROAD_WIDTH + 1) / 2 if kind == "gravel" else ROAD_WIDTH / 2
        children.append(part("Joint%02d" % k, "cylinder", [p[0], 0.03 if kind == "gravel" else 0.035,
                                                           p[1]],
                             [radius * 2, 0.03, radius * 2], color, shadows=False))
    return group("Roads", [0, 0, 0], children)


# Sites -------------------------------------------------------------------------------------------
def fence_line(a, b, heights, prefix):
    """Fence panels (6 m each) from a to b."""
    out = []
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    count = max(1, int(round(length / 6)))
    yaw = math.degrees(math.atan2(dx, dz)) - 90
    for i in range(count):
        t = (i + 0.5) / count
        x, z = a[0] + dx * t, a[1] + dz * t
        out.append(place("fence", [x, height_at(heights, x, z), z], yaw,
                         scale=[length / count / 6, 1, 1]))
    return out


def on_ground(heights, template, x, z, yaw=0, name=None, scale=None):
    return place(template, [x, height_at(heights, x, z), z], yaw, name, scale)


def sites(heights):
    g = lambda *a, **k: on_ground(heights, *a, **k)  # noqa: E731
    out = []

    # Depot: the garage hall, fuel tanks, cabins and the parked fleet's bays.
    # The hall's doors and name face the yard (south).
    depot = [g("garage_hall", 0, 58, 0, "GarageHall"),
             g("fuel_tank", -52, 20), g("fuel_tank", -58, 20),
             g("cabin", 52, 22, 90, "DepotOffice"), g("cabin", 52, -22, 90),
             g("pipe_stack", -55, -25), g("panel_stack", -55, -42, 90),
             g("lamp_post", 42, 42, 225), g("lamp_post", -42, 42, 135), g("lamp_post", 42, -42, 315),
             g("lamp_post", -42, -42, 45),
             g("parked_truck", -20, -48, 0, "ParkedTruckA"),
             g("parked_truck", 0, -48, 0, "ParkedTruckB")]
    depot.append(box("Yard", [0, 0.025, -12], [96, 0.06, 100], [0.36, 0.36, 0.37, 1],
                     shadows=False))
    depot.append(box("YardKerb", [0, 0.005, -12], [99, 0.06, 103], CONCRETE, shadows=False))
    for i in range(6):
        depot.append(box("BayLine%d" % i, [-25 + i * 10, 0.06, -48], [0.25, 0.06, 9], WHITE,
                         shadows=False))
    for i, x in enumerate([-60, -30, 30, 60]):
        depot += fence_line((x - 15, -68), (x + 15, -68), heights, "DepotFence")
    out.append(group("Depot", [0, 0, 0], depot))

    # Excavation pit: the marked dig area, the truck bay, the pipe marker, spoil and cabins.
    pit = [g("cabin", 228, 165, 90, "PitCabin"), g("pipe_marker", 206, 212),
           g("pipe_marker", 214, 212), g("pipe_marker", 222, 212),
           g("heap", 218, 228),
           g("tree_pine", 150, 235), g("tree_pine", 142, 224), g("tree_round", 236, 236)]
    for k, (x, z) in enumerate([(176, 178), (204, 178), (176, 206), (204, 206), (196, 178),
                                (190, 206), (176, 192), (204, 192)]):
        pit.append(g("cone", x, z))
    pit.append(group("DigZoneMarks", [0, 0, 0], [
        box("TapeSouth", [190, 0.6, 178], [28, 0.05, 0.05], ORANGE, shadows=False),
        box("TapeNorth", [190, 0.6, 206], [28, 0.05, 0.05], ORANGE, shadows=False),
        box("TapeWest", [176, 0.6, 192], [0.05, 0.05, 28], ORANGE, shadows=False),
        box("TapeEast", [204, 0.6, 192], [0.05, 0.05, 28], ORANGE, shadows=False),
    ]))
    pit.append(group("TruckBay", [0, 0, 0], [
        box("BayLeft", [TRUCK_BAY[0] - 3.5, 0.06, TRUCK_BAY[1] - 1], [0.25, 0.06, 11], WHITE,
            shadows=False),
        box("BayRight", [TRUCK_BAY[0] + 3.5, 0.06, TRUCK_BAY[1] - 1], [0.25, 0.06, 11], WHITE,
            shadows=False),
        box("BayStop", [TRUCK_BAY[0], 0.06, TRUCK_BAY[1] + 4.5], [7, 0.06, 0.25], WHITE,
            shadows=False),
    ]))
    out.append(group("ExcavationPit", [0, 0, 0], pit))

    # Dump site: a fenced spoil area with heaps.
    dump = [g("heap", 380, 128), g("heap", 388, 100, 40), g("heap", 372, 86, 80),
            g("gravel_heap", 395, 140), g("cabin", 345, 145, 0, "DumpCabin")]
    x0, x1, z0, z1 = 342, 402, 76, 150
    dump += fence_line((x0, z1), (x1, z1), heights, "F")
    dump += fence_line((x1, z0), (x1, z1), heights, "F")
    dump += fence_line((x0, z0), (x1, z0), heights, "F")
    dump += fence_line((x0, z0), (x0, 100), heights, "F")
    dump += fence_line((x0, 120), (x0, z1), heights, "F")
    out.append(group("DumpSite", [0, 0, 0], dump))

    # Tower block: foundations, formwork, stacked panels, the tower crane's base. The formwork
    # and the bricks stand along the west edge, clear of the pile row west of the road's end
    # and of the mixer's way round it (contract2.py).
    tower = [g("foundation", 0, 330, 0, "Foundations"), g("crane_base", 26, 318, 0, "CraneBase"),
             g("formwork", -32, 326, 0, "FormworkA"), g("formwork", -32, 340, 0, "FormworkB"),
             g("formwork", -32, 354, 0, "FormworkC"),
             g("panel_stack", 30, 296, 90), g("panel_stack", 30, 288, 90),
             g("brick_pallet", -40, 290), g("brick_pallet", -38, 292), g("cabin", 38, 350, 0),
             g("lamp_post", 20, 290, 200)]
    out.append(group("TowerBlock", [0, 0, 0], tower))

    # Road works: the raw mound (a deformable piece the dozer pushes, standing on level
    # ground), the graded strip with kerbs, barriers and cones (contract3.py lays them out).
    works = contract3.site_objects(sys.modules[__name__], heights)
    out.append(group("RoadWorks", [0, 0, 0], works))

    # River bridge: the columns in the river, the abutments, the beam yard on the north bank
    # (contract5.py lays them out).
    out.append(group("RiverBridge", [0, 0, 0],
                     contract5.site_objects(sys.modules[__name__], heights)))

    # Quarry: the hopper at the rim, ore face rocks, gravel heaps.
    quarry = [g("hopper", 258, -222, 70, "CrusherHopper"), g("gravel_heap", 262, -170),
              g("gravel_heap", 372, -180), g("cabin", 250, -195, 90)]
    qx, qz = QUARRY_CENTRE
    for i in range(7):
        angle = math.radians(110 + i * 18)
        x, z = qx + math.cos(angle) * 26, qz + math.sin(angle) * 26
        if contract6.on_haul_ramp(x, z):
            continue  # the haul trucks' road stays clear
        quarry.append(on_ground(heights, "rock", x, z, i * 40, scale=[1.4, 1.6, 1.4]))
    quarry += contract6.site_objects(sys.modules[__name__], heights)
    out.append(group("Quarry", [0, 0, 0], quarry))

    # Old town: the brick block, houses, the blast bench's outcrop, the tunnel portal in its
    # rock (contract7.py lays out the work objects).
    town = [g("brick_block", -262, 262, 45, "OldBrickBlock"), g("house", -318, 244, 90),
            g("house", -250, 300, 0), g("house", -240, 322, 0),
            g("tree_round", -240, 270), g("tree_round", -275, 232), g("barrier", -245, 248, 45)]
    town += contract7.site_objects(heights)
    out.append(group("OldTown", [0, 0, 0], town))
    return out


# Site boards at each site's entry and direction signs at the junctions. Each site board stands
# to the right of the road that arrives at the site, just before the road enters it, facing the
# arriving driver.
SITE_ENTRIES = [  # (site, key, the arriving road's last two points)
    ("Depot", "sign.site.depot", "E_J", "Y_E"),
    ("ExcavationPit", "sign.site.pit", "PIT_J", "PIT"),
    ("DumpSite", "sign.site.dump", "PIT_J", "DUMP"),
    ("TowerBlock", "sign.site.tower", "Y_N", "TOWER"),
    ("RoadWorks", "sign.site.roadworks", "Y_W", "ROADWORKS"),
    ("RiverBridge", "sign.site.bridge", "Y_S", "BRIDGE"),
    ("Quarry", "sign.site.quarry", (330, -130), "QUARRY"),
    ("OldTown", "sign.site.oldtown", "Y_NW", "OLDTOWN"),
]
# Direction signs: (name, post position, [(key, the point the blade points at)]), blades from
# the top down. The depot's post in the yard names every road out of it.
JUNCTION_SIGNS = [
    ("PitJunctionSign", (182, 102), [("sign.site.pit", "PIT"), ("sign.site.dump", "DUMP"),
                                     ("sign.site.depot", (110, 110))]),
    ("DumpJunctionSign", (320, 118), [("sign.site.pit", "PIT_J"), ("sign.site.depot", "E_J"),
                                      ("sign.site.quarry", "E_J")]),
    ("EastJunctionSign", (322, -8), [("sign.site.dump", "DUMP"),
                                     ("sign.site.quarry", (330, -130)),
                                     ("sign.site.depot", "Y_E")]),
    ("DepotYardSign", (-14, 4), [("sign.site.tower", "Y_N"), ("sign.site.pit", "Y_NE"),
                                 ("sign.site.dump", "Y_E"), ("sign.site.quarry", "Y_SE"),
                                 ("sign.site.bridge", "Y_S"), ("sign.site.roadworks", "Y_W"),
                                 ("sign.site.oldtown", "Y_NW")]),
]
BLADE_TOP = 4.1       # height of the top blade on a post
BLADE_STEP = 0.55     # blades apart on a post


def site_entry(site, a, b):
    """Where the road from a to b enters the site's levelled square (b itself when the road
    stops short of it)."""
    _, cx, cz, hx, hz = next(s for s in SITES if s[0] == site)

    def inside(p):
        return abs(p[0] - cx) < hx and abs(p[1] - cz) < hz

    if not inside(b):
        return b
    lo, hi = 0.0, 1.0
    for _ in range(30):
        mid = (lo + hi) / 2
        p = (a[0] + (b[0] - a[0]) * mid, a[1] + (b[1] - a[1]) * mid)
        lo, hi = (lo, mid) if inside(p) else (mid, hi)
    return (a[0] + (b[0] - a[0]) * hi, a[1] + (b[1] - a[1]) * hi)


def sign_objects(heights):
    out = []
    for site, key, a, b in SITE_ENTRIES:
        a, b = point(a), point(b)
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        dx, dz = dx / length, dz / length
        ex, ez = site_entry(site, a, b)
        # 4 m short of the entry, SIGN_SIDE to the driver's right (x, z) -> (z, -x).
        x = ex - dx * 4 + dz * SIGN_SIDE
        z = ez - dz * 4 - dx * SIGN_SIDE
        yaw = math.degrees(math.atan2(dx, dz))
        out.append(labelled(place("site_board", [x, height_at(heights, x, z) + BOARD_Y, z], yaw,
                                  site + "Board"), key))
    for name, (px, pz), blades in JUNCTION_SIGNS:
        ground = height_at(heights, px, pz)
        top = BLADE_TOP + max(0, len(blades) - 3) * BLADE_STEP
        children = [place("sign_post", [0, 0, 0], scale=[1, (top + 0.4) / 4.4, 1])]
        for i, (key, target) in enumerate(blades):
            tx, tz = point(target)
            dx, dz = tx - px, tz - pz
            length = math.hypot(dx, dz)
            dx, dz = dx / length, dz / length
            reach = BLADE_LENGTH / 2 + 0.1
            # The blade's +x points at the target: a turn of yaw takes +x to (cos, -sin).
            yaw = math.degrees(math.atan2(-dz, dx))
            blade = place("direction_blade", [dx * reach, top - i * BLADE_STEP, dz * reach], 0)
            blade["transform"]["euler"] = [0, round(yaw, 2), 0]
            children.append(labelled(blade, key))
        out.append(group(name, [px, ground, pz], children))
    return group("Signs", [0, 0, 0], out)


def scatter_trees(heights, net):
    """Trees over the open land, away from roads, sites and water."""
    out = []
    spots = []

    def free(x, z):
        for _, cx, cz, hx, hz in SITES:
            if abs(x - cx) < hx + 8 and abs(z - cz) < hz + 8:
                return False
        for _, a, b, _ in road_segments():
            dx, dz = b[0] - a[0], b[1] - a[1]
            length2 = dx * dx + dz * dz
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / length2))
            if math.hypot(x - a[0] - t * dx, z - a[1] - t * dz) < 14:
                return False
        if abs(z - river_z(x)) < RIVER_HALF + RIVER_BANK + 4:
            return False
        if math.hypot(x - QUARRY_CENTRE[0], z - QUARRY_CENTRE[1]) < 72:
            return False
        return abs(x) < 480 and abs(z) < 480

    # Clumps: a few trees round each clump centre.
    k = 0
    for cz in range(-460, 480, 70):
        for cx in range(-460, 480, 70):
            jx = (hash2(cx, cz, 11) - 0.5) * 50
            jz = (hash2(cx, cz, 12) - 0.5) * 50
            if hash2(cx, cz, 13) < 0.25:
                continue
            for t in range(1 + int(hash2(cx, cz, 14) * 4)):
                x = cx + jx + (hash2(cx + t, cz, 15) - 0.5) * 24
                z = cz + jz + (hash2(cx, cz + t, 16) - 0.5) * 24
                if not free(x, z):
                    continue
                kind = "tree_pine" if hash2(int(x), int(z), 17) < 0.55 else "tree_round"
                if hash2(int(x), int(z), 18) < 0.15:
                    kind = "bush"
                s = 0.8 + hash2(int(x), int(z), 19) * 0.6
                out.append(place(kind, [x, height_at(heights, x, z) - 0.1, z],
                                 hash2(int(x), int(z), 20) * 360, scale=[s, s, s]))
                spots.append((x, z))
                k += 1
    return group("Trees", [0, 0, 0], out)


def river_objects():
    """The water surface and the lose trigger under it, in pieces that follow the bends."""
    water = []
    trigger = []
    step = 64
    for i, x in enumerate(range(-512, 512, step)):
        x0, x1 = x, x + step
        z0, z1 = river_z(x0), river_z(x1)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        water.append(part("Water%02d" % i, "cube", [cx, WATER_Y - 0.05, cz],
                          [2 * RIVER_HALF + 14, 0.1, length + 6], WATER, euler=[0, yaw, 0],
                          shadows=False))
        trigger.append({"name": "LoseTrigger%02d" % i,
                        "transform": {"position": r3([cx, WATER_Y - 1.6, cz]),
                                      "euler": [0, round(yaw, 2), 0]},
                        "components": [
                            {"type": "BoxCollider", "isTrigger": True,
                             "size": r3([2 * RIVER_HALF + 8, 3, length + 4])},
                            {"type": "MissionLoseTrigger", "playerTag": "Player"},
                            # Loose cargo that falls in is lost in the river too.
                            {"type": "MissionLoseTrigger", "playerTag": "Cargo"}]})
    return group("River", [0, 0, 0], [group("WaterSurface", [0, 0, 0], water),
                                      group("LoseTriggers", [0, 0, 0], trigger)])


def terrain_object():
    patches = []

    def patch(x, z, radius, layer, falloff=0.35):
        patches.append({"type": "TerrainPatch",
                        "center": [round((x - ORIGIN) / SIZE, 5), round((z - ORIGIN) / SIZE, 5)],
                        "radius": radius, "layer": layer, "falloff": falloff})

    # Yards and pads in gravel, work areas in dirt, the dig area already opened up.
    for x, z in [(-40, -40), (40, -40), (-40, 25), (40, 25), (0, 50), (-55, -5), (55, -5)]:
        patch(x, z, 30, GRAVEL)
    for x, z in [(190, 175), (190, 205), (212, 190), (168, 190)]:
        patch(x, z, 26, DIRT)
    patch(190, 192, 14, DUG, 0.5)
    for x, z in [(372, 92), (372, 128), (360, 110)]:
        patch(x, z, 30, DIRT)
    for x, z in [(0, 310), (0, 335), (-25, 320), (25, 320), (28, 292)]:
        patch(x, z, 30, GRAVEL)
    for x, z in [(-340, -20), (-340, 20), (-330, 22)]:
        patch(x, z, 28, DIRT)
    for x, z in [(0, -288), (-25, -292), (25, -290)]:
        patch(x, z, 22, GRAVEL)
    for x, z in [(330, -232), (300, -200), (360, -200), (280, -235), (330, -270), (265, -180)]:
        patch(x, z, 38, GRAVEL)
    for x, z in [(-262, 262), (-295, 285), (-250, 290), (-290, 250), (-242, 242)]:
        patch(x, z, 26, GRAVEL)
    # Muddy shores just above the waterline.
    shore = RIVER_HALF + (WATER_Y - RIVER_BED) / 0.45 + 1.5
    for x in range(-508, 512, 9):
        patch(x, river_z(x) + shore, 8, DIRT, 0.5)
        patch(x, river_z(x) - shore, 8, DIRT, 0.5)

    return {
        "name": "Ground", "id": "ground", "tag": "Ground",
        "transform": {"position": [ORIGIN, BASE_Y, ORIGIN]},
        "components": [
            {"type": "Terrain", "heightmap": "terrain/construction_map_height.raw",
             "heightmapResolution": SAMPLES, "size": [SIZE, HEIGHT_RANGE, SIZE],
             "alphamapResolution": ALPHA, "alphamapLayers": len(LAYERS),
             "layerWeights": [1, 0, 0, 0, 0]},
            {"type": "TerrainRenderer", "layers": [
                {"texture": "terrain/%s.png" % name, "tileSize": [tile, tile]}
                for name, tile in zip(LAYERS, [7, 4, 5, 3, 6])]},
            {"type": "TerrainCollider"},
            {"type": "Content", "contentType": "Ground", "terrainContent": True,
             "canCatch": False},
        ] + patches + [
            # Last, so that it saves the terrain as the patches have left it.
            {"type": "TerrainDeformer", "terrainDeformationTextureNum": DUG},
        ]}


# Contract 1 ----------------------------------------------------------------------------------------
def spawn(name, obj_id, x, z, yaw, heights):
    return {"name": name, "id": obj_id,
            "transform": {"position": r3([x, height_at(heights, x, z) + 0.2, z]),
                          "euler": [0, yaw, 0]}}


def reach_zone(name, obj_id, x, z, heights, size=REACH_SIZE):
    y = height_at(heights, x, z)
    return {"name": name, "id": obj_id,
            "transform": {"position": r3([x, y, z])},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0],
                 "size": [size, 4, size]},
                # The ring and the beam mark a goal still to reach; they go once it counts,
                # so they do not stand over the work that follows there.
                {"type": "ReachZone", "goalMarkers": ["#%sRing" % obj_id, "#%sBeacon" % obj_id]}],
            "children": [
                dict(part("Ring", "cylinder", [0, 0.06, 0], [size, 0.04, size], MARKER,
                          shadows=False), id=obj_id + "Ring"),
                dict(part("Beacon", "cylinder", [0, 3, 0], [0.5, 3.0, 0.5], [1.0, 0.75, 0.1, 0.5],
                          shadows=False), id=obj_id + "Beacon"),
            ]}


def delivery_zone(name, obj_id, x, z, size, heights, height=5.0, heap_parts=0, heap_at=(0, 0)):
    """A marked delivery zone. With heap parts, a heap inside it (at heap_at, metres from its
    centre) grows by one part for each load of ground delivered, so the player sees every
    load arrive. A dump zone keeps its heap behind the spot where a truck stops to tip."""
    y = height_at(heights, x, z)
    components = [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, height / 2, 0],
         "size": r3([size[0], height, size[1]])},
        {"type": "UnloadingContentZone", "contentType": "Ground",
         "highlight": "#%sHighlight" % obj_id}]
    heap = []
    if heap_parts:
        parts = []
        spread = min(min(size) * 0.22, 1.8)
        for i in range(heap_parts):
            angle = i * 2.4
            radius = 0 if i == 0 else spread * (0.6 + 0.4 * (i % 2))
            parts.append({
                "name": "Part%d" % (i + 1), "id": "%sPart%d" % (obj_id, i + 1), "active": False,
                "transform": {"position": r3([math.cos(angle) * radius, 0.1 + 0.25 * (i == 0),
                                              math.sin(angle) * radius]),
                              "scale": r3([spread * 2.2, spread * 1.2, spread * 2.0])},
                "components": [{"type": "MeshFilter", "mesh": "primitive:sphere"},
                               {"type": "MeshRenderer", "material": {"color": r3(DUG_COLOR)}},
                               {"type": "PartOfContent"}]})
        heap.append({"name": "Heap", "id": obj_id + "Heap",
                     "transform": {"position": [heap_at[0], 0, heap_at[1]]},
                     "components": [{"type": "Content", "contentType": "Ground",
                                     "allContent": ["#%sPart%d" % (obj_id, i + 1)
                                                    for i in range(heap_parts)]}],
                     "children": parts})
        components.append({"type": "ContentCreator", "hillContent": "#%sHeap" % obj_id,
                           "zone": "#" + obj_id, "hideZoneAfterFill": False})
    return {"name": name, "id": obj_id,
            "transform": {"position": r3([x, y, z])},
            "components": components,
            "children": heap + [
                box("Frame", [0, 0.05, 0], [size[0], 0.05, size[1]], MARKER, shadows=False),
                highlight_frame(obj_id + "Highlight", [0, 0.12, 0], size),
                box("PostA", [-size[0] / 2, 0.75, -size[1] / 2], [0.15, 1.5, 0.15], ORANGE),
                box("PostB", [size[0] / 2, 0.75, -size[1] / 2], [0.15, 1.5, 0.15], ORANGE),
                box("PostC", [-size[0] / 2, 0.75, size[1] / 2], [0.15, 1.5, 0.15], ORANGE),
                box("PostD", [size[0] / 2, 0.75, size[1] / 2], [0.15, 1.5, 0.15], ORANGE),
            ]}


# Where the missions stand. The excavator's work spot faces the dig area (north); the spoil
# zone lies to its right, the truck bay to its left.
WORK_SPOT = (190, 172)
SPOIL_ZONE = (197.5, 173)
# Every bucket digs a crater wider than the machine is long, so the loading mission works
# from a fresh spot west of the first one, the truck on its left within the bucket's reach.
LOAD_SPOT = (181, 172)
TRUCK_BAY = (174.5, 172)
DUMP_REACH = (342, 110)
DUMP_ZONE = (358, 110)
DUMP_REACH_SIZE = 10.0
# The road point each reach zone hangs from, the zone's centre and the zone's size.
GOAL_SPURS = [("PIT", WORK_SPOT, REACH_SIZE), ("PIT", LOAD_SPOT, REACH_SIZE),
              ("DUMP", DUMP_REACH, DUMP_REACH_SIZE)]
GOAL_SPURS += contract3.GOAL_SPURS + contract2.GOAL_SPURS + contract4.GOAL_SPURS
EXCAVATOR_SPAWN = (190, 140, 0)      # on the pit access road, 32 m short of the work spot
LOAD_SPAWN = (181, 140, 0)           # beside the access road, 32 m short of the loading spot
TRUCK_SPAWN = (212, 110, 90)         # on the haul road from the pit, facing the dump site


def contract1(heights):
    mission1 = {
        "name": "Mission1_Dig",
        "components": [{"type": "Mission", "missionName": "contract1.mission1.name",
                        "missionDescription": ["contract1.mission1.page1",
                                               "contract1.mission1.page2"],
                        "carType": "Excavator", "carSpawnPoint": "#spawn1",
                        "initDriveMode": "DriveMode", "blockDriveMode": False}],
        "children": [
            spawn("SpawnPoint", "spawn1", EXCAVATOR_SPAWN[0], EXCAVATOR_SPAWN[1],
                  EXCAVATOR_SPAWN[2], heights),
            reach_zone("PitReachZone", "pitReach", WORK_SPOT[0], WORK_SPOT[1], heights),
            # Tall, so a bucket swung over it at any working height empties into it.
            delivery_zone("SpoilZone", "spoilZone", SPOIL_ZONE[0], SPOIL_ZONE[1], (5.0, 5.0),
                          heights, height=8.0, heap_parts=3),
            {"name": "TaskReachPit",
             "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#pitReach",
                             "targetPoint": "#pitReach"}]},
            {"name": "TaskDigThreeLoads",
             "components": [{"type": "TaskFillContent", "stepsCount": 3,
                             "zones": ["#spoilZone"], "targetPoint": "#spoilZone"}]},
        ]}
    mission2 = {
        "name": "Mission2_LoadTruck",
        "components": [{"type": "Mission", "missionName": "contract1.mission2.name",
                        "missionDescription": ["contract1.mission2.page1",
                                               "contract1.mission2.page2"],
                        "carType": "Excavator", "carSpawnPoint": "#spawn2",
                        "initDriveMode": "DriveMode", "blockDriveMode": False}],
        "children": [
            spawn("SpawnPoint", "spawn2", LOAD_SPAWN[0], LOAD_SPAWN[1], LOAD_SPAWN[2], heights),
            # Built in place rather than from its template, so the task can name its body.
            # The excavator comes back to the work spot first: the truck waits on its left.
            reach_zone("LoadingReachZone", "loadReach", LOAD_SPOT[0], LOAD_SPOT[1], heights),
            dict(parked_truck(), transform={"position": r3(
                [TRUCK_BAY[0], height_at(heights, *TRUCK_BAY), TRUCK_BAY[1]])}),
            {"name": "TaskReachLoadingSpot",
             "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#loadReach",
                             "targetPoint": "#loadReach"}]},
            {"name": "TaskLoadFourBuckets",
             "components": [{"type": "TaskFillContent", "stepsCount": 4,
                             "zones": ["#truckBody"], "targetPoint": "#truckBody"}]},
        ]}
    mission3 = {
        "name": "Mission3_Haul",
        "components": [{"type": "Mission", "missionName": "contract1.mission3.name",
                        "missionDescription": ["contract1.mission3.page1",
                                               "contract1.mission3.page2"],
                        "carType": "Truck", "carSpawnPoint": "#spawn3",
                        "initDriveMode": "DriveMode", "blockDriveMode": False}],
        "children": [
            spawn("SpawnPoint", "spawn3", TRUCK_SPAWN[0], TRUCK_SPAWN[1], TRUCK_SPAWN[2],
                  heights),
            reach_zone("DumpReachZone", "dumpReach", DUMP_REACH[0], DUMP_REACH[1], heights,
                       size=DUMP_REACH_SIZE),
            delivery_zone("DumpZone", "dumpZone", DUMP_ZONE[0], DUMP_ZONE[1], (16, 16), heights,
                          height=6.0, heap_parts=4, heap_at=(-5, 0)),
            {"name": "TaskDriveToDump",
             "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#dumpReach",
                             "targetPoint": "#dumpReach"}],
             "children": [
                 {"name": "LoadTheTruck",
                  "components": [{"type": "ExtInitSelfContent", "contentType": "Ground",
                                  "count": 4}]},
                 {"name": "WatchTheLoad", "components": [{"type": "ExtLoseCargoChecker"}]},
             ]},
            {"name": "TaskTipTheLoad",
             "components": [{"type": "TaskFillContent", "stepsCount": 1,
                             "zones": ["#dumpZone"], "targetPoint": "#dumpZone"}],
             "children": [
                 {"name": "TipAllAtOnce",
                  "components": [{"type": "ExtContainerSetup", "emptyAllContent": True}]},
                 {"name": "WatchTheLoad", "components": [{"type": "ExtLoseCargoChecker"}]},
             ]},
        ]}
    return {"name": "Contract1_Groundbreaking",
            "components": [{"type": "Contract", "id": 1, "reward": 150000,
                            "disableObjects": []}],
            "children": [mission1, mission2, mission3]}


# The scene -----------------------------------------------------------------------------------------
WORLD_OBJECTS = ["DriveGui", "Ground", "Directional Light", "Main Camera", "Roads", "NavigationController",
                 "Depot", "ExcavationPit", "DumpSite", "TowerBlock", "RoadWorks", "RiverBridge",
                 "Quarry", "OldTown", "Signs", "Trees", "River", "MapCamera", "ScreenMap"]


def world_objects(heights, net):
    light = {
        "name": "Directional Light",
        "transform": {"position": [0, 100, 0], "euler": [48, -35, 0]},
        "components": [
            {"type": "Light", "intensity": 1.05, "shadows": True, "shadowStrength": 0.6},
            {"type": "RenderSettings", "fog": True, "fogStartDistance": 180,
             "fogEndDistance": 950, "fogColor": [0.74, 0.82, 0.90, 1],
             "ambientLight": [0.42, 0.45, 0.50, 1],
             "skyTopColor": [0.32, 0.52, 0.82, 1], "skyHorizonColor": [0.76, 0.84, 0.92, 1],
             "skyGroundColor": [0.40, 0.42, 0.38, 1]}]}
    sx, sz, syaw = EXCAVATOR_SPAWN
    camera = {
        "name": "Main Camera", "id": "mainCamera", "tag": "MainCamera",
        # Before a vehicle is there the view looks over the depot towards the pit.
        "transform": {"position": [-40, 45, -70], "euler": [22, 35, 0]},
        "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 2000},
            {"type": "CameraOrbit", "distance": 14, "minDist": 8, "maxDist": 50,
             "yMinLimit": 5, "yMaxLimit": 80, "y": 20, "heightKoef": 2},
            {"type": "VehicleCamera", "distance": 12, "height": 5, "heightOffset": 1.5},
            {"type": "VehicleCameraManager", "defaultMode": "Chase", "orbitDistance": 16}]}
    # The map picture is this camera's view (run the game with --map-snapshot to draw it):
    # straight down over the middle, 1024 m across, north at the top. Low enough that the
    # fog barely tints the picture, above the highest hill.
    map_camera = {
        "name": "MapCamera", "id": "mapCamera",
        "transform": {"position": [0, 70, 0], "euler": [90, 0, 0]},
        "components": [
            {"type": "Camera", "orthographic": True, "orthographicSize": SIZE / 2,
             "nearClipPlane": 0.3, "farClipPlane": 200},
            {"type": "TakeScreenshot", "textureWidth": 1024, "textureHeight": 1024}]}
    nav = {"name": "NavigationController",
           "components": [{"type": "NavigationController",
                           "arrowTemplate": "templates/navigation/arrow.json"}],
           "children": nav_objects(net)}
    return [terrain_object(), light, camera, map_camera, road_objects(), nav] + sites(heights) + [
        sign_objects(heights), scatter_trees(heights, net), river_objects()]


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    terrain_dir = os.path.join(CONTENT, "terrain")
    os.makedirs(terrain_dir, exist_ok=True)
    heights = build_heights()
    write_heightmap(heights, os.path.join(terrain_dir, "construction_map_height.raw"))
    # Layer tiles: grass, dug ground, dirt, gravel, asphalt.
    layer_texture(os.path.join(terrain_dir, "grass.png"), [0.33, 0.50, 0.24], 0.10, 31, 0.05)
    layer_texture(os.path.join(terrain_dir, "dug_ground.png"), [0.30, 0.21, 0.13], 0.10, 32)
    layer_texture(os.path.join(terrain_dir, "dirt.png"), [0.47, 0.35, 0.22], 0.10, 33, 0.04)
    layer_texture(os.path.join(terrain_dir, "gravel.png"), [0.55, 0.54, 0.51], 0.16, 34, 0.12)
    layer_texture(os.path.join(terrain_dir, "asphalt.png"), [0.21, 0.21, 0.23], 0.05, 35, 0.05)

    for name, template in prop_templates().items():
        write_json(os.path.join(CONTENT, "templates", "map", name + ".json"), template)
    write_json(os.path.join(CONTENT, "templates", "navigation", "arrow.json"), arrow_template())
    write_json(os.path.join(CONTENT, "templates", "contracts", "contract1.json"),
               contract1(heights))
    contract7.write(CONTENT, heights)
    contract4.write(CONTENT, heights)
    write_json(os.path.join(CONTENT, "templates", "contracts", "contract6.json"),
               contract6.contract(sys.modules[__name__], heights))
    write_json(os.path.join(CONTENT, "templates", "contracts", "contract5.json"),
               contract5.contract(sys.modules[__name__], heights))
    write_json(os.path.join(CONTENT, "templates", "contracts", "contract3.json"),
               contract3.contract(sys.modules[__name__], heights))
    write_json(os.path.join(CONTENT, "templates", "contracts", "contract2.json"),
               contract2.contract(sys.modules[__name__], heights))

    net = build_network()
    scene_path = os.path.join(CONTENT, "scenes", "Construction_Map.json")
    with open(scene_path) as f:
        scene = json.load(f)
    kept = [o for o in scene["objects"] if o.get("name") not in WORLD_OBJECTS]
    for o in kept:
        if o.get("name") == "CarController":
            # The vehicle controller spawns from the cars configuration, installs the panels
            # into the drive controls and points the main camera's views at the vehicle.
            for c in o["components"]:
                if c["type"] == "CarController":
                    c.update({"carsConfig": "config/cars.json", "driveGui": "#driveGui",
                              "mainCamera": "#mainCamera"})
        if o.get("name") == "GUIController":
            for c in o["components"]:
                if c["type"] == "GUIController" and "#mapScreen" not in c["screens"]:
                    c["screens"].append("#mapScreen")
        if o.get("name") == "HUD":
            children = o.setdefault("children", [])
            if not any(c.get("template") == "templates/ui/map_button.json" for c in children):
                children.append({"template": "templates/ui/map_button.json", "name": "MapButton"})
    drive_gui = {"template": "templates/gui/drive_gui.json", "name": "DriveGui",
                 "id": "driveGui"}
    map_screen = {"template": "templates/ui/map_screen.json", "name": "ScreenMap",
                  "id": "mapScreen",
                  "components": [{"type": "ScreenMap", "mapCamera": "#mapCamera"}]}
    scene["objects"] = kept + [drive_gui, map_screen] + world_objects(heights, net)
    write_json(scene_path, scene)
    print("nav points: %d, links: %d" % (len(net.points), sum(len(l) for l in net.links)))


if __name__ == "__main__":
    main()
