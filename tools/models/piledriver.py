"""The crawler piling rig: a crawler undercarriage, the turning tower (deck, engine house,
counterweight, cab) with its 19 m mast braced by two rams, the rotary drive at the mast, the
kelly bar with its auger on the drill cable, the casing tube that slides over it, and the
auxiliary hook on its own cable. Joint nodes: Tower (turns about y), Tower/Drill, Tower/Tube
and Tower/Hook (slide along y); anchors Tower/MastHead/DrillBase and HookBase; marks
Tower/Drill/DrillMark (auger top) and Tower/Tube/TubeMark (tube bottom)."""
import math

from modelkit import Node, beacon, belt, cab, crawler, handrail, ram

MAST_Z = 2.35   # the mast's front face line in the tower frame
DRILL_Z = 3.05  # the drill axis
DRILL_Y = 4.6   # the auger's top in the tower frame at rest
TUBE_Y = DRILL_Y + 2.2


def auger(node, top, length, radius):
    """Helical flights round a core pipe from `top` down `length`, ending in a cutting tip."""
    node.cylinder("DarkSteel", (0, top - length, 0), (0, top, 0), radius * 0.28, segments=12)
    steps = 72
    for k in range(steps):
        a = k * 2 * math.pi / 18
        y = top - 0.1 - k * (length - 0.3) / steps
        node.box("Steel", (radius * 0.58 * math.cos(a), y, radius * 0.58 * math.sin(a)),
                 (radius * 0.84, 0.045, radius * 0.38), euler=(0, -math.degrees(a), 12))
    node.cylinder("DarkSteel", (0, top - length - 0.35, 0), (0, top - length, 0), radius * 0.3,
                  segments=10, radius1=radius * 0.05)
    for a in (0, 120, 240):
        r = math.radians(a)
        node.box("Steel", (radius * 0.5 * math.cos(r), top - length - 0.05,
                           radius * 0.5 * math.sin(r)), (radius * 0.6, 0.12, 0.1),
                 euler=(0, -a, 0))


def build():
    nodes = []
    under = Node("Undercarriage")
    nodes.append(under)
    half, radius = 2.45, 0.5
    under.box("DarkSteel", (0, 0.75, 0), (2.4, 0.5, 3.0), bevel=0.08)
    under.cylinder("DarkSteel", (0, 1.0, 0), (0, 1.15, 0), 1.2, segments=28)
    for side in (-1, 1):
        crawler(under, 1.55 * side, half, radius, 0.8, 7)
        under.box("Paint", (1.55 * side + 0.28 * side, 0.52, 0), (0.03, 0.18, 4.2), bevel=0.01)
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        t = Node(name, position=(1.55 * side, 0, 0))
        belt(t, half, radius, 0.8, 64)
        nodes.append(t)

    tower = Node("Tower", position=(0, 1.15, 0))
    nodes.append(tower)
    tower.box("DarkSteel", (0, 0.2, -0.4), (3.4, 0.3, 5.2), bevel=0.05)
    # Engine house and counterweight at the rear, the winch drums between.
    tower.box("Paint", (0.55, 1.0, -1.7), (2.2, 1.5, 2.4), bevel=0.1, segments=2)
    tower.box("PaintDark", (0, 0.95, -3.2), (3.3, 1.4, 0.8), bevel=0.2, segments=2)
    for k in range(6):
        tower.box("Plastic", (1.66, 0.7 + k * 0.14, -1.7), (0.02, 0.07, 1.4))
    tower.cylinder("Steel", (1.2, 1.75, -2.2), (1.2, 2.5, -2.2), 0.08, segments=10)
    for z in (-0.3, 0.5):
        tower.cylinder("DarkSteel", (-0.4, 0.75, z), (0.9, 0.75, z), 0.32, segments=18)
        tower.cylinder("Steel", (-0.45, 0.75, z), (0.95, 0.75, z), 0.36, segments=18,
                       radius1=0.36)
    cab(tower, (-1.05, 0.35, 1.1), (1.1, 1.8, 1.6))
    beacon(tower, (-1.05, 2.22, 0.7))
    handrail(tower, [(1.6, 1.75, -2.8), (1.6, 1.75, -0.6)], 0.7)
    handrail(tower, [(-1.6, 0.35, -2.8), (-1.6, 0.35, -0.5)], 0.9)
    # The mast: a box-section column with rails and rungs, a foot on the deck's nose.
    tower.box("DarkSteel", (0, 0.5, MAST_Z - 0.2), (1.3, 0.6, 0.9), bevel=0.05)
    mast = Node("Mast", tower, position=(0, 0.8, MAST_Z))
    mast.box("Paint", (0, 9.2, 0), (0.8, 18.4, 0.6), bevel=0.05)
    for side in (-1, 1):
        mast.box("Steel", (side * 0.28, 9.2, 0.34), (0.1, 18.2, 0.08))
    for k in range(30):
        mast.box("DarkSteel", (-0.41, 0.6 + k * 0.6, -0.2), (0.03, 0.04, 0.32))
    mast.cylinder("Paint", (-0.42, 0.3, -0.3), (-0.42, 17.9, -0.3), 0.025, segments=6)
    head = Node("MastHead", mast, position=(0, 18.4, 0))
    head.box("Paint", (0, 0.35, 0.35), (1.2, 0.7, 1.5), bevel=0.06)
    for x in (-0.35, 0.35):
        head.cylinder("Steel", (x - 0.08, 0.55, 0.7), (x + 0.08, 0.55, 0.7), 0.42, segments=20)
    head.box("Plastic", (0, 0.78, -0.2), (0.18, 0.13, 0.1), bevel=0.015)
    head.box("Lamp", (0, 0.78, -0.145), (0.14, 0.09, 0.015))
    beacon(head, (0, 0.7, 0.1), radius=0.08)
    Node("DrillBase", head, position=(0, 0.2, DRILL_Z - MAST_Z))
    Node("HookBase", head, position=(0.95, 0.2, DRILL_Z - MAST_Z - 0.2))
    head.box("Paint", (0.7, 0.35, 0.6), (0.6, 0.2, 0.3))
    # Rotary drive riding on the mast around the drill axis.
    tower.box("PaintDark", (0, DRILL_Y + 3.2, MAST_Z + 0.45), (1.1, 1.0, 0.35), bevel=0.05)
    tower.cylinder("DarkSteel", (0, DRILL_Y + 2.8, DRILL_Z), (0, DRILL_Y + 3.6, DRILL_Z), 0.55,
                   segments=20)
    # Mast braces: two rams from the deck to the mast.
    for name, x in (("MastRamL", -0.45), ("MastRamR", 0.45)):
        ram(name, tower, (x, 0.45, -0.6), mast, (x, 6.5, -0.32), 0.12, 2.6, 3.2, up=(1, 0, 0))

    # The drill's origin is the top of the kelly bar, where the drill cable holds it.
    kelly = 9.2
    drill = Node("Drill", tower, position=(0, DRILL_Y + kelly, DRILL_Z))
    drill.cylinder("Steel", (0, -kelly, 0), (0, -0.2, 0), 0.16, segments=8)
    drill.cylinder("DarkSteel", (0, -0.3, 0), (0, 0, 0), 0.22, segments=10)
    for a in range(0, 360, 90):
        r = math.radians(a)
        drill.box("Chrome", (0.16 * math.cos(r), -kelly / 2, 0.16 * math.sin(r)),
                  (0.04, kelly - 0.4, 0.04), euler=(0, -a, 0))
    auger(drill, -kelly, 3.0, 0.5)
    Node("DrillMark", drill, position=(0, -kelly, 0))
    tip = Node("DrillTip", drill, position=(0, -kelly - 3.35, 0))
    tip.box("DarkSteel", (0, 0.1, 0), (0.12, 0.2, 0.12))

    tube = Node("Tube", tower, position=(0, TUBE_Y, DRILL_Z))
    outer = 0.62
    tube.cylinder("Steel", (0, 0, 0), (0, 0.2, 0), outer + 0.03, segments=24)
    for k in range(24):
        a = (k + 0.5) * 2 * math.pi / 24
        tube.box("Steel", (0.59 * math.cos(a), 2.2, 0.59 * math.sin(a)), (0.09, 4.0, 0.16),
                 euler=(0, -math.degrees(a), 0))
    tube.cylinder("Paint", (0, 4.0, 0), (0, 4.3, 0), outer + 0.06, segments=24)
    for y in (1.2, 2.8):
        tube.cylinder("DarkSteel", (0, y, 0), (0, y + 0.12, 0), outer + 0.03, segments=24)
    for k in range(6):
        a = k * math.pi / 3
        tube.box("Steel", (0.6 * math.cos(a), -0.06, 0.6 * math.sin(a)), (0.12, 0.14, 0.08),
                 euler=(0, -math.degrees(a), 0))
    Node("TubeMark", tube)

    hook = Node("Hook", tower, position=(0.95, 11.5, DRILL_Z - 0.2))
    hook.box("Paint", (0, 0.25, 0), (0.3, 0.5, 0.22), bevel=0.04)
    hook.cylinder("Steel", (0, -0.05, 0), (0, 0.02, 0), 0.05, segments=8)
    arc = []
    for k in range(9):
        a = math.pi * (1.1 + k * 0.11)
        arc.append((0.16 * math.cos(a) + 0.0, -0.25 + 0.16 * math.sin(a)))
    for (z0, y0), (z1, y1) in zip(arc, arc[1:]):
        hook.cylinder("DarkSteel", (0, y0, z0), (0, y1, z1), 0.035, segments=8)
    hook.cylinder("DarkSteel", (0, -0.05, 0), (0, -0.2, -0.16), 0.035, segments=8)
    return nodes
