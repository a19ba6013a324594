"""The mining shovel: a crawler undercarriage with two wide tracks, the swinging upper works
(machinery house, counterweight, raised cab with walkways and handrails), the boom, the
crowd stick that slides through its saddle on the boom, and the dipper with its bottom door,
worked by boom, crowd and dipper cylinders. Joint nodes: Tower turns about y, BoomPivot/Boom
about its local z, StickPivot/Stick slides along its local y, BucketPivot/Bucket turns about
its local z; the dipper's Door swings about its local z at the rear hinge."""
import math

from modelkit import Node, glazed_cab, ram


def track(node, half, radius, width):
    """Shoes on a stadium-shaped belt around the idler (front) and the sprocket (rear)."""
    centre_y = radius
    length = 4 * half + 2 * math.pi * radius
    count = 60
    for i in range(count):
        s = i * length / count
        if s < 2 * half:
            z, y, angle = -half + s, centre_y - radius, 0.0
        elif s < 2 * half + math.pi * radius:
            a = (s - 2 * half) / radius
            z, y, angle = half + radius * math.sin(a), centre_y - radius * math.cos(a), -math.degrees(a)
        elif s < 4 * half + math.pi * radius:
            z, y, angle = half - (s - 2 * half - math.pi * radius), centre_y + radius, 180.0
        else:
            a = (s - 4 * half - math.pi * radius) / radius
            z, y, angle = -half - radius * math.sin(a), centre_y + radius * math.cos(a), 180 - math.degrees(a)
        node.box("Track", (0, y, z), (width, 0.09, 0.38), bevel=0.015, euler=(angle, 0, 0))
        node.box("DarkSteel", (0, y, z), (width * 0.3, 0.14, 0.2), euler=(angle, 0, 0))


def build():
    nodes = []
    under = Node("Undercarriage")
    nodes.append(under)
    under.box("DarkSteel", (0, 1.1, 0), (3.0, 0.8, 3.4), bevel=0.1)
    under.cylinder("DarkSteel", (0, 1.5, 0), (0, 1.95, 0), 1.6, segments=32)
    for side in (-1, 1):
        x = 2.4 * side
        under.box("DarkSteel", (x, 0.75, 0), (0.6, 0.7, 6.2), bevel=0.06)
        under.box("DarkSteel", (1.6 * side, 1.05, 0), (1.2, 0.45, 1.8), bevel=0.06)
        under.cylinder("DarkSteel", (x - 0.3, 0.75, 3.0), (x + 0.3, 0.75, 3.0), 0.6, segments=20)
        under.cylinder("DarkSteel", (x - 0.3, 0.75, -3.0), (x + 0.3, 0.75, -3.0), 0.62, segments=20)
        under.cylinder("Steel", (x - 0.36, 0.75, -3.0), (x + 0.36, 0.75, -3.0), 0.22, segments=12)
        for k in range(7):
            z = -2.3 + k * 0.77
            under.cylinder("Steel", (x - 0.3, 0.3, z), (x + 0.3, 0.3, z), 0.2, segments=12)
        for z in (-1.2, 1.2):
            under.cylinder("Steel", (x - 0.2, 1.3, z), (x + 0.2, 1.3, z), 0.13, segments=10)
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        t = Node(name, position=(2.4 * side, 0.15, 0))
        track(t, 3.0, 0.6, 1.15)
        nodes.append(t)

    tower = Node("Tower", position=(0, 1.95, 0))
    nodes.append(tower)
    tower.box("DarkSteel", (0, 0.2, -0.6), (5.6, 0.4, 6.6), bevel=0.05)
    tower.box("Paint", (0.5, 1.7, -1.5), (4.4, 2.6, 4.2), bevel=0.12, segments=2)
    tower.box("Paint", (0, 1.4, -4.1), (5.6, 2.0, 1.2), bevel=0.3, segments=3)
    for k in range(7):
        tower.box("Plastic", (2.72, 1.2 + k * 0.22, -1.5), (0.02, 0.1, 2.8))
    tower.cylinder("DarkSteel", (1.5, 3.0, -2.5), (1.5, 3.9, -2.5), 0.18, segments=12)
    tower.cylinder("DarkSteel", (0.6, 3.0, -2.5), (0.6, 3.9, -2.5), 0.18, segments=12)
    # Walkways with handrails round the house, a ladder down to the tracks.
    for x in (-2.75, 2.75):
        for z in (-3.4, -1.8, -0.2, 1.4):
            tower.cylinder("Paint", (x, 0.4, z), (x, 1.5, z), 0.04, segments=6)
        tower.cylinder("Paint", (x, 1.5, -3.4), (x, 1.5, 1.4), 0.04, segments=6)
        tower.cylinder("Paint", (x, 0.95, -3.4), (x, 0.95, 1.4), 0.03, segments=6)
    for k in range(7):
        tower.box("DarkSteel", (-2.95, -0.2 - k * 0.28, 1.6 + k * 0.08), (0.5, 0.04, 0.22))
    tower.cylinder("Paint", (-2.7, 0.4, 1.6), (-2.7, -1.8, 2.1), 0.035, segments=6)
    tower.cylinder("Paint", (-3.2, 0.4, 1.6), (-3.2, -1.8, 2.1), 0.035, segments=6)
    # The cab on its raised platform at the front left, the boom foot at the front.
    tower.box("Paint", (-1.75, 1.3, 1.5), (2.0, 2.2, 2.0), bevel=0.06)
    glazed_cab(tower, (-1.75, 2.4, 1.5), (1.9, 2.0, 2.0))
    for x in (-0.7, 0.7):
        tower.prism("Paint", [(1.2, 0.4), (3.2, 0.4), (3.1, 1.9), (2.2, 2.1)], "x", x - 0.15,
                    x + 0.15)
    for x in (1.4, 2.4):
        tower.box("Plastic", (x, 3.1, 0.6), (0.3, 0.2, 0.15), bevel=0.02)
        tower.box("Lamp", (x, 3.1, 0.68), (0.24, 0.14, 0.015))

    boom_pivot = Node("BoomPivot", tower, position=(0, 1.5, 2.9), euler=(0, -90, 0))
    boom = Node("Boom", boom_pivot, euler=(0, 0, 45))
    boom.beam("Paint", [(-0.3, 0), (1.0, 0.25), (3.2, 0.35), (4.4, 0.1)],
              [0.9, 1.1, 1.0, 0.8], 1.3)
    boom.cylinder("Steel", (0, 0, -0.8), (0, 0, 0.8), 0.16, segments=12)
    boom.box("Paint", (3.2, -0.5, 0), (1.0, 0.5, 1.5), bevel=0.05)
    boom.box("DarkSteel", (1.6, -0.7, 0), (0.4, 0.4, 1.0), bevel=0.04)
    boom.box("DarkSteel", (2.2, 0.75, 0), (0.5, 0.4, 0.6), bevel=0.04)
    boom.box("Plastic", (1.5, 0.85, 0.5), (0.2, 0.16, 0.14), bevel=0.02)
    boom.box("Lamp", (1.6, 0.85, 0.5), (0.015, 0.12, 0.1))

    stick_pivot = Node("StickPivot", boom, position=(3.4, -0.4, 0), euler=(0, 0, -150))
    stick = Node("Stick", stick_pivot)
    for z in (-0.45, 0.45):
        stick.box("Paint", (0, 0.2, z), (0.5, 5.6, 0.3), bevel=0.04)
    stick.box("Paint", (0, -2.4, 0), (0.6, 0.4, 1.2), bevel=0.04)
    stick.box("Paint", (0, 2.6, 0), (0.6, 0.5, 1.2), bevel=0.04)
    stick.box("DarkSteel", (0.3, 0.0, 0), (0.15, 4.5, 0.5))
    stick.cylinder("Steel", (0, 3.0, -0.8), (0, 3.0, 0.8), 0.14, segments=12)

    bucket_pivot = Node("BucketPivot", stick, position=(0, 3.0, 0), euler=(0, 0, 154))
    bucket = Node("Bucket", bucket_pivot, euler=(0, 0, -49))
    shape = Node("BucketShape", bucket)
    # The dipper in its own frame: x forward, y up, z across; open at the front.
    for z in (-1.6, 1.5):
        shape.prism("PaintDark", [(-0.2, 0.3), (2.6, 0.3), (3.0, -2.3), (0.0, -2.5)], "z", z,
                    z + 0.1)
    shape.box("Paint", (1.2, 0.3, 0), (2.9, 0.12, 3.2))
    shape.box("Paint", (-0.15, -1.1, 0), (0.12, 2.8, 3.2))
    shape.box("DarkSteel", (2.85, -1.0, 0), (0.15, 2.6, 3.3), euler=(0, 0, -8))
    for k in range(6):
        z = -1.3 + k * 0.52
        shape.prism("Steel", [(2.7, -2.3), (3.3, -2.45), (2.75, -2.05)], "z", z - 0.09, z + 0.09)
    for z in (-0.5, 0.5):
        shape.box("DarkSteel", (0, 0.4, z), (0.4, 0.4, 0.15))
    shape.cylinder("Steel", (0, 0, -0.7), (0, 0, 0.7), 0.12, segments=10)
    door = Node("Door", shape, position=(0.0, -2.5, 0))
    door.box("Paint", (1.45, 0, 0), (2.9, 0.12, 3.1))
    for z in (-1.0, 0, 1.0):
        door.box("DarkSteel", (1.45, -0.1, z), (2.7, 0.1, 0.12))
    door.cylinder("Steel", (0, 0, -1.5), (0, 0, 1.5), 0.1, segments=10)

    for name, dz in (("BoomRamL", 0.5), ("BoomRamR", -0.5)):
        ram(name, tower, (-dz, 0.5, 2.3), boom, (1.6, -0.75, dz), 0.2, 1.6, 1.6, up=(-1, 0, 0))
    ram("CrowdRam", boom, (2.2, 0.95, 0), stick, (0, -2.4, 0.0), 0.17, 1.6, 1.6, up=(0, 0, 1))
    ram("DipperRam", stick, (0.35, 1.0, 0), bucket, (-0.1, 0.7, 0), 0.15, 1.0, 1.0, up=(0, 0, 1))
    return nodes
