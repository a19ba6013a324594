"""The tower crane, 45 m to the jib and 50 m of jib: a ballasted cross base, a lattice mast,
and the slewing part (Tower, turned about y at the mast top) with the operator's cab, the jib
along the slewing part's +z, the counter-jib with its ballast, the tower head and its ties.
At rest the slewing part faces -z. The Trolley runs on the jib's bottom chords along z; the
HookBlock hangs below it on the hoist."""
import math

from modelkit import MATERIALS, Node

# Colours of the crane's own (added to the shared palette, which stays as it is).
MATERIALS.setdefault("Concrete", ("#9A968C", 0.0, 0.9, 1.0, None))

MAST_TOP = 42.0   # slewing ring height
MAST_HALF = 0.9   # half the mast's width
JIB_LENGTH = 50.0
COUNTER_JIB = 14.0


def strut(node, mat, a, b, radius, segments=6):
    node.cylinder(mat, a, b, radius, segments=segments, smooth=False)


def lattice_mast(node, y0, y1, half, section):
    corners = [(-half, -half), (half, -half), (half, half), (-half, half)]
    for x, z in corners:
        strut(node, "Paint", (x, y0, z), (x, y1, z), 0.09, segments=8)
    count = int(round((y1 - y0) / section))
    for k in range(count + 1):
        y = y0 + k * (y1 - y0) / count
        for i in range(4):
            (xa, za), (xb, zb) = corners[i], corners[(i + 1) % 4]
            strut(node, "Paint", (xa, y, za), (xb, y, zb), 0.045)
            if k < count:
                yn = y0 + (k + 1) * (y1 - y0) / count
                if k % 2:
                    strut(node, "Paint", (xa, y, za), (xb, yn, zb), 0.04)
                else:
                    strut(node, "Paint", (xb, y, zb), (xa, yn, za), 0.04)


def lattice_jib(node, z0, z1, bottom_half, y_bottom, y_top, section):
    """A triangular jib along z: two bottom chords, one top chord, zig-zag diagonals."""
    strut(node, "Paint", (-bottom_half, y_bottom, z0), (-bottom_half, y_bottom, z1), 0.08, 8)
    strut(node, "Paint", (bottom_half, y_bottom, z0), (bottom_half, y_bottom, z1), 0.08, 8)
    strut(node, "Paint", (0, y_top, z0), (0, y_top, z1), 0.07, 8)
    count = int(round(abs(z1 - z0) / section))
    for k in range(count + 1):
        z = z0 + k * (z1 - z0) / count
        strut(node, "Paint", (-bottom_half, y_bottom, z), (bottom_half, y_bottom, z), 0.035)
        if k < count:
            zn = z0 + (k + 1) * (z1 - z0) / count
            zm = (z + zn) / 2
            for x in (-bottom_half, bottom_half):
                strut(node, "Paint", (x, y_bottom, z), (0, y_top, zm), 0.035)
                strut(node, "Paint", (0, y_top, zm), (x, y_bottom, zn), 0.035)


def handrail(node, a, b, height=1.0, posts=4):
    ax, ay, az = a
    bx, by, bz = b
    strut(node, "Steel", (ax, ay + height, az), (bx, by + height, bz), 0.025)
    strut(node, "Steel", (ax, ay + height / 2, az), (bx, by + height / 2, bz), 0.02)
    for k in range(posts + 1):
        t = k / posts
        p = (ax + (bx - ax) * t, ay + (by - ay) * t, az + (bz - az) * t)
        strut(node, "Steel", p, (p[0], p[1] + height, p[2]), 0.025)


def build():
    nodes = []
    base = Node("Base")
    nodes.append(base)
    # Cross base on the ground with four ballast blocks and the mast's foot.
    base.box("DarkSteel", (0, 0.35, 0), (8.0, 0.7, 1.0), bevel=0.05)
    base.box("DarkSteel", (0, 0.35, 0), (1.0, 0.7, 8.0), bevel=0.05)
    for x, z in ((-2.4, -2.4), (2.4, -2.4), (2.4, 2.4), (-2.4, 2.4)):
        base.box("Concrete", (x, 0.6, z), (2.2, 1.2, 2.2), bevel=0.06)
    for x, z in ((-3.8, 0), (3.8, 0), (0, -3.8), (0, 3.8)):
        base.box("Steel", (x, 0.08, z), (0.9, 0.16, 0.9), bevel=0.02)
    base.box("PaintDark", (0, 1.0, 0), (2.2, 0.6, 2.2), bevel=0.04)

    mast = Node("Mast", base)
    lattice_mast(mast, 1.3, MAST_TOP - 0.6, MAST_HALF, 2.9)
    # A ladder up the inside of the mast and a rest platform every 10 m.
    strut(mast, "Steel", (0.55, 1.3, 0.75), (0.55, MAST_TOP - 0.6, 0.75), 0.02)
    strut(mast, "Steel", (0.15, 1.3, 0.75), (0.15, MAST_TOP - 0.6, 0.75), 0.02)
    for y in (11.5, 21.5, 31.5):
        mast.box("DarkSteel", (0, y, 0), (1.7, 0.06, 1.7))

    # The slewing part starts with its jib towards -z, so the work view, which starts looking
    # along +z, sees the hook and its load in front of the tower instead of past the cab.
    tower = Node("Tower", position=(0, MAST_TOP, 0), euler=(0, 180, 0))
    nodes.append(tower)
    # Slewing ring and turntable.
    tower.cylinder("DarkSteel", (0, -0.6, 0), (0, -0.1, 0), 1.2, segments=20)
    tower.box("Paint", (0, 0.25, 0), (2.4, 0.7, 2.4), bevel=0.05)
    # Jib and counter-jib with their walkways.
    lattice_jib(tower, 1.0, JIB_LENGTH, 0.8, 0.6, 2.3, 2.5)
    tower.box("Paint", (0, 0.6, JIB_LENGTH + 0.3), (1.8, 0.5, 0.6), bevel=0.04)
    tower.box("DarkSteel", (0, 0.45, JIB_LENGTH * 0.5), (0.5, 0.04, JIB_LENGTH - 2))
    tower.box("PaintDark", (0, 0.75, -COUNTER_JIB / 2), (2.0, 0.5, COUNTER_JIB), bevel=0.04)
    tower.box("DarkSteel", (0, 1.02, -COUNTER_JIB / 2), (1.9, 0.05, COUNTER_JIB - 0.4))
    handrail(tower, (-1.0, 1.0, -0.8), (-1.0, 1.0, -COUNTER_JIB + 0.2), posts=6)
    handrail(tower, (1.0, 1.0, -0.8), (1.0, 1.0, -COUNTER_JIB + 0.2), posts=6)
    for k in range(4):
        z = -COUNTER_JIB + 1.0 + k * 0.85
        tower.box("Concrete", (0, -0.4, z), (2.3, 2.0, 0.75), bevel=0.04)
    # Hoist winch and electrics on the counter-jib.
    tower.cylinder("DarkSteel", (-0.7, 1.6, -6.0), (0.7, 1.6, -6.0), 0.45, segments=16)
    tower.box("Paint", (0, 1.5, -8.5), (1.6, 0.9, 1.4), bevel=0.05)
    # Tower head and the ties to jib and counter-jib.
    for x in (-0.8, 0.8):
        strut(tower, "Paint", (x, 0.6, -1.0), (0, 9.0, 0), 0.09, 8)
        strut(tower, "Paint", (x, 0.6, 1.0), (0, 9.0, 0), 0.09, 8)
    tower.box("Paint", (0, 9.1, 0), (0.6, 0.4, 0.6), bevel=0.04)
    strut(tower, "Steel", (0, 9.1, 0.1), (0, 2.3, 32.0), 0.04)
    strut(tower, "Steel", (0, 9.1, 0.1), (0, 2.3, 16.0), 0.04)
    for x in (-0.9, 0.9):
        strut(tower, "Steel", (0, 9.1, -0.1), (x, 1.0, -COUNTER_JIB + 0.5), 0.04)
    # Aircraft warning light on the head, beacon and work lights on the jib.
    tower.cylinder("TailLamp", (0, 9.3, 0), (0, 9.55, 0), 0.12, segments=10)
    tower.cylinder("Beacon", (0, 2.45, JIB_LENGTH - 0.2), (0, 2.7, JIB_LENGTH - 0.2), 0.12,
                   segments=10, radius1=0.08)
    for z in (10.0, 25.0, 40.0):
        tower.box("Plastic", (0, 0.3, z), (0.35, 0.2, 0.25))
        tower.box("Lamp", (0, 0.19, z), (0.28, 0.02, 0.2))

    # Operator's cab on the right of the slewing part, looking along the jib.
    cab = Node("Cab", tower, position=(1.75, 0.2, 0.9))
    cab.box("Paint", (0, 1.2, 0), (1.5, 2.4, 2.0), bevel=0.08, segments=2)
    cab.box("Glass", (0, 1.45, 1.005), (1.3, 1.6, 0.02))
    cab.box("Glass", (0, 0.35, 0.85), (1.3, 0.02, 0.45), euler=(-35, 0, 0))
    cab.box("Glass", (0.755, 1.5, 0.2), (0.02, 1.3, 1.4))
    cab.box("Plastic", (0, 2.45, 0.05), (1.6, 0.1, 2.2))
    cab.box("Lamp", (0.45, 2.35, 1.1), (0.25, 0.12, 0.06))
    cab.box("Lamp", (-0.45, 2.35, 1.1), (0.25, 0.12, 0.06))
    for side in (-1, 1):
        strut(cab, "Plastic", (side * 0.8, 2.1, 0.95), (side * 1.05, 2.0, 1.0), 0.015)
        cab.box("Plastic", (side * 1.08, 1.8, 1.0), (0.04, 0.3, 0.15), bevel=0.01)
    handrail(cab, (-0.8, 0.0, -1.0), (0.8, 0.0, -1.0), posts=2)

    trolley = Node("Trolley", tower, position=(0, 0.35, 20.0))
    trolley.box("Paint", (0, -0.15, 0), (1.9, 0.3, 1.6), bevel=0.04)
    for x in (-0.8, 0.8):
        for z in (-0.6, 0.6):
            trolley.cylinder("DarkSteel", (x - 0.08, 0.15, z), (x + 0.08, 0.15, z), 0.14,
                             segments=10)
    for z in (-0.35, 0.35):
        trolley.cylinder("Steel", (-0.3, -0.4, z), (0.3, -0.4, z), 0.22, segments=14)

    block = Node("HookBlock", trolley, position=(0, -3.0, 0))
    block.box("Paint", (0, 0, 0), (0.9, 0.8, 0.35), bevel=0.06, segments=2)
    for z in (-0.12, 0.12):
        block.cylinder("Steel", (-0.35, 0.1, z), (0.35, 0.1, z), 0.3, segments=16)
    block.box("DarkSteel", (0, -0.55, 0), (0.3, 0.3, 0.3), bevel=0.03)
    # The hook itself: a shank and a curved bill.
    block.cylinder("DarkSteel", (0, -0.7, 0), (0, -1.0, 0), 0.1, segments=10)
    for k in range(9):
        a0 = math.radians(180 + k * 25)
        a1 = math.radians(180 + (k + 1) * 25)
        p0 = (0.28 * math.cos(a0) + 0.28, -1.3 + 0.28 * math.sin(a0), 0)
        p1 = (0.28 * math.cos(a1) + 0.28, -1.3 + 0.28 * math.sin(a1), 0)
        block.cylinder("Paint", p0, p1, 0.07, segments=8)
    return nodes
