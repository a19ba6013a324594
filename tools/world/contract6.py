"""Contract 6 "Quarry" and the quarry's working layout.

generate_world.py calls `site_objects` for the standing quarry (the ore bench in the pit, the
haul road's berms, the crusher's dump pocket) and `contract` for
content/templates/contracts/contract6.json. Both take the generator module itself as `gw`
(its primitive helpers and the terrain's heights), so this file needs no import of its own
from it.

The pit (its centre QUARRY_CENTRE in generate_world.py) has a floor at y = -12 within 30 m of
the centre, two benches above it and a haul ramp climbing to the north-west rim. Five
missions, each with the machine of its kind:

1. The bucket-wheel machine stands on the pit floor and cuts the ore face on its east side
   until the face's foot has been cut back out of the marked band (a deform check).
2. The mining shovel, on the floor beside the blasted ore pile, loads four dippers into a
   haul truck parked on its right.
3. The loaded haul truck climbs the ramp and tips at the crusher's dump pocket on the rim.
4. The wheel loader, in the yard south-west of the pit, carries three buckets of cobbles from
   their pile into an open container standing south-west of it.
5. The large dozer pushes the spoil heap at the north rim over the edge into the pit (a deform
   check: the heap's top must be gone).
"""

import json
import math
import os

CENTRE = (330.0, -232.0)
# The haul ramp climbs from the floor towards the north-west rim along this direction.
RAMP_DIR = (-0.77, 0.63)

# Mission 1: the wheel machine is far too big for the pit: it works the ore bench at the pit's
# north-east edge from the plain, facing east, its wheel 44 m ahead of its centre.
KDM_SPAWN = (337.0, -155.0, 90.0)
FACE_AT = (385.0, -155.0)       # the face's foot (its mesh origin); the face looks west
FACE_WIDTH = 10.0               # the ore face mesh: 10 m wide, 10 m high
FACE_CHECK_DEPTH = 0.3          # m behind the face's foot the zone band reaches
FACE_RAISE = 3.0                # the face stands on a ledge this high, level with the wheel

# Mission 2: the shovel faces south with the ore pile ahead and the truck on its right.
SHOVEL_SPAWN = (330.0, -238.0, 180.0)
ORE_PILE = (330.0, -250.0)
PARKED_TRUCK = (318.0, -238.0, 180.0)

# Mission 3: the loaded truck at the foot of the ramp, facing up it.
HAUL_SPAWN_ALONG = 0.0          # m up the ramp axis from the pit centre: still on the flat floor
# The dump pocket on the rim, north of the hopper, reached from the road's last point before the
# quarry (so the route to it is a real one: from the pit the nearest road point is the quarry's
# own); the truck drives south over the pocket and stops with its body above it.
APPROACH_FROM = (256.2, -182.5)
HOPPER = (258.0, -222.0)
STOP = (255.0, -200.0)
POCKET_BACK = 6.0               # m from where the truck stops back to the pocket's centre

# Mission 4: the loader yard south-west of the pit.
LOADER_SPAWN = (262.0, -240.0, 180.0)
COBBLES = (262.0, -268.0)       # the cobble pile
SCOOP_BACK = 5.0                # m north of the pile's centre the loader stands to scoop
# A loader's V: it scoops facing south, backs straight out to BACK_OUT_TO, then turns forward
# half right and drives TIP_LEG m to stop facing TIP_HEADING with its bucket over the open
# container (ZONE_BACK m further on). Backing out along the same line brings it to the V's tip
# again, from where it drives on to the pile. The yard is flat there; east of the pile it ends
# at the pit's top bench, 4 m lower.
BACK_OUT_TO = (262.0, -251.0)
TIP_HEADING = 225.0             # degrees: facing south-west
TIP_LEG = 13.0                  # m from BACK_OUT_TO to where the loader stops to tip
ZONE_BACK = 4.5                 # m ahead of that stop to the container's centre

# Mission 5: the spoil heap on the north rim, the dozer behind it facing the pit.
HEAP_AT = (330.0, -160.0)
DOZER_SPAWN = (330.0, -146.0, 180.0)

ORE_COLOR = [0.42, 0.27, 0.20, 1]
ROCK_COLOR = [0.43, 0.32, 0.26, 1]
COBBLE_COLOR = [0.58, 0.56, 0.52, 1]
CONTAINER_COLOR = [0.16, 0.38, 0.62, 1]
SPOIL_COLOR = [0.47, 0.35, 0.23, 1]


def on_haul_ramp(x, z):
    """Whether a map position lies on the haul ramp or its berms (rocks are kept off it)."""
    along = (x - CENTRE[0]) * RAMP_DIR[0] + (z - CENTRE[1]) * RAMP_DIR[1]
    across = abs((x - CENTRE[0]) * -RAMP_DIR[1] + (z - CENTRE[1]) * RAMP_DIR[0])
    return along > 0 and across < 9


def _ramp_point(along):
    return (CENTRE[0] + RAMP_DIR[0] * along, CENTRE[1] + RAMP_DIR[1] * along)


def _approach():
    dx, dz = STOP[0] - APPROACH_FROM[0], STOP[1] - APPROACH_FROM[1]
    length = math.hypot(dx, dz)
    return dx / length, dz / length


def _pocket():
    ux, uz = _approach()
    return STOP[0] - ux * POCKET_BACK, STOP[1] - uz * POCKET_BACK


def _approach_yaw():
    ux, uz = _approach()
    return math.degrees(math.atan2(ux, uz))


# The standing quarry ------------------------------------------------------------------------
def site_objects(gw, heights):
    """The quarry's permanent works: the ore bench behind the face, berms along the ramp,
    the crusher's dump pocket with its feed belt, the loader yard's bays."""
    out = []
    fx, fz = FACE_AT
    base = gw.height_at(heights, fx, fz)
    # The ore bench: the unworked rock behind the face and beside it, as high as the face.
    # It is ground: the running wheel cuts where it touches it.
    top = base + FACE_RAISE + 10
    bench = [gw.box("OreBench", [fx + 8.5, (base - 1 + top) / 2, fz], [14, top - base + 1, 26],
                    ROCK_COLOR, collider=True),
             # The ledge the face stands on, its front flush with the face's foot.
             gw.box("OreLedge", [fx + 3.2, base + (FACE_RAISE - 0.5) / 2, fz],
                    [7, FACE_RAISE + 0.5, FACE_WIDTH + 0.4], ROCK_COLOR, collider=True)]
    for side in (-1, 1):
        bench.append(gw.box("OreBenchWing%d" % (side + 1),
                            [fx + 1.5, (base - 1 + top - 0.6) / 2,
                             fz + side * (FACE_WIDTH / 2 + 2.5)],
                            [3.5, top - base + 0.4, 5], ROCK_COLOR, collider=True))
    for piece in bench:
        piece["tag"] = "Ground"
    out += bench
    # Blast rubble at the floor's edge.
    for i in range(6):
        angle = math.radians(200 + i * 26)
        x, z = CENTRE[0] + math.cos(angle) * 27, CENTRE[1] + math.sin(angle) * 27
        out.append(gw.place("rock", [x, gw.height_at(heights, x, z), z], i * 55,
                            scale=[1.8, 1.2, 1.6]))
    # Berms on both sides of the haul ramp, so it reads as a haul road.
    for side in (-1, 1):
        for k in range(5):
            along = 12 + k * 11
            cx, cz = _ramp_point(along)
            px, pz = -RAMP_DIR[1] * side * 7.2, RAMP_DIR[0] * side * 7.2
            x, z = cx - px, cz - pz
            yaw = math.degrees(math.atan2(RAMP_DIR[0], RAMP_DIR[1]))
            out.append(gw.box("RampBerm%d_%d" % (side + 1, k),
                              [x, gw.height_at(heights, x, z) + 0.5, z], [1.6, 1.0, 10.5],
                              gw.DIRT_COLOR, euler=[0, yaw, 0]))
    # The crusher's dump pocket: a concrete frame round a grizzly, flush with the ground; the
    # trucks drive over it and tip behind them.
    px, pz = _pocket()
    yaw = _approach_yaw()
    y = gw.height_at(heights, px, pz)
    pocket = [
        gw.box("PocketFloor", [0, -0.02, 0], [9, 0.05, 6], [0.10, 0.10, 0.11, 1],
               shadows=False),
        gw.box("PocketKerbL", [-4.7, 0.12, 0], [0.5, 0.3, 6.4], gw.CONCRETE, shadows=False),
        gw.box("PocketKerbR", [4.7, 0.12, 0], [0.5, 0.3, 6.4], gw.CONCRETE, shadows=False),
        gw.box("PocketStripe", [0, 0.04, 3.3], [9, 0.05, 0.3], gw.YELLOW, shadows=False),
    ]
    for i in range(7):
        pocket.append(gw.box("GrizzlyBar%d" % i, [-3.6 + i * 1.2, 0.03, 0], [0.18, 0.06, 5.8],
                             gw.STEEL, shadows=False))
    pocket.append(gw.box("FeedBelt", [-7, 1.6, -4], [1.2, 0.3, 11], gw.DARK,
                         euler=[-14, 35, 0]))
    out.append(gw.group("DumpPocket", [px, y, pz], pocket, euler=[0, yaw, 0]))
    # The loader yard: bay lines and the cobble bin's back wall.
    lx, lz = COBBLES
    y = gw.height_at(heights, lx, lz)
    out.append(gw.box("CobbleWall", [lx, y + 1.2, lz - 4.2], [9, 2.4, 0.6], gw.CONCRETE,
                      collider=True))
    return out


# Contract 6 ---------------------------------------------------------------------------------
def _mission(name, number, car, spawn_id, children):
    key = "contract6.mission%d" % number
    return {"name": name,
            "components": [{"type": "Mission", "missionName": key + ".name",
                            "missionDescription": [key + ".page1", key + ".page2"],
                            "carType": car, "carSpawnPoint": "#" + spawn_id,
                            "initDriveMode": "DriveMode", "blockDriveMode": False}],
            "children": children}


def _ground_piece(gw, name, obj_id, mesh, pos, yaw, color, magnifier, tilt=0.0):
    """A deformable piece of ground: the mesh, its renderer, its two mesh colliders and the
    Deformable that pushes it in where a tool works it."""
    return {"name": name, "id": obj_id, "tag": "Ground",
            "transform": {"position": gw.r3(pos), "euler": [tilt, round(yaw, 2), 0]},
            "components": [
                {"type": "MeshFilter", "mesh": mesh},
                {"type": "MeshRenderer", "material": {"color": gw.r3(color)}},
                {"type": "MeshCollider"},
                {"type": "MeshCollider"},
                {"type": "Deformable", "_deformMagnifier": magnifier, "_restore": False}]}


def _heap(gw, name, obj_id, pos, content_type, parts, color, size, trigger_size):
    """A pile a bucket takes from: one visible lump per unit, a trigger the bucket touches."""
    lumps = []
    for i in range(parts):
        angle = i * 2.1
        radius = 0 if i == 0 else size * (0.28 + 0.1 * (i % 2))
        lumps.append({
            "name": "Lump%d" % (i + 1), "id": "%sLump%d" % (obj_id, i + 1),
            "transform": {"position": gw.r3([math.cos(angle) * radius, 0.2 + 0.35 * (i == 0),
                                             math.sin(angle) * radius]),
                          "scale": gw.r3([size * 0.7, size * 0.45, size * 0.65])},
            "components": [{"type": "MeshFilter", "mesh": "primitive:sphere"},
                           {"type": "MeshRenderer", "material": {"color": gw.r3(color)}},
                           {"type": "PartOfContent"}]})
    return {"name": name, "id": obj_id, "transform": {"position": gw.r3(pos)},
            "components": [
                {"type": "BoxCollider", "isTrigger": True,
                 "center": [0, trigger_size[1] / 2, 0], "size": gw.r3(trigger_size)},
                {"type": "Content", "contentType": content_type, "canCatch": False,
                 "allContent": ["#%sLump%d" % (obj_id, i + 1) for i in range(parts)]}],
            "children": lumps}


def _parked_haul_truck(gw, heights):
    """The haul truck waiting by the shovel: the machine's model, standing, with the dump
    body of the driven truck (its zone, load visuals and container) taken from its template,
    so the dippers fill it as they would the real one."""
    path = os.path.join(gw.CONTENT, "templates", "cars", "Belaz.json")
    with open(path) as f:
        source = json.load(f)
    body = next(c for c in source["children"] if c.get("node") == "DumpBody")
    body = json.loads(json.dumps(body))
    # Keep the zone, the container and the load visuals; the rams and the lose checker
    # belong to a driven truck.
    body["children"] = [c for c in body.get("children", []) if "node" not in c
                        and c.get("name") not in ("LoadVolume", "ToolPoint")]
    text = json.dumps(body)
    for old in ("dumpBody", "bedGround", "bedTrash", "tipDust", "heap1", "heap2", "heap3",
                "heap4", "trash1", "trash2", "trash3", "trash4"):
        text = text.replace('"#%s"' % old, '"#parked_%s"' % old)
        text = text.replace('"id": "%s"' % old, '"id": "parked_%s"' % old)
    body = json.loads(text)
    x, z, yaw = PARKED_TRUCK
    return {"name": "ParkedHaulTruck", "model": "models/Belaz.glb",
            "transform": {"position": gw.r3([x, gw.height_at(heights, x, z), z]),
                          "euler": [0, yaw, 0]},
            "components": [{"type": "BoxCollider", "center": [0, 2.6, 0],
                            "size": [6.4, 3.6, 11]}],
            "children": [body]}


def _tip_stop():
    """Where the loader stops to tip into the container."""
    a = math.radians(TIP_HEADING)
    return BACK_OUT_TO[0] + math.sin(a) * TIP_LEG, BACK_OUT_TO[1] + math.cos(a) * TIP_LEG


def _open_container(gw, heights):
    """The open container the loader fills: steel sides, a delivery zone over it whose
    heap grows one lump per bucket, and the zone's centre where the loader stops; the zone
    is turned so that its -z looks along the loader's heading there."""
    x, z = _tip_stop()
    y = gw.height_at(heights, x, z)
    lumps = []
    for i in range(3):
        lumps.append({"name": "Cobbles%d" % (i + 1), "id": "containerCobbles%d" % (i + 1),
                      "active": False,
                      "transform": {"position": gw.r3([-1.3 + i * 1.3, 1.0 + 0.1 * i, 0]),
                                    "scale": [1.9, 0.9, 2.0]},
                      "components": [{"type": "MeshFilter", "mesh": "primitive:sphere"},
                                     {"type": "MeshRenderer",
                                      "material": {"color": gw.r3(COBBLE_COLOR)}},
                                     {"type": "PartOfContent"}]})
    heap = {"name": "Load", "id": "containerLoad",
            "components": [{"type": "Content", "contentType": "Trash",
                            "allContent": ["#containerCobbles%d" % (i + 1) for i in range(3)]}],
            "children": lumps}
    walls = [
        gw.box("Floor", [0, 0.15, 0], [6, 0.3, 2.6], CONTAINER_COLOR, collider=True),
        gw.box("SideN", [0, 0.9, 1.25], [6, 1.5, 0.12], CONTAINER_COLOR, collider=True),
        gw.box("SideS", [0, 0.9, -1.25], [6, 1.5, 0.12], CONTAINER_COLOR, collider=True),
        gw.box("EndW", [-2.95, 0.9, 0], [0.12, 1.5, 2.6], CONTAINER_COLOR, collider=True),
        gw.box("EndE", [2.95, 0.9, 0], [0.12, 1.5, 2.6], CONTAINER_COLOR, collider=True),
        gw.box("RibA", [-1.5, 0.9, 1.33], [0.1, 1.5, 0.06], gw.DARK, shadows=False),
        gw.box("RibB", [1.5, 0.9, 1.33], [0.1, 1.5, 0.06], gw.DARK, shadows=False),
    ]
    container = gw.group("OpenContainer", [0, 0, -ZONE_BACK], walls + [
        gw.highlight_frame("containerHighlight", [0, 1.7, 0], (6.2, 2.8)), heap])
    # The zone object stands where the loader stops (its bucket then hangs over the box);
    # its volume covers both.
    return {"name": "ContainerZone", "id": "containerZone",
            "transform": {"position": gw.r3([x, y, z]),
                          "euler": [0, round(TIP_HEADING - 180, 2), 0]},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 3, -2.5],
                 "size": [7, 6, 9.4]},
                {"type": "UnloadingContentZone", "contentType": "Trash",
                 "highlight": "#containerHighlight"},
                {"type": "ContentCreator", "hillContent": "#containerLoad",
                 "zone": "#containerZone", "hideZoneAfterFill": False}],
            "children": [container]}


def contract(gw, heights):
    h = lambda x, z: gw.height_at(heights, x, z)  # noqa: E731

    # 1. The ore face.
    fx, fz = FACE_AT
    floor = h(fx, fz) + FACE_RAISE
    face_zone = {
        "name": "FaceFoot", "id": "faceFoot",
        # A band along the face's foot: the face is cut once no part of it reaches in.
        "transform": {"position": gw.r3([fx - 0.5 + FACE_CHECK_DEPTH / 2, floor + 4.5, fz])},
        "components": [
            {"type": "BoxCollider", "isTrigger": True,
             "size": gw.r3([1.0 + FACE_CHECK_DEPTH, 8, FACE_WIDTH + 2])},
            {"type": "CheckDeformZone", "deformItems": ["#oreFace"]}]}
    m1 = _mission("Mission1_CutFace", 1, "KruppDiggingMachine", "kdmSpawn", [
        gw.spawn("SpawnPoint", "kdmSpawn", KDM_SPAWN[0], KDM_SPAWN[1], KDM_SPAWN[2], heights),
        # The face looks west (its mesh looks along -z): turned a quarter to the east.
        _ground_piece(gw, "OreFace", "oreFace", "meshes/OreFace.json", [fx, floor, fz], 90,
                      ORE_COLOR, 6.0),
        face_zone,
        {"name": "TaskCutTheFace",
         "components": [{"type": "TaskDeform", "stepsCount": 1, "deformZone": "#faceFoot",
                         "targetPoint": "#oreFace"}]},
    ])

    # 2. Loading the haul truck.
    m2 = _mission("Mission2_LoadTruck", 2, "ExcavatorQuarry", "shovelSpawn", [
        gw.spawn("SpawnPoint", "shovelSpawn", SHOVEL_SPAWN[0], SHOVEL_SPAWN[1], SHOVEL_SPAWN[2],
                 heights),
        _heap(gw, "OrePile", "orePile", [ORE_PILE[0], h(*ORE_PILE), ORE_PILE[1]], "Ground", 6,
              ORE_COLOR, 4.0, [9, 3.5, 6]),
        _parked_haul_truck(gw, heights),
        {"name": "TaskLoadFourDippers",
         "components": [{"type": "TaskFillContent", "stepsCount": 4,
                         "zones": ["#parked_dumpBody"], "targetPoint": "#parked_dumpBody"}],
         "children": [{"name": "FillOneByOne",
                       "components": [{"type": "ExtContainerSetup",
                                       "emptyAllContent": True}]}]},
    ])

    # 3. The haul to the crusher.
    sx, sz = _ramp_point(HAUL_SPAWN_ALONG)
    ramp_yaw = math.degrees(math.atan2(RAMP_DIR[0], RAMP_DIR[1]))
    stop_x, stop_z = STOP
    yaw = _approach_yaw()
    centre = POCKET_BACK / 2 + 1.0
    pocket_zone = {
        "name": "CrusherPocket", "id": "crusherPocket",
        # Its centre is where the truck stops; the volume reaches back over the pocket, so the
        # body tipped there delivers into it.
        "transform": {"position": gw.r3([stop_x, h(stop_x, stop_z), stop_z]),
                      "euler": [0, round(yaw, 2), 0]},
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 3, -centre],
             "size": gw.r3([10, 6, POCKET_BACK + 12])},
            {"type": "UnloadingContentZone", "contentType": "Ground",
             "highlight": "#crusherPocketHighlight"}],
        "children": [gw.highlight_frame("crusherPocketHighlight",
                                        [0, 0.12, -POCKET_BACK], (9.4, 6.4))]}
    m3 = _mission("Mission3_HaulToCrusher", 3, "Belaz", "haulSpawn", [
        {"name": "SpawnPoint", "id": "haulSpawn",
         "transform": {"position": gw.r3([sx, h(sx, sz) + 0.3, sz]),
                       "euler": [0, round(ramp_yaw, 2), 0]}},
        gw.reach_zone("CrusherReachZone", "crusherReach", stop_x, stop_z, heights, size=10.0),
        # Two marks on the ramp's axis, for scripted drives up it.
        {"name": "RampMiddle", "transform": {"position": gw.r3(
            [_ramp_point(30)[0], h(*_ramp_point(30)), _ramp_point(30)[1]])}},
        {"name": "RampTop", "transform": {"position": gw.r3(
            [_ramp_point(64)[0], h(*_ramp_point(64)), _ramp_point(64)[1]])}},
        pocket_zone,
        {"name": "TaskDriveToCrusher",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#crusherReach",
                         "targetPoint": "#crusherReach"}],
         "children": [
             {"name": "LoadTheTruck",
              "components": [{"type": "ExtInitSelfContent", "contentType": "Ground",
                              "count": 4}]},
             {"name": "WatchTheLoad", "components": [{"type": "ExtLoseCargoChecker"}]}]},
        {"name": "TaskTipIntoPocket",
         "components": [{"type": "TaskFillContent", "stepsCount": 1,
                         "zones": ["#crusherPocket"], "targetPoint": "#crusherPocket"}],
         "children": [
             {"name": "TipAllAtOnce",
              "components": [{"type": "ExtContainerSetup", "emptyAllContent": True}]}]},
    ])

    # 4. Cobbles into the open container.
    cx, cz = COBBLES
    m4 = _mission("Mission4_Cobbles", 4, "LoaderL550", "loaderSpawn", [
        gw.spawn("SpawnPoint", "loaderSpawn", LOADER_SPAWN[0], LOADER_SPAWN[1], LOADER_SPAWN[2],
                 heights),
        _heap(gw, "CobblePile", "cobblePile", [cx, h(cx, cz), cz], "Trash", 5, COBBLE_COLOR,
              3.2, [6, 2.5, 5]),
        # Where the loader stands to scoop: its bucket then lies in the pile.
        {"name": "ScoopSpot", "id": "scoopSpot",
         "transform": {"position": gw.r3([cx, h(cx, cz + SCOOP_BACK), cz + SCOOP_BACK])}},
        # The tip of the loader's V between the pile and the container.
        {"name": "BackOutPoint", "transform": {"position": gw.r3(
            [BACK_OUT_TO[0], h(*BACK_OUT_TO), BACK_OUT_TO[1]])}},
        _open_container(gw, heights),
        {"name": "TaskFillContainer",
         "components": [{"type": "TaskFillContent", "stepsCount": 3,
                         "zones": ["#containerZone"], "targetPoint": "#containerZone"}]},
    ])

    # 5. The spoil heap over the edge.
    hx, hz = HEAP_AT
    heap_top = {
        "name": "HeapTop", "id": "heapTop",
        # The heap is 3 m high; its top is gone once no part of it stands above 1.8 m.
        "transform": {"position": gw.r3([hx, h(hx, hz) + 2.4, hz])},
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [8, 1.2, 8]},
            {"type": "CheckDeformZone", "deformItems": ["#spoilHeap"]}]}
    m5 = _mission("Mission5_PushSpoil", 5, "DozerBig", "dozerSpawn", [
        gw.spawn("SpawnPoint", "dozerSpawn", DOZER_SPAWN[0], DOZER_SPAWN[1], DOZER_SPAWN[2],
                 heights),
        _ground_piece(gw, "SpoilHeap", "spoilHeap", "meshes/SpoilHeap.json",
                      [hx, h(hx, hz), hz], 0, SPOIL_COLOR, 3.0),
        heap_top,
        {"name": "TaskPushTheSpoil",
         "components": [{"type": "TaskDeform", "stepsCount": 1, "deformZone": "#heapTop",
                         "targetPoint": "#spoilHeap"}]},
    ])
    return {"name": "Contract6_Quarry",
            "components": [{"type": "Contract", "id": 6, "reward": 1200000,
                            "disableObjects": []}],
            "children": [m1, m2, m3, m4, m5]}
