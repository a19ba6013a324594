"""The tandem road roller: a front and a rear steel drum, each in its yoke, the centre frame
with the engine and water tanks, the operator's platform under a canopy with beacon and
lamps. FrontRollDevice (the front yoke) turns about its local y for steering; FrontRoll and
RearRoll (the drums) roll about their local x."""
import math

from modelkit import Node


def drum(node):
    node.cylinder("Steel", (-0.85, 0, 0), (0.85, 0, 0), 0.6, segments=48)
    for x in (-0.86, 0.86):
        node.cylinder("DarkSteel", (x * 0.98, 0, 0), (x, 0, 0), 0.5, segments=24)
    # Rivets round the ends so that a rolling drum shows it rolls.
    for k in range(16):
        a = k * 2 * math.pi / 16
        for x in (-0.87, 0.87):
            node.box("Paint", (x, 0.35 * math.cos(a), 0.35 * math.sin(a)), (0.03, 0.09, 0.09))
    node.cylinder("DarkSteel", (-0.95, 0, 0), (0.95, 0, 0), 0.1, segments=10)


def yoke(node, facing):
    for x in (-1, 1):
        node.prism("Paint", [(-0.45, 0.0), (0.45, 0.0), (0.3, 0.75), (-0.3, 0.75)], "x",
                   x * 0.96 - 0.05, x * 0.96 + 0.05)
    node.box("Paint", (0, 0.8, 0), (2.02, 0.12, 0.9), bevel=0.03)
    node.box("DarkSteel", (0, 0.55, -facing * 0.62), (1.8, 0.08, 0.08))
    # Scraper bar against the drum, the vibration motor and its hoses on the yoke's side.
    node.box("DarkSteel", (0, 0.15, facing * 0.66), (1.7, 0.05, 0.12), euler=(facing * 30, 0, 0))
    for x in (-1, 1):
        node.cylinder("DarkSteel", (x * 1.0, 0, 0), (x * 1.12, 0, 0), 0.2, segments=16)
        node.cylinder("Plastic", (x * 1.08, 0.15, -facing * 0.05), (x * 1.05, 0.78, -facing * 0.3),
                      0.025, segments=6)


def build():
    nodes = []
    frame = Node("Frame")
    nodes.append(frame)
    frame.box("Paint", (0, 1.05, 0), (1.55, 0.75, 1.6), bevel=0.08, segments=2)
    frame.box("Paint", (0, 1.55, -0.35), (1.5, 0.35, 0.9), bevel=0.08)
    for k in range(6):
        frame.box("Plastic", (0.776, 1.0 + k * 0.09, 0), (0.02, 0.04, 1.2))
        frame.box("Plastic", (-0.776, 1.0 + k * 0.09, 0), (0.02, 0.04, 1.2))
    frame.cylinder("DarkSteel", (0.5, 1.7, -0.6), (0.5, 2.1, -0.6), 0.05, segments=8)
    # Operator platform: seat, steering column and wheel, canopy on four posts.
    frame.box("DarkSteel", (0, 1.45, 0.45), (1.7, 0.06, 0.8))
    frame.box("Plastic", (0, 1.75, 0.3), (0.5, 0.12, 0.45), bevel=0.04)
    frame.box("Plastic", (0, 2.05, 0.1), (0.5, 0.5, 0.1), bevel=0.04)
    frame.cylinder("DarkSteel", (0, 1.5, 0.75), (0, 2.0, 0.62), 0.04, segments=8)
    frame.cylinder("Plastic", (0, 2.0, 0.62), (0, 2.04, 0.6), 0.18, segments=16)
    for x in (-0.78, 0.78):
        for z in (-0.35, 0.8):
            frame.cylinder("Paint", (x, 1.45, z), (x, 2.85, z), 0.04, segments=8)
        frame.cylinder("Chrome", (x, 1.75, 0.8), (x, 1.75, 0.0), 0.02, segments=6)
    frame.box("Paint", (0, 2.9, 0.22), (1.75, 0.1, 1.45), bevel=0.03)
    frame.box("Glass", (0, 2.45, 0.82), (1.45, 0.7, 0.02))
    frame.cylinder("Plastic", (0, 2.95, 0.0), (0, 3.0, 0.0), 0.1, segments=12)
    frame.cylinder("Beacon", (0, 3.0, 0.0), (0, 3.14, 0.0), 0.08, segments=12, radius1=0.055)
    for x in (-0.6, 0.6):
        for z, lamp in ((0.95, "Lamp"), (-0.52, "TailLamp")):
            frame.box("Plastic", (x, 2.85, z), (0.16, 0.12, 0.1), bevel=0.015)
            frame.box(lamp, (x, 2.85, z + (0.055 if z > 0 else -0.055)), (0.12, 0.08, 0.015))
        frame.cylinder("Plastic", (x * 1.3, 2.6, 0.82), (x * 1.55, 2.5, 0.9), 0.015, segments=6)
        frame.box("Plastic", (x * 1.58, 2.5, 0.9), (0.03, 0.22, 0.14), bevel=0.01)
    # Articulation heads front and rear, holding the yokes.
    frame.box("DarkSteel", (0, 0.9, 0.95), (0.6, 0.4, 0.4), bevel=0.04)
    frame.box("DarkSteel", (0, 0.9, -0.95), (0.6, 0.4, 0.4), bevel=0.04)
    # Water tanks for the drum sprinklers and the spray bars over the drums.
    for z, facing in ((0.72, 1), (-0.72, -1)):
        frame.box("Plastic", (0, 1.5, z), (1.5, 0.14, 0.16), bevel=0.03)
        frame.cylinder("Steel", (-0.8, 1.35, z + facing * 1.3), (0.8, 1.35, z + facing * 1.3), 0.03,
                       segments=8)
    frame.cylinder("Paint", (-0.5, 1.75, -0.78), (0.5, 1.75, -0.78), 0.25, segments=20)

    device = Node("FrontRollDevice", position=(0, 0.6, 1.45))
    nodes.append(device)
    yoke(device, 1)
    front = Node("FrontRoll", device)
    drum(front)
    rear_yoke = Node("RearYoke", position=(0, 0.6, -1.45))
    nodes.append(rear_yoke)
    yoke(rear_yoke, -1)
    rear = Node("RearRoll", position=(0, 0.6, -1.45))
    nodes.append(rear)
    drum(rear)
    return nodes
