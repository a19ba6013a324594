"""The mixer truck: a three-axle chassis with its cab in front, the drum on its frame (Drum,
turned about its local z, which lies along the drum's axis, rising towards the rear), the
charging hopper over the drum's mouth and the chute at the rear (Chute, its end ChuteEnd is
where the concrete leaves). Water tank and ladder to the hopper."""
import math

from modelkit import Node, handrail
from roadtruck import frame, road_wheel, tail_lamps, truck_cab

DRUM_CENTRE = (0, 2.45, -1.0)
DRUM_TILT = -12  # the mouth at the rear stands higher


def build():
    nodes = []
    chassis = Node("Chassis")
    nodes.append(chassis)
    frame(chassis, -4.3, 3.4)
    truck_cab(chassis, 4.5)
    chassis.box("PaintDark", (0, 1.15, 2.3), (2.4, 0.2, 0.4))
    # Drum cradle: front pedestal with the gearbox, rear rollers.
    chassis.box("DarkSteel", (0, 1.75, 1.9), (1.2, 1.1, 0.35), bevel=0.04)
    chassis.cylinder("DarkSteel", (0, 2.35, 1.75), (0, 2.35, 2.05), 0.35, segments=16)
    for x in (-0.55, 0.55):
        chassis.box("DarkSteel", (x, 2.0, -3.5), (0.18, 1.6, 0.3), bevel=0.02)
        chassis.cylinder("Steel", (x - 0.08, 2.75, -3.5), (x + 0.08, 2.75, -3.5), 0.14,
                         segments=12)
    # Water tank, fenders, fuel tank, tail.
    chassis.cylinder("Steel", (0, 2.05, 2.35), (0, 2.05, 2.1), 0.45, segments=18)
    for z in (3.3, -1.8, -3.2):
        for x in (-1.05, 1.05):
            chassis.box("Plastic", (x, 1.5, z), (0.5, 0.05, 1.2 if z > 0 else 2.6), bevel=0.01)
    chassis.cylinder("Steel", (-1.05, 1.0, 0.9), (-1.05, 1.0, 1.9), 0.28, segments=16)
    tail_lamps(chassis, -4.35)
    # Ladder to the hopper and the platform on top.
    for x in (0.85, 1.15):
        chassis.cylinder("Steel", (x, 0.9, -4.2), (x, 3.6, -3.9), 0.025, segments=6)
    for k in range(8):
        y = 1.0 + k * 0.33
        z = -4.2 + (y - 0.9) / 2.7 * 0.3
        chassis.cylinder("Steel", (0.85, y, z), (1.15, y, z), 0.02, segments=6)
    chassis.box("DarkSteel", (0.7, 3.65, -3.7), (0.9, 0.05, 0.6))
    handrail(chassis, [(0.3, 3.65, -3.95), (1.15, 3.65, -3.95), (1.15, 3.65, -3.45)], 0.8)
    for name, side, pos in (("WheelFL", -1, (-1.05, 0.52, 3.3)),
                            ("WheelFR", 1, (1.05, 0.52, 3.3)),
                            ("WheelRAL", -1, (-1.05, 0.52, -1.8)),
                            ("WheelRAR", 1, (1.05, 0.52, -1.8)),
                            ("WheelRBL", -1, (-1.05, 0.52, -3.2)),
                            ("WheelRBR", 1, (1.05, 0.52, -3.2))):
        nodes.append(road_wheel(name, side, pos))

    # The drum: a body of revolution about local z, front cone, belly, rear cone, mouth, with
    # the spiral ribs on its outside that show it turning.
    drum = Node("Drum", position=DRUM_CENTRE, euler=(DRUM_TILT, 0, 0))
    nodes.append(drum)
    profile = [(2.7, 0.35), (2.35, 0.85), (1.5, 1.12), (0.3, 1.18), (-0.9, 1.1), (-2.0, 0.8),
               (-2.6, 0.5), (-2.9, 0.42)]
    for (z0, r0), (z1, r1) in zip(profile, profile[1:]):
        drum.cylinder("Paint", (0, 0, z0), (0, 0, z1), r0, segments=28, radius1=r1)
    for k in range(24):
        a0 = k * 2 * math.pi / 8
        a1 = (k + 1) * 2 * math.pi / 8
        z0 = 2.2 - k * 0.2
        z1 = 2.2 - (k + 1) * 0.2
        r = 1.12 if -1 < z0 < 1.6 else 0.95
        drum.cylinder("PaintDark", (r * math.cos(a0), r * math.sin(a0), z0),
                      (r * math.cos(a1), r * math.sin(a1), z1), 0.05, segments=6)
    for k in range(2):
        z = 1.4 - k * 2.6
        drum.cylinder("DarkSteel", (0, 0, z), (0, 0, z - 0.15), 1.14 if k == 0 else 1.0,
                      segments=28)
    # Hopper over the mouth and the chute below it.
    chassis.prism("Steel", [(-0.55, 3.85), (0.55, 3.85), (0.3, 3.2), (-0.3, 3.2)], "z", -3.85,
                  -3.25)
    chute = Node("Chute", chassis, position=(0, 2.75, -4.1), euler=(-35, 0, 0))
    chute.prism("Steel", [(-0.3, 0.15), (0.3, 0.15), (0.22, -0.05), (-0.22, -0.05)], "z",
                -1.3, 0)
    chute.box("DarkSteel", (0, 0.02, 0.05), (0.65, 0.06, 0.12))
    Node("ChuteEnd", chute, position=(0, -0.05, -1.35))
    chassis.box("Lamp", (0, 3.1, -4.33), (0.2, 0.1, 0.02))
    return nodes
