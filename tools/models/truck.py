"""The road dump truck: chassis and cab, six wheels (a steered front axle and a rear tandem)
and the dump body on its rear hinge with a telescopic tipping cylinder. Wheel nodes have the
axle along x with the rim facing out; DumpBody sits at the hinge the tipping behaviour turns."""
import math

from modelkit import Node, ram


def wheel(name, side, position):
    w = Node(name, position=position)
    out = -1 if side < 0 else 1
    w.cylinder("Rubber", (-0.2, 0, 0), (0.2, 0, 0), 0.5, segments=20)
    for k in range(20):
        a = (k + 0.5) * 2 * math.pi / 20
        w.box("Rubber", (0, 0.5 * math.cos(a), 0.5 * math.sin(a)), (0.36, 0.04, 0.09),
              euler=(-math.degrees(a) + 90, 0, 0))
    w.cylinder("Steel", (out * 0.17, 0, 0), (out * 0.205, 0, 0), 0.3, segments=16)
    w.cylinder("DarkSteel", (out * 0.2, 0, 0), (out * 0.24, 0, 0), 0.12, segments=10)
    for k in range(8):
        a = k * 2 * math.pi / 8
        w.cylinder("Chrome", (out * 0.2, 0.19 * math.cos(a), 0.19 * math.sin(a)),
                   (out * 0.225, 0.19 * math.cos(a), 0.19 * math.sin(a)), 0.02, segments=6)
    return w


def build():
    nodes = []
    chassis = Node("Chassis")
    nodes.append(chassis)
    for x in (-0.45, 0.45):
        chassis.box("DarkSteel", (x, 1.05, -0.3), (0.18, 0.32, 7.4), bevel=0.02)
    for z in (-3.6, -2.4, -1.0, 0.6, 2.0, 3.6):
        chassis.box("DarkSteel", (0, 1.05, z), (0.9, 0.2, 0.12))
    # Cab: body, glass, grille, bumper, lights, beacon, mirrors, visor, steps.
    chassis.box("Paint", (0, 2.2, 3.1), (2.5, 1.95, 1.7), bevel=0.1, segments=2)
    chassis.box("Paint", (0, 1.2, 3.2), (2.3, 0.45, 1.5), bevel=0.06)
    chassis.box("Glass", (0, 2.6, 3.965), (2.2, 0.85, 0.02), euler=(-6, 0, 0))
    for x in (-1.255, 1.255):
        chassis.box("Glass", (x, 2.6, 3.25), (0.02, 0.75, 1.0))
        chassis.box("Plastic", (x * 1.02, 1.95, 3.55), (0.03, 0.04, 0.2))
        chassis.box("DarkSteel", (x * 0.92, 0.72, 3.3), (0.35, 0.05, 0.3))
        chassis.cylinder("Plastic", (x, 2.9, 3.85), (x * 1.22, 2.75, 3.9), 0.018, segments=6)
        chassis.box("Plastic", (x * 1.24, 2.6, 3.9), (0.04, 0.38, 0.18), bevel=0.01)
    chassis.box("Plastic", (0, 3.12, 3.93), (2.3, 0.1, 0.2))
    chassis.box("Plastic", (0, 1.65, 3.96), (1.6, 0.55, 0.04))
    for k in range(5):
        chassis.box("DarkSteel", (0, 1.45 + k * 0.1, 3.985), (1.5, 0.03, 0.02))
    chassis.box("DarkSteel", (0, 0.85, 3.97), (2.5, 0.35, 0.14), bevel=0.03)
    for x in (-0.95, 0.95):
        chassis.box("Plastic", (x, 1.2, 3.97), (0.36, 0.22, 0.06), bevel=0.01)
        chassis.box("Lamp", (x, 1.2, 4.005), (0.3, 0.16, 0.02))
        chassis.box("TailLamp", (x * 1.05, 1.0, -4.02), (0.2, 0.12, 0.04))
    chassis.cylinder("Plastic", (0, 3.175, 3.0), (0, 3.22, 3.0), 0.13, segments=12)
    chassis.cylinder("Beacon", (0, 3.22, 3.0), (0, 3.38, 3.0), 0.1, segments=12, radius1=0.07)
    chassis.cylinder("Steel", (-1.05, 1.0, 0.8), (-1.05, 1.0, 1.8), 0.28, segments=16)
    chassis.cylinder("Steel", (1.1, 1.3, 2.15), (1.1, 3.4, 2.15), 0.07, segments=10)
    chassis.box("DarkSteel", (0, 1.2, -4.0), (2.3, 0.14, 0.1))
    # Mudguards over the wheels.
    for z, length in ((2.6, 1.2), (-1.85, 2.3)):
        for x in (-1.0, 1.0):
            chassis.box("Plastic", (x, 1.18, z), (0.5, 0.05, length), bevel=0.01)
    for name, side, pos in (("WheelFrontLeft", -1, (-1.0, 0.5, 2.6)),
                            ("WheelFrontRight", 1, (1.0, 0.5, 2.6)),
                            ("WheelRearALeft", -1, (-1.0, 0.5, -1.3)),
                            ("WheelRearARight", 1, (1.0, 0.5, -1.3)),
                            ("WheelRearBLeft", -1, (-1.0, 0.5, -2.4)),
                            ("WheelRearBRight", 1, (1.0, 0.5, -2.4))):
        nodes.append(wheel(name, side, pos))

    body = Node("DumpBody", position=(0, 1.35, -3.8))
    nodes.append(body)
    body.box("Paint", (0, 0.05, 2.75), (2.4, 0.1, 5.7))
    for x in (-1.17, 1.17):
        body.box("Paint", (x, 0.7, 2.75), (0.08, 1.3, 5.7))
        body.box("PaintDark", (x * 1.03, 1.37, 2.75), (0.14, 0.1, 5.75), bevel=0.02)
        for z in (0.9, 2.1, 3.3, 4.5):
            body.box("PaintDark", (x * 1.045, 0.7, z), (0.06, 1.25, 0.1))
    body.box("Paint", (0, 0.85, 5.56), (2.4, 1.6, 0.1))
    body.box("Paint", (0, 1.6, 5.95), (2.4, 0.1, 0.8))
    for x in (-0.8, 0, 0.8):
        body.box("PaintDark", (x, 0.85, 5.63), (0.1, 1.5, 0.06))
    body.box("PaintDark", (0, 0.7, -0.06), (2.4, 1.3, 0.08), bevel=0.02)
    for x in (-0.45, 0.45):
        body.box("DarkSteel", (x, -0.06, 2.75), (0.16, 0.14, 5.6))
        body.cylinder("Steel", (x - 0.12, 0, 0), (x + 0.12, 0, 0), 0.07, segments=10)
    body.box("DarkSteel", (0, -0.09, 1.7), (0.5, 0.12, 0.3))
    ram("TipRam", chassis, (0, 0.95, -1.45), body, (0, -0.12, 1.7), 0.12, 0.55, 0.6,
        up=(1, 0, 0), stages=2)
    return nodes
