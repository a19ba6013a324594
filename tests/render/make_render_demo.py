#!/usr/bin/env python3
"""Writes content/scenes/render_demo.json: the scene that shows every kind of drawing at once
(terrain with splat layers and a dug patch, 50 primitive props, a line, particles, a canvas).
Run it again after changing the layout; the render test compares against a stored picture."""
import json
import os

GROUND = 2.0  # flatHeight 0.1 of a 20 m height range

def obj(name, position=None, euler=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    t = {}
    if position is not None: t["position"] = position
    if euler is not None: t["euler"] = euler
    if scale is not None: t["scale"] = scale
    if t: o["transform"] = t
    o["components"] = components or []
    if children: o["children"] = children
    o.update(extra)
    return o

objects = []
objects.append(obj("Main Camera", [0, 15, -40], [17, 0, 0], tag="MainCamera", components=[
    {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600}]))
objects.append(obj("Sun", [0, 30, 0], [48, -35, 0], components=[
    {"type": "Light", "type": "Light"}]))
objects[-1]["components"] = [{"type": "Light", "intensity": 1.05, "shadows": True,
                              "shadowStrength": 0.7}]
objects.append(obj("Environment", components=[
    {"type": "RenderSettings", "fog": True, "fogStartDistance": 70, "fogEndDistance": 420}]))

SIZE = 320.0  # metres a side; the terrain's corner is at (-SIZE/2, 0, -SIZE/2)

def at(x, z):
    """Normalised terrain position of a world position."""
    return [round((x + SIZE / 2) / SIZE, 5), round((z + SIZE / 2) / SIZE, 5)]

patches = []
# A dirt road across the view, then the dug pit, a gravel mound and hills behind.
for i in range(12):
    patches.append({"type": "TerrainPatch", "center": at(-33 + i * 6, -16), "radius": 4.5,
                    "layer": 1, "falloff": 0.7})
patches.append({"type": "TerrainPatch", "center": at(-24, 19), "radius": 11, "height": -3,
                "layer": 2, "falloff": 0.45})
patches.append({"type": "TerrainPatch", "center": at(22, 17), "radius": 8, "height": 2,
                "layer": 3, "falloff": 0.7})
patches.append({"type": "TerrainPatch", "center": at(42, 50), "radius": 36, "height": 9,
                "falloff": 1.0})
patches.append({"type": "TerrainPatch", "center": at(-70, 110), "radius": 60, "height": 14,
                "falloff": 1.0})
objects.append(obj("Terrain", [-SIZE / 2, 0, -SIZE / 2], components=[
    {"type": "Terrain", "heightmapResolution": 257, "size": [SIZE, 20, SIZE],
     "alphamapResolution": 256, "alphamapLayers": 4, "layerWeights": [1, 0, 0, 0],
     "flatHeight": 0.1},
    {"type": "TerrainRenderer", "layers": [{"tileSize": [6, 6]}, {"tileSize": [5, 5]},
                                            {"tileSize": [4, 4]}, {"tileSize": [3, 3]}]},
] + patches))

shapes = [("cube", 0.5), ("cylinder", 1.0), ("sphere", 0.5), ("cone", 0.5), ("capsule", 1.0)]
colors = [[0.95, 0.7, 0.1, 1], [0.8, 0.2, 0.15, 1], [0.2, 0.45, 0.8, 1], [0.3, 0.3, 0.32, 1],
          [0.9, 0.9, 0.85, 1]]
props = []
for i in range(50):
    row, col = divmod(i, 10)
    shape, half = shapes[i % 5]
    color = colors[(i // 5 + row) % 5]
    x = -18 + col * 4
    z = -8 + row * 4
    scale = [1.6, 1.6, 1.6] if shape in ("cube", "sphere", "cone") else [1.2, 1.2, 1.2]
    props.append(obj("Prop%02d" % i, [x, GROUND + half * scale[1], z], [0, (i * 23) % 90, 0],
                     scale, components=[
        {"type": "MeshFilter", "mesh": "primitive:" + shape},
        {"type": "MeshRenderer", "material": {"color": color}}]))
objects.append(obj("Props", children=props))

objects.append(obj("Cable", components=[
    {"type": "LineRenderer", "points": [[-22, 2.3, -16], [-10, 5, -16], [0, 6, -15],
                                         [10, 5, -16], [22, 2.3, -16]],
     "startWidth": 0.35, "endWidth": 0.35, "startColor": [1, 0.85, 0.1, 1],
     "endColor": [0.95, 0.25, 0.1, 1]}]))
objects.append(obj("Dust", [-24, 0.5, 19], [-90, 0, 0], components=[
    {"type": "ParticleSystem", "emissionRate": 60, "startLifetime": 2.5, "startSpeed": 4,
     "startSize": 1.2, "endSize": 4, "shapeAngle": 35, "gravityModifier": 0.05,
     "startColor": [0.55, 0.42, 0.3, 1.0], "endColor": [0.6, 0.5, 0.4, 0.0]}]))

scene = {"name": "render_demo", "objects": objects}
here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "..", "..", "content", "scenes", "render_demo.json")
with open(path, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(path))
