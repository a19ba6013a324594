"""The compact drill rig on tracks: a crawler undercarriage, the turning tower (deck, engine
house, cab, hose reel) with its 7 m mast, and the rock drill (hammer, drill rod, button bit)
on the drill cable from the mast head. Joint nodes: Tower (turns about y), Tower/Drill
(slides along y, origin at the hammer where the cable holds it); anchor
Tower/Mast/MastHead/DrillBase; mark Tower/Drill/DrillMark."""
import math

from modelkit import Node, beacon, belt, cab, crawler, handrail, ram

MAST_Z = 2.05
DRILL_Z = 2.45
HAMMER_Y = 5.9  # the hammer in the tower frame at rest


def build():
    nodes = []
    under = Node("Undercarriage")
    nodes.append(under)
    half, radius = 2.0, 0.38
    under.box("DarkSteel", (0, 0.55, 0), (1.3, 0.35, 2.6), bevel=0.06)
    under.cylinder("DarkSteel", (0, 0.72, 0), (0, 0.85, 0), 0.8, segments=24)
    for side in (-1, 1):
        crawler(under, 0.9 * side, half, radius, 0.5, 6)
        under.box("Paint", (0.9 * side + 0.16 * side, 0.4, 0), (0.03, 0.14, 3.4), bevel=0.01)
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        t = Node(name, position=(0.9 * side, 0, 0))
        belt(t, half, radius, 0.5, 56, shoe=0.16)
        nodes.append(t)

    tower = Node("Tower", position=(0, 0.85, 0))
    nodes.append(tower)
    tower.box("DarkSteel", (0, 0.12, 0), (2.3, 0.22, 4.6), bevel=0.04)
    tower.box("Paint", (0.45, 0.75, -1.3), (1.35, 1.1, 1.9), bevel=0.08, segments=2)
    tower.box("PaintDark", (0, 0.55, -2.1), (2.3, 0.7, 0.45), bevel=0.12, segments=2)
    for k in range(5):
        tower.box("Plastic", (1.13, 0.5 + k * 0.12, -1.3), (0.02, 0.06, 1.1))
    tower.cylinder("Steel", (0.7, 1.3, -1.8), (0.7, 1.8, -1.8), 0.06, segments=10)
    cab(tower, (-0.6, 0.23, 0.35), (1.0, 1.6, 1.3))
    beacon(tower, (-0.6, 1.9, 0.0))
    # Hose reel and the compressor box beside the mast foot.
    tower.cylinder("DarkSteel", (0.45, 0.75, 0.6), (1.05, 0.75, 0.6), 0.42, segments=18)
    tower.cylinder("Rubber", (0.5, 0.75, 0.6), (1.0, 0.75, 0.6), 0.34, segments=18)
    tower.box("Paint", (0.6, 0.45, 1.45), (0.9, 0.5, 0.8), bevel=0.05)
    handrail(tower, [(1.1, 1.3, -2.1), (1.1, 1.3, -0.5)], 0.55)
    # The mast: a narrow box column with the feed rails, foot on the deck's nose.
    tower.box("DarkSteel", (0, 0.35, MAST_Z - 0.1), (0.8, 0.4, 0.6), bevel=0.04)
    mast = Node("Mast", tower, position=(0, 0.5, MAST_Z))
    mast.box("Paint", (0, 3.3, 0), (0.46, 6.6, 0.36), bevel=0.04)
    for side in (-1, 1):
        mast.box("Steel", (side * 0.16, 3.3, 0.2), (0.06, 6.5, 0.06))
    for k in range(10):
        mast.box("DarkSteel", (-0.24, 0.5 + k * 0.6, -0.1), (0.03, 0.04, 0.2))
    head = Node("MastHead", mast, position=(0, 6.6, 0))
    head.box("Paint", (0, 0.2, 0.2), (0.6, 0.4, 0.8), bevel=0.04)
    head.cylinder("Steel", (-0.06, 0.3, 0.4), (0.06, 0.3, 0.4), 0.22, segments=16)
    head.box("Plastic", (0, 0.48, -0.1), (0.16, 0.12, 0.1), bevel=0.015)
    head.box("Lamp", (0, 0.48, -0.045), (0.12, 0.08, 0.015))
    Node("DrillBase", head, position=(0, 0.1, DRILL_Z - MAST_Z))
    # Rod guide at the mast foot and the mast brace ram.
    tower.box("DarkSteel", (0, 0.75, DRILL_Z), (0.5, 0.12, 0.3))
    ram("MastRam", tower, (0, 0.4, 0.9), mast, (0, 3.0, -0.2), 0.08, 1.2, 1.5, up=(1, 0, 0))

    drill = Node("Drill", tower, position=(0, HAMMER_Y, DRILL_Z))
    drill.box("PaintDark", (0, -0.3, 0), (0.36, 0.6, 0.32), bevel=0.04)
    drill.cylinder("DarkSteel", (0, -0.6, 0), (0, -0.75, 0), 0.1, segments=10)
    drill.cylinder("Steel", (0, -HAMMER_Y + 0.1, 0), (0, -0.7, 0), 0.055, segments=8)
    for k in range(4):
        drill.cylinder("DarkSteel", (0, -1.8 - k * 1.2, 0), (0, -1.7 - k * 1.2, 0), 0.075,
                       segments=8)
    drill.cylinder("DarkSteel", (0, -HAMMER_Y - 0.2, 0), (0, -HAMMER_Y + 0.15, 0), 0.12,
                   segments=12, radius1=0.09)
    for k in range(6):
        a = k * math.pi / 3
        drill.cylinder("Chrome", (0.08 * math.cos(a), -HAMMER_Y - 0.2, 0.08 * math.sin(a)),
                       (0.08 * math.cos(a), -HAMMER_Y - 0.24, 0.08 * math.sin(a)), 0.025,
                       segments=6)
    Node("DrillMark", drill, position=(0, -HAMMER_Y, 0))
    Node("DrillTip", drill, position=(0, -HAMMER_Y - 0.24, 0))
    return nodes
