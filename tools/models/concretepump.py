"""The truck-mounted concrete pump: a four-axle chassis with the cab in front, the turret
(Tower, turned about y) behind the cab with the four boom sections folded in a Z over the
truck. Each section hinges about its local x at its root and lies along its local -z when
folded (Boom1 points back from the turret, each further one is turned round to lie back
over the one before); a positive turn unfolds it upwards. BoomEnd at the last section's tip
is where the end hose lets the concrete out. Four outriggers (OutriggerFL ... RR) swing out
from the chassis about their hinges' vertical axes, and their jacks (OutriggerFLJack ...)
slide down to the ground; the hopper and the pump cylinders sit at the rear."""
from modelkit import Node, handrail, ram
from roadtruck import frame, road_wheel, tail_lamps, truck_cab

TOWER = (0, 2.35, 2.9)
LENGTHS = (9.6, 9.0, 9.0, 8.4)  # 36 m of boom


def section(name, parent, position, length, height, width, flip):
    s = Node(name, parent, position=position, euler=(0, 180 if flip else 0, 0))
    s.cylinder("Steel", (-width / 2 - 0.06, 0, 0), (width / 2 + 0.06, 0, 0), height * 0.35,
               segments=12)
    s.box("Paint", (0, 0, -length / 2), (width, height, length), bevel=0.04)
    s.box("PaintDark", (0, height / 2 + 0.005, -length / 2), (width * 0.5, 0.02, length * 0.9))
    # The delivery pipe along the section's side, with its clamps.
    s.cylinder("DarkSteel", (width / 2 + 0.1, 0, -0.3), (width / 2 + 0.1, 0, -length + 0.3),
               0.07, segments=10)
    for k in range(4):
        z = -0.6 - k * (length - 1.2) / 3
        s.box("Steel", (width / 2 + 0.05, 0, z), (0.12, 0.18, 0.1))
    return s


def build():
    nodes = []
    chassis = Node("Chassis")
    nodes.append(chassis)
    frame(chassis, -6.0, 4.7)
    truck_cab(chassis, 6.0)
    chassis.box("PaintDark", (0, 1.3, -0.6), (2.5, 0.2, 10.4), bevel=0.03)  # deck
    # Turret pedestal, hopper and pump at the rear, water tank, toolboxes.
    chassis.cylinder("DarkSteel", (0, 1.4, TOWER[2]), (0, TOWER[1], TOWER[2]), 0.7, segments=20)
    chassis.prism("Steel", [(-0.9, 2.2), (0.9, 2.2), (0.5, 1.4), (-0.5, 1.4)], "z", -6.1, -5.1)
    for x in (-0.35, 0.35):
        chassis.cylinder("Chrome", (x, 1.7, -4.9), (x, 1.7, -1.6), 0.16, segments=14)
        chassis.cylinder("Steel", (x, 1.7, -4.9), (x, 1.7, -3.9), 0.22, segments=14)
    chassis.box("Steel", (0, 1.95, 0.2), (1.6, 0.9, 1.6), bevel=0.06)  # water tank
    for x in (-1.05, 1.05):
        chassis.box("PaintDark", (x, 1.0, 0.6), (0.4, 0.5, 1.6), bevel=0.03)
    tail_lamps(chassis, -6.05)
    handrail(chassis, [(1.2, 1.4, -5.0), (1.2, 1.4, -1.0)], 0.9)
    # Outriggers stowed along the frame; each is a beam on its hinge with a jack sleeve at
    # its end, and the jack (rod and pad, node <name>Jack) slides down out of the sleeve.
    for name, x, z in (("OutriggerFL", -1, 4.0), ("OutriggerFR", 1, 4.0),
                       ("OutriggerRL", -1, -3.6), ("OutriggerRR", 1, -3.6)):
        o = Node(name, chassis, position=(x * 1.05, 1.15, z), euler=(0, 0, 0))
        end = -1.7 if z > 0 else 1.7
        o.box("Paint", (0, 0, -0.9 if z > 0 else 0.9), (0.3, 0.3, 1.8), bevel=0.03)
        o.cylinder("PaintDark", (x * 0.05, 0.15, end), (x * 0.05, -0.3, end), 0.13, segments=12)
        jack = Node(name + "Jack", o, position=(x * 0.05, 0, end))
        jack.cylinder("Chrome", (0, 0.1, 0), (0, -0.5, 0), 0.09, segments=10)
        jack.cylinder("DarkSteel", (0, -0.5, 0), (0, -0.58, 0), 0.25, segments=14)
    for name, side, pos in (("WheelFAL", -1, (-1.05, 0.52, 4.6)),
                            ("WheelFAR", 1, (1.05, 0.52, 4.6)),
                            ("WheelFBL", -1, (-1.05, 0.52, 3.2)),
                            ("WheelFBR", 1, (1.05, 0.52, 3.2)),
                            ("WheelRAL", -1, (-1.05, 0.52, -2.4)),
                            ("WheelRAR", 1, (1.05, 0.52, -2.4)),
                            ("WheelRBL", -1, (-1.05, 0.52, -3.8)),
                            ("WheelRBR", 1, (1.05, 0.52, -3.8))):
        nodes.append(road_wheel(name, side, pos))

    tower = Node("Tower", position=TOWER)
    nodes.append(tower)
    tower.cylinder("DarkSteel", (0, 0, 0), (0, 0.3, 0), 0.85, segments=24)
    tower.box("Paint", (0, 0.7, 0), (1.3, 0.9, 1.3), bevel=0.06)
    for x in (-0.45, 0.45):
        tower.box("Paint", (x, 1.25, 0.1), (0.14, 0.6, 0.9))
    tower.box("Plastic", (0.7, 0.8, 0.4), (0.1, 0.4, 0.3))  # control box
    boom1 = section("Boom1", tower, (0, 1.35, 0.2), LENGTHS[0], 0.6, 0.5, False)
    boom2 = section("Boom2", boom1, (0, 0.55, -LENGTHS[0]), LENGTHS[1], 0.5, 0.42, True)
    boom3 = section("Boom3", boom2, (0, 0.45, -LENGTHS[1]), LENGTHS[2], 0.42, 0.36, True)
    boom4 = section("Boom4", boom3, (0, 0.4, -LENGTHS[2]), LENGTHS[3], 0.34, 0.3, True)
    # The end hose hangs from the tip.
    boom4.cylinder("Rubber", (0, -0.1, -LENGTHS[3]), (0, -2.6, -LENGTHS[3] - 0.1), 0.08,
                   segments=10)
    Node("BoomEnd", boom4, position=(0, -2.7, -LENGTHS[3] - 0.1))
    boom4.box("Lamp", (0, 0.2, -LENGTHS[3] + 0.3), (0.16, 0.08, 0.02))
    ram("Boom1Ram", tower, (0, 0.5, -0.5), boom1, (0, -0.3, -2.0), 0.13, 1.3, 1.2)
    return nodes
