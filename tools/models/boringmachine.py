"""The tunnel boring machine on a crawler carrier: the cylindrical shield with its ring
bands, the cutter head in front (face plate, spokes, disc cutters, muck openings, centre
cone) that turns about the machine's axis, the thrust rams behind it, the operator's cabin
and the back-up gantry with its conveyor. Joint node: CutterHead (turns about its local z,
the machine's forward axis)."""
import math

from modelkit import Node, beacon, belt, cab, crawler, handrail, ram

AXIS_Y = 5.2
RADIUS = 4.4


def build():
    nodes = []
    under = Node("Carrier")
    nodes.append(under)
    half, radius = 4.2, 0.6
    for side in (-1, 1):
        crawler(under, 2.7 * side, half, radius, 1.4, 9)
        under.box("Paint", (2.7 * side + 0.4 * side, 0.62, 0), (0.03, 0.22, 7.6), bevel=0.01)
        under.box("DarkSteel", (1.6 * side, 1.3, -0.5), (0.5, 0.5, 9.0), bevel=0.05)
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        t = Node(name, position=(2.7 * side, 0, 0))
        belt(t, half, radius, 1.4, 80, shoe=0.34)
        nodes.append(t)
    for z in (-3.5, 0.0, 3.5):
        under.prism("DarkSteel", [(-3.3, 1.1), (3.3, 1.1), (2.6, 2.2), (-2.6, 2.2)], "z",
                    z - 0.3, z + 0.3)

    shield = Node("Shield")
    nodes.append(shield)
    shield.cylinder("Paint", (0, AXIS_Y, -3.6), (0, AXIS_Y, 5.3), RADIUS, segments=48)
    for z in (-3.0, -0.5, 2.0, 4.5):
        shield.cylinder("PaintDark", (0, AXIS_Y, z), (0, AXIS_Y, z + 0.3), RADIUS + 0.06,
                        segments=48)
    shield.cylinder("DarkSteel", (0, AXIS_Y, -3.9), (0, AXIS_Y, -3.6), RADIUS - 0.3, segments=48)
    # The tail: thrust rams between the rear ring and the erector ring, seen from behind.
    ring = Node("ThrustRing", shield, position=(0, AXIS_Y, -5.0))
    ring.cylinder("DarkSteel", (0, 0, -0.2), (0, 0, 0.2), RADIUS - 0.6, segments=40)
    ring.cylinder("Steel", (0, 0, -0.25), (0, 0, 0.25), RADIUS - 1.6, segments=40)
    for k in range(8):
        a = (k + 0.5) * 2 * math.pi / 8
        x, y = (RADIUS - 1.0) * math.cos(a), (RADIUS - 1.0) * math.sin(a)
        ram("ThrustRam%d" % (k + 1), shield, (x, AXIS_Y + y, -3.75), ring, (x, y, 0.2), 0.16,
            0.55, 0.9, up=(0, 1, 0))
    # Operator's cabin on the left flank, with a walkway and rails along the shield.
    cab(shield, (-3.3, 1.9, -3.2), (1.5, 1.9, 2.0), door_side=1)
    shield.box("DarkSteel", (-3.3, 1.8, -3.2), (1.8, 0.15, 2.6))
    shield.box("DarkSteel", (3.9, 2.6, -0.5), (1.0, 0.1, 7.0))
    handrail(shield, [(4.35, 2.65, -3.8), (4.35, 2.65, 0.0), (4.35, 2.65, 2.8)], 1.0)
    beacon(shield, (-3.3, 3.9, -3.4), radius=0.12)
    beacon(shield, (0, AXIS_Y + RADIUS, 3.0), radius=0.12)
    for x in (-2.2, 2.2):
        shield.box("Plastic", (x, AXIS_Y + 3.8, 5.25), (0.3, 0.2, 0.15), bevel=0.02)
        shield.box("Lamp", (x, AXIS_Y + 3.8, 5.335), (0.24, 0.14, 0.02))
    # Back-up gantry with the muck conveyor running out behind.
    gantry = Node("Gantry", shield, position=(0, 0, -5.4))
    for x in (-2.4, 2.4):
        gantry.box("DarkSteel", (x, 2.8, -0.9), (0.25, 4.6, 0.25))
        gantry.box("DarkSteel", (x, 2.8, 0.4), (0.25, 4.6, 0.25))
    gantry.box("Paint", (0, 5.2, -0.25), (5.2, 0.35, 1.7), bevel=0.04)
    gantry.box("DarkSteel", (0, 3.3, -0.6), (1.1, 0.12, 3.2), euler=(-8, 0, 0))
    gantry.box("Rubber", (0, 3.38, -0.6), (0.9, 0.05, 3.2), euler=(-8, 0, 0))
    gantry.box("Paint", (1.6, 1.4, -0.25), (1.4, 1.4, 1.6), bevel=0.06)
    gantry.box("TailLamp", (2.2, 5.2, -1.11), (0.2, 0.12, 0.04))
    gantry.box("TailLamp", (-2.2, 5.2, -1.11), (0.2, 0.12, 0.04))

    head = Node("CutterHead", position=(0, AXIS_Y, 5.85))
    nodes.append(head)
    head.cylinder("DarkSteel", (0, 0, -0.5), (0, 0, 0.1), RADIUS + 0.05, segments=48)
    head.cylinder("Paint", (0, 0, 0.1), (0, 0, 0.35), RADIUS - 0.1, segments=48)
    head.cylinder("Steel", (0, 0, 0.3), (0, 0, 1.0), 0.9, segments=20, radius1=0.25)
    spokes = 6
    for k in range(spokes):
        a = k * 2 * math.pi / spokes
        deg = math.degrees(a)
        c, s = math.cos(a), math.sin(a)
        head.box("PaintDark", ((RADIUS * 0.52) * c, (RADIUS * 0.52) * s, 0.5),
                 (RADIUS * 0.86, 0.55, 0.35), euler=(0, 0, deg))
        # Muck openings between the spokes, near the rim.
        b = a + math.pi / spokes
        head.box("Plastic", ((RADIUS - 0.8) * math.cos(b), (RADIUS - 0.8) * math.sin(b), 0.36),
                 (0.7, 1.3, 0.04), euler=(0, 0, math.degrees(b)))
        for j in range(5):
            r = 1.1 + j * 0.65
            x, y = r * c, r * s
            head.cylinder("Steel", (x - 0.18 * s, y + 0.18 * c, 0.7),
                          (x + 0.18 * s, y - 0.18 * c, 0.7), 0.2, segments=8)
            head.box("DarkSteel", (x, y, 0.7), (0.22, 0.45, 0.3), euler=(0, 0, deg))
    for k in range(24):
        a = (k + 0.5) * 2 * math.pi / 24
        head.box("Steel", ((RADIUS - 0.05) * math.cos(a), (RADIUS - 0.05) * math.sin(a), 0.25),
                 (0.18, 0.3, 0.35), euler=(0, 0, math.degrees(a)))
    Node("CutterFace", head, position=(0, 0, 1.1))
    return nodes
