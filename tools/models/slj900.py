"""The 90 m bridge-girder launcher: two lattice box girders tied by cross frames, carried on
four wheeled bogie legs; a cab with glass, mirrors, handrail, beacon and work lamps on the
rear deck; two binders (clamping legs that swing about x from their pivot on the cross
beams, rest pose straight down, the first amidships and the second a little ahead of it);
and the span elevator, a trolley on the girders' rails with hoist cylinders (barrel and rod)
and a beam hanging from it. The span elevator's node sits near the ground under its trolley
so that its height above the machine's origin reads the lift's travel."""
from modelkit import Node, beacon, glazed_cab, handrail, ram, tyre

HALF_LENGTH = 45.0
GIRDER_X = 2.6
GIRDER_BOTTOM = 5.8
GIRDER_TOP = 9.2
PIVOT_Y = 8.5
LEG_LENGTH = 4.35  # pivot to the foot's centre
FIRST_Z = 0.0
SECOND_Z = 2.0
SPAN_Z = -12.0
SPAN_TROLLEY_Y = 9.4  # above the span elevator's node at its lowest


def girder(node, x):
    """A lattice box girder along z: top and bottom chords, verticals and diagonals."""
    for y in (GIRDER_BOTTOM, GIRDER_TOP):
        for dx in (-0.45, 0.45):
            node.box("Paint", (x + dx, y, 0), (0.22, 0.26, 2 * HALF_LENGTH), bevel=0.02)
    panels = 30
    step = 2 * HALF_LENGTH / panels
    for k in range(panels + 1):
        z = -HALF_LENGTH + k * step
        for dx in (-0.45, 0.45):
            node.box("PaintDark", (x + dx, (GIRDER_BOTTOM + GIRDER_TOP) / 2, z),
                     (0.14, GIRDER_TOP - GIRDER_BOTTOM, 0.14))
        node.box("PaintDark", (x, GIRDER_TOP, z), (0.9, 0.12, 0.12))
        node.box("PaintDark", (x, GIRDER_BOTTOM, z), (0.9, 0.12, 0.12))
        if k < panels:
            for dx in (-0.45, 0.45):
                flip = 1 if k % 2 else -1
                node.cylinder("PaintDark", (x + dx, GIRDER_BOTTOM, z + (step if flip > 0 else 0)),
                              (x + dx, GIRDER_TOP, z + (0 if flip > 0 else step)), 0.06,
                              segments=6)
    # Rails for the span elevator's trolley on the top chords.
    node.box("Steel", (x, GIRDER_TOP + 0.16, 0), (0.12, 0.06, 2 * HALF_LENGTH))


def bogie(node, name, z, nodes):
    """A leg from the girders down to a two-wheel bogie on each side."""
    for side in (-1, 1):
        x = side * GIRDER_X
        node.box("Paint", (x, (GIRDER_BOTTOM + 1.6) / 2, z), (0.6, GIRDER_BOTTOM - 1.6, 0.9))
        node.box("DarkSteel", (side * 3.6, 1.7, z), (1.3, 0.5, 3.2), bevel=0.04)
        node.box("DarkSteel", (side * 3.1, 2.2, z), (1.6, 0.4, 0.9))
        for dz, tag in ((-1.0, "A"), (1.0, "B")):
            nodes.append(tyre(name + tag + ("Left" if side < 0 else "Right"), side,
                              (side * 3.6, 0.7, z + dz), 0.7, 0.55, 0.42, lugs=20))


def binder(name, z):
    """A clamping leg hanging from its pivot: two plates, a clamp shoe and its cylinder."""
    b = Node(name, position=(0, PIVOT_Y, z))
    b.cylinder("Steel", (-0.7, 0, 0), (0.7, 0, 0), 0.22, segments=14)
    for dx in (-0.45, 0.45):
        b.box("Paint", (dx, -LEG_LENGTH / 2, 0), (0.18, LEG_LENGTH, 0.7), bevel=0.03)
    b.box("PaintDark", (0, -LEG_LENGTH * 0.5, 0), (0.9, 0.2, 0.5))
    b.box("DarkSteel", (0, -LEG_LENGTH + 0.05, 0), (1.3, 0.3, 1.1), bevel=0.04)
    b.box("Rubber", (0, -LEG_LENGTH - 0.12, 0), (1.2, 0.06, 1.0))
    ram(name + "Clamp", b, (0, -0.6, 0.25), b, (0, -LEG_LENGTH + 0.4, 0.3), 0.1, 1.6, 1.8,
        up=(1, 0, 0))
    return b


def build():
    nodes = []
    frame = Node("Frame")
    nodes.append(frame)
    for side in (-1, 1):
        girder(frame, side * GIRDER_X)
    # Cross frames tying the girders, with the binders' pivot beams.
    for z in (-44.5, -30, -15, -6, FIRST_Z, SECOND_Z, 15, 30, 44.5):
        frame.box("PaintDark", (0, GIRDER_TOP, z), (2 * GIRDER_X, 0.3, 0.3))
        frame.box("PaintDark", (0, GIRDER_BOTTOM + 0.1, z), (2 * GIRDER_X, 0.2, 0.2))
    for z in (FIRST_Z, SECOND_Z):
        frame.box("DarkSteel", (0, PIVOT_Y + 0.4, z), (2 * GIRDER_X, 0.5, 0.6))
    # Nose: a tapered guide at the front end.
    frame.box("DarkSteel", (0, GIRDER_BOTTOM + 0.4, HALF_LENGTH + 0.3), (2 * GIRDER_X + 1.2, 0.8, 0.6))
    for side in (-1, 1):
        bogie_name = "Wheel" + ("Front" if side > 0 else "Rear")
        bogie(frame, bogie_name, side * 40.0, nodes)
    # Rear deck with the power pack, the cab, rails, lamps and the beacon.
    frame.box("DarkSteel", (0, GIRDER_TOP + 0.25, -41.5), (2 * GIRDER_X + 1.0, 0.2, 6.0))
    frame.box("Paint", (0.8, GIRDER_TOP + 1.2, -42.5), (2.6, 1.7, 3.2), bevel=0.08)
    for k in range(6):
        frame.box("DarkSteel", (2.11, GIRDER_TOP + 0.7 + k * 0.2, -42.5), (0.02, 0.08, 2.6))
    glazed_cab(frame, (-1.7, GIRDER_TOP + 0.35, -40.0), (2.0, 2.1, 2.2))
    beacon(frame, (0.8, GIRDER_TOP + 2.05, -42.5))
    handrail(frame, [(-3.4, GIRDER_TOP + 0.35, -44.4), (-3.4, GIRDER_TOP + 0.35, -38.6),
                     (3.4, GIRDER_TOP + 0.35, -38.6), (3.4, GIRDER_TOP + 0.35, -44.4)], 1.0)
    for side in (-1, 1):
        frame.box("Lamp", (side * 3.1, GIRDER_BOTTOM, HALF_LENGTH + 0.62), (0.4, 0.25, 0.02))
        frame.box("TailLamp", (side * 3.1, GIRDER_BOTTOM, -HALF_LENGTH - 0.02), (0.3, 0.2, 0.02))
    nodes.append(binder("BinderFirst", FIRST_Z))
    nodes.append(binder("BinderSecond", SECOND_Z))
    # The span elevator: trolley across the rails, hoist cylinders and the hanging beam.
    span = Node("SpanElevator", position=(0, 0.1, SPAN_Z))
    nodes.append(span)
    ty = SPAN_TROLLEY_Y - 0.1
    span.box("DarkSteel", (0, ty, 0), (2 * GIRDER_X + 0.6, 0.4, 2.4), bevel=0.04)
    for side in (-1, 1):
        for dz in (-0.9, 0.9):
            span.cylinder("Steel", (side * GIRDER_X - 0.15, ty - 0.2, dz),
                          (side * GIRDER_X + 0.15, ty - 0.2, dz), 0.18, segments=12)
    beam = Node("Beam", span, position=(0, ty - 4.2, 0))
    beam.box("PaintDark", (0, 0, 0), (1.6, 1.2, 14.0))
    beam.box("Steel", (0, 0.62, 0), (1.0, 0.06, 14.0))
    for dz in (-0.6, 0.6):
        ram("Hoist" + ("A" if dz < 0 else "B"), span, (0, ty - 0.2, dz), beam, (0, 0.65, dz),
            0.12, 1.6, 2.4)
    return nodes
