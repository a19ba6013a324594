"""The 20 t crawler excavator: undercarriage with two tracks, the swinging tower with cab,
engine house and counterweight, boom, stick and bucket with their hydraulic cylinders.
Joint nodes (Tower, BoomPivot/Boom, StickPivot/Stick, BucketPivot/Bucket, BucketShape) sit
at the poses the excavator's controller and template expect."""
import math

from modelkit import Node, ram


def track(node, side):
    """Shoes on a stadium-shaped belt around the idler (front) and sprocket (rear)."""
    radius, half, centre_y = 0.45, 1.95, 0.45
    length = 4 * half + 2 * math.pi * radius
    count = 52
    for i in range(count):
        s = i * length / count
        # Walk: bottom run forward, front bend, top run backward, rear bend.
        if s < 2 * half:
            z, y, ty, tz = -half + s, centre_y - radius, 0.0, 1.0
        elif s < 2 * half + math.pi * radius:
            a = (s - 2 * half) / radius
            z, y = half + radius * math.sin(a), centre_y - radius * math.cos(a)
            ty, tz = math.sin(a), math.cos(a)
        elif s < 4 * half + math.pi * radius:
            z, y, ty, tz = half - (s - 2 * half - math.pi * radius), centre_y + radius, 0.0, -1.0
        else:
            a = (s - 4 * half - math.pi * radius) / radius
            z, y = -half - radius * math.sin(a), centre_y + radius * math.cos(a)
            ty, tz = -math.sin(a), -math.cos(a)
        ny, nz = y - centre_y, z - max(-half, min(half, z))
        n = math.hypot(ny, nz) or 1.0
        ny, nz = ny / n, nz / n
        if abs(z) < half and abs(y - centre_y) > radius - 0.01:
            ny, nz = (1.0 if y > centre_y else -1.0), 0.0
        angle = math.degrees(math.atan2(-ty, tz))
        node.box("Track", (0, y, z), (0.6, 0.05, 0.19), bevel=0.01, euler=(angle, 0, 0))
        node.box("Track", (0, y + ny * 0.04, z + nz * 0.04), (0.6, 0.035, 0.045),
                 euler=(angle, 0, 0))
        node.box("DarkSteel", (-side * 0.0, y - ny * 0.045, z - nz * 0.045), (0.16, 0.05, 0.15),
                 euler=(angle, 0, 0))


def build():
    root_nodes = []
    under = Node("Undercarriage")
    root_nodes.append(under)
    under.box("DarkSteel", (0, 0.7, 0), (1.8, 0.45, 2.9), bevel=0.08)
    under.cylinder("DarkSteel", (0, 0.92, 0), (0, 1.1, 0), 1.0, segments=28)
    for side in (-1, 1):
        x = 1.2 * side
        under.box("DarkSteel", (x, 0.45, 0), (0.36, 0.42, 3.7), bevel=0.05)
        under.box("DarkSteel", (0.72 * side, 0.62, 0), (0.7, 0.3, 1.3), bevel=0.05)
        under.box("Paint", (x + 0.19 * side, 0.48, 0), (0.03, 0.16, 3.2), bevel=0.01)
        # Idler in front, sprocket at the rear (with teeth), rollers below and above.
        under.cylinder("DarkSteel", (x - 0.15, 0.45, 1.95), (x + 0.15, 0.45, 1.95), 0.36,
                       segments=20)
        under.cylinder("Steel", (x - 0.2, 0.45, 1.95), (x + 0.2, 0.45, 1.95), 0.1, segments=10)
        teeth = []
        for k in range(22):
            a = k * math.pi * 2 / 22
            r = 0.4 if k % 2 == 0 else 0.33
            teeth.append((-1.95 + r * math.cos(a), 0.45 + r * math.sin(a)))
        under.prism("DarkSteel", teeth, "x", x - 0.09, x + 0.09)
        under.cylinder("Steel", (x - 0.22, 0.45, -1.95), (x + 0.22, 0.45, -1.95), 0.17,
                       segments=12)
        for k in range(6):
            z = -1.3 + k * 0.52
            under.cylinder("Steel", (x - 0.17, 0.16, z), (x + 0.17, 0.16, z), 0.11, segments=12)
        for z in (-0.8, 0.8):
            under.cylinder("Steel", (x - 0.1, 0.8, z), (x + 0.1, 0.8, z), 0.07, segments=10)
    for name, side in (("LeftTrack", -1), ("RightTrack", 1)):
        t = Node(name, position=(1.2 * side, 0, 0))
        track(t, side)
        root_nodes.append(t)

    tower = Node("Tower", position=(0, 1.1, 0))
    root_nodes.append(tower)
    # Deck, engine house, counterweight, the nose holding the boom.
    tower.box("DarkSteel", (0, 0.2, -0.55), (2.9, 0.2, 3.5), bevel=0.04)
    tower.box("Paint", (0.72, 0.75, -1.05), (1.46, 0.95, 2.5), bevel=0.08, segments=2)
    tower.box("Paint", (-0.95, 0.62, -1.55), (0.98, 0.7, 1.5), bevel=0.06)
    tower.box("Paint", (0, 0.7, -2.5), (2.9, 1.0, 0.65), bevel=0.22, segments=3)
    tower.box("DarkSteel", (0, 0.25, -2.5), (2.9, 0.12, 0.7), bevel=0.03)
    for k in range(5):
        tower.box("Plastic", (1.455, 0.55 + k * 0.1, -1.5), (0.02, 0.05, 1.0))
    tower.box("Plastic", (0.6, 1.235, -1.3), (0.9, 0.04, 0.8), bevel=0.01)
    tower.box("Paint", (0.45, 0.35, 1.35), (0.95, 0.3, 0.95), bevel=0.05)
    for dx in (-0.32, 0.32):
        tower.prism("Paint", [(0.7, 0.25), (1.4, 0.25), (1.35, 1.05), (0.85, 1.05)], "x",
                    0.45 + dx - 0.04, 0.45 + dx + 0.04)
    # Cab: body, roof, glass proud of the frame so the pillars show, door handle, step.
    tower.box("Paint", (-0.97, 1.15, 0.45), (0.95, 1.7, 1.7), bevel=0.05)
    tower.box("Paint", (-0.97, 2.02, 0.42), (1.0, 0.06, 1.8), bevel=0.02)
    tower.box("Glass", (-0.97, 1.4, 1.31), (0.8, 1.0, 0.02))
    tower.box("Glass", (-0.97, 0.72, 1.31), (0.8, 0.3, 0.02))
    tower.box("Glass", (-1.455, 1.42, 0.5), (0.02, 0.95, 1.45))
    tower.box("Glass", (-0.485, 1.45, 0.8), (0.02, 0.9, 0.8))
    tower.box("Glass", (-0.97, 1.45, -0.41), (0.75, 0.7, 0.02))
    tower.box("Plastic", (-1.47, 1.0, 0.0), (0.03, 0.04, 0.18))
    tower.box("DarkSteel", (-1.2, 0.32, 1.0), (0.5, 0.05, 0.4))
    # Handrails on the house, mirrors, exhaust, beacon and work lights.
    for z in (-2.1, -1.3, -0.5, 0.1):
        tower.cylinder("Paint", (1.36, 1.22, z), (1.36, 1.75, z), 0.025, segments=6)
    tower.cylinder("Paint", (1.36, 1.75, -2.1), (1.36, 1.75, 0.1), 0.025, segments=6)
    tower.cylinder("Paint", (1.36, 1.5, -2.1), (1.36, 1.5, 0.1), 0.02, segments=6)
    tower.cylinder("Plastic", (-1.44, 1.7, 1.25), (-1.72, 1.85, 1.35), 0.015, segments=6)
    tower.box("Plastic", (-1.74, 1.85, 1.35), (0.03, 0.28, 0.17), bevel=0.01)
    tower.cylinder("Plastic", (1.4, 1.22, 0.6), (1.62, 1.6, 0.75), 0.015, segments=6)
    tower.box("Plastic", (1.64, 1.62, 0.75), (0.03, 0.26, 0.16), bevel=0.01)
    tower.cylinder("Steel", (0.95, 1.2, -1.75), (0.95, 1.75, -1.75), 0.065, segments=10)
    tower.cylinder("DarkSteel", (0.95, 1.75, -1.75), (0.95, 1.8, -1.75), 0.075, segments=10)
    tower.cylinder("Plastic", (-0.95, 2.05, -0.15), (-0.95, 2.1, -0.15), 0.11, segments=12)
    tower.cylinder("Beacon", (-0.95, 2.1, -0.15), (-0.95, 2.26, -0.15), 0.085, segments=12,
                   radius1=0.06)
    for x in (-1.3, -0.64):
        tower.box("Plastic", (x, 2.1, 1.25), (0.18, 0.13, 0.1), bevel=0.015)
        tower.box("Lamp", (x, 2.1, 1.305), (0.14, 0.09, 0.015))
    tower.box("Plastic", (1.2, 1.3, 0.25), (0.16, 0.12, 0.1), bevel=0.015)
    tower.box("Lamp", (1.2, 1.3, 0.305), (0.12, 0.08, 0.015))

    # Boom: a bent box-section beam; its frame has x along the boom, y up, z to the left.
    boom_pivot = Node("BoomPivot", tower, position=(0.45, 0.9, 1.05), euler=(0, -90, 0))
    boom = Node("Boom", boom_pivot)
    boom.beam("Paint", [(-0.25, 0), (0.6, 0.3), (2.4, 0.8), (3.4, 0.74), (5.0, 0.2), (5.6, 0)],
              [0.45, 0.62, 0.68, 0.62, 0.45, 0.4], 0.5)
    boom.cylinder("Steel", (0, 0, -0.4), (0, 0, 0.4), 0.09, segments=10)
    boom.cylinder("Steel", (5.4, 0, -0.32), (5.4, 0, 0.32), 0.08, segments=10)
    boom.box("Paint", (2.3, 0.35, 0), (0.35, 0.25, 0.86), bevel=0.03)
    boom.box("Paint", (2.7, 1.13, 0), (0.4, 0.25, 0.3), bevel=0.03)
    boom.box("Plastic", (1.3, 0.95, 0.27), (0.16, 0.12, 0.1), bevel=0.015)
    boom.box("Lamp", (1.38, 0.95, 0.27), (0.015, 0.08, 0.08))
    boom.cylinder("Plastic", (0.9, 0.62, 0.26), (4.6, 0.5, 0.26), 0.025, segments=6)

    stick_pivot = Node("StickPivot", boom, position=(5.4, 0, 0), euler=(0, 0, -120))
    stick = Node("Stick", stick_pivot, euler=(0, 0, -30))
    stick.beam("Paint", [(-0.85, 0.05), (0.0, 0.0), (2.95, 0.0)], [0.5, 0.5, 0.32], 0.4)
    stick.box("Paint", (0.15, 0.33, 0), (0.35, 0.2, 0.3), bevel=0.03)
    stick.cylinder("Steel", (2.9, 0, -0.36), (2.9, 0, 0.36), 0.07, segments=10)
    stick.cylinder("Steel", (-0.7, 0, -0.3), (-0.7, 0, 0.3), 0.07, segments=10)

    bucket_pivot = Node("BucketPivot", stick, position=(2.9, 0, 0), euler=(0, 0, 120))
    bucket = Node("Bucket", bucket_pivot, euler=(0, 0, -70))
    lug = bucket.to_local(stick.to_world((2.72, 0.42, 0)))
    for dz in (-0.2, 0.2):
        bucket.box("Paint", (lug.x * 0.5, lug.y * 0.5, dz), (0.12, 0.55, 0.05),
                   euler=(0, 0, math.degrees(math.atan2(lug.y, lug.x)) - 90))
    bucket.cylinder("Steel", (lug.x, lug.y, -0.26), (lug.x, lug.y, 0.26), 0.06, segments=8)

    shape = Node("BucketShape", bucket, euler=(0, 0, -120))
    shell = [(0.0, -0.55), (-0.07, -0.2), (-0.03, 0.1), (0.15, 0.31), (0.45, 0.39), (0.9, 0.38),
             (1.25, 0.32), (1.45, 0.26)]
    inner = [(x + 0.06 * (1 if i < 3 else 0.3), y - 0.06 * (0.2 if i < 3 else 1))
             for i, (x, y) in enumerate(shell)]
    path = shell + list(reversed(inner))
    shape.prism("Paint", path, "z", -0.56, 0.56)
    side = shell + [(1.1, 0.05), (0.55, -0.4)]
    for z in (-0.6, 0.56):
        shape.prism("Paint", side, "z", z, z + 0.04)
    shape.box("Steel", (1.45, 0.25, 0), (0.12, 0.06, 1.2), euler=(0, 0, -15))
    for k in range(5):
        z = -0.48 + k * 0.24
        shape.prism("Steel", [(1.4, 0.22), (1.68, 0.2), (1.4, 0.3)], "z", z - 0.05, z + 0.05)
    shape.box("Paint", (0.05, -0.4, 0), (0.18, 0.15, 1.12), bevel=0.02)

    # Hydraulic cylinders: two lift rams under the boom, the stick ram on top of the boom,
    # the bucket ram on the stick.
    for name, dz in (("LiftRamL", 0.3), ("LiftRamR", -0.3)):
        ram(name, tower, (0.45 - dz, 0.35, 1.72), boom, (2.3, 0.3, dz), 0.11, 1.5, 1.5,
            up=(-1, 0, 0))
    ram("StickRam", boom, (2.7, 1.2, 0), stick, (-0.7, 0.0, 0), 0.1, 1.7, 1.7, up=(0, 0, 1))
    ram("BucketRam", stick, (0.15, 0.4, 0), bucket, tuple(lug), 0.085, 1.3, 1.3, up=(0, 0, 1))
    return root_nodes
