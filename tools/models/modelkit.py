"""Building blocks for the machine models, run inside Blender (bpy, bmesh).

Everything here is written in the game's axes: x right, y up, z forward, metres. Node poses are
a position and Euler angles in degrees (applied y, then x, then z, as the game does). The
conversion to Blender's axes happens once, when a node becomes a Blender object, so that the
exported glTF comes back into the game exactly as written here.
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

# Game (x right, y up, z forward) -> Blender (x, y, z up, -y forward, mirrored x); see
# ModelLoader: the glTF exporter turns Blender's z-up into y-up and the loader mirrors x.
TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def srgb(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


# The palette of every machine: name -> (colour, metallic, roughness, alpha, emission).
MATERIALS = {
    "Paint": ("#F2B705", 0.0, 0.45, 1.0, None),
    "PaintDark": ("#D9A404", 0.0, 0.5, 1.0, None),
    "Steel": ("#9EA3AA", 0.9, 0.35, 1.0, None),
    "Chrome": ("#D8DCE0", 1.0, 0.15, 1.0, None),
    "DarkSteel": ("#3A3D42", 0.7, 0.55, 1.0, None),
    "Track": ("#2E2F33", 0.6, 0.7, 1.0, None),
    "Rubber": ("#141414", 0.0, 0.9, 1.0, None),
    "Plastic": ("#26282B", 0.0, 0.7, 1.0, None),
    "Glass": ("#3C5A70", 0.1, 0.05, 0.55, None),
    "Beacon": ("#FF7A00", 0.0, 0.3, 1.0, "#FF7A00"),
    "Lamp": ("#FFF4C8", 0.0, 0.2, 1.0, "#FFF4C8"),
    "TailLamp": ("#C81E1E", 0.0, 0.3, 1.0, "#E02020"),
}


def material(name):
    found = bpy.data.materials.get(name)
    if found:
        return found
    colour, metallic, roughness, alpha, emission = MATERIALS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = srgb(colour)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    if emission:
        bsdf.inputs["Emission"].default_value = srgb(emission)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def rot(euler):
    """The game's Euler rotation (degrees) as a 3x3 matrix: Ry * Rx * Rz."""
    x, y, z = (math.radians(a) for a in euler)
    return (Matrix.Rotation(y, 3, "Y") @ Matrix.Rotation(x, 3, "X") @ Matrix.Rotation(z, 3, "Z"))


def pose(position=(0, 0, 0), euler=(0, 0, 0)):
    m = rot(euler).to_4x4()
    m.translation = Vector(position)
    return m


def look(forward, up=(0, 1, 0)):
    """A rotation whose z axis points along forward (the game's look rotation)."""
    f = Vector(forward).normalized()
    r = Vector(up).cross(f)
    if r.length < 1e-6:
        r = Vector((1, 0, 0)).cross(f)
    r.normalize()
    u = f.cross(r)
    return Matrix(((r.x, u.x, f.x), (r.y, u.y, f.y), (r.z, u.z, f.z)))


class Node:
    """A model node: a pose relative to its parent and geometry per material."""

    def __init__(self, name, parent=None, position=(0, 0, 0), euler=(0, 0, 0), matrix=None):
        self.name = name
        self.parent = parent
        self.local = matrix if matrix is not None else pose(position, euler)
        self.parts = {}  # material -> bmesh
        self.children = []
        if parent:
            parent.children.append(self)

    def world(self):
        return self.parent.world() @ self.local if self.parent else self.local

    def to_local(self, world_point):
        return (self.world().inverted() @ Vector(world_point).to_4d()).to_3d()

    def to_world(self, local_point):
        return (self.world() @ Vector(local_point).to_4d()).to_3d()

    def bm(self, mat):
        if mat not in self.parts:
            self.parts[mat] = bmesh.new()
        return self.parts[mat]

    # --- shapes, in the node's local frame -------------------------------------------------
    def box(self, mat, center, size, bevel=0.0, euler=(0, 0, 0), segments=1):
        bm = bmesh.new()
        geom = bmesh.ops.create_cube(bm, size=1.0)
        bmesh.ops.scale(bm, vec=Vector(size), verts=bm.verts)
        if bevel > 0:
            bmesh.ops.bevel(bm, geom=list(bm.edges), offset=min(bevel, min(size) * 0.45),
                            segments=segments, affect="EDGES", profile=0.5)
        m = pose(center, euler)
        bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
        self._merge(mat, bm, smooth=False)

    def cylinder(self, mat, p0, p1, radius, segments=16, radius1=None, smooth=True):
        a, b = Vector(p0), Vector(p1)
        length = (b - a).length
        bm = bmesh.new()
        bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius,
                              radius2=radius if radius1 is None else radius1, depth=length)
        m = look(b - a, up=(0, 1, 0) if abs((b - a).normalized().y) < 0.9 else (1, 0, 0))
        full = m.to_4x4() @ Matrix.Translation((0, 0, length / 2))
        full.translation = a + (m @ Vector((0, 0, length / 2)))
        bmesh.ops.transform(bm, matrix=full, verts=bm.verts)
        self._merge(mat, bm, smooth=smooth)

    def prism(self, mat, outline, axis, z0, z1):
        """An outline (2D points, counter-clockwise or not) extruded along an axis ("x" or
        "z"): for "z" the points are (x, y), for "x" they are (z, y)."""
        bm = bmesh.new()
        def p3(p, d):
            return Vector((p[0], p[1], d)) if axis == "z" else Vector((d, p[1], p[0]))
        low = [bm.verts.new(p3(p, z0)) for p in outline]
        high = [bm.verts.new(p3(p, z1)) for p in outline]
        bm.faces.new(low)
        bm.faces.new(list(reversed(high)))
        n = len(outline)
        for i in range(n):
            j = (i + 1) % n
            bm.faces.new((low[i], low[j], high[j], high[i]))
        self._merge(mat, bm, smooth=False)

    def beam(self, mat, path, heights, width, axis_z=True):
        """A box-section beam along a 2D path in the node's xy plane, `heights` per point,
        `width` along z: booms and arms."""
        bm = bmesh.new()
        rings = []
        for i, (p, h) in enumerate(zip(path, heights)):
            prev = Vector(path[max(i - 1, 0)]) if i else Vector(path[0])
            nxt = Vector(path[min(i + 1, len(path) - 1)])
            d = (nxt - prev).normalized()
            n = Vector((-d.y, d.x))
            c = Vector(p)
            ring = []
            for sy, sz in ((1, 1), (1, -1), (-1, -1), (-1, 1)):
                q = c + n * (h / 2 * sy)
                ring.append(bm.verts.new((q.x, q.y, sz * width / 2)))
            rings.append(ring)
        for a, b in zip(rings, rings[1:]):
            for k in range(4):
                bm.faces.new((a[k], a[(k + 1) % 4], b[(k + 1) % 4], b[k]))
        bm.faces.new(rings[0])
        bm.faces.new(list(reversed(rings[-1])))
        self._merge(mat, bm, smooth=False)

    def _merge(self, mat, bm, smooth):
        for f in bm.faces:
            f.smooth = smooth
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        mesh = bpy.data.meshes.new("tmp")
        bm.to_mesh(mesh)
        bm.free()
        self.bm(mat).from_mesh(mesh)
        bpy.data.meshes.remove(mesh)


def ram(name, barrel_parent, barrel_point, rod_parent, rod_point, radius, barrel_length,
        rod_length, up=(0, 1, 0), stages=0):
    """A hydraulic cylinder: a barrel node pinned on one part and a rod node pinned on the
    other, each with its z axis aimed at the other's pin (a behaviour keeps them aimed)."""
    a = barrel_parent.to_world(barrel_point)
    b = rod_parent.to_world(rod_point)
    world_up = barrel_parent.world().to_3x3() @ Vector(up)
    barrel_rot = barrel_parent.world().to_3x3().inverted() @ look(b - a, world_up)
    rod_rot = rod_parent.world().to_3x3().inverted() @ look(a - b, world_up)
    m = barrel_rot.to_4x4()
    m.translation = Vector(barrel_point)
    barrel = Node(name + "Barrel", barrel_parent, matrix=m)
    m = rod_rot.to_4x4()
    m.translation = Vector(rod_point)
    rod = Node(name + "Rod", rod_parent, matrix=m)
    seg = 12
    barrel.cylinder("Steel", (0, 0, -radius * 0.9), (0, 0, 0), radius * 0.75, segments=seg)
    barrel.cylinder("Paint", (0, 0, radius * 0.4), (0, 0, barrel_length), radius, segments=seg)
    barrel.cylinder("DarkSteel", (0, 0, barrel_length - 0.04), (0, 0, barrel_length + 0.02),
                    radius * 1.08, segments=seg)
    barrel.box("Steel", (0, 0, 0), (radius * 1.3, radius * 1.6, radius * 1.6), bevel=0.02)
    rod.cylinder("Chrome", (0, 0, 0), (0, 0, rod_length), radius * 0.55, segments=seg)
    rod.box("Steel", (0, 0, 0), (radius * 1.2, radius * 1.4, radius * 1.4), bevel=0.02)
    for i in range(stages):
        s = Node(name + "Stage" + str(i + 1), barrel, position=(0, 0, 0))
        r = radius * (0.9 - 0.12 * (i + 1))
        s.cylinder("Chrome", (0, 0, barrel_length * 0.3), (0, 0, barrel_length + 0.05), r,
                   segments=seg)
    return barrel, rod


def export(nodes, path):
    """Makes Blender objects of the node tree and writes one .glb."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    made = {}

    def make(node):
        if node.parts:
            mesh = bpy.data.meshes.new(node.name)
            bm = bmesh.new()
            for index, (mat, part) in enumerate(node.parts.items()):
                for f in part.faces:
                    f.material_index = index
                tmp = bpy.data.meshes.new("part")
                part.to_mesh(tmp)
                bm.from_mesh(tmp)
                bpy.data.meshes.remove(tmp)
            bmesh.ops.transform(bm, matrix=TO_BLENDER, verts=bm.verts)
            bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
            bm.to_mesh(mesh)
            bm.free()
            for mat in node.parts:
                mesh.materials.append(material(mat))
            mesh.use_auto_smooth = True
            mesh.auto_smooth_angle = math.radians(40)
            obj = bpy.data.objects.new(node.name, mesh)
        else:
            obj = bpy.data.objects.new(node.name, None)
        bpy.context.scene.collection.objects.link(obj)
        if node.parent:
            obj.parent = made[node.parent.name]
        obj.matrix_basis = TO_BLENDER @ node.local @ TO_BLENDER.inverted()
        made[node.name] = obj
        for child in node.children:
            make(child)

    for node in nodes:
        make(node)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=False,
                              export_yup=True, export_normals=True, export_colors=False,
                              export_texcoords=False, export_materials="EXPORT",
                              export_extras=False, export_cameras=False, export_lights=False)
    triangles = 0
    for obj in bpy.data.objects:
        if obj.type == "MESH":
            obj.data.calc_loop_triangles()
            triangles += len(obj.data.loop_triangles)
    print("model %s: %d nodes, %d triangles" % (path, len(bpy.data.objects), triangles))


def belt(node, half, radius, width, count, centre_y=None, shoe=0.19):
    """Track shoes on a stadium-shaped belt in the node's yz plane: the straight runs are
    2 * half long, the bends have `radius`, the belt is `width` wide along x and centred on
    y = centre_y (the radius when not given), with `count` shoes and their guide lugs."""
    if centre_y is None:
        centre_y = radius
    length = 4 * half + 2 * math.pi * radius
    for i in range(count):
        s = i * length / count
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
        node.box("Track", (0, y, z), (width, 0.06, shoe), bevel=0.01, euler=(angle, 0, 0))
        node.box("Track", (0, y + ny * 0.045, z + nz * 0.045), (width, 0.04, shoe * 0.25),
                 euler=(angle, 0, 0))
        node.box("DarkSteel", (0, y - ny * 0.05, z - nz * 0.05), (width * 0.27, 0.05, shoe * 0.8),
                 euler=(angle, 0, 0))


def crawler(node, x, half, radius, width, rollers):
    """One side frame of a crawler undercarriage at x: the frame, the idler in front, the
    toothed sprocket at the rear and `rollers` bottom rollers, in the node's frame."""
    node.box("DarkSteel", (x, radius, 0), (width * 0.55, radius * 0.95, 2 * half), bevel=0.05)
    node.cylinder("DarkSteel", (x - width * 0.22, radius, half), (x + width * 0.22, radius, half),
                  radius * 0.8, segments=20)
    node.cylinder("Steel", (x - width * 0.3, radius, half), (x + width * 0.3, radius, half),
                  radius * 0.22, segments=10)
    teeth = []
    for k in range(22):
        a = k * math.pi * 2 / 22
        r = radius * (0.9 if k % 2 == 0 else 0.74)
        teeth.append((-half + r * math.cos(a), radius + r * math.sin(a)))
    node.prism("DarkSteel", teeth, "x", x - width * 0.12, x + width * 0.12)
    node.cylinder("Steel", (x - width * 0.3, radius, -half), (x + width * 0.3, radius, -half),
                  radius * 0.35, segments=12)
    for k in range(rollers):
        z = -half + 0.6 * radius + k * (2 * half - 1.2 * radius) / max(rollers - 1, 1)
        node.cylinder("Steel", (x - width * 0.25, radius * 0.35, z),
                      (x + width * 0.25, radius * 0.35, z), radius * 0.25, segments=12)


def cab(node, centre, size, door_side=-1):
    """An operator's cab: body, roof, glass on every side proud of the frame, mirror arms,
    a grab handle and two work lights on the roof; `centre` is the middle of its floor."""
    cx, cy, cz = centre
    w, h, d = size
    node.box("Paint", (cx, cy + h / 2, cz), (w, h, d), bevel=0.05)
    node.box("Paint", (cx, cy + h + 0.03, cz), (w + 0.08, 0.06, d + 0.1), bevel=0.02)
    node.box("Glass", (cx, cy + h * 0.6, cz + d / 2 + 0.01), (w * 0.84, h * 0.6, 0.02))
    node.box("Glass", (cx, cy + h * 0.6, cz - d / 2 - 0.01), (w * 0.8, h * 0.4, 0.02))
    for side in (-1, 1):
        node.box("Glass", (cx + side * (w / 2 + 0.01), cy + h * 0.6, cz), (0.02, h * 0.55, d * 0.8))
        node.cylinder("Plastic", (cx + side * w / 2, cy + h * 0.85, cz + d / 2 - 0.05),
                      (cx + side * (w / 2 + 0.28), cy + h * 0.92, cz + d / 2), 0.015, segments=6)
        node.box("Plastic", (cx + side * (w / 2 + 0.3), cy + h * 0.8, cz + d / 2),
                 (0.03, 0.28, 0.17), bevel=0.01)
        node.box("Plastic", (cx + side * w * 0.32, cy + h + 0.12, cz + d / 2 - 0.05),
                 (0.18, 0.13, 0.1), bevel=0.015)
        node.box("Lamp", (cx + side * w * 0.32, cy + h + 0.12, cz + d / 2 + 0.005),
                 (0.14, 0.09, 0.015))
    node.box("Plastic", (cx + door_side * (w / 2 + 0.02), cy + h * 0.45, cz - d * 0.1),
             (0.03, 0.04, 0.18))


def beacon(node, position, radius=0.09):
    """An orange rotating beacon on a black base."""
    x, y, z = position
    node.cylinder("Plastic", (x, y, z), (x, y + 0.05, z), radius * 1.3, segments=12)
    node.cylinder("Beacon", (x, y + 0.05, z), (x, y + 0.05 + radius * 1.9, z), radius,
                  segments=12, radius1=radius * 0.7)


def handrail(node, points, height, radius=0.025):
    """A handrail along a polyline of floor points: posts at every point, a top and a mid rail."""
    for x, y, z in points:
        node.cylinder("Paint", (x, y, z), (x, y + height, z), radius, segments=6)
    for (x0, y0, z0), (x1, y1, z1) in zip(points, points[1:]):
        node.cylinder("Paint", (x0, y0 + height, z0), (x1, y1 + height, z1), radius, segments=6)
        node.cylinder("Paint", (x0, y0 + height * 0.5, z0), (x1, y1 + height * 0.5, z1),
                      radius * 0.8, segments=6)
def tyre(name, side, position, radius, width, rim_radius, lugs=24, parent=None):
    """A large off-road wheel: a lugged tyre around a rim with a hub and bolts, axle along x,
    the rim's face towards `side` (-1 left, 1 right)."""
    w = Node(name, parent, position=position)
    out = -1 if side < 0 else 1
    half = width / 2
    w.cylinder("Rubber", (-half, 0, 0), (half, 0, 0), radius * 0.94, segments=28)
    for k in range(lugs):
        a = (k + 0.5) * 2 * math.pi / lugs
        for s in (-1, 1):
            w.box("Rubber", (s * half * 0.5, radius * 0.95 * math.cos(a), radius * 0.95 * math.sin(a)),
                  (half * 0.9, radius * 0.09, radius * 0.16),
                  euler=(-math.degrees(a) + 90 + s * 12, 0, 0))
    w.cylinder("Steel", (out * (half - 0.06), 0, 0), (out * (half + 0.005), 0, 0), rim_radius,
               segments=20)
    w.cylinder("DarkSteel", (out * half, 0, 0), (out * (half + 0.05), 0, 0), rim_radius * 0.45,
               segments=12)
    for k in range(10):
        a = k * 2 * math.pi / 10
        r = rim_radius * 0.62
        w.cylinder("Chrome", (out * half, r * math.cos(a), r * math.sin(a)),
                   (out * (half + 0.035), r * math.cos(a), r * math.sin(a)), rim_radius * 0.05,
                   segments=6)
    return w


def glazed_cab(node, centre, size, glass_inset=0.03):
    """A cab box with glass on every side, a roof with a beacon and two work lamps, mirrors
    and a handrail: `centre` is the middle of its floor, `size` its width, height, length."""
    cx, cy, cz = centre
    w, h, l = size
    node.box("Paint", (cx, cy + 0.15, cz), (w, 0.3, l), bevel=0.03)
    for x in (-1, 1):
        for z in (-1, 1):
            node.box("Paint", (cx + x * (w / 2 - 0.05), cy + h / 2, cz + z * (l / 2 - 0.05)),
                     (0.1, h, 0.1))
    node.box("Paint", (cx, cy + h + 0.05, cz), (w + 0.12, 0.12, l + 0.15), bevel=0.03)
    gh = h - 0.45
    gy = cy + 0.3 + gh / 2
    node.box("Glass", (cx, gy, cz + l / 2 - glass_inset), (w - 0.12, gh, 0.02))
    node.box("Glass", (cx, gy, cz - l / 2 + glass_inset), (w - 0.12, gh, 0.02))
    for x in (-1, 1):
        node.box("Glass", (cx + x * (w / 2 - glass_inset), gy, cz), (0.02, gh, l - 0.12))
        # Mirror on an arm, work lamp on the roof's front corner.
        node.cylinder("Plastic", (cx + x * w / 2, cy + h * 0.8, cz + l / 2),
                      (cx + x * (w / 2 + 0.3), cy + h * 0.75, cz + l / 2 + 0.1), 0.02, segments=6)
        node.box("Plastic", (cx + x * (w / 2 + 0.32), cy + h * 0.75, cz + l / 2 + 0.1),
                 (0.04, 0.32, 0.2), bevel=0.01)
        node.box("Plastic", (cx + x * (w / 2 - 0.15), cy + h + 0.17, cz + l / 2),
                 (0.2, 0.14, 0.12), bevel=0.015)
        node.box("Lamp", (cx + x * (w / 2 - 0.15), cy + h + 0.17, cz + l / 2 + 0.065),
                 (0.16, 0.1, 0.015))
        node.box("Plastic", (cx + x * (w / 2 - 0.15), cy + h + 0.17, cz - l / 2),
                 (0.2, 0.14, 0.12), bevel=0.015)
        node.box("Lamp", (cx + x * (w / 2 - 0.15), cy + h + 0.17, cz - l / 2 - 0.065),
                 (0.16, 0.1, 0.015))
    node.cylinder("Plastic", (cx, cy + h + 0.11, cz - l * 0.25), (cx, cy + h + 0.16, cz - l * 0.25),
                  0.12, segments=12)
    node.cylinder("Beacon", (cx, cy + h + 0.16, cz - l * 0.25), (cx, cy + h + 0.32, cz - l * 0.25),
                  0.09, segments=12, radius1=0.06)
    # Grab handle beside the door and its steps.
    node.cylinder("Chrome", (cx - w / 2 - 0.06, cy + 0.3, cz + l * 0.3),
                  (cx - w / 2 - 0.06, cy + h * 0.8, cz + l * 0.3), 0.02, segments=6)
    for k in range(3):
        node.box("DarkSteel", (cx - w / 2 - 0.1, cy - 0.3 - k * 0.4, cz), (0.3, 0.04, 0.5))
