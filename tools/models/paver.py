"""The asphalt paver: a crawler undercarriage, the receiving hopper at the front with its
wings, the tractor body with the engine hood, the operator's platform with its seat, console
and canopy, and at the rear the screed on its two tow arms (ScreedArm, hinged about its
local x at the tow point; its local +z points back, so a positive turn lowers the screed
onto the road). The auger runs across in front of the screed."""
from modelkit import Node, beacon, belt, crawler, handrail

TOW = (0, 1.2, -1.3)


def build():
    nodes = []
    body = Node("Body")
    nodes.append(body)
    for side in (-1, 1):
        track = Node("Track" + ("Left" if side < 0 else "Right"), body,
                     position=(side * 1.05, 0, 0.3))
        crawler(track, 0, 1.45, 0.32, 0.45, 5)
        belt(track, 1.45, 0.34, 0.45, 34)
    # Hopper with its side wings and push rollers in front.
    body.box("Paint", (0, 1.0, 2.35), (2.6, 0.15, 1.8))
    for side in (-1, 1):
        body.prism("Paint", [(1.45, 1.0), (3.25, 1.0), (3.25, 1.75), (1.45, 1.9)], "x",
                   side * 1.25 - 0.04, side * 1.25 + 0.04)
    body.box("PaintDark", (0, 1.45, 3.25), (2.6, 0.8, 0.08))
    for x in (-0.9, 0.9):
        body.cylinder("DarkSteel", (x - 0.2, 0.55, 3.35), (x + 0.2, 0.55, 3.35), 0.14, segments=12)
    # Tractor body and engine hood, exhaust.
    body.box("Paint", (0, 1.25, 0.45), (2.4, 1.3, 1.9), bevel=0.08)
    body.box("PaintDark", (0, 1.95, 0.45), (2.2, 0.15, 1.7), bevel=0.04)
    body.cylinder("DarkSteel", (0.8, 2.0, 0.9), (0.8, 2.6, 0.9), 0.07, segments=10)
    for x in (-1.05, 1.05):
        body.box("Plastic", (x, 1.4, 1.4), (0.2, 0.5, 0.05))  # side grilles
    # Operator's platform: deck, seat, console, canopy on four posts with lamps and beacon.
    body.box("DarkSteel", (0, 1.95, -0.9), (2.8, 0.1, 1.4))
    body.box("Plastic", (-0.5, 2.35, -0.9), (0.55, 0.6, 0.55), bevel=0.05)
    body.box("Plastic", (-0.5, 2.7, -1.15), (0.55, 0.5, 0.1), bevel=0.03)
    body.box("Paint", (0.35, 2.35, -0.55), (0.8, 0.75, 0.35), bevel=0.04)
    body.box("Glass", (0.35, 2.75, -0.56), (0.6, 0.25, 0.02), euler=(-30, 0, 0))
    for x in (-1.2, 1.2):
        for z in (-0.3, -1.5):
            body.cylinder("Steel", (x, 2.0, z), (x, 3.55, z), 0.04, segments=8)
    body.box("Paint", (0, 3.6, -0.9), (2.7, 0.1, 1.6), bevel=0.03)
    body.box("Glass", (0, 3.2, -0.28), (2.3, 0.6, 0.02))
    for x in (-1.1, 1.1):
        body.box("Plastic", (x, 3.72, -0.2), (0.2, 0.14, 0.12), bevel=0.015)
        body.box("Lamp", (x, 3.72, -0.135), (0.16, 0.1, 0.015))
        body.box("Plastic", (x, 3.72, -1.6), (0.2, 0.14, 0.12), bevel=0.015)
        body.box("Lamp", (x, 3.72, -1.665), (0.16, 0.1, 0.015))
    beacon(body, (0, 3.65, -0.9))
    handrail(body, [(-1.38, 2.0, -0.3), (-1.38, 2.0, -1.55), (1.38, 2.0, -1.55),
                    (1.38, 2.0, -0.3)], 0.9)
    # Auger across the rear, in front of the screed.
    body.cylinder("Steel", (-1.4, 0.35, -1.45), (1.4, 0.35, -1.45), 0.06, segments=10)
    for k in range(14):
        x = -1.3 + k * 0.2
        body.cylinder("DarkSteel", (x, 0.35, -1.45), (x + 0.1, 0.35, -1.45), 0.22, segments=12)
    body.box("PaintDark", (0, 0.8, -1.45), (3.0, 0.06, 0.5))

    # The screed on its tow arms.
    arm = Node("ScreedArm", body, position=TOW, euler=(0, 180, 0))
    for x in (-1.3, 1.3):
        arm.box("Paint", (x, -0.25, 0.8), (0.12, 0.25, 1.9), bevel=0.02, euler=(-16, 0, 0))
    arm.box("Paint", (0, -0.85, 1.6), (3.0, 0.55, 0.7), bevel=0.05)
    arm.box("DarkSteel", (0, -1.05, 1.6), (3.0, 0.12, 0.75))
    arm.box("PaintDark", (0, -0.45, 1.8), (3.0, 0.3, 0.25))
    handrail(arm, [(-1.4, -0.58, 2.0), (1.4, -0.58, 2.0)], 0.7)
    arm.box("TailLamp", (-1.35, -0.5, 1.96), (0.14, 0.1, 0.02))
    arm.box("TailLamp", (1.35, -0.5, 1.96), (0.14, 0.1, 0.02))
    Node("ScreedEdge", arm, position=(0, -1.1, 1.6))
    return nodes
