"""Contract 4 "Tower block": the block goes up at the tower block site, east of the tower
crane.

generate_world.py calls write() for the contract template
content/templates/contracts/contract4.json:

  1. Truck: bring a load of three floor panels from the depot up the north road and tip them
     in the panel yard west of the block.
  2. CraneTower: lift the three panels one by one from the yard and set them on the block's
     floor.
  3. ConcretePump: drive up beside the block, set the outriggers, unfold the boom over the
     floor and pour its two slab forms full.
  4. No vehicle: a camera flight round the finished block.

Every object of the contract lives in its template, in the part of the site east of x = 10
and south of z = 310 (the rest of the site belongs to the foundations work). The block's
floor stands through the whole contract; each mission shows the block as far as it has got.

World axes as in generate_world.py: x east, z north, y up; a yaw turns +z towards +x.
"""

import math

CRANE = (26.0, 318.0)        # the tower crane's base (a map prop); its hook starts 20 m south
FLOOR = (39.0, 304.0)        # centre of the block's ground-floor slab
FLOOR_SIZE = (14.0, 10.0)    # x, z
FLOOR_TOP = 0.3
PANEL_YARD = (17.0, 300.0)   # where the truck tips the panels and the crane picks them up
PANEL = (3.0, 0.25, 1.5)     # a floor panel, as the crane's hook shows it
TRUCK_SPAWN = (0.0, 200.0, 0)  # on the north road, 80 m short of the site
PUMP_SPAWN = (0.0, 236.0, 0)
PUMP_STAND = (38.0, 284.0)     # south of the block, clear of the map's panel stacks
WALL_HEIGHT = 3.0
FORM_BASE = FLOOR_TOP + WALL_HEIGHT  # the slab forms sit on the ground floor's walls
FORMS = [(35.5, 304.0), (42.5, 304.0)]
FORM_SIZE = (7.0, 10.0)
FORM_DEPTH = 0.3
STOREYS = 5

CONCRETE_WET = [0.58, 0.57, 0.54, 1]
PLYWOOD = [0.72, 0.52, 0.28, 1]
RENDER = [0.86, 0.83, 0.76, 1]
RENDER_ACCENT = [0.70, 0.40, 0.28, 1]


# The arrow's ways from the north road's end into the panel yard and onto the pump's stand.
GOAL_SPURS = [("TOWER", PANEL_YARD, 6.0), ("TOWER", PUMP_STAND, 8.0)]


def gw():
    import generate_world  # the map's helpers; imported late, as this module is imported there
    return generate_world


def r3(values):
    return [round(v, 3) for v in values]


def ground(heights, x, z):
    return gw().height_at(heights, x, z)


# Shared by the missions ----------------------------------------------------------------------
def block_floor(heights):
    """The block's ground-floor slab, with the marks of where the panels go."""
    g = gw()
    fx, fz = FLOOR
    y = ground(heights, fx, fz)
    w, d = FLOOR_SIZE
    parts = [g.box("Slab", [0, FLOOR_TOP / 2, 0], [w, FLOOR_TOP, d], g.CONCRETE, collider=True),
             g.box("Edge", [0, 0.02, 0], [w + 0.4, 0.04, d + 0.4], g.CONCRETE_DARK,
                   shadows=False)]
    for i, (px, pz) in enumerate(panel_spots()):
        parts.append(g.box("PanelMark%d" % (i + 1), [px, FLOOR_TOP + 0.01, pz],
                           [PANEL[0] + 0.2, 0.02, PANEL[2] + 0.2], g.MARKER, shadows=False))
    return g.group("BlockFloor", [fx, y, fz], parts)


def panel_spots():
    """Where the crane's three panels lie on the floor, relative to its centre: in a row
    across the floor's west half, nearest the crane."""
    return [(-3.5, -2.5), (-3.5, 0.0), (-3.5, 2.5)]


def panel_part(name, obj_id, pos, active=False):
    return {"name": name, "id": obj_id, "active": active,
            "transform": {"position": r3(pos), "scale": r3(PANEL)},
            "components": [{"type": "PartOfContent"},
                           {"type": "MeshFilter", "mesh": "primitive:cube"},
                           {"type": "MeshRenderer", "material": {"color": "#A8A49A"}}]}


def bearers(g):
    return [g.box("BearerA", [0, 0.06, -0.5], [PANEL[0] + 0.3, 0.12, 0.2], g.WOOD,
                  shadows=False),
            g.box("BearerB", [0, 0.06, 0.5], [PANEL[0] + 0.3, 0.12, 0.2], g.WOOD,
                  shadows=False)]


def mission(name, n, car, spawn_id, drive_mode, children):
    component = {"type": "Mission", "missionName": "contract4.mission%d.name" % n,
                 "missionDescription": ["contract4.mission%d.page1" % n,
                                        "contract4.mission%d.page2" % n],
                 "carType": car, "initDriveMode": drive_mode, "blockDriveMode": False}
    if spawn_id:
        component["carSpawnPoint"] = "#" + spawn_id
    return {"name": name, "components": [component], "children": children}


# 1. Truck: deliver the panels ----------------------------------------------------------------
def panel_yard_zone(heights):
    """The panel yard: a marked unloading zone for panels. Each panel tipped in it shows on
    the bearers in its middle, so the player sees the load arrive."""
    g = gw()
    x, z = PANEL_YARD
    y = ground(heights, x, z)
    size = (10.0, 10.0)
    height = 5.0
    stack = [panel_part("Panel%d" % (i + 1), "yardPanel%d" % (i + 1),
                        [0, 0.25 + i * 0.27, 0]) for i in range(3)]
    return {"name": "PanelYard", "id": "panelYard",
            "transform": {"position": r3([x, y, z])},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, height / 2, 0],
                 "size": [size[0], height, size[1]]},
                {"type": "UnloadingContentZone", "contentType": "Panel",
                 "highlight": "#panelYardHighlight"},
                {"type": "ContentCreator", "hillContent": "#panelYardStack",
                 "zone": "#panelYard", "hideZoneAfterFill": False}],
            "children": [
                {"name": "Stack", "id": "panelYardStack",
                 "components": [{"type": "Content", "contentType": "Panel",
                                 "allContent": ["#yardPanel%d" % (i + 1) for i in range(3)]}],
                 "children": stack},
                g.box("Frame", [0, 0.05, 0], [size[0], 0.05, size[1]], g.MARKER, shadows=False),
                g.highlight_frame("panelYardHighlight", [0, 0.12, 0], size),
                g.box("PostA", [-size[0] / 2, 0.75, -size[1] / 2], [0.15, 1.5, 0.15], g.ORANGE),
                g.box("PostB", [size[0] / 2, 0.75, -size[1] / 2], [0.15, 1.5, 0.15], g.ORANGE),
                g.box("PostC", [-size[0] / 2, 0.75, size[1] / 2], [0.15, 1.5, 0.15], g.ORANGE),
                g.box("PostD", [size[0] / 2, 0.75, size[1] / 2], [0.15, 1.5, 0.15], g.ORANGE),
            ] + bearers(g)}


def mission1(heights):
    g = gw()
    sx, sz, syaw = TRUCK_SPAWN
    x, z = PANEL_YARD
    return mission("Mission1_DeliverPanels", 1, "Truck", "spawn4_1", "DriveMode", [
        g.spawn("SpawnPoint", "spawn4_1", sx, sz, syaw, heights),
        g.reach_zone("PanelYardReach", "panelYardReach", x, z, heights, size=6.0),
        panel_yard_zone(heights),
        {"name": "TaskDriveToTheYard",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#panelYardReach",
                         "targetPoint": "#panelYardReach"}],
         "children": [
             {"name": "LoadThePanels",
              "components": [{"type": "ExtInitSelfContent", "contentType": "Panel",
                              "count": 3}]},
             {"name": "WatchTheLoad", "components": [{"type": "ExtLoseCargoChecker"}]}]},
        {"name": "TaskTipThePanels",
         "components": [{"type": "TaskFillContent", "stepsCount": 3, "zones": ["#panelYard"],
                         "targetPoint": "#panelYard"}],
         "children": [
             {"name": "TipAllAtOnce",
              "components": [{"type": "ExtContainerSetup", "emptyAllContent": True}]},
             {"name": "WatchTheLoad", "components": [{"type": "ExtLoseCargoChecker"}]}]},
    ])


# 2. CraneTower: set the panels on the floor --------------------------------------------------
def mission2(heights):
    g = gw()
    cx, cz = CRANE
    x, z = PANEL_YARD
    y = ground(heights, x, z)
    fx, fz = FLOOR
    fy = ground(heights, fx, fz)
    # The delivered panels, ready for the hook: a stack the hook takes one panel from at a time.
    stack = {"name": "PanelStack", "id": "panelStack",
             "transform": {"position": r3([x, y, z])},
             "children": bearers(g) + [
                 {"name": "Panels", "transform": {"position": [0, 0.6, 0]},
                  "components": [{"type": "BoxCollider", "isTrigger": True,
                                  "size": [3.4, 1.2, 2.0]},
                                 {"type": "Content", "contentType": "Panel", "canCatch": True,
                                  "allContent": ["#stackPanel%d" % (i + 1) for i in range(3)]}],
                  "children": [panel_part("Panel%d" % (i + 1), "stackPanel%d" % (i + 1),
                                          [0, -0.35 + i * 0.27, 0], active=True)
                               for i in range(3)]}]}
    # The floor takes the panels: a tall zone over it, so a hook lowered to any working height
    # above the floor sets its panel down; each one shows on its mark.
    laid = [panel_part("Panel%d" % (i + 1), "floorPanel%d" % (i + 1),
                       [px, FLOOR_TOP + PANEL[1] / 2 + 0.02, pz])
            for i, (px, pz) in enumerate(panel_spots())]
    floor_zone = {"name": "FloorDrop", "id": "floorDrop",
                  "transform": {"position": r3([fx, fy, fz])},
                  "components": [
                      {"type": "BoxCollider", "isTrigger": True, "center": [0, 4.0, 0],
                       "size": [FLOOR_SIZE[0] - 1, 7.4, FLOOR_SIZE[1] - 1]},
                      {"type": "UnloadingContentZone", "contentType": "Panel",
                       "highlight": "#floorDropHighlight"},
                      {"type": "ContentCreator", "hillContent": "#floorPanels",
                       "zone": "#floorDrop", "hideZoneAfterFill": False}],
                  "children": [
                      {"name": "LaidPanels", "id": "floorPanels",
                       "components": [{"type": "Content", "contentType": "Panel",
                                       "allContent": ["#floorPanel%d" % (i + 1)
                                                      for i in range(3)]}],
                       "children": laid},
                      g.highlight_frame("floorDropHighlight", [0, FLOOR_TOP + 0.05, 0],
                                        FLOOR_SIZE)]}
    return mission("Mission2_SetPanels", 2, "CraneTower", "spawn4_2", "WorkMode", [
        g.spawn("SpawnPoint", "spawn4_2", cx, cz, 0, heights),
        stack, floor_zone,
        {"name": "TaskSetThreePanels",
         "components": [{"type": "TaskFillContent", "stepsCount": 3, "zones": ["#floorDrop"],
                         "targetPoint": "#floorDrop"}]},
    ])


# 3. ConcretePump: fill the slab forms --------------------------------------------------------
def walls(g, heights, name="GroundFloorWalls"):
    """The ground floor's walls of precast panels, with door and window gaps, standing on the
    floor slab; the slab forms rest on them."""
    fx, fz = FLOOR
    y = ground(heights, fx, fz)
    w, d = FLOOR_SIZE
    t = 0.25
    h = WALL_HEIGHT
    base = FLOOR_TOP + h / 2
    parts = []
    for side, zc in (("South", -d / 2 + t / 2), ("North", d / 2 - t / 2)):
        for k in range(4):
            seg = w / 4
            x0 = -w / 2 + seg * k + seg / 2
            parts.append(g.box("%sWall%d" % (side, k), [x0, base, zc], [seg - 1.2, h, t],
                               RENDER, collider=True))
            parts.append(g.box("%sLintel%d" % (side, k), [x0 + seg / 2, FLOOR_TOP + h - 0.4, zc],
                               [1.2, 0.8, t], RENDER))
    for side, xc in (("West", -w / 2 + t / 2), ("East", w / 2 - t / 2)):
        parts.append(g.box(side + "Wall", [xc, base, 0], [t, h, d - 2 * t], RENDER,
                           collider=True))
    parts.append(g.box("MiddleWall", [0, base, 0], [t, h, d - 2 * t], RENDER))
    return g.group(name, [fx, y, fz], parts)


def slab_form(n, x, z, heights):
    """A slab form on the walls: plywood deck and edge boards. The fill zone over it is tall,
    so the outlet at the boom's end counts anywhere over the form; the concrete's surface is
    kept out of the zone's object, so it stays when the full zone switches itself off."""
    g = gw()
    y = ground(heights, x, z) + FORM_BASE
    w, d = FORM_SIZE
    parts = [g.box("Deck", [0, 0.05, 0], [w, 0.1, d], PLYWOOD, collider=True)]
    for name, pos, size in (("BoardS", [0, FORM_DEPTH / 2 + 0.1, -d / 2], [w + 0.1, FORM_DEPTH, 0.08]),
                            ("BoardN", [0, FORM_DEPTH / 2 + 0.1, d / 2], [w + 0.1, FORM_DEPTH, 0.08]),
                            ("BoardW", [-w / 2, FORM_DEPTH / 2 + 0.1, 0], [0.08, FORM_DEPTH, d]),
                            ("BoardE", [w / 2, FORM_DEPTH / 2 + 0.1, 0], [0.08, FORM_DEPTH, d])):
        parts.append(g.box(name, pos, size, PLYWOOD))
    surface = g.box("Concrete", [0, 0.12, 0], [w - 0.1, 0.04, d - 0.1], CONCRETE_WET,
                    shadows=False)
    surface["id"] = "formConcrete%d" % n
    surface["active"] = False
    parts.append(surface)
    parts.append({"name": "ConcreteTop", "id": "formTop%d" % n,
                  "transform": {"position": [0, FORM_DEPTH + 0.08, 0]}})
    parts.append({"name": "FillZone", "id": "slabForm%d" % n,
                  "transform": {"position": [0, 0, 0]},
                  "components": [
                      {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.6, 0],
                       "size": [w, 5.0, d]},
                      {"type": "ConcreteFillZone", "concreteSurface": "#formConcrete%d" % n,
                       "concreteSurfaceMaxPos": "#formTop%d" % n,
                       "fillSpeedOneBySec": 0.1}]})
    return g.group("SlabForm%d" % n, [x, y, z], parts)


def mission3(heights):
    g = gw()
    sx, sz, syaw = PUMP_SPAWN
    px, pz = PUMP_STAND
    children = [g.spawn("SpawnPoint", "spawn4_3", sx, sz, syaw, heights),
                g.reach_zone("PumpStand", "pumpStand", px, pz, heights),
                walls(g, heights)]
    children += [slab_form(n, x, z, heights) for n, (x, z) in enumerate(FORMS, 1)]
    children += [
        {"name": "TaskDriveToTheBlock",
         "components": [{"type": "TaskReach", "stepsCount": 1, "reachZone": "#pumpStand",
                         "targetPoint": "#pumpStand"}]},
        {"name": "TaskFillTheSlabForms",
         "components": [{"type": "TaskFillConcrete", "stepsCount": len(FORMS),
                         "concreteZone": ["#slabForm%d" % n for n in range(1, len(FORMS) + 1)],
                         "targetPoint": "#slabForm1"}]},
    ]
    return mission("Mission3_PourSlabs", 3, "ConcretePump", "spawn4_3", "DriveMode", children)


# 4. The finished block -----------------------------------------------------------------------
def finished_block(heights):
    """The block as it will stand: five storeys of rendered panels with windows and balconies,
    a flat roof with its parapet and a stair tower."""
    g = gw()
    fx, fz = FLOOR
    y = ground(heights, fx, fz)
    w, d = FLOOR_SIZE
    storey = 3.0
    parts = []
    for s in range(STOREYS):
        y0 = FLOOR_TOP + s * storey
        parts.append(g.box("Storey%d" % s, [0, y0 + storey / 2, 0], [w - 0.2, storey - 0.3, d - 0.2],
                           RENDER, collider=(s == 0)))
        parts.append(g.box("Slab%d" % s, [0, y0 + storey - 0.15, 0], [w + 0.2, 0.3, d + 0.2],
                           g.CONCRETE))
        for face, zc in (("S", -d / 2), ("N", d / 2)):
            for k in range(5):
                wx = -w / 2 + 1.4 + k * (w - 2.8) / 4
                parts.append(g.box("Window%s%d_%d" % (face, s, k),
                                   [wx, y0 + 1.5, zc + (0.06 if face == "N" else -0.06)],
                                   [1.4, 1.4, 0.05], g.GLASS, shadows=False))
            if s > 0:
                parts.append(g.box("Balcony%s%d" % (face, s),
                                   [0, y0 + 0.15, zc + (0.7 if face == "N" else -0.7)],
                                   [3.6, 0.2, 1.4], g.CONCRETE))
                parts.append(g.box("Railing%s%d" % (face, s),
                                   [0, y0 + 0.65, zc + (1.35 if face == "N" else -1.35)],
                                   [3.6, 0.8, 0.08], RENDER_ACCENT))
        for face, xc in (("W", -w / 2), ("E", w / 2)):
            for k in range(3):
                wz = -d / 2 + 2.0 + k * (d - 4.0) / 2
                parts.append(g.box("Window%s%d_%d" % (face, s, k),
                                   [xc + (0.06 if face == "E" else -0.06), y0 + 1.5, wz],
                                   [0.05, 1.4, 1.2], g.GLASS, shadows=False))
    top = FLOOR_TOP + STOREYS * storey
    parts += [g.box("Parapet", [0, top + 0.45, 0], [w + 0.2, 0.9, d + 0.2], RENDER_ACCENT),
              g.box("Roof", [0, top + 0.5, 0], [w - 0.4, 0.9, d - 0.4], g.CONCRETE_DARK),
              g.box("StairTower", [w / 4, top + 1.6, 0], [3.0, 2.6, 3.0], RENDER),
              g.box("Entrance", [0, FLOOR_TOP + 1.3, -d / 2 - 0.6], [3.0, 0.25, 1.6],
                    g.CONCRETE),
              g.box("EntranceDoor", [0, FLOOR_TOP + 1.1, -d / 2 - 0.06], [1.6, 2.2, 0.06],
                    g.DARK, shadows=False)]
    return g.group("FinishedBlock", [fx, y, fz], parts)


def mission4(heights):
    g = gw()
    fx, fz = FLOOR
    y = ground(heights, fx, fz)
    return mission("Mission4_TheFinishedBlock", 4, "None", None, "DriveMode", [
        finished_block(heights),
        {"name": "BlockCamera", "id": "blockCamera",
         "transform": {"position": r3([fx, y + 6.0, fz])},
         "components": [{"type": "CameraHelper", "distance": 32, "height": 12,
                         "speedRadPerSec": 0.6, "loopsCount": 1}]},
        {"name": "TaskFlyRoundTheBlock",
         "components": [{"type": "TaskCamera", "stepsCount": 1, "cameraHelper": "#blockCamera",
                         "targetPoint": "#blockCamera"}]},
    ])


def contract4(heights):
    return {"name": "Contract4_TowerBlock",
            "components": [{"type": "Contract", "id": 4, "reward": 500000,
                            "disableObjects": []}],
            "children": [mission1(heights), mission2(heights), mission3(heights),
                         mission4(heights), block_floor(heights)]}


def write(content, heights):
    import os
    gw().write_json(os.path.join(content, "templates", "contracts", "contract4.json"),
                    contract4(heights))
