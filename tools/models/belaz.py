"""The 130 t haul truck: a ladder frame on two axles (single front tyres, dual rear tyres
3.3 m high), an upper deck over the front wheels with the cab on its left, the radiator
house, a ladder and handrails, and the dump body with its canopy over the cab, hinged at
the rear and raised by two telescopic cylinders. DumpBody sits at the hinge and turns about
its local x (a turn about minus x raises its front)."""
from modelkit import Node, glazed_cab, ram, tyre


def build():
    nodes = []
    chassis = Node("Chassis")
    nodes.append(chassis)
    for x in (-0.9, 0.9):
        chassis.box("DarkSteel", (x, 2.2, -0.2), (0.45, 0.8, 10.4), bevel=0.04)
    for z in (-4.6, -2.3, 0.0, 2.0, 4.2):
        chassis.box("DarkSteel", (0, 2.2, z), (1.8, 0.5, 0.3))
    # Rear axle housing and front suspension struts.
    chassis.cylinder("DarkSteel", (-2.0, 1.65, -2.3), (2.0, 1.65, -2.3), 0.45, segments=16)
    chassis.box("DarkSteel", (0, 1.6, -2.3), (1.6, 1.3, 1.2), bevel=0.1)
    for x in (-1.6, 1.6):
        chassis.cylinder("Steel", (x, 1.7, 3.0), (x * 0.8, 3.4, 3.0), 0.2, segments=12)
    # Upper deck over the front wheels, its rail and the diagonal ladder.
    chassis.box("DarkSteel", (0, 3.55, 4.35), (6.8, 0.15, 2.6))
    chassis.box("Paint", (0, 3.35, 5.55), (6.8, 0.35, 0.25), bevel=0.03)
    for x in (-3.3, -1.0, 1.0, 3.3):
        chassis.cylinder("Paint", (x, 3.62, 5.6), (x, 4.6, 5.6), 0.035, segments=6)
    chassis.cylinder("Paint", (-3.3, 4.6, 5.6), (3.3, 4.6, 5.6), 0.035, segments=6)
    for x in (-3.35, 3.35):
        chassis.cylinder("Paint", (x, 3.62, 3.1), (x, 4.6, 3.1), 0.035, segments=6)
        chassis.cylinder("Paint", (x, 4.6, 3.1), (x, 4.6, 5.6), 0.035, segments=6)
    for k in range(8):
        t = k / 7.0
        chassis.box("DarkSteel", (1.2 - 2.2 * t * 0 + 0.0, 0.5 + t * 3.0, 5.9 - t * 0.3),
                    (0.9, 0.05, 0.28))
    for x in (0.75, 1.65):
        chassis.cylinder("Paint", (x, 0.4, 5.95), (x, 4.6, 5.6), 0.03, segments=6)
    # Radiator house with its grille, bumper and headlamps, the engine behind it.
    chassis.box("Paint", (0.6, 2.75, 4.5), (3.0, 1.45, 2.0), bevel=0.08)
    chassis.box("Paint", (0.6, 3.2, 2.3), (2.2, 1.6, 2.6), bevel=0.1)
    for k in range(8):
        chassis.box("Plastic", (0.6, 2.2 + k * 0.16, 5.51), (2.6, 0.08, 0.02))
    chassis.box("DarkSteel", (0, 1.6, 5.75), (5.0, 0.6, 0.3), bevel=0.05)
    for x in (-1.8, -1.2, 1.2, 1.8):
        chassis.box("Plastic", (x, 1.65, 5.92), (0.38, 0.28, 0.06), bevel=0.02)
        chassis.box("Lamp", (x, 1.65, 5.96), (0.3, 0.2, 0.02))
    for x in (-2.9, 2.9):
        chassis.box("Plastic", (x, 3.9, 5.5), (0.3, 0.22, 0.12), bevel=0.02)
        chassis.box("Lamp", (x, 3.9, 5.565), (0.24, 0.16, 0.015))
        chassis.box("TailLamp", (x * 0.55, 2.3, -5.45), (0.3, 0.15, 0.05))
    chassis.cylinder("DarkSteel", (2.2, 3.6, 3.3), (2.2, 4.8, 3.3), 0.14, segments=10)
    # Fenders over the front tyres.
    for x in (-2.6, 2.6):
        chassis.box("Paint", (x, 3.45, 3.0), (1.2, 0.08, 3.2), bevel=0.03)
    glazed_cab(chassis, (-2.1, 3.62, 4.4), (1.9, 1.85, 2.0))

    for name, side, pos in (("WheelFrontLeft", -1, (-2.6, 1.65, 3.0)),
                            ("WheelFrontRight", 1, (2.6, 1.65, 3.0))):
        nodes.append(tyre(name, side, pos, 1.65, 0.9, 0.95, lugs=30))
    for name, side, x in (("WheelRearLeft", -1, -2.5), ("WheelRearRight", 1, 2.5)):
        w = Node(name, position=(x, 1.65, -2.3))
        nodes.append(w)
        tyre(name + "Outer", side, (side * 0.48, 0, 0), 1.65, 0.9, 0.95, lugs=30, parent=w)
        tyre(name + "Inner", -side, (-side * 0.48, 0, 0), 1.65, 0.9, 0.95, lugs=30, parent=w)

    body = Node("DumpBody", position=(0, 2.75, -4.4))
    nodes.append(body)
    # Floor rising to the tail, sides with ribs, the front wall and the canopy over the cab.
    body.prism("Paint", [(-1.2, 1.1), (-0.6, 0.15), (0.5, 0.0), (8.4, 0.0), (8.4, 0.3),
                         (0.5, 0.3), (-0.5, 0.45), (-1.05, 1.25)], "x", -3.3, 3.3)
    for x in (-3.35, 3.25):
        body.prism("Paint", [(-1.2, 1.1), (-0.6, 0.15), (8.4, 0.15), (8.4, 3.0), (-0.2, 2.6),
                             (-1.2, 1.9)], "x", x, x + 0.1)
        for z in (0.8, 2.4, 4.0, 5.6, 7.2):
            body.box("PaintDark", (x * 1.03 + 0.05, 1.5, z), (0.1, 2.6, 0.25))
        body.box("PaintDark", (x * 1.03 + 0.05, 2.75, 4.0), (0.16, 0.2, 8.6))
    body.box("Paint", (0, 1.6, 8.4), (6.8, 3.0, 0.15))
    body.box("Paint", (0, 3.0, 9.3), (7.0, 0.15, 1.9))
    for x in (-2.5, -1.0, 0.5, 2.0):
        body.box("PaintDark", (x, 1.6, 8.52), (0.22, 2.8, 0.12))
        body.box("PaintDark", (x, 2.9, 9.3), (0.2, 0.12, 1.8))
    for x in (-1.3, 1.3):
        body.box("DarkSteel", (x, -0.1, 4.0), (0.4, 0.25, 8.2))
        body.cylinder("Steel", (x - 0.3, 0, 0), (x + 0.3, 0, 0), 0.18, segments=12)
        body.box("DarkSteel", (x, -0.2, 3.2), (0.45, 0.35, 0.5))
    for name, x in (("TipRamL", -1.3), ("TipRamR", 1.3)):
        ram(name, chassis, (x, 1.4, -0.6), body, (x, -0.3, 3.2), 0.2, 1.0, 0.9,
            up=(1, 0, 0), stages=3)
    return nodes
