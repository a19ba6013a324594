"""The bucket-wheel excavator (90 m from the wheel to the end of the discharge boom, 25 m over
its crawlers, 35 m to the mast top): two crawler pairs under a slewing superstructure with the
machinery house, the operator's cab, the A-frame mast and its stays, the counterweight boom,
the wheel boom with its conveyor and the bucket wheel at its tip, and the discharge boom at
the rear. Joint nodes: Superstructure (slews about y), Boom (luffs about its hinge's x),
Wheel (turns about x at the boom tip), Belt (the conveyor the cut ore rides on), LeftTrack and
RightTrack (the belts the tracks' texture runs on)."""
import math

from modelkit import Node


def crawler(node, length, height, width):
    """A crawler unit: side frames, tumblers at both ends, the shoes round them."""
    r = height / 2
    half = length / 2 - r
    node.box("DarkSteel", (0, r, 0), (width * 0.7, height * 0.7, length - height), bevel=0.2)
    for z in (-half, half):
        node.cylinder("DarkSteel", (-width * 0.45, r, z), (width * 0.45, r, z), r * 0.92,
                      segments=18)
        node.cylinder("Steel", (-width * 0.52, r, z), (width * 0.52, r, z), r * 0.3, segments=10)
    count = 36
    perimeter = 4 * half + 2 * math.pi * r
    for i in range(count):
        d = i * perimeter / count
        if d < 2 * half:
            y, z, angle = 0.0, -half + d, 0.0
        elif d < 2 * half + math.pi * r:
            a = (d - 2 * half) / r
            y, z, angle = r - r * math.cos(a), half + r * math.sin(a), -math.degrees(a)
        elif d < 4 * half + math.pi * r:
            y, z, angle = 2 * r, half - (d - 2 * half - math.pi * r), 180.0
        else:
            a = (d - 4 * half - math.pi * r) / r
            y, z, angle = r + r * math.cos(a), -half - r * math.sin(a), 180.0 - math.degrees(a)
        node.box("Track", (0, y, z), (width, 0.35, perimeter / count * 0.85), bevel=0.05,
                 euler=(angle, 0, 0))


def lattice(node, start, end, width, height, bays, mat="Paint"):
    """A box-section truss from start to end (node's frame, along its z), chords at the four
    corners and diagonals in every bay."""
    (x0, y0, z0), (x1, y1, z1) = start, end
    corners = [(-width / 2, -height / 2), (width / 2, -height / 2), (width / 2, height / 2),
               (-width / 2, height / 2)]
    for cx, cy in corners:
        node.cylinder(mat, (x0 + cx, y0 + cy, z0), (x1 + cx, y1 + cy, z1), 0.22, segments=8)
    for b in range(bays):
        f0, f1 = b / bays, (b + 1) / bays
        p0 = [x0 + (x1 - x0) * f0, y0 + (y1 - y0) * f0, z0 + (z1 - z0) * f0]
        p1 = [x0 + (x1 - x0) * f1, y0 + (y1 - y0) * f1, z0 + (z1 - z0) * f1]
        for k in range(4):
            ax, ay = corners[k]
            bx, by = corners[(k + 1) % 4]
            node.cylinder(mat, (p0[0] + ax, p0[1] + ay, p0[2]), (p1[0] + bx, p1[1] + by, p1[2]),
                          0.12, segments=6)
            node.cylinder(mat, (p0[0] + ax, p0[1] + ay, p0[2]), (p0[0] + bx, p0[1] + by, p0[2]),
                          0.12, segments=6)


def belt(node, start, end, width):
    """A troughed conveyor: the belt surface and idler rollers under it."""
    (x0, y0, z0), (x1, y1, z1) = start, end
    length = math.dist(start, end)
    pitch = math.degrees(math.atan2(y1 - y0, z1 - z0))
    mid = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    node.box("Rubber", mid, (width, 0.12, length), euler=(-pitch, 0, 0))
    for side in (-1, 1):
        node.box("Steel", (mid[0] + side * (width / 2 + 0.1), mid[1] + 0.2, mid[2]),
                 (0.12, 0.5, length), euler=(-pitch, 0, 0))
    rollers = int(length / 3)
    for k in range(rollers + 1):
        f = k / max(rollers, 1)
        p = (x0 + (x1 - x0) * f, y0 + (y1 - y0) * f - 0.25, z0 + (z1 - z0) * f)
        node.cylinder("Steel", (p[0] - width / 2, p[1], p[2]), (p[0] + width / 2, p[1], p[2]),
                      0.16, segments=8)


def build():
    roots = []
    base = Node("Undercarriage")
    roots.append(base)
    base.box("DarkSteel", (0, 4.2, 0), (16, 2.2, 16), bevel=0.4)
    base.cylinder("DarkSteel", (0, 5.3, 0), (0, 6.0, 0), 7.0, segments=40)
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        for z in (-7.5, 7.5):
            base.box("DarkSteel", (side * 8.5, 3.8, z), (3.0, 1.6, 3.0), bevel=0.2)
        track = Node(name, position=(side * 10.0, 0, 0))
        crawler(track, 26.0, 3.6, 4.6)
        roots.append(track)

    upper = Node("Superstructure", position=(0, 6.0, 0))
    roots.append(upper)
    upper.cylinder("DarkSteel", (0, 0, 0), (0, 0.8, 0), 6.5, segments=40)
    # Machinery house, its roof, louvres, the walkways with rails round it.
    upper.box("Paint", (0, 4.8, -3.0), (11.0, 8.0, 14.0), bevel=0.3)
    upper.box("PaintDark", (0, 8.9, -3.0), (11.4, 0.3, 14.4))
    for k in range(8):
        upper.box("DarkSteel", (5.52, 2.5 + k * 0.7, -3.0), (0.05, 0.3, 10.0))
        upper.box("DarkSteel", (-5.52, 2.5 + k * 0.7, -3.0), (0.05, 0.3, 10.0))
    upper.box("DarkSteel", (0, 0.95, -3.0), (14.0, 0.2, 17.0))
    for side in (-1, 1):
        upper.cylinder("Paint", (side * 6.9, 2.0, -11.4), (side * 6.9, 2.0, 5.4), 0.06, segments=6)
        for z in range(-11, 6, 3):
            upper.cylinder("Paint", (side * 6.9, 1.0, z), (side * 6.9, 2.0, z), 0.06, segments=6)
    # A-frame mast and the stays to the wheel boom and to the counterweight.
    mast_top = (0, 29.0, -2.0)
    for side in (-1, 1):
        upper.cylinder("Paint", (side * 4.5, 9.0, 2.0), (side * 0.8, mast_top[1], mast_top[2]), 0.6,
                       segments=10)
        upper.cylinder("Paint", (side * 4.5, 9.0, -8.0), (side * 0.8, mast_top[1], mast_top[2]), 0.5,
                       segments=10)
    upper.box("Paint", mast_top, (2.6, 1.4, 1.6), bevel=0.2)
    for side in (-1, 1):
        upper.cylinder("Steel", (side * 0.6, 28.6, -2.6), (side * 1.2, 11.0, -33.0), 0.1, segments=6)
    # Counterweight boom and its weight.
    lattice(upper, (0, 7.0, -10.0), (0, 10.0, -32.0), 3.2, 3.0, 6)
    upper.box("DarkSteel", (0, 9.0, -33.5), (8.0, 6.0, 4.0), bevel=0.3)
    # Discharge boom with its belt, running back past the counterweight.
    lattice(upper, (0, 3.0, -8.0), (0, 7.5, -44.0), 2.4, 2.0, 9, mat="PaintDark")
    belt(upper, (0, 4.3, -8.0), (0, 8.8, -44.0), 1.6)
    upper.cylinder("DarkSteel", (-1.0, 8.6, -44.3), (1.0, 8.6, -44.3), 0.6, segments=14)
    # Operator's cab on an arm by the boom, glass all round, with beacon and lamps.
    cab = (4.8, 12.0, 9.0)
    upper.box("Paint", (4.6, 10.0, 6.5), (0.8, 0.8, 6.0))
    upper.box("Paint", cab, (3.2, 3.0, 3.6), bevel=0.15)
    upper.box("Glass", (cab[0], cab[1] + 0.3, cab[2] + 1.81), (2.8, 1.9, 0.03))
    for side in (-1, 1):
        upper.box("Glass", (cab[0] + side * 1.61, cab[1] + 0.3, cab[2]), (0.03, 1.9, 3.0))
        upper.cylinder("Paint", (cab[0] + side * 1.5, cab[1] - 1.5, cab[2] + 2.2),
                       (cab[0] + side * 1.5, cab[1] - 0.5, cab[2] + 2.2), 0.05, segments=6)
    upper.box("Paint", (cab[0], cab[1] + 1.6, cab[2]), (3.4, 0.2, 3.8), bevel=0.05)
    upper.cylinder("Beacon", (cab[0], cab[1] + 1.7, cab[2] - 1.0),
                   (cab[0], cab[1] + 2.1, cab[2] - 1.0), 0.2, segments=12, radius1=0.14)
    upper.cylinder("Beacon", (0, 29.7, -2.0), (0, 30.2, -2.0), 0.3, segments=12, radius1=0.2)
    for x in (-0.9, 0.9):
        upper.box("Plastic", (cab[0] + x, cab[1] + 1.35, cab[2] + 1.95), (0.5, 0.35, 0.25),
                  bevel=0.04)
        upper.box("Lamp", (cab[0] + x, cab[1] + 1.35, cab[2] + 2.08), (0.4, 0.25, 0.03))
        upper.box("Plastic", (x * 4, 8.2, 4.05), (0.5, 0.35, 0.25), bevel=0.04)
        upper.box("Lamp", (x * 4, 8.2, 4.18), (0.4, 0.25, 0.03))

    # The wheel boom, hinged at the front of the house; the wheel at its tip.
    boom = Node("Boom", upper, position=(0, 7.0, 4.0))
    boom_end = (0, -5.0, 32.0)
    lattice(boom, (0, 0, 0), boom_end, 3.6, 3.2, 8)
    boom.cylinder("Steel", (-2.4, 0, 0), (2.4, 0, 0), 0.5, segments=14)
    boom_belt = Node("Belt", boom)
    belt(boom_belt, (0, -4.2, 30.0), (0, 1.9, 1.0), 2.0)
    # Stays from the mast top land on the boom's far end.
    tip = boom.to_local(upper.to_world(mast_top))
    for side in (-1, 1):
        boom.cylinder("Steel", (side * 0.5, tip.y, tip.z), (side * 1.6, -3.4, 29.0), 0.12,
                      segments=6)
    # The wheel's drive and bearing on the boom's right side.
    boom.box("Paint", (2.7, -5.0, 32.0), (1.6, 3.0, 3.0), bevel=0.2)

    wheel = Node("Wheel", boom, position=boom_end)
    radius, buckets = 7.5, 14
    wheel.cylinder("DarkSteel", (-1.6, 0, 0), (1.6, 0, 0), 1.2, segments=20)
    for side in (-1, 1):
        for k in range(buckets):
            a0 = 2 * math.pi * k / buckets
            a1 = 2 * math.pi * (k + 1) / buckets
            p0 = (side * 1.3, radius * 0.82 * math.cos(a0), radius * 0.82 * math.sin(a0))
            p1 = (side * 1.3, radius * 0.82 * math.cos(a1), radius * 0.82 * math.sin(a1))
            wheel.cylinder("Paint", p0, p1, 0.35, segments=8)
        for k in range(7):
            a = 2 * math.pi * k / 7
            wheel.cylinder("Paint", (side * 1.4, 0, 0),
                           (side * 1.3, radius * 0.8 * math.cos(a), radius * 0.8 * math.sin(a)),
                           0.3, segments=8)
    for k in range(buckets):
        a = 2 * math.pi * k / buckets
        deg = math.degrees(a)
        # A bucket: its back on the rim, the open lip turned forward in the wheel's turn.
        c = (0, radius * 0.9 * math.cos(a), radius * 0.9 * math.sin(a))
        wheel.box("Paint", c, (2.9, 1.6, 1.8), bevel=0.15, euler=(-deg, 0, 0))
        lip = (0, radius * 1.0 * math.cos(a - 0.12), radius * 1.0 * math.sin(a - 0.12))
        wheel.box("Steel", lip, (3.0, 0.25, 1.2), euler=(-deg + 20, 0, 0))
        for dx in (-1.0, 0.0, 1.0):
            tooth = (dx, radius * 1.08 * math.cos(a - 0.16), radius * 1.08 * math.sin(a - 0.16))
            wheel.box("DarkSteel", tooth, (0.25, 0.6, 0.3), euler=(-deg + 20, 0, 0))
    return roots
