"""Contract 3 "Road works" and the road works site's standing layout.

generate_world.py calls `site_objects` for the site's permanent props (the graded strip with
its kerbs, the raw mound, cones, barriers, the cabin) and `contract` for
content/templates/contracts/contract3.json. Both take the generator module itself as `gw`
(its primitive helpers and the terrain's heights), so this file needs no import of its own
from it.

The site lies at the west end of the west road (its last road point ROADWORKS at (-292, 0)).
The graded strip runs north-south at x = -340 from z = -30 to z = 30, one paver's width wide,
between two kerbs; the raw mound stands north-east of it. Four missions, each with its
machine:

1. The low-bed tractor, loaded with the bulldozer, drives from the depot's yard along the west
   road to the site's unloading spot. The bulldozer rides as a free body on the deck: taken
   through a bend too fast it slides off and the mission is lost.
2. The bulldozer, standing where the low-bed left it, pushes the mound flat (a deform check:
   no part of the mound may stand above the check band's floor).
3. The paver, at the strip's south end, lowers its screed and paves the strip to its north end
   (a place zone of marks along the strip).
4. The roller rolls the fresh strip from end to end (three reach points along it).
"""

import math

STRIP_X = -340.0
STRIP_Z = (-30.0, 30.0)
STRIP_WIDTH = 3.4                # the paver's strip is 3 m wide; the kerbs stand just outside
MOUND_COLOR = [0.45, 0.33, 0.21, 1]
ASPHALT_COLOR = [0.17, 0.17, 0.19, 1]
MARK_COLOR = [0.91, 0.89, 0.78, 1]

# Mission 1: the low-bed leaves the depot's yard facing west, on the west road's line.
TRAILER_SPAWN = (-20.0, 0.0, 270.0)
# Where the low-bed stops at the site: on the road's line, inside the site's edge.
UNLOAD_AT = (-310.0, 0.0)
UNLOAD_SIZE = 12.0

# Mission 2: the bulldozer beside the unloading spot, facing the mound.
DOZER_SPAWN_AT = (-314.0, 8.0)
MOUND_SCALE_Y = 0.6              # the mound is the 3 m spoil heap piece, flattened to 1.8 m
MOUND_CHECK_FLOOR = 1.2          # m above the ground: the mound is flat once nothing is higher

# Mission 3: the paver with its screed at the strip's south end, facing north.
PAVER_SPAWN = (STRIP_X, -27.0, 0.0)
PLACE_MARKS = [-25.0 + 2.5 * i for i in range(21)]   # z of the marks the screed must cover

# Mission 4: the roller south of the strip, on the road point the strip's route starts from
# (a route needs a first point that is not its goal); the points it rolls through.
STRIP_FOOT = (STRIP_X, -42.0)
ROLLER_SPAWN = (STRIP_FOOT[0], STRIP_FOOT[1], 0.0)
ROLL_POINTS = [("South", -24.0), ("Middle", 0.0), ("North", 24.0)]
ROLL_REACH_SIZE = 5.0

# Road points of the guidance routes, each hung from the one before it: the unloading spot
# from the road's end, the strip's foot from the unloading spot, the roll points one after
# another from the strip's foot.
_rolls = [(STRIP_X, z) for _, z in ROLL_POINTS]
# The way from the unloading spot to the strip's foot has a point half way (road points lie
# under 40 m apart, so a driver always passes through them).
_half_way = ((UNLOAD_AT[0] + STRIP_FOOT[0]) / 2, (UNLOAD_AT[1] + STRIP_FOOT[1]) / 2)
GOAL_SPURS = [("ROADWORKS", UNLOAD_AT, UNLOAD_SIZE), (UNLOAD_AT, _half_way, UNLOAD_SIZE),
              (_half_way, STRIP_FOOT, ROLL_REACH_SIZE), (STRIP_FOOT, _rolls[0], ROLL_REACH_SIZE), (_rolls[0], _rolls[1], ROLL_REACH_SIZE),
              (_rolls[1], _rolls[2], ROLL_REACH_SIZE)]

# The mound's map object, hidden while the contract runs (its missions bring their own).
SITE_MOUND = "RoadWorksMound"


def _mound_mesh(gw, name, heights, deformable, obj_id=None):
    x, z = gw.MOUND
    components = [{"type": "MeshFilter", "mesh": "meshes/SpoilHeap.json"},
                  {"type": "MeshRenderer", "material": {"color": gw.r3(MOUND_COLOR)}},
                  {"type": "MeshCollider"}]
    if deformable:
        # The second collider is the one the deformation rebuilds; the tool's pushes work it.
        components += [{"type": "MeshCollider"},
                       {"type": "Deformable", "_deformMagnifier": 3.0, "_restore": False}]
    # The heap piece at 60 % of its height: a raw mound under 2 m, which the dozer's blade
    # reaches over as it pushes through.
    node = {"name": name, "tag": "Ground",
            "transform": {"position": gw.r3([x, gw.height_at(heights, x, z), z]),
                          "scale": [1, MOUND_SCALE_Y, 1]},
            "components": components}
    if obj_id:
        node["id"] = obj_id
    return node


# The standing site ----------------------------------------------------------------------------
def site_objects(gw, heights):
    """The road works' permanent props: the graded strip between its kerbs, the raw mound,
    cones along the strip, barriers at the gate, the site cabin and a gravel heap."""
    g = lambda *a, **k: gw.on_ground(heights, *a, **k)  # noqa: E731
    z0, z1 = STRIP_Z
    length, mid = z1 - z0, (z0 + z1) / 2
    kerb = STRIP_WIDTH / 2 + 0.15
    works = [g("cabin", -360, -40, 90, "WorksCabin"), g("gravel_heap", -372, -24)]
    works.append(gw.group("GradedStrip", [0, 0, 0], [
        gw.box("Strip", [STRIP_X, 0.03, mid], [STRIP_WIDTH, 0.06, length], gw.DIRT_COLOR,
               shadows=False),
        gw.box("KerbLeft", [STRIP_X - kerb, 0.1, mid], [0.3, 0.2, length], gw.CONCRETE,
               shadows=False),
        gw.box("KerbRight", [STRIP_X + kerb, 0.1, mid], [0.3, 0.2, length], gw.CONCRETE,
               shadows=False),
    ]))
    for i in range(8):
        works.append(g("cone", STRIP_X - 4.5, z0 + 2 + i * 8))
    # Barriers frame the site's gate where the west road ends.
    for x in (-298, -304):
        for side in (-1, 1):
            works.append(g("barrier", x, side * 7))
    works.append(_mound_mesh(gw, SITE_MOUND, heights, deformable=False))
    return works


# Contract 3 -----------------------------------------------------------------------------------
def _mission(name, number, car, spawn_id, children, mode="DriveMode"):
    key = "contract3.mission%d" % number
    return {"name": name,
            "components": [{"type": "Mission", "missionName": key + ".name",
                            "missionDescription": [key + ".page1", key + ".page2"],
                            "carType": car, "carSpawnPoint": "#" + spawn_id,
                            "initDriveMode": mode, "blockDriveMode": False}],
            "children": children}


def _yaw_towards(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 2)


def _place_strip(gw, heights):
    """The strip to pave as a place zone: a trigger per mark across the strip, each counted
    once the paver's screed has passed over it while laying."""
    y = gw.height_at(heights, STRIP_X, PAVER_SPAWN[1])
    pieces = []
    for i, z in enumerate(PLACE_MARKS):
        pieces.append({
            "name": "Mark%d" % i,
            "transform": {"position": gw.r3([0, 0.5, z - PAVER_SPAWN[1]])},
            "components": [{"type": "BoxCollider", "size": [2.6, 1.6, 1.0], "isTrigger": True},
                           {"type": "PartOfPlaceItem"}],
            "children": [{"name": "Line",
                          "transform": {"position": [0, -0.43, 0], "scale": [2.6, 0.02, 0.3]},
                          "components": [{"type": "MeshFilter", "mesh": "primitive:cube"},
                                         {"type": "MeshRenderer",
                                          "material": {"color": gw.r3(MARK_COLOR)}}]}]})
    return {"name": "StripToPave", "id": "stripToPave",
            "transform": {"position": gw.r3([STRIP_X, y, PAVER_SPAWN[1]])},
            "components": [{"type": "PlaceZone"}], "children": pieces}


def contract(gw, heights):
    h = lambda x, z: gw.height_at(heights, x, z)  # noqa: E731
    mx, mz = gw.MOUND

    # 1. The bulldozer on the low-bed, from the depot to the site.
    tx, tz, tyaw = TRAILER_SPAWN
    m1 = _mission("Mission1_Delivery", 1, "Trailer", "trailerSpawn", [
        gw.spawn("SpawnPoint", "trailerSpawn", tx, tz, tyaw, heights),
        gw.reach_zone("UnloadReachZone", "unloadReach", UNLOAD_AT[0], UNLOAD_AT[1], heights,
                      size=UNLOAD_SIZE),
        _mound_mesh(gw, "Mound", heights, deformable=False),
        {"name": "TaskBringTheDozer",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#unloadReach",
                         "targetPoint": "#unloadReach"}],
         "children": [
             {"name": "LoadTheDozer",
              "components": [{"type": "ExtInitSelfContent", "contentType": "Bulldozer",
                              "count": 1}]},
             {"name": "WatchTheDozer", "components": [{"type": "ExtLoseCargoChecker"}]}]},
    ])

    # 2. The mound pushed flat.
    dx, dz = DOZER_SPAWN_AT
    mound_top = {
        "name": "MoundTop", "id": "moundTop",
        # A band from the check floor up past the mound's top: flat once no part reaches in.
        "transform": {"position": gw.r3([mx, h(mx, mz) + MOUND_CHECK_FLOOR + 1.0, mz])},
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [12, 2.0, 12]},
            {"type": "CheckDeformZone", "deformItems": ["#roadMound"]}]}
    m2 = _mission("Mission2_PushMound", 2, "Bulldozer", "dozerSpawn", [
        gw.spawn("SpawnPoint", "dozerSpawn", dx, dz, _yaw_towards((dx, dz), (mx, mz)), heights),
        _mound_mesh(gw, "Mound", heights, deformable=True, obj_id="roadMound"),
        mound_top,
        {"name": "TaskPushTheMound",
         "components": [{"type": "TaskDeform", "stepsCount": 1, "deformZone": "#moundTop",
                         "targetPoint": "#roadMound"}]},
    ])

    # 3. Paving the strip.
    px, pz, pyaw = PAVER_SPAWN
    m3 = _mission("Mission3_Pave", 3, "AsphaltPower", "paverSpawn", [
        gw.spawn("SpawnPoint", "paverSpawn", px, pz, pyaw, heights),
        _place_strip(gw, heights),
        {"name": "TaskPaveTheStrip",
         "components": [{"type": "TaskPlace", "stepsCount": 1, "placeZone": "#stripToPave",
                         "targetPoint": "#stripToPave"}]},
    ], mode="WorkMode")

    # 4. Rolling the fresh strip end to end.
    rx, rz, ryaw = ROLLER_SPAWN
    z0, z1 = STRIP_Z
    fresh = gw.box("FreshAsphalt", [STRIP_X, h(STRIP_X, 0) + 0.07, (z0 + z1) / 2],
                   [3.0, 0.05, z1 - z0], ASPHALT_COLOR, shadows=False)
    rolls = []
    tasks = []
    for name, z in ROLL_POINTS:
        obj_id = "roll%s" % name
        rolls.append(gw.reach_zone("Roll%sZone" % name, obj_id, STRIP_X, z, heights,
                                   size=ROLL_REACH_SIZE))
        tasks.append({"name": "TaskRoll%s" % name,
                      "components": [{"type": "TaskReach", "stepsCount": 1,
                                      "reachZone": "#" + obj_id, "targetPoint": "#" + obj_id}]})
    m4 = _mission("Mission4_Roll", 4, "Roller", "rollerSpawn",
                  [gw.spawn("SpawnPoint", "rollerSpawn", rx, rz, ryaw, heights), fresh] +
                  rolls + tasks)
    return {"name": "Contract3_RoadWorks",
            "components": [{"type": "Contract", "id": 3, "reward": 400000,
                            "disableObjects": [SITE_MOUND]}],
            "children": [m1, m2, m3, m4]}
