"""The crawler dozer (6 m with its blade, 3.5 m wide, 3.2 m to the cab roof): track frames with
an elevated sprocket, the engine hood and the cab on the main frame, the push frame hinged at
the track frames carrying the blade, the two lift cylinders from the hood to the blade, and a
ripper at the rear. Joint nodes: LiftFrame (hinge on the track frames), Blade (pitch hinge at
the end of the push arms), LeftTrack and RightTrack (the belts the tracks' texture runs on).
The large dozer is the same machine at its own size (dozerbig.py)."""
import math

from modelkit import Node, ram


def track_belt(node, s, length, radius):
    """Shoes on a belt: bottom run, front idler bend, a sloped top run up to the elevated
    sprocket at the rear, its bend and the run back down."""
    half = length / 2
    idler = (0.0, radius * s, half * s)
    sprocket = (0.0, 2.3 * radius * s, -half * 0.8 * s)
    rear_low = (0.0, radius * s, -half * s)
    # The belt as a closed polygon of points (y, z), walked once.
    points = []
    for k in range(8):
        a = -math.pi / 2 + k * math.pi / 7
        points.append((idler[1] + radius * s * math.sin(a), idler[2] + radius * s * math.cos(a)))
    for k in range(8):
        a = math.pi / 2 - k * math.pi / 7
        points.append((sprocket[1] + radius * s * 0.9 * math.sin(a),
                       sprocket[2] - radius * s * 0.9 * math.cos(a)))
    points.append((rear_low[1] - radius * s, rear_low[2]))
    perimeter = []
    for a, b in zip(points, points[1:] + points[:1]):
        perimeter.append((a, b, math.dist(a, b)))
    total = sum(d for _, _, d in perimeter)
    count = 44
    step = total / count
    t = 0.0
    for a, b, d in perimeter:
        while t < d:
            f = t / d
            y, z = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
            angle = math.degrees(math.atan2(-(b[0] - a[0]), b[1] - a[1]))
            node.box("Track", (0, y, z), (0.56 * s, 0.06 * s, step * 0.85), bevel=0.01 * s,
                     euler=(angle, 0, 0))
            node.box("Track", (0, y, z), (0.6 * s, 0.1 * s, 0.04 * s), euler=(angle, 0, 0))
            t += step
        t -= d
    return idler, sprocket


def build_dozer(s):
    """The dozer at scale s (1 for the 6 m machine)."""
    roots = []
    frame = Node("Frame")
    roots.append(frame)
    track_x, length, radius = 1.3, 3.4, 0.42
    for side in (-1, 1):
        x = track_x * side * s
        # Track frame, idler, rollers, the elevated sprocket with its final drive.
        frame.box("DarkSteel", (x, 0.5 * s, 0.1 * s), (0.36 * s, 0.42 * s, 3.1 * s), bevel=0.04 * s)
        frame.cylinder("DarkSteel", (x - 0.15 * s, radius * s, 1.7 * s),
                       (x + 0.15 * s, radius * s, 1.7 * s), 0.38 * s, segments=20)
        for k in range(6):
            z = (-1.2 + k * 0.5) * s
            frame.cylinder("Steel", (x - 0.16 * s, 0.17 * s, z), (x + 0.16 * s, 0.17 * s, z),
                           0.12 * s, segments=12)
        teeth = []
        for k in range(24):
            a = k * math.pi * 2 / 24
            r = (0.5 if k % 2 == 0 else 0.42) * s
            teeth.append((-1.36 * s + r * math.cos(a), 0.97 * s + r * math.sin(a)))
        frame.prism("DarkSteel", teeth, "x", x - 0.1 * s, x + 0.1 * s)
        frame.cylinder("Steel", (x - 0.3 * side * s, 0.97 * s, -1.36 * s),
                       (x + 0.12 * side * s, 0.97 * s, -1.36 * s), 0.3 * s, segments=16)
        frame.box("Paint", (x + 0.2 * side * s, 0.55 * s, 0.2 * s), (0.03 * s, 0.18 * s, 2.4 * s))
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        t = Node(name, position=(track_x * side * s, 0, 0.1 * s))
        track_belt(t, s, length, radius)
        roots.append(t)

    body = Node("Body", position=(0, 0, 0))
    roots.append(body)
    # Main frame, engine hood with grille, radiator guard, fuel tank behind the cab.
    body.box("DarkSteel", (0, 0.85 * s, 0.1 * s), (1.9 * s, 0.35 * s, 3.6 * s), bevel=0.05 * s)
    body.box("Paint", (0, 1.55 * s, 0.95 * s), (1.5 * s, 1.05 * s, 1.9 * s), bevel=0.08 * s,
             segments=2)
    body.box("DarkSteel", (0, 1.5 * s, 1.91 * s), (1.3 * s, 0.85 * s, 0.04 * s))
    for k in range(7):
        body.box("Plastic", (0, (1.15 + k * 0.11) * s, 1.935 * s), (1.2 * s, 0.04 * s, 0.02 * s))
    body.box("Paint", (0, 1.35 * s, -1.35 * s), (1.9 * s, 0.75 * s, 0.55 * s), bevel=0.06 * s)
    for side in (-1, 1):
        body.box("Paint", (1.15 * side * s, 1.1 * s, 0.1 * s), (0.55 * s, 0.1 * s, 3.0 * s),
                 bevel=0.02 * s)
    # Cab: body, roof, glass proud of the pillars, protective frame, step and door handle.
    body.box("Paint", (0, 1.45 * s, -0.6 * s), (1.7 * s, 0.55 * s, 1.3 * s), bevel=0.04 * s)
    for px in (-0.8, 0.8):
        for pz in (-1.2, 0.0):
            body.box("Paint", (px * s, 2.35 * s, pz * s), (0.1 * s, 1.3 * s, 0.1 * s))
    body.box("Paint", (0, 3.08 * s, -0.6 * s), (1.85 * s, 0.14 * s, 1.5 * s), bevel=0.04 * s)
    body.box("Glass", (0, 2.35 * s, 0.03 * s), (1.5 * s, 1.2 * s, 0.02 * s))
    body.box("Glass", (0, 2.35 * s, -1.23 * s), (1.5 * s, 1.2 * s, 0.02 * s))
    for side in (-1, 1):
        body.box("Glass", (0.83 * side * s, 2.35 * s, -0.6 * s), (0.02 * s, 1.2 * s, 1.1 * s))
        body.box("Plastic", (0.85 * side * s, 2.1 * s, -0.35 * s), (0.03 * s, 0.04 * s, 0.16 * s))
        body.box("DarkSteel", (1.0 * side * s, 1.2 * s, -0.6 * s), (0.3 * s, 0.04 * s, 0.4 * s))
        # Mirrors on arms, handrails along the fenders.
        body.cylinder("Plastic", (0.85 * side * s, 2.9 * s, 0.0), (1.1 * side * s, 3.0 * s, 0.1 * s),
                      0.015 * s, segments=6)
        body.box("Plastic", (1.12 * side * s, 2.95 * s, 0.1 * s), (0.03 * s, 0.24 * s, 0.16 * s),
                 bevel=0.01 * s)
        for z in (0.4, 1.7):
            body.cylinder("Paint", (1.3 * side * s, 1.15 * s, z * s),
                          (1.3 * side * s, 1.6 * s, z * s), 0.025 * s, segments=6)
        body.cylinder("Paint", (1.3 * side * s, 1.6 * s, 0.4 * s),
                      (1.3 * side * s, 1.6 * s, 1.7 * s), 0.025 * s, segments=6)
    # Exhaust, intake, beacon, work lights front and rear.
    body.cylinder("Steel", (0.45 * s, 2.05 * s, 1.3 * s), (0.45 * s, 2.75 * s, 1.3 * s), 0.07 * s,
                  segments=10)
    body.cylinder("Plastic", (-0.45 * s, 2.05 * s, 1.1 * s), (-0.45 * s, 2.45 * s, 1.1 * s),
                  0.12 * s, segments=12)
    body.cylinder("Plastic", (0.5 * s, 3.15 * s, -1.0 * s), (0.5 * s, 3.2 * s, -1.0 * s), 0.1 * s,
                  segments=12)
    body.cylinder("Beacon", (0.5 * s, 3.2 * s, -1.0 * s), (0.5 * s, 3.36 * s, -1.0 * s), 0.08 * s,
                  segments=12, radius1=0.055 * s)
    for x in (-0.6, 0.6):
        body.box("Plastic", (x * s, 3.05 * s, 0.18 * s), (0.2 * s, 0.14 * s, 0.1 * s),
                 bevel=0.015 * s)
        body.box("Lamp", (x * s, 3.05 * s, 0.235 * s), (0.15 * s, 0.1 * s, 0.015 * s))
        body.box("Plastic", (x * s, 3.05 * s, -1.38 * s), (0.2 * s, 0.14 * s, 0.1 * s),
                 bevel=0.015 * s)
        body.box("Lamp", (x * s, 3.05 * s, -1.435 * s), (0.15 * s, 0.1 * s, 0.015 * s))
    # Ripper: a beam on two links and one shank.
    body.box("DarkSteel", (0, 0.95 * s, -2.05 * s), (1.6 * s, 0.25 * s, 0.3 * s), bevel=0.03 * s)
    body.prism("DarkSteel", [(-2.0 * s, 1.0 * s), (-2.25 * s, 1.05 * s), (-2.4 * s, 0.25 * s),
                             (-2.25 * s, 0.05 * s), (-2.15 * s, 0.3 * s)], "x", -0.07 * s, 0.07 * s)

    # Push frame hinged at the track frames; the blade on its pitch hinge at the front.
    lift = Node("LiftFrame", body, position=(0, 0.55 * s, -0.2 * s))
    for side in (-1, 1):
        x = (track_x + 0.32) * side * s
        lift.box("Paint", (x, 0.0, 1.35 * s), (0.18 * s, 0.22 * s, 2.9 * s), bevel=0.03 * s)
        lift.cylinder("Steel", (x - 0.12 * s, 0, 0), (x + 0.12 * s, 0, 0), 0.09 * s, segments=10)
    blade = Node("Blade", lift, position=(0, -0.15 * s, 2.8 * s))
    # The curved moldboard: an arc of segments across the full width, the cutting edge,
    # end bits, the back stiffeners and the lugs the lift rods pin to.
    width, height = 3.5 * s, 1.2 * s
    arc = []
    for k in range(10):
        a = math.radians(212 - k * 8)
        arc.append((0.95 * s + 0.9 * s * math.cos(a), 0.15 * s + 0.9 * s * math.sin(a)))
    thick = [(z - 0.07 * s, y) for z, y in arc]
    blade.prism("Paint", arc + list(reversed(thick)), "x", -width / 2, width / 2)
    blade.box("Steel", (0, -0.36 * s, 0.2 * s), (width, 0.08 * s, 0.12 * s), euler=(-30, 0, 0))
    for side in (-1, 1):
        blade.prism("Paint", arc + [(-0.2 * s, 0.6 * s), (-0.2 * s, -0.2 * s)], "x",
                    side * width / 2 - (0.05 * s if side > 0 else 0), side * width / 2 +
                    (0.05 * s if side < 0 else 0))
        blade.box("DarkSteel", (side * 0.55 * s, 0.5 * s, -0.15 * s), (0.1 * s, 0.8 * s, 0.2 * s))
    blade.box("DarkSteel", (0, 0.95 * s, -0.05 * s), (width * 0.9, 0.12 * s, 0.14 * s))
    ram_pins = []
    for side in (-1, 1):
        lug = (side * 0.55 * s, 0.85 * s, -0.2 * s)
        blade.box("Paint", lug, (0.16 * s, 0.16 * s, 0.16 * s))
        ram_pins.append(lug)
    for name, side, pin in (("LiftRamL", -1, ram_pins[0]), ("LiftRamR", 1, ram_pins[1])):
        ram(name, body, (side * 0.55 * s, 2.0 * s, 1.4 * s), blade, pin, 0.09 * s, 0.9 * s,
            0.9 * s, up=(1, 0, 0))
    return roots


def build():
    return build_dozer(1.0)
