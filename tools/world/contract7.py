"""Contract 7 "Old town" and the old town site's work objects.

generate_world.py calls site_objects() for the map (the rock outcrop at the blast bench, the
tunnel portal and the rock it is bored into) and write() for the contract template
content/templates/contracts/contract7.json:

  1. CraneAutoWithSphere: knock the old brick block's four bays down with the wrecking ball.
  2. DrillCar: drill three blast holes in a row along the foot of the outcrop.
  3. ChargeCar: drive to each hole to charge it; then a camera flight round the blast, in
     which the outcrop breaks into rock pieces.
  4. BoringMachine: bore the tunnel from the portal to its end.

While the contract runs, the map's brick block and outcrop are hidden and the contract's own
destructible copies stand in their place, so a replay always finds them whole.

World axes as in generate_world.py: x east, z north, y up; a yaw turns +z towards +x.
"""

import math

# The old brick block: four bays on the wrecking ball's circle round the crane's turntable.
# The crane stands west of the block facing north; slewing right swings the ball east through
# the bays one after the other. The turntable turns 2.5 m behind the crane's origin and the
# ball hangs 10.5 m out from it.
CRANE_SPAWN = (-272.0, 262.0, 0)
TURNTABLE_BACK = 2.5
BALL_RADIUS = 10.5
BAY_ANGLES = [40, 65, 90, 115]  # degrees right of the crane's heading
BAY_SIZE = (3.0, 6.0, 5.0)     # across the swing, high, along the boom

# The blast bench: three holes in a row along the foot of the outcrop, 12 m apart, so the
# charging truck leaves one hole's zone before it reaches the next.
HOLES = [(-297.0, 272.0), (-297.0, 284.0), (-297.0, 296.0)]
DRILL_AHEAD = 2.45       # the drill car's drill, metres ahead of its origin
OUTCROP = (-309.0, 284.0)  # centre of the outcrop's foot
OUTCROP_SIZE = (7.0, 5.5, 27.0)
CHARGE_SPAWN = (-297.0, 256.0, 0)

# The tunnel: the portal faces south at the east foot of the hill; the bore runs north into
# the rock, on level ground clear of the hill's slope (the machine bores along its heading and
# would run into rising ground).
PORTAL = (-292.0, 312.0)
PORTAL_YAW = 0
BORE_HALF_WIDTH = 6.0
BORE_SPAWN = (-292.0, 304.0, 0)
BORE_LENGTH = 20.0

BRICK = [0.62, 0.27, 0.18, 1]
BRICK_DARK = [0.52, 0.22, 0.15, 1]
MORTAR = [0.70, 0.66, 0.60, 1]
ROCK = [0.50, 0.48, 0.45, 1]
ROCK_DARK = [0.40, 0.38, 0.36, 1]
ROCK_LIGHT = [0.58, 0.56, 0.52, 1]
HOLE_COLOR = [0.12, 0.09, 0.07, 1.0]
CHARGED = [0.85, 0.20, 0.10, 1.0]
DUST = "#B09A80"


def gw():
    import generate_world  # the map's helpers; imported late, as this module is imported there
    return generate_world


def r3(values):
    return [round(v, 3) for v in values]


def turn(yaw, x, z):
    """A local offset (x right, z ahead) turned by a yaw, in world x and z."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def hash01(i, seed):
    h = (i * 374761393 + seed * 668265263) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


# The map ---------------------------------------------------------------------------------------
def outcrop_visual(name, heights, obj_id=None, collider=True):
    """The rock outcrop above the blast bench: a long ridge of rock blocks."""
    g = gw()
    cx, cz = OUTCROP
    y = g.height_at(heights, cx, cz)
    w, h, length = OUTCROP_SIZE
    parts = [g.box("Core", [0, h * 0.45, 0], [w * 0.8, h * 0.9, length * 0.9], ROCK,
                   collider=collider)]
    for i in range(9):
        z = -length / 2 + 1.5 + i * (length - 3) / 8
        s = 2.2 + 1.6 * hash01(i, 3)
        color = [ROCK, ROCK_DARK, ROCK_LIGHT][i % 3]
        parts.append(g.box("Block%d" % i, [(hash01(i, 4) - 0.5) * 2.0, h * 0.55 + s * 0.25, z],
                           [w * 0.55 + s * 0.4, s, s * 1.1], color,
                           euler=[(hash01(i, 5) - 0.5) * 24, hash01(i, 6) * 50,
                                  (hash01(i, 7) - 0.5) * 20]))
    for i in range(6):
        z = -length / 2 + 2 + i * (length - 4) / 5
        parts.append(g.part("Boulder%d" % i, "sphere", [w * 0.42, 0.6, z + 1.2],
                            [2.4, 1.6, 2.8], ROCK_DARK))
    node = g.group(name, [cx, y, cz], parts)
    if obj_id:
        node["id"] = obj_id
    return node


def tunnel_rock(heights):
    """The rock mass at the foot of the hill that the tunnel is bored into, and its portal.
    The bore runs through the middle of the mass, which has no collider there: the boring
    machine's body would stop at the rock face. Hidden blocks on both sides of the bore and
    behind its end keep other machines out of the rock."""
    g = gw()
    px, pz = PORTAL
    y = g.height_at(heights, px, pz)
    parts = []
    # Local +z is along the bore, into the rock; the bore is BORE_HALF_WIDTH either side.
    shapes = [("Core", [0, 7, 13], [22, 14, 24], ROCK, False),
              ("Crest", [1, 14.5, 15], [16, 3, 18], ROCK_DARK, True),
              ("ShoulderL", [-10, 5, 9], [8, 10, 14], ROCK_LIGHT, True),
              ("ShoulderR", [10, 5.5, 10], [8, 11, 16], ROCK_DARK, True)]
    for name, pos, size, color, collider in shapes:
        x, z = turn(PORTAL_YAW, pos[0], pos[2])
        parts.append(g.box(name, [x, pos[1], z], size, color, euler=[0, PORTAL_YAW, 0],
                           collider=collider))
    side = 11 - BORE_HALF_WIDTH
    for name, pos, size in [
            ("RockWallL", [-(BORE_HALF_WIDTH + side / 2), 7, 13], [side, 14, 24]),
            ("RockWallR", [BORE_HALF_WIDTH + side / 2, 7, 13], [side, 14, 24]),
            ("RockBeyondTheEnd", [0, 7, 23], [2 * BORE_HALF_WIDTH, 14, 4])]:
        x, z = turn(PORTAL_YAW, pos[0], pos[2])
        parts.append({"name": name, "transform": {"position": r3([x, pos[1], z]),
                                                  "euler": [0, PORTAL_YAW, 0]},
                      "components": [{"type": "BoxCollider", "size": r3(size)}]})
    for i in range(7):
        lx = (hash01(i, 21) - 0.5) * 22
        lz = 4 + hash01(i, 22) * 20
        s = 3 + hash01(i, 23) * 3
        x, z = turn(PORTAL_YAW, lx, lz)
        parts.append(g.box("Block%d" % i, [x, 12.5 + hash01(i, 24) * 3, z],
                           [s * 1.3, s, s * 1.1], [ROCK, ROCK_DARK, ROCK_LIGHT][i % 3],
                           euler=[(hash01(i, 25) - 0.5) * 30, hash01(i, 26) * 90,
                                  (hash01(i, 27) - 0.5) * 30]))
    # The portal frame at the face, large enough for the boring machine's shield.
    parts.append(g.place("tunnel_portal", [0, 0, 0], PORTAL_YAW, "TunnelPortal",
                         scale=[1.35, 1.5, 1.35]))
    return g.group("TunnelRock", [px, y, pz], parts)


def site_objects(heights):
    """The old town's work objects in the map."""
    return [outcrop_visual("BlastOutcrop", heights), tunnel_rock(heights)]


# Contract 7 ------------------------------------------------------------------------------------
def bay_centre(angle):
    """Where a bay stands: on the ball's circle round the turntable, `angle` degrees right of
    the crane's heading, its long side along the boom (so the ball crosses its width)."""
    sx, sz, yaw = CRANE_SPAWN
    bx, bz = turn(yaw, 0, -TURNTABLE_BACK)
    ox, oz = turn(yaw + angle, 0, BALL_RADIUS)
    return sx + bx + ox, sz + bz + oz, yaw + angle


def brick_bay(i, heights):
    """One bay of the old block: a destructible box of brick with windows on both long faces,
    its rubble (loose bricks, shown when it falls) and its dust."""
    g = gw()
    x, z, yaw = bay_centre(BAY_ANGLES[i])
    y = g.height_at(heights, x, z)
    w, h, d = BAY_SIZE
    n = i + 1
    visuals = [g.box("Brickwork", [0, 0, 0], [w, h, d], BRICK if i % 2 == 0 else BRICK_DARK),
               g.box("Cornice", [0, h / 2 - 0.2, 0], [w + 0.2, 0.3, d + 0.2], MORTAR),
               g.box("Plinth", [0, -h / 2 + 0.3, 0], [w + 0.1, 0.6, d + 0.1], MORTAR)]
    for side in (-1, 1):
        for k in range(2):
            for row in range(2):
                visuals.append(g.box("Window%d_%d_%d" % ((side + 1) // 2, k, row),
                                     [side * (w / 2 + 0.02), -0.8 + row * 2.6, -1.2 + k * 2.4],
                                     [0.06, 1.4, 1.0], g.GLASS, shadows=False))
    bay = {"name": "Bay%d" % n, "id": "bay%d" % n,
           "transform": {"position": r3([x, y + h / 2, z]), "euler": [0, yaw, 0]},
           "components": [{"type": "BoxCollider", "size": r3([w, h, d])},
                          {"type": "gDestroyObj", "buildingGarbage": "#rubble%d" % n,
                           "destroyEffects": "#dust%d" % n}],
           "children": visuals}
    # The rubble: the bay's walls as loose bricks, three courses round its outline.
    bricks = []
    size = [0.9, 0.5, 0.45]
    k = 0
    for course in range(3):
        cy = 0.25 + course * 0.52
        shift = 0.45 if course % 2 else 0.0
        for side in (-1, 1):  # the long walls, along the boom
            for j in range(5):
                lz = -d / 2 + 0.5 + shift * 0.5 + j * (d - 1.0) / 4
                bricks.append(brick("Brick%d" % k, [side * (w / 2 - 0.25), cy, lz],
                                    [size[2], size[1], size[0]], k))
                k += 1
        for side in (-1, 1):  # the short walls, across the swing
            for j in range(3):
                lx = -w / 2 + 0.75 + shift * 0.3 + j * (w - 1.5) / 2
                bricks.append(brick("Brick%d" % k, [lx, cy, side * (d / 2 - 0.25)], size, k))
                k += 1
    rubble = {"name": "Rubble%d" % n, "id": "rubble%d" % n, "active": False,
              "transform": {"position": r3([x, y, z]), "euler": [0, yaw, 0]},
              "children": bricks}
    dust = {"name": "Dust%d" % n, "id": "dust%d" % n,
            "transform": {"position": r3([x, y + 2.0, z])},
            "components": [dust_effect(1.5, 90, 2.6)]}
    return [bay, rubble, dust]


def brick(name, pos, size, k):
    color = BRICK if k % 3 else BRICK_DARK
    return {"name": name, "transform": {"position": r3(pos), "scale": r3(size)},
            "components": [{"type": "BoxCollider"},
                           {"type": "Rigidbody", "mass": 120, "drag": 0.05, "angularDrag": 0.3},
                           {"type": "MeshFilter", "mesh": "primitive:cube"},
                           {"type": "MeshRenderer", "material": {"color": r3(color)}}]}


def dust_effect(duration, rate, size, lifetime=2.0, speed=2.5, color=DUST):
    return {"type": "ParticleSystem", "playOnAwake": False, "loop": False,
            "duration": duration, "emissionRate": rate, "startLifetime": lifetime,
            "startSpeed": speed, "startSize": size * 0.35, "endSize": size,
            "startColor": color, "endColor": color + "00", "gravityModifier": 0.1,
            "shapeAngle": 60, "maxParticles": 240}


def outcrop_pieces(heights):
    """The outcrop after the blast: rock pieces that stand in its shape, lifted and packed a
    little too tight, so that they burst apart and tumble down when they appear."""
    g = gw()
    cx, cz = OUTCROP
    y = g.height_at(heights, cx, cz)
    w, h, length = OUTCROP_SIZE
    pieces = []
    k = 0
    across, layers, along = 3, 2, 10
    pw, ph, pl = w * 0.8 / across, h * 0.9 / layers, length * 0.9 / along
    for layer in range(layers):
        for a in range(across):
            for b in range(along):
                jitter = hash01(k, 31)
                # Lifted by up to 3 m and overlapping their neighbours by a fifth: the physics
                # pushes them apart and they fall, as if the charge had thrown them up.
                pos = [-w * 0.4 + (a + 0.5) * pw, 0.3 + (layer + 0.5) * ph * 1.1 + jitter * 3.0,
                       -length * 0.45 + (b + 0.5) * pl]
                scale = [pw * (1.15 + 0.1 * jitter), ph * (0.9 + 0.1 * jitter), pl * 1.2]
                color = [ROCK, ROCK_DARK, ROCK_LIGHT][k % 3]
                pieces.append({
                    "name": "Piece%d" % k,
                    "transform": {"position": r3(pos), "scale": r3(scale),
                                  "euler": r3([(hash01(k, 32) - 0.5) * 50, hash01(k, 33) * 90,
                                               (hash01(k, 34) - 0.5) * 50])},
                    "components": [{"type": "BoxCollider"},
                                   {"type": "Rigidbody", "mass": 900, "drag": 0.05,
                                    "angularDrag": 0.2},
                                   {"type": "MeshFilter", "mesh": "primitive:cube"},
                                   {"type": "MeshRenderer", "material": {"color": r3(color)}}]})
                k += 1
    return {"name": "OutcropPieces", "id": "outcropPieces", "active": False,
            "transform": {"position": r3([cx, y, cz])}, "children": pieces}


def drill_zone(n, x, z, heights):
    """A blast hole to drill: the drill zone, its depth trigger 1 m down and its ring. The
    zone is long along the bench, so a rig that stops a little short still drills in it."""
    g = gw()
    y = g.height_at(heights, x, z)
    size = [2.4, 1, 3.6]
    return {"name": "BlastHole%d" % n, "id": "drillZone%d" % n,
            "transform": {"position": r3([x, y, z])},
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                           {"type": "DrillZone"}],
            "children": [
                {"name": "DrillMaxLevel", "transform": {"position": [0, -1.0, 0]},
                 "components": [{"type": "BoxCollider", "isTrigger": True,
                                 "size": [2.4, 0.6, 3.6]},
                                {"type": "DrillMaxLevel", "hole": "#hole%d" % n}]},
                g.part("Ring", "cylinder", [0, 0.05, 0], [2.4, 0.04, 2.4], g.MARKER,
                       shadows=False)]}


def hole_marks(heights):
    """The drilled holes, shown as each is drilled and kept for the charging."""
    g = gw()
    out = []
    for n, (x, z) in enumerate(HOLES, 1):
        y = g.height_at(heights, x, z)
        hole = g.part("Hole%d" % n, "cylinder", [x, y + 0.07, z], [1.1, 0.02, 1.1], HOLE_COLOR,
                      shadows=False)
        hole["id"] = "hole%d" % n
        hole["active"] = False
        hole["children"] = [dict(g.part("Charge", "cylinder", [0, 1.5, 0], [0.5, 2.0, 0.5],
                                        CHARGED, shadows=False), id="charge%d" % n,
                                 active=False)]
        out.append(hole)
    return out


def mission(name, n, car, spawn_id, drive_mode, block, children):
    return {"name": name,
            "components": [{"type": "Mission", "missionName": "contract7.mission%d.name" % n,
                            "missionDescription": ["contract7.mission%d.page1" % n,
                                                   "contract7.mission%d.page2" % n],
                            "carType": car, "carSpawnPoint": "#" + spawn_id,
                            "initDriveMode": drive_mode, "blockDriveMode": block}],
            "children": children}


def contract7(heights):
    g = gw()
    sx, sz, syaw = CRANE_SPAWN
    bays = []
    for i in range(len(BAY_ANGLES)):
        bays += brick_bay(i, heights)
    # The crane works from where it stands: the mission starts in work mode.
    m1 = mission("Mission1_Demolition", 1, "CraneAutoWithSphere", "spawn7_1", "WorkMode", False, [
        g.spawn("SpawnPoint", "spawn7_1", sx, sz, syaw, heights),
        {"name": "TaskKnockDownBlock",
         "components": [{"type": "TaskDestroy", "stepsCount": len(BAY_ANGLES),
                         "objectsToDestroy": ["#bay%d" % (i + 1) for i in range(len(BAY_ANGLES))],
                         "targetPoint": "#bay2"}]},
    ])

    # The drill car starts at the first hole; it drives on to the next two along the bench.
    hx, hz = HOLES[0]
    drill_children = [g.spawn("SpawnPoint", "spawn7_2", hx, hz - DRILL_AHEAD, 0, heights)]
    for n, (x, z) in enumerate(HOLES, 1):
        drill_children.append(drill_zone(n, x, z, heights))
        if n > 1:
            drill_children.append(g.reach_zone("RigPad%d" % n, "rigPad%d" % n, x,
                                               z - DRILL_AHEAD, heights, size=4.0))
    for n in range(1, len(HOLES) + 1):
        if n > 1:
            drill_children.append(
                {"name": "TaskMoveToHole%d" % n,
                 "components": [{"type": "TaskReach", "stepsCount": 1,
                                 "reachZone": "#rigPad%d" % n, "targetPoint": "#rigPad%d" % n}]})
        drill_children.append(
            {"name": "TaskDrillHole%d" % n,
             "components": [{"type": "TaskDrill", "stepsCount": 1,
                             "drillZone": "#drillZone%d" % n, "targetPoint": "#drillZone%d" % n}]})
    m2 = mission("Mission2_BlastHoles", 2, "DrillCar", "spawn7_2", "DriveMode", False,
                 drill_children)

    # The charging truck drives up the bench from the south, hole after hole; the blast
    # follows as a camera flight round the outcrop.
    cx, cz, cyaw = CHARGE_SPAWN
    ox, oz = OUTCROP
    charge_children = [
        g.spawn("SpawnPoint", "spawn7_3", cx, cz, cyaw, heights),
        # Holes drilled in an earlier play of the contract show; a fresh copy shows them too.
        {"name": "ShowTheHoles",
         "components": [{"type": "MissionEvents", "startEvents": [
             {"target": "#hole%d" % n, "component": "GameObject", "method": "SetActive",
              "argument": True} for n in range(1, len(HOLES) + 1)]}]}]
    for n, (x, z) in enumerate(HOLES, 1):
        charge_children.append(g.reach_zone("ChargePoint%d" % n, "chargePoint%d" % n, x, z,
                                            heights, size=4.0))
    for n in range(1, len(HOLES) + 1):
        charge_children.append(
            {"name": "TaskChargeHole%d" % n,
             "components": [{"type": "TaskReach", "stepsCount": 1,
                             "reachZone": "#chargePoint%d" % n,
                             "targetPoint": "#chargePoint%d" % n}],
             "children": [{"name": "ShowTheCharge",
                           "components": [{"type": "ExtTaskEvents", "finishEvents": [
                               {"target": "#charge%d" % n, "component": "GameObject",
                                "method": "SetActive", "argument": True}]}]}]})
    oy = g.height_at(heights, ox, oz)
    blast_events = [{"target": "#outcrop", "component": "GameObject", "method": "SetActive",
                     "argument": False},
                    {"target": "#outcropPieces", "component": "GameObject",
                     "method": "SetActive", "argument": True}]
    blast_events += [{"target": "#charge%d" % n, "component": "GameObject", "method": "SetActive",
                      "argument": False} for n in range(1, len(HOLES) + 1)]
    blast_events += [{"target": "#blastDust%d" % k, "component": "ParticleSystem",
                      "method": "Play", "argument": True} for k in range(3)]
    charge_children += [
        {"name": "BlastCamera", "id": "blastCamera",
         "transform": {"position": r3([ox, oy + 3, oz])},
         "components": [{"type": "CameraHelper", "distance": 34, "height": 16,
                         "speedRadPerSec": 0.6, "loopsCount": 1}]},
        {"name": "TaskBlast",
         "components": [{"type": "TaskCamera", "stepsCount": 1, "cameraHelper": "#blastCamera",
                         "targetPoint": "#blastCamera"}],
         "children": [{"name": "Blast",
                       "components": [{"type": "ExtTaskEvents",
                                       "startEvents": blast_events}]}]}]
    m3 = mission("Mission3_ChargeAndBlast", 3, "ChargeCar", "spawn7_3", "DriveMode", False,
                 charge_children)

    # The boring machine stands at the portal with its cutter at the face, in work mode (it
    # only bores, and may not be driven into the rock); the tunnel's end is a finish zone the
    # machine moves into.
    bx, bz, byaw = BORE_SPAWN
    ex, ez = turn(byaw, 0, BORE_LENGTH + 4.0)
    end_y = g.height_at(heights, bx, bz)
    m4 = mission("Mission4_Tunnel", 4, "BoringMachine", "spawn7_4", "WorkMode", True, [
        g.spawn("SpawnPoint", "spawn7_4", bx, bz, byaw, heights),
        {"name": "TunnelEnd", "id": "tunnelEnd",
         "transform": {"position": r3([bx + ex, end_y, bz + ez]), "euler": [0, byaw, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 4, 0],
                         "size": [10, 8, 4]},
                        {"type": "FinishZone"}]},
        {"name": "TaskBoreTheTunnel",
         "components": [{"type": "TaskMove", "stepsCount": 1, "finishZone": "#tunnelEnd",
                         "moveType": "In", "targetPoint": "#tunnelEnd"}]},
    ])

    blast_dust = []
    for k in range(3):
        dz = (k - 1) * OUTCROP_SIZE[2] * 0.3
        blast_dust.append({"name": "BlastDust%d" % k, "id": "blastDust%d" % k,
                           "transform": {"position": r3([ox, oy + 2.5, oz + dz])},
                           "components": [dust_effect(2.5, 120, 7.0, lifetime=4.0, speed=6.0,
                                                      color="#9A8C7A")]})
    outcrop = outcrop_visual("Outcrop", heights, obj_id="outcrop")
    return {"name": "Contract7_OldTown",
            "components": [{"type": "Contract", "id": 7, "reward": 2000000,
                            "disableObjects": ["OldBrickBlock", "BlastOutcrop"]}],
            # Shared by the missions: the block's bays, the outcrop and its pieces, the holes.
            "children": [m1, m2, m3, m4] + bays + [outcrop, outcrop_pieces(heights)]
            + blast_dust + hole_marks(heights)}


def write(content, heights):
    import os
    gw().write_json(os.path.join(content, "templates", "contracts", "contract7.json"),
                    contract7(heights))
