"""Parts the road-going machines share (the mixer, the concrete pump, the low-bed tractor):
a forward-control truck cab with its glass, mirrors, lights and beacon, a ladder frame with
bumpers, and road wheels (axle along x, rim facing out)."""
import math

from modelkit import Node, beacon


def road_wheel(name, side, position, radius=0.52, width=0.36, parent=None):
    w = Node(name, parent, position=position)
    out = -1 if side < 0 else 1
    half = width / 2
    w.cylinder("Rubber", (-half, 0, 0), (half, 0, 0), radius, segments=22)
    for k in range(22):
        a = (k + 0.5) * 2 * math.pi / 22
        w.box("Rubber", (0, radius * math.cos(a), radius * math.sin(a)),
              (width * 0.9, 0.04, 0.09), euler=(-math.degrees(a) + 90, 0, 0))
    rim = radius * 0.6
    w.cylinder("Steel", (out * (half - 0.03), 0, 0), (out * (half + 0.005), 0, 0), rim,
               segments=18)
    w.cylinder("DarkSteel", (out * half, 0, 0), (out * (half + 0.04), 0, 0), rim * 0.4,
               segments=10)
    for k in range(10):
        a = k * 2 * math.pi / 10
        r = rim * 0.7
        w.cylinder("Chrome", (out * half, r * math.cos(a), r * math.sin(a)),
                   (out * (half + 0.03), r * math.cos(a), r * math.sin(a)), 0.02, segments=6)
    return w


def frame(node, z0, z1, y=0.95, width=0.9):
    """Two frame rails from z0 to z1 with cross members."""
    for x in (-width / 2, width / 2):
        node.box("DarkSteel", (x, y, (z0 + z1) / 2), (0.2, 0.32, z1 - z0), bevel=0.02)
    n = max(2, int((z1 - z0) / 1.8))
    for k in range(n + 1):
        z = z0 + k * (z1 - z0) / n
        node.box("DarkSteel", (0, y, z), (width, 0.18, 0.12))


def truck_cab(node, front, width=2.5, floor=1.25, height=1.9, length=1.9, paint="Paint"):
    """A forward-control cab whose front face stands at z = front: body, windscreen, side
    windows, mirrors, steps, bumper with head lamps, roof beacon and marker lamps."""
    cz = front - length / 2
    node.box(paint, (0, floor + height / 2, cz), (width, height, length), bevel=0.1, segments=2)
    node.box("Glass", (0, floor + height * 0.68, front + 0.005), (width * 0.86, height * 0.42,
                                                                  0.02), euler=(-6, 0, 0))
    for side in (-1, 1):
        x = side * (width / 2 + 0.005)
        node.box("Glass", (x, floor + height * 0.66, cz + 0.2), (0.02, height * 0.4, length * 0.55))
        # Mirror on its arm, a step below the door, a grab handle.
        node.cylinder("Plastic", (side * width / 2, floor + height * 0.75, front - 0.1),
                      (side * (width / 2 + 0.35), floor + height * 0.7, front + 0.05), 0.02,
                      segments=6)
        node.box("Plastic", (side * (width / 2 + 0.37), floor + height * 0.55, front + 0.05),
                 (0.05, 0.42, 0.22), bevel=0.015)
        node.box("DarkSteel", (side * (width / 2 - 0.15), floor - 0.45, cz + 0.2), (0.35, 0.05, 0.5))
        node.cylinder("Chrome", (x + side * 0.03, floor + 0.2, cz - 0.3),
                      (x + side * 0.03, floor + 1.0, cz - 0.3), 0.02, segments=6)
        node.box("Plastic", (side * (width / 2 - 0.35), floor - 0.05, front + 0.08),
                 (0.4, 0.22, 0.06), bevel=0.01)
        node.box("Lamp", (side * (width / 2 - 0.35), floor - 0.05, front + 0.115), (0.32, 0.14, 0.02))
        node.box("Beacon", (side * (width / 2 - 0.1), floor + height + 0.04, front - 0.1),
                 (0.08, 0.05, 0.05))
    node.box("Plastic", (0, floor + 0.35, front + 0.01), (width * 0.6, 0.45, 0.03))  # grille
    node.box("DarkSteel", (0, floor - 0.3, front + 0.08), (width, 0.35, 0.16), bevel=0.03)
    node.box(paint, (0, floor + height + 0.1, cz - 0.1), (width * 0.7, 0.2, length * 0.6),
             bevel=0.05)  # roof spoiler
    beacon(node, (0, floor + height + 0.2, cz - 0.2))


def tail_lamps(node, z, width=2.5, y=1.0):
    for side in (-1, 1):
        node.box("TailLamp", (side * (width / 2 - 0.2), y, z), (0.3, 0.14, 0.04))
    node.box("DarkSteel", (0, y - 0.25, z), (width - 0.1, 0.14, 0.1))
