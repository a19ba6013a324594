"""The explosives charging truck: a two-axle chassis with cab, two emulsion tanks and the
pump unit on the bed, the hose reel and the charging boom at the rear, warning lights and
placards. Wheel nodes have the axle along x with the rim facing out."""
import math

from modelkit import Node, beacon, cab, handrail
from truck import wheel


def build():
    nodes = []
    chassis = Node("Chassis")
    nodes.append(chassis)
    for x in (-0.45, 0.45):
        chassis.box("DarkSteel", (x, 1.05, -0.3), (0.18, 0.32, 7.4), bevel=0.02)
    for z in (-3.6, -2.2, -0.8, 0.6, 2.0, 3.4):
        chassis.box("DarkSteel", (0, 1.05, z), (0.9, 0.2, 0.12))
    # Cab ahead of the bed, bumper, grille, headlights, mirrors.
    chassis.box("Paint", (0, 1.3, 3.15), (2.4, 0.6, 1.6), bevel=0.06)
    cab(chassis, (0, 1.6, 3.15), (2.4, 1.5, 1.5))
    chassis.box("Plastic", (0, 1.3, 3.96), (1.6, 0.45, 0.04))
    for k in range(4):
        chassis.box("DarkSteel", (0, 1.15 + k * 0.1, 3.985), (1.5, 0.03, 0.02))
    chassis.box("DarkSteel", (0, 0.8, 3.97), (2.45, 0.3, 0.14), bevel=0.03)
    for x in (-0.95, 0.95):
        chassis.box("Plastic", (x, 1.15, 3.97), (0.36, 0.2, 0.06), bevel=0.01)
        chassis.box("Lamp", (x, 1.15, 4.005), (0.3, 0.14, 0.02))
        chassis.box("TailLamp", (x * 1.05, 1.0, -4.02), (0.2, 0.12, 0.04))
        chassis.box("DarkSteel", (x * 1.2, 0.75, 3.1), (0.35, 0.05, 0.3))
    beacon(chassis, (-0.7, 3.16, 3.4))
    beacon(chassis, (0.7, 3.16, 3.4))
    chassis.cylinder("Steel", (1.1, 1.3, 2.25), (1.1, 3.3, 2.25), 0.07, segments=10)
    # Bed: deck, two tanks on saddles, the pump and control box, the rear hose reel.
    chassis.box("DarkSteel", (0, 1.28, -0.75), (2.45, 0.14, 6.3), bevel=0.02)
    for x in (-0.6, 0.6):
        for z in (-2.6, -0.2):
            chassis.box("DarkSteel", (x, 1.45, z), (0.9, 0.25, 0.2))
        chassis.cylinder("Steel", (x, 2.15, -3.0), (x, 2.15, 0.3), 0.58, segments=24)
        chassis.cylinder("DarkSteel", (x, 2.15, 0.3), (x, 2.15, 0.36), 0.5, segments=24)
        chassis.cylinder("DarkSteel", (x, 2.15, -3.06), (x, 2.15, -3.0), 0.5, segments=24)
        chassis.cylinder("DarkSteel", (x, 2.72, -1.4), (x, 2.82, -1.4), 0.16, segments=12)
    chassis.box("Paint", (0, 2.0, 1.45), (2.3, 1.3, 1.3), bevel=0.06)
    for k in range(5):
        chassis.box("Plastic", (1.16, 1.7 + k * 0.12, 1.45), (0.02, 0.06, 0.9))
    chassis.box("PaintDark", (-1.16, 2.05, 1.45), (0.04, 0.8, 0.7))
    chassis.box("Plastic", (-1.185, 2.2, 1.3), (0.02, 0.2, 0.3))
    # Warning placards on the tanks' ends and the cab's back.
    for x in (-0.6, 0.6):
        chassis.box("Beacon", (x, 2.15, -3.075), (0.35, 0.35, 0.02), euler=(0, 0, 45))
    chassis.box("Beacon", (0, 2.95, 2.39), (0.4, 0.4, 0.02), euler=(0, 0, 45))
    reel = Node("HoseReel", chassis, position=(0, 1.95, -3.55))
    reel.cylinder("DarkSteel", (-0.7, 0, 0), (-0.6, 0, 0), 0.6, segments=24)
    reel.cylinder("DarkSteel", (0.6, 0, 0), (0.7, 0, 0), 0.6, segments=24)
    reel.cylinder("Rubber", (-0.6, 0, 0), (0.6, 0, 0), 0.45, segments=24)
    reel.cylinder("Steel", (-0.8, 0, 0), (0.8, 0, 0), 0.08, segments=10)
    chassis.box("DarkSteel", (0, 1.6, -3.55), (1.6, 0.5, 0.2))
    # Charging boom folded along the tanks, resting on a post.
    chassis.cylinder("DarkSteel", (0, 2.8, -0.3), (0, 3.0, -0.3), 0.12, segments=10)
    chassis.box("Paint", (0, 3.05, -1.8), (0.22, 0.22, 3.4), bevel=0.03)
    chassis.box("Paint", (0, 3.05, -3.6), (0.12, 0.18, 0.5))
    chassis.cylinder("Rubber", (0.15, 3.05, -3.3), (0.15, 3.05, -0.3), 0.04, segments=8)
    handrail(chassis, [(-1.15, 2.75, -3.0), (-1.15, 2.75, 0.4)], 0.35)
    handrail(chassis, [(1.15, 2.75, -3.0), (1.15, 2.75, 0.4)], 0.35)
    # Mudguards.
    for z in (2.4, -2.0):
        for x in (-1.0, 1.0):
            chassis.box("Plastic", (x, 1.18, z), (0.5, 0.05, 1.2), bevel=0.01)
    for name, side, pos in (("WheelFrontLeft", -1, (-1.0, 0.5, 2.4)),
                            ("WheelFrontRight", 1, (1.0, 0.5, 2.4)),
                            ("WheelRearLeft", -1, (-1.0, 0.5, -2.0)),
                            ("WheelRearRight", 1, (1.0, 0.5, -2.0))):
        nodes.append(wheel(name, side, pos))
    return nodes
