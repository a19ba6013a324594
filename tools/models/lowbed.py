"""The tractor with its low-bed trailer, one rigid machine 18 m long: the three-axle tractor
(cab in front, fifth wheel) and the trailer's gooseneck, the low deck between the neck and
the rear bogie (three axles) and the folding ramps at the rear. The deck's top lies at 0.95 m;
a machine carried on it stands free and is held only by its own weight."""
from modelkit import Node, handrail
from roadtruck import frame, road_wheel, tail_lamps, truck_cab

DECK_TOP = 0.95


def build():
    nodes = []
    tractor = Node("Tractor")
    nodes.append(tractor)
    frame(tractor, 2.3, 8.6)
    truck_cab(tractor, 9.0, floor=1.35, height=2.0, length=2.2)
    tractor.cylinder("Chrome", (1.05, 1.6, 6.6), (1.05, 3.9, 6.6), 0.08, segments=10)  # stack
    tractor.cylinder("Steel", (-1.0, 1.0, 5.6), (-1.0, 1.0, 6.6), 0.3, segments=16)
    tractor.box("DarkSteel", (0, 1.3, 3.5), (1.2, 0.12, 1.2))  # fifth wheel
    for z in (7.8, 4.1, 2.8):
        for x in (-1.05, 1.05):
            tractor.box("Plastic", (x, 1.45, z), (0.5, 0.05, 1.1), bevel=0.01)
    trailer = Node("Trailer")
    nodes.append(trailer)
    # Gooseneck over the fifth wheel, down to the low deck.
    trailer.box("Paint", (0, 1.65, 3.2), (2.5, 0.45, 2.6), bevel=0.05)
    trailer.prism("Paint", [(1.9, 1.9), (1.9, 1.4), (0.9, 0.7), (0.4, 0.7), (0.4, 0.95),
                            (1.0, 1.9)], "x", -1.25, 1.25)
    # The low deck: side beams, timber planks, lashing rings.
    for x in (-1.2, 1.2):
        trailer.box("Paint", (x, 0.75, -3.0), (0.25, 0.4, 6.8), bevel=0.03)
    trailer.box("PaintDark", (0, 0.6, -3.0), (2.2, 0.1, 6.8))
    for k in range(16):
        z = 0.2 - k * 0.42
        trailer.box("Plastic" if k % 2 else "DarkSteel", (0, DECK_TOP - 0.05, z),
                    (2.9, 0.1, 0.38))
    for z in (-0.5, -3.0, -5.5):
        for x in (-1.4, 1.4):
            trailer.cylinder("Steel", (x, DECK_TOP, z - 0.08), (x, DECK_TOP, z + 0.08), 0.05,
                             segments=8)
    # Rear bogie deck, ramps folded up, lights.
    trailer.box("Paint", (0, 1.15, -7.6), (2.6, 0.35, 2.6), bevel=0.04)
    for x in (-0.8, 0.8):
        ramp = Node("Ramp" + ("Left" if x < 0 else "Right"), trailer,
                    position=(x, 1.35, -8.9), euler=(-75, 0, 0))
        ramp.box("Steel", (0, 0, 1.0), (0.7, 0.08, 2.0))
        for k in range(6):
            ramp.box("DarkSteel", (0, 0.05, 0.2 + k * 0.32), (0.7, 0.04, 0.05))
    tail_lamps(trailer, -8.92, width=2.6, y=1.1)
    handrail(trailer, [(-1.2, 1.9, 4.4), (1.2, 1.9, 4.4)], 0.5)
    for name, side, pos in (("WheelFL", -1, (-1.05, 0.52, 7.8)),
                            ("WheelFR", 1, (1.05, 0.52, 7.8)),
                            ("WheelDAL", -1, (-1.05, 0.52, 4.1)),
                            ("WheelDAR", 1, (1.05, 0.52, 4.1)),
                            ("WheelDBL", -1, (-1.05, 0.52, 2.8)),
                            ("WheelDBR", 1, (1.05, 0.52, 2.8)),
                            ("WheelTAL", -1, (-1.1, 0.45, -6.8)),
                            ("WheelTAR", 1, (1.1, 0.45, -6.8)),
                            ("WheelTBL", -1, (-1.1, 0.45, -7.7)),
                            ("WheelTBR", 1, (1.1, 0.45, -7.7)),
                            ("WheelTCL", -1, (-1.1, 0.45, -8.6)),
                            ("WheelTCR", 1, (1.1, 0.45, -8.6))):
        nodes.append(road_wheel(name, side, pos, radius=0.52 if pos[2] > 0 else 0.45))
    return nodes
