"""The 6x6 flatbed truck: a forward cab with glass, mirrors, lights and beacon, a ladder
frame, a steel-floored flatbed with a headboard, side stakes and a low tail lip, and six
wheels (a steered front axle and a driven rear tandem). Wheel nodes have the axle along x
with the rim facing out. The cargo itself is authored in the vehicle's template."""
from modelkit import Node, beacon, handrail, tyre

BED_Y = 1.32  # top of the bed floor
BED_FRONT = 1.75
BED_BACK = -4.45


def build():
    nodes = []
    chassis = Node("Chassis")
    nodes.append(chassis)
    # Ladder frame with cross members.
    for x in (-0.48, 0.48):
        chassis.box("DarkSteel", (x, 0.98, -0.2), (0.2, 0.34, 8.4), bevel=0.02)
    for z in (-4.2, -3.0, -1.6, -0.2, 1.2, 2.6, 3.9):
        chassis.box("DarkSteel", (0, 0.98, z), (0.96, 0.2, 0.12))
    # Cab: body, roof deflector, glass all round, grille, bumper, lamps, mirrors, steps.
    chassis.box("Paint", (0, 2.25, 3.55), (2.5, 2.0, 1.8), bevel=0.12, segments=2)
    chassis.box("Paint", (0, 1.25, 3.75), (2.4, 0.5, 1.4), bevel=0.06)
    chassis.box("PaintDark", (0, 3.35, 3.25), (2.3, 0.25, 1.1), bevel=0.08)
    chassis.box("Glass", (0, 2.7, 4.465), (2.2, 0.85, 0.02), euler=(-5, 0, 0))
    chassis.box("Glass", (0, 2.75, 2.645), (1.6, 0.5, 0.02))
    for x in (-1.255, 1.255):
        chassis.box("Glass", (x, 2.65, 3.7), (0.02, 0.8, 1.1))
        chassis.box("Plastic", (x * 1.02, 1.95, 3.95), (0.03, 0.04, 0.22))
        for k in range(2):
            chassis.box("DarkSteel", (x * 0.93, 0.78 - k * 0.3, 3.7), (0.36, 0.05, 0.32))
        chassis.cylinder("Plastic", (x, 3.0, 4.35), (x * 1.24, 2.85, 4.4), 0.018, segments=6)
        chassis.box("Plastic", (x * 1.26, 2.65, 4.4), (0.04, 0.4, 0.2), bevel=0.01)
        chassis.box("Lamp", (x * 0.8, 1.22, 4.47), (0.32, 0.16, 0.02))
        chassis.box("Plastic", (x * 0.8, 1.22, 4.45), (0.38, 0.22, 0.04), bevel=0.01)
        chassis.box("Lamp", (x * 0.55, 3.5, 3.78), (0.18, 0.08, 0.02))
        chassis.box("TailLamp", (x * 1.0, 1.05, BED_BACK - 0.04), (0.22, 0.12, 0.04))
    chassis.box("Plastic", (0, 1.75, 4.46), (1.7, 0.5, 0.04))
    for k in range(5):
        chassis.box("DarkSteel", (0, 1.55 + k * 0.09, 4.485), (1.6, 0.03, 0.02))
    chassis.box("DarkSteel", (0, 0.85, 4.5), (2.5, 0.32, 0.16), bevel=0.03)
    beacon(chassis, (0, 3.48, 3.0))
    # Fuel tank, air tanks, exhaust stack behind the cab.
    chassis.cylinder("Steel", (-1.05, 1.05, 0.9), (-1.05, 1.05, 2.1), 0.3, segments=16)
    chassis.cylinder("Steel", (1.05, 0.95, 1.2), (1.05, 0.95, 2.0), 0.18, segments=12)
    chassis.cylinder("DarkSteel", (1.0, 1.3, 2.5), (1.0, 3.6, 2.5), 0.07, segments=10)
    # Flatbed: floor planks, side rails, headboard with a mesh, stakes and rear bolsters.
    length = BED_FRONT - BED_BACK
    mid = (BED_FRONT + BED_BACK) / 2
    chassis.box("DarkSteel", (0, BED_Y - 0.08, mid), (2.5, 0.16, length))
    for k in range(9):
        chassis.box("Steel", (-1.1 + k * 0.275, BED_Y - 0.005, mid), (0.25, 0.01, length - 0.04))
    for x in (-1.22, 1.22):
        chassis.box("Paint", (x, BED_Y - 0.1, mid), (0.08, 0.22, length))
        for z in (BED_FRONT - 0.5, mid + 1.0, mid - 1.0, BED_BACK + 0.35):
            chassis.box("DarkSteel", (x, BED_Y + 0.3, z), (0.07, 0.6, 0.07))
    chassis.box("Paint", (0, BED_Y + 0.15, BED_BACK + 0.06), (2.4, 0.3, 0.1), bevel=0.01)
    chassis.box("Paint", (0, BED_Y + 0.8, BED_FRONT - 0.05), (2.5, 0.1, 0.1))
    chassis.box("Paint", (0, BED_Y + 0.05, BED_FRONT - 0.05), (2.5, 0.1, 0.1))
    for k in range(7):
        x = -1.2 + k * 0.4
        chassis.box("Paint", (x, BED_Y + 0.4, BED_FRONT - 0.05), (0.06, 0.8, 0.08))
    handrail(chassis, [(-1.0, 3.35, 2.8), (1.0, 3.35, 2.8)], 0.15, radius=0.02)
    # Mudguards over the wheels.
    for z, length in ((3.0, 1.2), (-2.25, 2.5)):
        for x in (-1.02, 1.02):
            chassis.box("Plastic", (x, 1.14 if z > 0 else BED_Y - 0.22, z), (0.5, 0.05, length),
                        bevel=0.01)
    for name, side, pos in (("WheelFrontLeft", -1, (-1.02, 0.55, 3.0)),
                            ("WheelFrontRight", 1, (1.02, 0.55, 3.0)),
                            ("WheelRearALeft", -1, (-1.02, 0.55, -1.65)),
                            ("WheelRearARight", 1, (1.02, 0.55, -1.65)),
                            ("WheelRearBLeft", -1, (-1.02, 0.55, -2.85)),
                            ("WheelRearBRight", 1, (1.02, 0.55, -2.85))):
        nodes.append(tyre(name, side, pos, 0.55, 0.42, 0.32, lugs=18))
    return nodes
