"""Contract 2 "Foundations" at the tower block site.

generate_world.py calls `contract` for content/templates/contracts/contract2.json. It takes
the generator module itself as `gw` (its primitive helpers and the terrain's heights), so this
file needs no import of its own from it.

Every object of the contract lives in its template; the site's standing props (the
foundation slab, the crane's base, the formwork, the panel stacks) are the map's. The work
lies in the site's south-west quarter, west of the road's end, and leaves the quarter east of
x = +10 and south of z = 310 to the tower block contract. Three missions:

1. The piling rig drives up the north road to the site, lines up facing west at the east end
   of the pile row and drills the three piles, east to west (4.5 m apart): its drill hangs
   3.05 m ahead of the rig's centre, so it moves 4.5 m west between two piles.
2. The mixer truck drives to the row's west end and along it to the line-up mark, facing east
   with its chute over the row; it backs up west along the row and pours each pile cap. The
   caps are low forms that the truck straddles (its wheels pass either side), and the concrete
   surface rises in each while it fills.
3. The tower crane, on its base, hooks the rebar cages from their stack east of the tower,
   slews and runs its trolley out over the formwork north of the foundation slab and lowers
   them in: three cages, each shown lying in the form once it is set down.
"""

import math

ROW_Z = 310.0                    # the pile row's centre line
PILES_X = (-4.0, -8.5, -13.0)    # east to west, in drilling and pouring order
DRILL_AHEAD = 3.05               # m from the rig's centre to its drill
STAKE_OFFSET = 2.6              # m north of a pile's centre: clear of the rig's tracks
RIG_SPAWN = (0.0, 262.0, 0.0)    # on the north road, facing the site
RIG_APPROACH = (7.0, ROW_Z)      # east of the row: the rig turns west here

CHUTE_BEHIND = 5.4               # m from the mixer's centre back to its pouring outlet
MIXER_SPAWN = (0.0, 258.0, 0.0)
# The truck swings round the row's west end on this circle (wider than its turning circle) and
# leaves it at its north point, heading east along the row to the line-up mark.
MIXER_LOOP_CENTRE = (-20.0, ROW_Z - 13.0)
MIXER_LOOP_RADIUS = 13.0
MIXER_ROW = (-10.0, ROW_Z)       # a mark on the row the truck straightens up over
# Where the truck stops: its chute then pours just short of the first cap, and backing up a
# little puts the stream in it.
MIXER_LINE_UP = (PILES_X[0] + CHUTE_BEHIND + 0.9, ROW_Z)
CAP_SIZE = 1.5                   # m: the wheels (2.1 m apart) pass either side of a cap
CAP_HEIGHT = 0.5

CRANE_AT = (26.0, 318.0)         # the crane's base (a map prop)
CAGE_STACK = (46.0, 318.0)       # 20 m east of the tower: the trolley's start reach
# The formwork the cages go into: north of the slab, 32 m from the tower.
FORM_AT = (14.0, 348.0)
FORM_SIZE = (10.0, 6.0)

REBAR = [0.45, 0.24, 0.12, 1]
FORM_WOOD = [0.61, 0.42, 0.24, 1]
WET_CONCRETE = [0.64, 0.63, 0.61, 1]
HOLE = [0.12, 0.09, 0.07, 1]
PAINT = [0.96, 0.96, 0.92, 1]
ZONE_RING = [1.0, 0.8, 0.1, 0.45]


def _mission(name, number, car, spawn_id, init_mode, children):
    key = "contract2.mission%d" % number
    return {"name": name,
            "components": [{"type": "Mission", "missionName": key + ".name",
                            "missionDescription": [key + ".page1", key + ".page2"],
                            "carType": car, "carSpawnPoint": "#" + spawn_id,
                            "initDriveMode": init_mode, "blockDriveMode": False}],
            "children": children}


def _marker(gw, heights, name, x, z):
    """An empty object where scripted drives steer to; players see nothing of it."""
    return {"name": name, "transform": {"position": gw.r3([x, gw.height_at(heights, x, z), z])}}


def _drill_zone(gw, heights, number, x, z):
    """A pile to drill: a ring on the ground, the depth trigger 1.5 m down and the bored hole
    shown once the drill gets there."""
    zone_id = "pileZone%d" % number
    hole_id = "pileHole%d" % number
    ring = dict(gw.part("Ring", "cylinder", [0, 0.05, 0], [2.4, 0.04, 2.4], ZONE_RING,
                        shadows=False))
    hole = dict(gw.part("Hole", "cylinder", [0, 0.07, 0], [1.1, 0.02, 1.1], HOLE,
                        shadows=False), id=hole_id, active=False)
    depth = {"name": "DrillMaxLevel", "transform": {"position": [0, -1.5, 0]},
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.4, 0.6, 2.4]},
                            {"type": "DrillMaxLevel", "hole": "#" + hole_id}]}
    return {"name": "Pile%d" % number, "id": zone_id,
            "transform": {"position": gw.r3([x, gw.height_at(heights, x, z), z])},
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.4, 1, 2.4]},
                           {"type": "DrillZone"}],
            # A survey stake beside the ring, north of the rig's lane: it stands above the
            # rig's tracks in the chase view, where the flat ring is hidden by the machine.
            "children": [depth, ring, hole,
                         gw.box("Stake", [0, 0.75, STAKE_OFFSET], [0.08, 1.5, 0.08], gw.ORANGE,
                                shadows=False),
                         gw.box("StakeTop", [0, 1.45, STAKE_OFFSET], [0.1, 0.2, 0.1], PAINT,
                                shadows=False)]}


def _pile_cap_form(gw, surface_id=None, top_id=None, filled=False):
    """A pile cap's form: four low boards round the bored pile's head, and the concrete that
    rises in it (at its top when `filled`)."""
    s, h, t = CAP_SIZE, CAP_HEIGHT, 0.08
    parts = [
        gw.box("BoardN", [0, h / 2, s / 2], [s + t, h, t], FORM_WOOD),
        gw.box("BoardS", [0, h / 2, -s / 2], [s + t, h, t], FORM_WOOD),
        gw.box("BoardE", [s / 2, h / 2, 0], [t, h, s], FORM_WOOD),
        gw.box("BoardW", [-s / 2, h / 2, 0], [t, h, s], FORM_WOOD),
        gw.part("PileHead", "cylinder", [0, 0.04, 0], [1.0, 0.03, 1.0], HOLE, shadows=False),
    ]
    inner = s - t
    if filled:
        parts.append(gw.box("Concrete", [0, h - 0.06, 0], [inner, 0.1, inner], WET_CONCRETE,
                            shadows=False))
    else:
        # The surface starts just above the ground (hidden until concrete arrives) and rises to
        # a hand below the boards' top edge.
        parts.append(dict(gw.box("ConcreteSurface", [0, 0.05, 0], [inner, 0.1, inner],
                                 WET_CONCRETE, shadows=False), id=surface_id, active=False))
        parts.append({"name": "SurfaceTop", "id": top_id,
                      "transform": {"position": [0, h - 0.06, 0]}})
    return gw.group("Form", [0, 0, 0], parts)


def _pile_cap(gw, heights, number, x, z):
    """A pile cap to fill. The zone is a child of the cap, apart from the form, because a full
    zone with the chute in it switches its own object off: the form and its concrete stay."""
    cap_id = "pileCap%d" % number
    zone = {"name": "FillZone", "id": cap_id,
            "components": [
                # As high as the chute's outlet reaches over a low form.
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.1, 0],
                 "size": [2.6, 2.4, 2.6]},
                {"type": "ConcreteFillZone", "concreteSurface": "#%sSurface" % cap_id,
                 "concreteSurfaceMaxPos": "#%sTop" % cap_id, "fillSpeedOneBySec": 0.1}]}
    return {"name": "PileCap%d" % number,
            "transform": {"position": gw.r3([x, gw.height_at(heights, x, z), z])},
            "children": [_pile_cap_form(gw, cap_id + "Surface", cap_id + "Top"), zone]}


def _finished_cap(gw, heights, number, x, z):
    return {"name": "FinishedCap%d" % number,
            "transform": {"position": gw.r3([x, gw.height_at(heights, x, z), z])},
            "children": [_pile_cap_form(gw, filled=True)]}


def _cage(gw, name, length=4.0, side=0.8, obj_id=None, components=None, pos=(0, 0, 0),
          active=True):
    """A rebar cage lying along z: four corner bars and hoops every 0.6 m."""
    r = side / 2
    bars = []
    for i, (bx, by) in enumerate(((-r, -r), (r, -r), (-r, r), (r, r))):
        bars.append(gw.box("Bar%d" % i, [bx, by, 0], [0.05, 0.05, length], REBAR,
                           shadows=False))
    hoops = int(length / 0.6) + 1
    for k in range(hoops):
        hz = -length / 2 + k * (length / (hoops - 1))
        bars.append(gw.box("HoopTop%d" % k, [0, r, hz], [side, 0.04, 0.04], REBAR,
                           shadows=False))
        bars.append(gw.box("HoopBottom%d" % k, [0, -r, hz], [side, 0.04, 0.04], REBAR,
                           shadows=False))
        bars.append(gw.box("HoopLeft%d" % k, [-r, 0, hz], [0.04, side, 0.04], REBAR,
                           shadows=False))
        bars.append(gw.box("HoopRight%d" % k, [r, 0, hz], [0.04, side, 0.04], REBAR,
                           shadows=False))
    node = gw.group(name, pos, bars, components=components, obj_id=obj_id)
    if not active:
        node["active"] = False
    return node


def _cage_stack(gw, heights):
    """The cages waiting on timber bearers; the hook takes one at a time from the top."""
    x, z = CAGE_STACK
    y = gw.height_at(heights, x, z)
    cages = []
    for i in range(3):
        # Two side by side below, one on top: a stack gives its last listed part first, so
        # the hook takes the top one first.
        pos = [[-0.5, 0.55, 0], [0.5, 0.55, 0], [0, 1.35, 0]][i]
        cages.append(_cage(gw, "Cage%d" % (i + 1), obj_id="stackCage%d" % (i + 1),
                           components=[{"type": "PartOfContent"}], pos=pos))
    return {"name": "CageStack", "id": "cageStack",
            "transform": {"position": gw.r3([x, y, z])},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0],
                 "size": [3.0, 2.0, 4.4]},
                {"type": "Content", "contentType": "RebarCage", "canCatch": True,
                 "allContent": ["#stackCage%d" % i for i in (1, 2, 3)]}],
            "children": [
                gw.box("BearerN", [0, 0.07, 1.4], [2.4, 0.14, 0.3], gw.WOOD, shadows=False),
                gw.box("BearerS", [0, 0.07, -1.4], [2.4, 0.14, 0.3], gw.WOOD, shadows=False),
            ] + cages}


def _cage_formwork(gw, heights):
    """The formwork for the ground beams: timber sides, a drop zone inside and, one for each
    cage set down, a cage lying in it."""
    x, z = FORM_AT
    y = gw.height_at(heights, x, z)
    w, d = FORM_SIZE
    sides = [
        gw.box("North", [0, 0.5, d / 2], [w, 1.0, 0.15], FORM_WOOD, collider=True),
        gw.box("South", [0, 0.5, -d / 2], [w, 1.0, 0.15], FORM_WOOD, collider=True),
        gw.box("East", [w / 2, 0.5, 0], [0.15, 1.0, d], FORM_WOOD, collider=True),
        gw.box("West", [-w / 2, 0.5, 0], [0.15, 1.0, d], FORM_WOOD, collider=True),
        gw.box("Blinding", [0, 0.03, 0], [w - 0.2, 0.05, d - 0.2], gw.CONCRETE_DARK,
               shadows=False),
    ]
    laid = []
    for i in range(3):
        laid.append(_cage(gw, "LaidCage%d" % (i + 1), length=4.0,
                          obj_id="laidCage%d" % (i + 1),
                          components=[{"type": "PartOfContent"}],
                          pos=[-3.0 + i * 3.0, 0.45, 0], active=False))
    load = {"name": "Cages", "id": "formCages",
            "components": [{"type": "Content", "contentType": "RebarCage",
                            "allContent": ["#laidCage%d" % (i + 1) for i in range(3)]}],
            "children": laid}
    return {"name": "CageFormwork", "id": "cageForm",
            "transform": {"position": gw.r3([x, y, z])},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.0, 0],
                 "size": [w, 4.0, d]},
                {"type": "UnloadingContentZone", "contentType": "RebarCage",
                 "highlight": "#cageFormHighlight"},
                {"type": "ContentCreator", "hillContent": "#formCages", "zone": "#cageForm",
                 "hideZoneAfterFill": False}],
            "children": sides + [gw.highlight_frame("cageFormHighlight", [0, 1.1, 0],
                                                    (w + 0.4, d + 0.4)), load]}


# The arrow's way from the north road's end to the rig's first stand (the mixer's line-up is
# reached round the row's west end, as its briefing says, so it gets no straight lead).
GOAL_SPURS = [("TOWER", (PILES_X[0] + DRILL_AHEAD, ROW_Z), 4.0)]


def contract(gw, heights):
    # 1. The piles.
    piles = [_drill_zone(gw, heights, i + 1, x, ROW_Z) for i, x in enumerate(PILES_X)]
    stand_x = PILES_X[0] + DRILL_AHEAD
    rig_children = [
        gw.spawn("SpawnPoint", "rigSpawn", RIG_SPAWN[0], RIG_SPAWN[1], RIG_SPAWN[2], heights),
        gw.reach_zone("RigReachZone", "rigReach", stand_x, ROW_Z, heights, size=4.0),
        _marker(gw, heights, "RigApproach", *RIG_APPROACH),
    ]
    rig_children += [_marker(gw, heights, "RigStand%d" % (i + 1), x + DRILL_AHEAD, ROW_Z)
                     for i, x in enumerate(PILES_X)]
    rig_children += piles
    rig_children.append(
        {"name": "TaskReachPileRow",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#rigReach",
                         "targetPoint": "#rigReach"}]})
    for i in range(3):
        rig_children.append(
            {"name": "TaskDrillPile%d" % (i + 1),
             "components": [{"type": "TaskDrill", "stepsCount": 1,
                             "drillZone": "#pileZone%d" % (i + 1),
                             "targetPoint": "#pileZone%d" % (i + 1)}]})
    m1 = _mission("Mission1_DrillPiles", 1, "PileDriver", "rigSpawn", "DriveMode", rig_children)

    # 2. The pile caps.
    lx, lz = MIXER_LINE_UP
    mixer_children = [
        gw.spawn("SpawnPoint", "mixerSpawn", MIXER_SPAWN[0], MIXER_SPAWN[1], MIXER_SPAWN[2],
                 heights),
        gw.reach_zone("MixerReachZone", "mixerReach", lx, lz, heights, size=4.0),
    ]
    # Marks round the loop, from its south point clockwise (seen from above) to its north one.
    for k in range(5):
        angle = math.radians(180 + k * 45)
        mixer_children.append(_marker(
            gw, heights, "MixerLoop%d" % (k + 1),
            MIXER_LOOP_CENTRE[0] + math.sin(angle) * MIXER_LOOP_RADIUS,
            MIXER_LOOP_CENTRE[1] + math.cos(angle) * MIXER_LOOP_RADIUS))
    mixer_children += [
        _marker(gw, heights, "MixerRow", *MIXER_ROW),
        _marker(gw, heights, "MixerLineUp", lx, lz),
        # The line-up mark: a painted bar across the row where the truck's front wheels stop.
        gw.box("LineUpMark", [lx + 3.3, gw.height_at(heights, lx, lz) + 0.03, lz],
               [0.3, 0.04, 3.2], PAINT, shadows=False),
    ]
    mixer_children += [_pile_cap(gw, heights, i + 1, x, ROW_Z) for i, x in enumerate(PILES_X)]
    mixer_children += [
        {"name": "TaskReachLineUp",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#mixerReach",
                         "targetPoint": "#mixerReach"}]},
        {"name": "TaskPourPileCaps",
         "components": [{"type": "TaskFillConcrete", "stepsCount": 3,
                         "concreteZone": ["#pileCap%d" % (i + 1) for i in range(3)],
                         "targetPoint": "#pileCap1"}]},
    ]
    m2 = _mission("Mission2_PourCaps", 2, "ConcreteMixer", "mixerSpawn", "DriveMode",
                  mixer_children)

    # 3. The rebar cages.
    cx, cz = CRANE_AT
    crane_children = [
        {"name": "SpawnPoint", "id": "craneSpawn",
         "transform": {"position": gw.r3([cx, gw.height_at(heights, cx, cz), cz]),
                       "euler": [0, 0, 0]}},
        _cage_stack(gw, heights),
        _cage_formwork(gw, heights),
        {"name": "TaskSetCages",
         "components": [{"type": "TaskFillContent", "stepsCount": 3, "zones": ["#cageForm"],
                         "targetPoint": "#cageForm"}]},
    ]
    # The caps poured in mission 2 stand finished.
    crane_children += [_finished_cap(gw, heights, i + 1, x, ROW_Z)
                       for i, x in enumerate(PILES_X)]
    m3 = _mission("Mission3_RebarCages", 3, "CraneTower", "craneSpawn", "WorkMode",
                  crane_children)
    return {"name": "Contract2_Foundations",
            "components": [{"type": "Contract", "id": 2, "reward": 300000,
                            "disableObjects": []}],
            "children": [m1, m2, m3]}
