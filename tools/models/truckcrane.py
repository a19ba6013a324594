"""The truck crane: a four-axle carrier (cab front left, outriggers stowed at both ends) and
the superstructure on its turntable (Superstructure, turned about y) with the operator's cab
and the counterweight. The boom (BoomPivot, luffed about its local z) lies along its local x
and holds three telescopic sections (Section2, Section3, Section4) that slide along x; the head
carries the Sheave, the cable's top, and HoistEnd, where a rigid hook would hang. The hook
block (HookBlock) is a node of its own at the root: the game hangs it on its rope."""
import math

from modelkit import MATERIALS, Node, ram

MATERIALS.setdefault("Cable", ("#1E1F22", 0.6, 0.5, 1.0, None))

PIVOT = (0.45, 1.45, -1.5)  # boom pivot on the superstructure
TURNTABLE = (0, 1.55, -2.5)  # superstructure on the carrier
HEAD = 9.9                   # sheave along Section4


def wheel(name, side, position):
    w = Node(name, position=position)
    out = -1 if side < 0 else 1
    w.cylinder("Rubber", (-0.25, 0, 0), (0.25, 0, 0), 0.55, segments=20)
    for k in range(20):
        a = (k + 0.5) * 2 * math.pi / 20
        w.box("Rubber", (0, 0.55 * math.cos(a), 0.55 * math.sin(a)), (0.46, 0.04, 0.1),
              euler=(-math.degrees(a) + 90, 0, 0))
    w.cylinder("Steel", (out * 0.22, 0, 0), (out * 0.255, 0, 0), 0.33, segments=16)
    w.cylinder("DarkSteel", (out * 0.25, 0, 0), (out * 0.29, 0, 0), 0.13, segments=10)
    for k in range(10):
        a = k * 2 * math.pi / 10
        w.cylinder("Chrome", (out * 0.25, 0.21 * math.cos(a), 0.21 * math.sin(a)),
                   (out * 0.275, 0.21 * math.cos(a), 0.21 * math.sin(a)), 0.02, segments=6)
    return w


def handrail(node, a, b, height=0.9, posts=3):
    ax, ay, az = a
    bx, by, bz = b
    node.cylinder("Steel", (ax, ay + height, az), (bx, by + height, bz), 0.022, segments=6)
    for k in range(posts + 1):
        t = k / posts
        p = (ax + (bx - ax) * t, ay + (by - ay) * t, az + (bz - az) * t)
        node.cylinder("Steel", p, (p[0], p[1] + height, p[2]), 0.022, segments=6)


def box_section(node, x0, x1, height, width, mat="Paint"):
    node.box(mat, ((x0 + x1) / 2, 0, 0), (x1 - x0, height, width), bevel=0.04)


def build_carrier(nodes):
    chassis = Node("Chassis")
    nodes.append(chassis)
    for x in (-0.5, 0.5):
        chassis.box("DarkSteel", (x, 1.0, 0), (0.22, 0.4, 11.6), bevel=0.02)
    chassis.box("PaintDark", (0, 1.35, -1.3), (2.5, 0.3, 9.2), bevel=0.04)  # deck
    # Carrier cab, front left, with glass, mirrors, lights and beacon.
    chassis.box("Paint", (-0.62, 2.2, 5.25), (1.2, 2.0, 1.5), bevel=0.08, segments=2)
    chassis.box("Glass", (-0.62, 2.6, 6.005), (1.0, 0.9, 0.02), euler=(-5, 0, 0))
    chassis.box("Glass", (-1.225, 2.55, 5.3), (0.02, 0.8, 1.1))
    chassis.box("Glass", (-0.015, 2.55, 5.3), (0.02, 0.8, 1.1))
    chassis.cylinder("Plastic", (-1.2, 2.9, 5.9), (-1.45, 2.8, 5.95), 0.018, segments=6)
    chassis.box("Plastic", (-1.47, 2.6, 5.95), (0.04, 0.36, 0.16), bevel=0.01)
    chassis.cylinder("Beacon", (-0.62, 3.2, 5.0), (-0.62, 3.38, 5.0), 0.1, segments=12,
                     radius1=0.07)
    # Engine hood right of the cab, bumper, lights.
    chassis.box("Paint", (0.65, 1.75, 5.3), (1.1, 0.9, 1.4), bevel=0.06)
    chassis.box("DarkSteel", (0, 0.85, 5.95), (2.5, 0.35, 0.12), bevel=0.03)
    for x in (-1.0, 1.0):
        chassis.box("Plastic", (x, 1.15, 6.0), (0.34, 0.2, 0.05), bevel=0.01)
        chassis.box("Lamp", (x, 1.15, 6.03), (0.28, 0.14, 0.02))
        chassis.box("TailLamp", (x, 1.15, -5.85), (0.26, 0.12, 0.04))
    chassis.box("DarkSteel", (0, 1.0, -5.85), (2.4, 0.2, 0.1))
    # Outriggers stowed at both ends: boxes, beam ends, jacks and pads.
    for z in (3.9, -5.2):
        chassis.box("PaintDark", (0, 1.05, z), (2.5, 0.45, 0.55), bevel=0.03)
        for x in (-1.25, 1.25):
            chassis.box("Steel", (x * 1.02, 1.05, z), (0.08, 0.35, 0.45))
            chassis.cylinder("Paint", (x, 1.25, z), (x, 0.7, z), 0.09, segments=10)
            chassis.cylinder("DarkSteel", (x, 0.7, z), (x, 0.62, z), 0.22, segments=12)
    # Mudguards, steps, toolbox, fuel tank.
    for z in (3.75, -2.9):
        for x in (-1.1, 1.1):
            chassis.box("Plastic", (x, 1.3, z), (0.55, 0.05, 2.6), bevel=0.01)
    chassis.box("DarkSteel", (-1.05, 0.75, 4.8), (0.35, 0.05, 0.4))
    chassis.cylinder("Steel", (1.05, 0.95, 0.6), (1.05, 0.95, 1.8), 0.3, segments=16)
    chassis.box("PaintDark", (-1.05, 1.0, 1.2), (0.4, 0.5, 1.6), bevel=0.03)
    for name, side, pos in (("WheelFrontALeft", -1, (-1.05, 0.55, 4.4)),
                            ("WheelFrontARight", 1, (1.05, 0.55, 4.4)),
                            ("WheelFrontBLeft", -1, (-1.05, 0.55, 3.05)),
                            ("WheelFrontBRight", 1, (1.05, 0.55, 3.05)),
                            ("WheelRearALeft", -1, (-1.05, 0.55, -2.25)),
                            ("WheelRearARight", 1, (1.05, 0.55, -2.25)),
                            ("WheelRearBLeft", -1, (-1.05, 0.55, -3.6)),
                            ("WheelRearBRight", 1, (1.05, 0.55, -3.6))):
        nodes.append(wheel(name, side, pos))
    return chassis


def build_superstructure(nodes):
    upper = Node("Superstructure", position=TURNTABLE)
    nodes.append(upper)
    upper.cylinder("DarkSteel", (0, 0.0, 0), (0, 0.25, 0), 1.05, segments=24)
    upper.box("Paint", (0.25, 0.6, -0.6), (1.8, 0.7, 3.0), bevel=0.05)
    upper.box("PaintDark", (0, 0.75, -2.35), (2.4, 1.1, 0.8), bevel=0.06)  # counterweight
    upper.box("Paint", (0.9, 1.05, -1.35), (0.6, 0.8, 1.2), bevel=0.04)  # winch housing
    upper.cylinder("DarkSteel", (0.35, 1.25, -1.95), (0.95, 1.25, -1.95), 0.32, segments=16)
    for x in (-1.1, 1.1):
        upper.box("TailLamp", (x, 0.8, -2.76), (0.16, 0.1, 0.03))
    # Operator's cab on the left, looking along the boom.
    upper.box("Paint", (-0.85, 1.25, 0.25), (0.85, 1.5, 1.6), bevel=0.07, segments=2)
    upper.box("Glass", (-0.85, 1.4, 1.055), (0.7, 1.1, 0.02), euler=(-12, 0, 0))
    upper.box("Glass", (-1.28, 1.4, 0.3), (0.02, 0.9, 1.2))
    upper.box("Glass", (-0.85, 2.0, 0.4), (0.65, 0.02, 0.9))
    upper.cylinder("Plastic", (-1.28, 1.85, 1.0), (-1.45, 1.8, 1.05), 0.015, segments=6)
    upper.box("Plastic", (-1.47, 1.6, 1.05), (0.04, 0.28, 0.13), bevel=0.01)
    upper.box("Lamp", (-0.85, 2.05, 1.05), (0.3, 0.1, 0.05))
    upper.cylinder("Beacon", (0.9, 1.45, -1.8), (0.9, 1.62, -1.8), 0.09, segments=12,
                   radius1=0.06)
    handrail(upper, (1.15, 0.95, -2.7), (1.15, 0.95, -0.6))
    # Boom foot brackets.
    for z in (-0.45, 0.45):
        upper.box("Paint", (PIVOT[0] + z, 1.05, PIVOT[2]), (0.12, 0.9, 0.7))
    return upper


def build_boom(upper, sphere):
    boom = Node("BoomPivot", upper, position=PIVOT, euler=(0, -90, 0))
    boom.cylinder("Steel", (0, 0, -0.5), (0, 0, 0.5), 0.14, segments=12)
    box_section(boom, -0.6, 10.0, 0.9, 0.75)
    boom.box("PaintDark", (9.95, 0, 0), (0.12, 0.94, 0.8))
    boom.box("Paint", (3.2, -0.55, 0), (0.6, 0.25, 0.5), bevel=0.03)  # ram bracket
    s2 = Node("Section2", boom, position=(0.3, 0, 0))
    box_section(s2, 0.0, 9.6, 0.72, 0.6, "PaintDark")
    s3 = Node("Section3", s2, position=(0.3, 0, 0))
    box_section(s3, 0.0, 9.3, 0.58, 0.48)
    s4 = Node("Section4", s3, position=(0.3, 0, 0))
    box_section(s4, 0.0, 9.3, 0.46, 0.38, "PaintDark")
    # Boom head with its sheaves and a work light.
    s4.box("Paint", (9.55, 0, 0), (0.7, 0.7, 0.5), bevel=0.06)
    s4.cylinder("Steel", (HEAD, -0.05, -0.18), (HEAD, -0.05, 0.18), 0.32, segments=18)
    s4.box("Plastic", (9.4, 0.42, 0), (0.2, 0.16, 0.22))
    s4.box("Lamp", (9.51, 0.42, 0), (0.02, 0.12, 0.18))
    Node("Sheave", s4, position=(HEAD, -0.35, 0))
    Node("HoistEnd", s4, position=(HEAD, -1.5, 0))
    ram("LuffRam", upper, (PIVOT[0], 0.55, 1.1), boom, (3.2, -0.6, 0), 0.17, 1.5, 1.7,
        up=(1, 0, 0))
    return boom


def sheave_world():
    """Where the sheave hangs at rest, in the carrier's frame (boom flat, retracted)."""
    x = TURNTABLE[0] + PIVOT[0]
    y = TURNTABLE[1] + PIVOT[1] - 0.35
    z = TURNTABLE[2] + PIVOT[2] + 0.3 * 3 + HEAD
    return (x, y, z)


def build_hook_block(nodes, rope):
    sx, sy, sz = sheave_world()
    block = Node("HookBlock", position=(sx, sy - rope, sz))
    block.box("Paint", (0, -0.3, 0), (0.55, 0.6, 0.3), bevel=0.05, segments=2)
    block.cylinder("Steel", (-0.2, -0.2, 0), (0.2, -0.2, 0), 0.22, segments=14)
    block.box("DarkSteel", (0, -0.7, 0), (0.22, 0.2, 0.22), bevel=0.02)
    block.cylinder("DarkSteel", (0, -0.8, 0), (0, -1.0, 0), 0.07, segments=10)
    for k in range(9):
        a0 = math.radians(180 + k * 25)
        a1 = math.radians(180 + (k + 1) * 25)
        p0 = (0.2 * math.cos(a0) + 0.2, -1.2 + 0.2 * math.sin(a0), 0)
        p1 = (0.2 * math.cos(a1) + 0.2, -1.2 + 0.2 * math.sin(a1), 0)
        block.cylinder("Paint", p0, p1, 0.05, segments=8)
    nodes.append(block)


def build_wrecking_ball(nodes, rope):
    sx, sy, sz = sheave_world()
    ball = Node("WreckingBall", position=(sx, sy - rope, sz))
    # Swivel and chain from the rope's end down to the ball's eye.
    ball.cylinder("DarkSteel", (0, 0, 0), (0, -0.2, 0), 0.09, segments=10)
    for k in range(2):
        y = -0.28 - k * 0.14
        euler = (0, 90 * (k % 2), 0)
        link = Node("ChainLink" + str(k + 1), ball, position=(0, y, 0), euler=euler)
        link.box("Steel", (0, 0, 0), (0.04, 0.18, 0.12), bevel=0.015)
    ball.cylinder("DarkSteel", (0, -0.48, 0), (0, -0.62, 0), 0.12, segments=12)
    centre = -0.6 - 0.58
    # The ball: a faceted sphere of 1.2 m, dark cast steel.
    rings = 12
    for i in range(rings):
        a0 = math.pi * i / rings - math.pi / 2
        a1 = math.pi * (i + 1) / rings - math.pi / 2
        r0, r1 = 0.6 * math.cos(a0), 0.6 * math.cos(a1)
        y0, y1 = centre + 0.6 * math.sin(a0), centre + 0.6 * math.sin(a1)
        ball.cylinder("DarkSteel", (0, y0, 0), (0, y1, 0), max(r0, 0.001), segments=20,
                      radius1=max(r1, 0.001))
    nodes.append(ball)


def build(sphere=False):
    nodes = []
    build_carrier(nodes)
    upper = build_superstructure(nodes)
    build_boom(upper, sphere)
    if sphere:
        build_wrecking_ball(nodes, 0.2)
    else:
        build_hook_block(nodes, 0.5)
    return nodes
