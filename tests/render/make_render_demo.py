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

# The canvas: one of every widget, on a panel at the right and a stick at the bottom left.
def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min),
         "anchorMax": list(anchor_max or anchor_min), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot is not None: r["pivot"] = list(pivot)
    return r

def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

def text(value, size=30, align="MiddleLeft", color="#FFFFFF"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}

def label(name, value, **kw):
    return {"name": name, "components": [fill(), text(value, **kw)]}

def row(name, height, components, children=None):
    entry = {"name": name, "components": [rect(size=(520, height))] + components}
    if children: entry["children"] = children
    return entry

items = [{"name": "Item%d" % i, "components": [rect(size=(90, 90)),
          {"type": "Image", "color": colors[i % 5]}],
          "children": [label("N", str(i + 1), size=28, align="MiddleCenter", color="#1A1A1A")]}
         for i in range(12)]

panel_children = [
    row("Title", 56, [text("Render demo: every widget", 36, "MiddleLeft", "#F2B705")]),
    row("Button", 70, [{"type": "Image", "color": "#F2B705"}, {"type": "Button"}],
        [label("Label", "Button", size=34, align="MiddleCenter", color="#1A1A1A")]),
    row("Toggle", 56, [],
        [{"name": "Box", "id": "toggleBox", "components": [
            rect((0, 0.5), pos=(28, 0), size=(48, 48)), {"type": "Image", "color": "#DDDDDD"},
            {"type": "Toggle", "isOn": True, "graphic": "#check"}],
          "children": [{"name": "Check", "id": "check", "components": [
            rect(size=(30, 30)), {"type": "Image", "color": "#2E8B57"}]}]},
         {"name": "Label", "components": [rect((0, 0.5), pos=(320, 0), size=(520, 48)),
                                         text("Toggle (on)", 30)]}]),
    row("Slider", 48, [{"type": "Image", "color": "#44474D"},
                       {"type": "Slider", "value": 0.65, "fillRect": "#sliderFill",
                        "handleRect": "#sliderHandle"}],
        [{"name": "Fill", "id": "sliderFill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.65, 1],
             "sizeDelta": [0, 0]}, {"type": "Image", "color": "#F2B705", "raycastTarget": False}]},
         {"name": "Handle", "id": "sliderHandle", "components": [
            {"type": "RectTransform", "anchorMin": [0.65, 0.5], "anchorMax": [0.65, 0.5],
             "sizeDelta": [30, 60]}, {"type": "Image", "color": "#FFFFFF"}]}]),
    row("Scrollbar", 36, [{"type": "Image", "color": "#2A2C30"},
                          {"type": "Scrollbar", "value": 0.3, "size": 0.25,
                           "handleRect": "#scrollHandle"}],
        [{"name": "Handle", "id": "scrollHandle", "components": [
            {"type": "RectTransform", "anchorMin": [0.22, 0], "anchorMax": [0.47, 1],
             "sizeDelta": [0, 0]}, {"type": "Image", "color": "#9AA0A8"}]}]),
    row("Images", 100, [{"type": "HorizontalLayoutGroup", "spacing": 16,
                          "childControlWidth": False, "childControlHeight": False,
                          "childForceExpandWidth": False, "childForceExpandHeight": False}],
        [{"name": "Image", "components": [rect(size=(100, 100)),
                                          {"type": "Image", "sprite": "textures/ui/badge.png"}]},
         {"name": "Colour", "components": [rect(size=(100, 100)),
                                           {"type": "Image", "color": "#3A7BD5"}]},
         {"name": "RawImage", "components": [rect(size=(200, 100)),
                                             {"type": "RawImage",
                                              "texture": "textures/ui/badge.png",
                                              "uvRect": {"x": 0, "y": 0, "width": 2, "height": 1}}]}]),
    row("ScrollView", 220, [{"type": "Image", "color": [0.1, 0.11, 0.13, 0.9]},
                            {"type": "ScrollRect", "content": "#gridContent",
                             "horizontal": False, "vertical": True}],
        [{"name": "Content", "id": "gridContent", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
             "pivot": [0.5, 1], "sizeDelta": [0, 320]},
            {"type": "GridLayoutGroup", "cellSize": [90, 90], "spacing": [12, 12],
             "constraint": "FixedColumnCount", "constraintCount": 5}],
          "children": items}]),
]

canvas = {"name": "Canvas", "components": [{"type": "RectTransform"},
                                          {"type": "Canvas", "sortOrder": 0}],
          "children": [
    {"name": "Panel", "components": [
        rect((1, 0.5), pos=(-320, 0), size=(580, 880)),
        {"type": "Image", "color": [0.08, 0.09, 0.11, 0.78]},
        {"type": "VerticalLayoutGroup", "padding": {"left": 30, "right": 30, "top": 30, "bottom": 30}, "spacing": 22,
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False}],
     "children": panel_children},
    {"name": "Joystick", "components": [
        rect((0, 0), pos=(220, 220), size=(260, 260)),
        {"type": "Image", "color": [1, 1, 1, 0.25]},
        {"type": "OnScreenJoystick", "knob": "#knob", "movementRange": 90}],
     "children": [{"name": "Knob", "id": "knob", "components": [
        rect(size=(110, 110)), {"type": "Image", "color": [1, 1, 1, 0.8]}]}]},
]}
objects.append(canvas)

scene = {"name": "render_demo", "objects": objects}


def write_badge(path):
    """A 64x64 hazard badge (yellow and black stripes in a white ring) as a PNG."""
    import struct
    import zlib
    size = 64
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx, dy = x - 31.5, y - 31.5
            r = (dx * dx + dy * dy) ** 0.5
            if r > 31:
                pixel = (0, 0, 0, 0)
            elif r > 26:
                pixel = (240, 240, 235, 255)
            elif ((x + y) // 8) % 2 == 0:
                pixel = (242, 183, 5, 255)
            else:
                pixel = (26, 26, 26, 255)
            row.extend(pixel)
        rows.append(bytes(row))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "..", "..", "content", "scenes", "render_demo.json")
with open(path, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(path))
badge = os.path.join(here, "..", "..", "content", "textures", "ui", "badge.png")
write_badge(badge)
print("wrote", os.path.normpath(badge))
