"""Contract 5 "River bridge" and the bridge site's standing works.

generate_world.py calls `site_objects` for the bridge site (the two columns in the river, the
abutments on both banks, the beam yard on the north bank) and `contract` for
content/templates/contracts/contract5.json. Both take the generator module itself as `gw`
(its primitive helpers, the river's line and the terrain's heights).

The river crosses the site's south edge; the bridge line runs north-south along x = 0, over
two columns standing on the river bed. Three missions, each with the machine of its kind:

1. The flatbed truck loads two beams at the depot and brings them to the beam yard at the
   bridge site without losing one (the beams ride loose; the cargo watcher fails the
   mission when one leaves its place).
2. The truck crane, on its pad at the bank's edge, lifts the two beams from the yard and
   sets them on the columns; a beam that touches the crane's cab fails the mission.
3. The girder launcher stands across the river. It drives onto the first column, clamps it
   with its first binder and slides its chassis over the second column, until its nose
   stands over the south bank.
"""

import math

CONTRACT_ID = 5
REWARD = 800000

# The bridge line and its columns: the caps carry a bearing pad in the middle (where the
# launcher's binders clamp) and a seat on each side for the beams.
BRIDGE_X = 0.0
COLUMNS = (-320.0, -340.0)
CAP_TOP = 3.85          # world y of the caps' top
PAD_HEIGHT = 0.3        # the binders' bearing pad on the cap
BEAM_X = 2.2            # the beams lie this far either side of the bridge line
BEAM_SIZE = (0.9, 1.2, 22.0)
NORTH_ABUTMENT_Z = -304.5
SOUTH_ABUTMENT_Z = -348.5

# Mission 1: from the depot's bays to the beam yard.
KAMAZ_SPAWN = (10.0, -46.0, 180.0)
BEAM_DROP = (-12.0, -284.0)
BEAM_DROP_SIZE = 10.0

# Mission 2: the crane stands with its turntable on the bridge line, the boom over the yard
# (west); the columns lie south of it, the yard's beams west, on the same working radius.
CRANE_TURNTABLE = (0.0, -298.0)
CRANE_YAW = 270.0
CRANE_RADIUS = 25.0     # m from the turntable to where the hook works
CRANE_TURNTABLE_BACK = 2.5  # the turntable sits this far behind the carrier's origin

# Mission 3: the launcher across the river, its first binder 8 m short of the first column;
# its nose ends 45 m ahead of its centre.
LAUNCHER_SPAWN_Z = -312.0
LAUNCHER_SPAWN_Y = 0.2
LAUNCHER_HALF_LENGTH = 45.0
LAUNCHER_SECOND_BINDER = 2.0  # m ahead of the first

BEAM_COLOR = [0.64, 0.63, 0.60, 1]


def _crane_origin():
    """The carrier's origin, from where its turntable stands and the way it faces."""
    yaw = math.radians(CRANE_YAW)
    fx, fz = math.sin(yaw), math.cos(yaw)
    return (CRANE_TURNTABLE[0] + fx * CRANE_TURNTABLE_BACK,
            CRANE_TURNTABLE[1] + fz * CRANE_TURNTABLE_BACK)


def beam_stack_at():
    """Where the yard's beams lie: on the crane's working radius, west of the turntable."""
    return (CRANE_TURNTABLE[0] - CRANE_RADIUS, CRANE_TURNTABLE[1])


def span_centre():
    return (BRIDGE_X, (COLUMNS[0] + COLUMNS[1]) / 2)


# The standing bridge site ----------------------------------------------------------------------
def _column(gw, name, z):
    bed = gw.RIVER_BED
    pier_top = CAP_TOP - 0.65
    parts = [
        gw.box("Footing", [0, bed + 0.4, 0], [4.0, 0.8, 4.0], gw.CONCRETE_DARK, collider=True),
        gw.box("Pier", [0, (bed + pier_top) / 2, 0], [2.2, pier_top - bed, 2.2], gw.CONCRETE,
               collider=True),
        gw.box("Cap", [0, pier_top + 0.325, 0], [7.0, 0.65, 2.6], gw.CONCRETE, collider=True),
        gw.box("SeatLeft", [-BEAM_X, CAP_TOP + 0.05, 0], [1.1, 0.1, 1.2], gw.DARK,
               shadows=False),
        gw.box("SeatRight", [BEAM_X, CAP_TOP + 0.05, 0], [1.1, 0.1, 1.2], gw.DARK,
               shadows=False),
        # A water line stain on the pier, where the river runs past it.
        gw.box("Stain", [0, gw.WATER_Y + 0.3, 0], [2.24, 0.5, 2.24], [0.38, 0.38, 0.34, 1],
               shadows=False),
    ]
    pad = gw.box("BearingPad", [0, CAP_TOP + PAD_HEIGHT / 2, 0], [1.6, PAD_HEIGHT, 1.6],
                 gw.YELLOW, collider=True)
    # The launcher's binders clamp what carries this tag.
    pad["tag"] = "Colon"
    parts.append(pad)
    return gw.group(name, [BRIDGE_X, 0, z], parts)


def _abutment(gw, name, z, facing):
    """A bank seat: a concrete wall in the bank with wing walls, its top level with the site."""
    top = 0.3
    bottom = gw.RIVER_BED - 0.2
    parts = [
        gw.box("Wall", [0, (top + bottom) / 2, 0], [12, top - bottom, 2.5], gw.CONCRETE,
               collider=True),
        gw.box("Ballast", [0, top - 0.1, facing * 2.2], [12, 0.2, 2.0], gw.CONCRETE_DARK,
               shadows=False),
        gw.box("WingLeft", [-6.3, (top + bottom) / 2, facing * 3], [0.6, top - bottom, 6.5],
               gw.CONCRETE, collider=True),
        gw.box("WingRight", [6.3, (top + bottom) / 2, facing * 3], [0.6, top - bottom, 6.5],
               gw.CONCRETE, collider=True),
        gw.box("EdgeStripe", [0, top + 0.01, -facing * 1.2], [12, 0.03, 0.2], gw.YELLOW,
               shadows=False),
    ]
    return gw.group(name, [BRIDGE_X, 0, z], parts)


def site_objects(gw, heights):
    """The bridge site: the columns in the river, the abutments on both banks, the crane's
    pad and the beam yard on the north bank."""
    g = lambda *a, **k: gw.on_ground(heights, *a, **k)  # noqa: E731
    out = [_column(gw, "Column%d" % (i + 1), z) for i, z in enumerate(COLUMNS)]
    out.append(_abutment(gw, "NorthAbutment", NORTH_ABUTMENT_Z, 1))
    # A steel trestle on the bed north of the first column, its top level with the north
    # bank: the launcher is set up over it (the machine stands on its wheels on both banks).
    trestle = [gw.box("Top", [0, -0.15, 0], [3.0, 0.3, 2.0], gw.YELLOW, collider=True)]
    for i, (sx, sz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)]):
        trestle.append(gw.box("Leg%d" % i, [sx * 1.2, (gw.RIVER_BED - 0.3) / 2, sz * 0.7],
                              [0.3, -gw.RIVER_BED - 0.3, 0.3], gw.STEEL))
    trestle.append(gw.box("Brace", [0, gw.RIVER_BED / 2, 0], [2.4, 0.2, 0.2], gw.STEEL,
                          euler=[0, 0, 62]))
    out.append(gw.group("LaunchTrestle", [BRIDGE_X, 0, LAUNCHER_SPAWN_Z], trestle))
    out.append(_abutment(gw, "SouthAbutment", SOUTH_ABUTMENT_Z, -1))
    # The beam yard: stacks on bearers west of the crane's pad, the yard's fence behind.
    out += [g("beam_stack", -38, -284, 0, "BeamYardA"), g("beam_stack", -42, -284, 0),
            g("beam_stack", -38, -302, 0)]
    out += gw.fence_line((-46, -272), (-18, -272), heights, "BeamYardFence")
    # The crane's pad: a gravel square with its corners marked, at the bank's edge.
    tx, tz = CRANE_TURNTABLE
    out.append(gw.group("CranePad", [tx, 0, tz], [
        gw.box("Pad", [-2.5, 0.02, 0], [14, 0.04, 6], gw.CONCRETE_DARK, shadows=False),
    ] + [gw.box("Corner%d" % i, [-2.5 + sx * 6.6, 0.05, sz * 2.6], [0.8, 0.04, 0.8], gw.YELLOW,
                shadows=False) for i, (sx, sz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)])]))
    # Works furniture: the site office, barriers along the bank's edge, cones at the yard.
    out += [g("cabin", 30, -282, 0, "BridgeOffice"), g("lamp_post", 18, -296, 200),
            g("barrier", 12, -301), g("barrier", 20, -301), g("barrier", -32, -301),
            g("cone", -10, -278), g("cone", -14, -278), g("cone", -18, -278)]
    return out


# Contract 5 --------------------------------------------------------------------------------------
def _mission(name, number, car, spawn_id, children, mode="DriveMode", block=False):
    key = "contract5.mission%d" % number
    return {"name": name,
            "components": [{"type": "Mission", "missionName": key + ".name",
                            "missionDescription": [key + ".page1", key + ".page2"],
                            "carType": car, "carSpawnPoint": "#" + spawn_id,
                            "initDriveMode": mode, "blockDriveMode": block}],
            "children": children}


def _beam(gw, name, x, obj_id=None, active=True, part=False):
    """A beam lying on the column seats, from the first column to the second."""
    cx, cz = span_centre()
    obj = {"name": name,
           "transform": {"position": gw.r3([cx + x, CAP_TOP + 0.1 + BEAM_SIZE[1] / 2, cz])},
           "children": [
               {"name": "Web", "transform": {"scale": gw.r3(BEAM_SIZE)},
                "components": [{"type": "MeshFilter", "mesh": "primitive:cube"},
                               {"type": "MeshRenderer",
                                "material": {"color": gw.r3(BEAM_COLOR)}}]},
               {"name": "Flange", "transform": {"position": [0, BEAM_SIZE[1] / 2 + 0.06, 0],
                                                "scale": gw.r3([1.4, 0.12, BEAM_SIZE[2]])},
                "components": [{"type": "MeshFilter", "mesh": "primitive:cube"},
                               {"type": "MeshRenderer",
                                "material": {"color": gw.r3(BEAM_COLOR)}}]}]}
    if obj_id:
        obj["id"] = obj_id
    if not active:
        obj["active"] = False
    if part:
        # A beam set by the crane: it appears on the seats and counts as arrived there. A
        # held body, so it rests where it is set.
        obj["components"] = [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "isTrigger": True,
             "size": gw.r3([BEAM_SIZE[0], BEAM_SIZE[1], BEAM_SIZE[2] - 2])},
            {"type": "MovingObject"},
            {"type": "PartOfContent"}]
    return obj


def _beam_stack(gw, heights):
    """The yard's beams the hook takes from: two beams on trestles, one taken per lift."""
    x, z = beam_stack_at()
    y = gw.height_at(heights, x, z)
    beams = []
    for i in range(2):
        beams.append({"name": "YardBeam%d" % (i + 1), "id": "yardBeam%d" % (i + 1),
                      "transform": {"position": gw.r3([-0.6 + i * 1.2, 2.0, 0]),
                                    "scale": [0.9, 1.2, 12]},
                      "components": [{"type": "MeshFilter", "mesh": "primitive:cube"},
                                     {"type": "MeshRenderer",
                                      "material": {"color": gw.r3(BEAM_COLOR)}},
                                     {"type": "PartOfContent"}]})
    trestles = [gw.box("Trestle%d" % i, [0, 0.7, dz], [3.2, 1.4, 0.5], gw.WOOD, collider=True)
                for i, dz in enumerate((-4.5, 4.5))]
    return {"name": "YardBeams", "id": "yardBeams",
            "transform": {"position": gw.r3([x, y, z])},
            "components": [
                # Tall, so the hook lowered from any low working height reaches it.
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 4.25, 0],
                 "size": [7, 8.5, 12]},
                {"type": "Content", "contentType": "BridgeBeam", "canCatch": True,
                 "allContent": ["#yardBeam1", "#yardBeam2"]}],
            "children": trestles + beams}


def _span_zone(gw):
    """The zone over the columns: the hook lowered into it sets its beam on the seats; each
    beam set there arrives in the finish zone."""
    cx, cz = span_centre()
    placed = [_beam(gw, "SetBeam%d" % (i + 1), x, obj_id="setBeam%d" % (i + 1), active=False,
                    part=True)
              for i, x in enumerate((-BEAM_X, BEAM_X))]
    # The beams are the zone's children in world placement: undo the zone's own position.
    for beam in placed:
        p = beam["transform"]["position"]
        beam["transform"]["position"] = gw.r3([p[0] - cx, p[1] - CAP_TOP, p[2] - cz])
    heap = {"name": "SetBeams", "id": "setBeams",
            "components": [{"type": "Content", "contentType": "BridgeBeam", "canCatch": False,
                            "allContent": ["#setBeam1", "#setBeam2"]}],
            "children": placed}
    return {"name": "SpanZone", "id": "spanZone",
            "transform": {"position": gw.r3([cx, CAP_TOP, cz])},
            "components": [
                # Below the hook's working height, so that it is entered by lowering the hook.
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.5, 0],
                 "size": [9, 5, 26]},
                {"type": "UnloadingContentZone", "contentType": "BridgeBeam",
                 "highlight": "#spanHighlight"},
                {"type": "FinishZone"},
                {"type": "ContentCreator", "hillContent": "#setBeams", "zone": "#spanZone",
                 "hideZoneAfterFill": False}],
            "children": [gw.highlight_frame("spanHighlight", [0, 0.25, 0], (8.0, 22.0)), heap]}


def _nose_gate(gw, heights):
    """Where the launcher's nose stands once its second binder holds the second column: over
    the south bank, at the girders' height; a beacon from the ground marks it."""
    z = COLUMNS[1] + LAUNCHER_SECOND_BINDER - LAUNCHER_HALF_LENGTH + 0.75
    ground = gw.height_at(heights, BRIDGE_X, z)
    top = 9.0
    return {"name": "NoseGate", "id": "noseGate",
            "transform": {"position": gw.r3([BRIDGE_X, top, z - 1.75])},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 3.5]},
                {"type": "ReachZone", "goalMarkers": ["#noseGateBeacon"]}],
            "children": [
                dict(gw.part("Beacon", "cylinder", [0, (ground - top) / 2, 0],
                             [0.5, (top - ground) / 2, 0.5], [1.0, 0.75, 0.1, 0.5],
                             shadows=False), id="noseGateBeacon")]}


def contract(gw, heights):
    h = lambda x, z: gw.height_at(heights, x, z)  # noqa: E731

    # 1. The beams from the depot to the yard.
    dx, dz = BEAM_DROP
    m1 = _mission("Mission1_BringBeams", 1, "Kamaz", "kamazSpawn", [
        gw.spawn("SpawnPoint", "kamazSpawn", KAMAZ_SPAWN[0], KAMAZ_SPAWN[1], KAMAZ_SPAWN[2],
                 heights),
        gw.reach_zone("BeamDropZone", "beamDrop", dx, dz, heights, size=BEAM_DROP_SIZE),
        {"name": "TaskBringTheBeams",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#beamDrop",
                         "targetPoint": "#beamDrop"}],
         "children": [
             {"name": "LoadTheBeams",
              "components": [{"type": "ExtInitSelfContent", "contentType": "BridgeBeam",
                              "count": 2}]},
             {"name": "WatchTheBeams", "components": [{"type": "ExtLoseCargoChecker"}]}]},
    ])

    # 2. The beams onto the columns.
    ox, oz = _crane_origin()
    m2 = _mission("Mission2_SetBeams", 2, "CraneAuto", "craneSpawn", [
        {"name": "SpawnPoint", "id": "craneSpawn",
         "transform": {"position": gw.r3([ox, h(ox, oz) + 0.05, oz]),
                       "euler": [0, CRANE_YAW, 0]}},
        _beam_stack(gw, heights),
        _span_zone(gw),
        {"name": "TaskSetTwoBeams",
         "components": [{"type": "TaskMove", "stepsCount": 2, "finishZone": "#spanZone",
                         "moveType": "In", "targetPoint": "#spanZone"}],
         "children": [
             # The crane carries a guard round its cab: a beam on the hook touching it fails.
             {"name": "KeepBeamsOffTheCab",
              "components": [{"type": "ExtContentCollisionCheck", "checkers": [],
                              "vehicleCheckers": True}]}]},
    ], mode="DriveMode", block=False)

    # 3. The launcher across the columns. The beams set in mission 2 lie on the seats.
    m3 = _mission("Mission3_LaunchAcross", 3, "SLJ900", "launcherSpawn", [
        {"name": "SpawnPoint", "id": "launcherSpawn",
         "transform": {"position": gw.r3([BRIDGE_X, LAUNCHER_SPAWN_Y, LAUNCHER_SPAWN_Z]),
                       "euler": [0, 180, 0]}},
        _beam(gw, "LaidBeamLeft", -BEAM_X),
        _beam(gw, "LaidBeamRight", BEAM_X),
        _nose_gate(gw, heights),
        {"name": "TaskWalkAcross",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#noseGate",
                         "targetPoint": "#noseGate"}]},
    ])
    return {"name": "Contract5_RiverBridge",
            "components": [{"type": "Contract", "id": CONTRACT_ID, "reward": REWARD,
                            "disableObjects": []}],
            "children": [m1, m2, m3]}
