"""The wheel loader: a rear frame with engine hood, counterweight and cab, a front frame on
four large lugged tyres, the lifting arm pinned on the front frame and the bucket pinned at
the arm's nose, with two lift cylinders and a tilt cylinder. The Arm node turns about its
local x at its pin (a positive turn about minus x lifts it), the Bucket node the same way at
its pin; the bucket is level with the arm lowered."""
from modelkit import Node, glazed_cab, ram, tyre


def build():
    nodes = []
    frame = Node("Frame")
    nodes.append(frame)
    # Rear frame: engine hood, grille, counterweight, exhaust and air intake.
    frame.box("DarkSteel", (0, 1.0, -1.6), (1.3, 0.5, 4.4), bevel=0.05)
    frame.box("Paint", (0, 1.75, -2.7), (2.1, 1.2, 2.4), bevel=0.12, segments=2)
    frame.box("Paint", (0, 1.3, -3.95), (2.4, 1.4, 0.5), bevel=0.15, segments=2)
    for k in range(6):
        frame.box("Plastic", (0, 1.2 + k * 0.14, -4.205), (1.5, 0.06, 0.02))
    for x in (-1, 1):
        frame.box("TailLamp", (x * 0.95, 1.85, -4.2), (0.18, 0.1, 0.03))
        frame.box("Plastic", (x * 1.06, 1.8, -2.7), (0.02, 0.6, 1.8))
        for k in range(4):
            frame.box("DarkSteel", (x * 1.07, 1.55 + k * 0.13, -2.7), (0.02, 0.05, 1.6))
    frame.cylinder("DarkSteel", (0.6, 2.35, -2.2), (0.6, 3.0, -2.2), 0.08, segments=10)
    frame.cylinder("Plastic", (-0.6, 2.35, -2.0), (-0.6, 2.8, -2.0), 0.12, segments=10)
    # Handrails along the hood.
    for x in (-1, 1):
        for z in (-3.6, -2.7, -1.8):
            frame.cylinder("Paint", (x * 1.0, 2.35, z), (x * 1.0, 2.75, z), 0.022, segments=6)
        frame.cylinder("Paint", (x * 1.0, 2.75, -3.6), (x * 1.0, 2.75, -1.8), 0.022, segments=6)
    # Fenders over the tyres and the articulation.
    for z in (-1.65, 1.65):
        for x in (-1, 1):
            frame.box("Paint", (x * 1.05, 1.72, z), (0.75, 0.06, 1.9), bevel=0.02)
    frame.cylinder("DarkSteel", (0, 0.7, -0.1), (0, 1.4, -0.1), 0.3, segments=16)
    # Front frame: the tower holding the arm pins, lamps on its top.
    frame.box("DarkSteel", (0, 0.95, 1.2), (1.1, 0.5, 2.4), bevel=0.05)
    for x in (-0.62, 0.62):
        frame.prism("Paint", [(0.1, 0.8), (1.1, 0.8), (1.0, 2.3), (0.45, 2.3)], "x", x - 0.07,
                    x + 0.07)
    frame.box("Paint", (0, 1.5, 0.75), (1.1, 0.6, 0.3), bevel=0.03)
    for x in (-0.5, 0.5):
        frame.box("Plastic", (x, 2.4, 0.55), (0.2, 0.16, 0.14), bevel=0.015)
        frame.box("Lamp", (x, 2.4, 0.625), (0.16, 0.12, 0.015))
    glazed_cab(frame, (0, 1.9, -0.45), (1.7, 1.65, 1.6))
    for name, side, pos in (("WheelFrontLeft", -1, (-1.05, 0.8, 1.65)),
                            ("WheelFrontRight", 1, (1.05, 0.8, 1.65)),
                            ("WheelRearLeft", -1, (-1.05, 0.8, -1.65)),
                            ("WheelRearRight", 1, (1.05, 0.8, -1.65))):
        nodes.append(tyre(name, side, pos, 0.8, 0.6, 0.45))

    # The lifting arm: two beams joined by a cross tube, pinned on the front frame.
    arm = Node("Arm", frame, position=(0, 2.2, 0.75))
    for x in (-0.62, 0.62):
        arm.prism("Paint", [(-0.2, 0.18), (0.2, -0.18), (1.3, -0.8), (2.7, -1.5), (2.75, -1.8),
                            (2.45, -1.75), (1.2, -1.1), (0.1, -0.35), (-0.25, -0.05)], "x",
                  x - 0.08, x + 0.08)
        arm.cylinder("Steel", (x - 0.12, 0, 0), (x + 0.12, 0, 0), 0.1, segments=10)
    arm.cylinder("Paint", (-0.62, -0.9, 1.45), (0.62, -0.9, 1.45), 0.14, segments=12)
    arm.box("Paint", (0, -0.6, 1.3), (0.35, 0.5, 0.3), bevel=0.04)

    bucket = Node("Bucket", arm, position=(0, -1.65, 2.6))
    profile = [(-0.15, 0.75), (-0.3, 0.25), (-0.2, -0.35), (0.2, -0.6), (1.1, -0.62),
               (1.45, -0.55), (1.35, -0.48), (0.25, -0.47), (-0.07, -0.28), (-0.16, 0.25),
               (-0.03, 0.7)]
    bucket.prism("Paint", profile, "x", -1.4, 1.4)
    side = [(-0.15, 0.75), (-0.3, 0.25), (-0.2, -0.35), (0.2, -0.6), (1.45, -0.55),
            (0.6, 0.2), (0.05, 0.75)]
    for x in (-1.44, 1.4):
        bucket.prism("PaintDark", side, "x", x, x + 0.04)
    bucket.box("Steel", (0, -0.56, 1.45), (2.8, 0.06, 0.18))
    for k in range(9):
        x = -1.2 + k * 0.3
        bucket.prism("Steel", [(1.4, -0.58), (1.7, -0.57), (1.4, -0.5)], "x", x - 0.05, x + 0.05)
    for x in (-0.62, 0.62):
        bucket.box("DarkSteel", (x, 0.0, -0.15), (0.1, 0.4, 0.25))
    bucket.cylinder("Steel", (-0.75, 0, 0), (0.75, 0, 0), 0.08, segments=10)
    bucket.box("DarkSteel", (0, 0.6, -0.12), (0.3, 0.25, 0.2))

    for name, x in (("LiftRamL", -0.38), ("LiftRamR", 0.38)):
        ram(name, frame, (x, 0.95, 1.55), arm, (x, -0.7, 1.4), 0.1, 1.1, 1.1, up=(1, 0, 0))
    ram("TiltRam", arm, (0, -0.45, 1.15), bucket, (0, 0.62, -0.12), 0.11, 0.9, 0.9,
        up=(1, 0, 0))
    return nodes
