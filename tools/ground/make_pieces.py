#!/usr/bin/env python3
"""Writes the deformable ground pieces the dozers and the bucket-wheel machine work on, as
mesh files under content/meshes/ (deterministic; rerun after changing a shape):
  SpoilHeap.json  a spoil heap 16 m across and 3 m high on a flat rim, 48 x 48 vertices
  OreFace.json    a rough ore face 10 m wide and 10 m high facing -z, 48 x 48 vertices
Vertex colours are there so the pieces keep their amount of deformation in the alpha."""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "meshes")


def grid_triangles(columns, rows):
    triangles = []
    for r in range(rows - 1):
        for c in range(columns - 1):
            a = r * columns + c
            b, d, e = a + 1, a + columns, a + columns + 1
            triangles += [a, d, b, b, d, e]
    return triangles


def normals_of(vertices, triangles):
    sums = [[0.0, 0.0, 0.0] for _ in vertices]
    for i in range(0, len(triangles), 3):
        a, b, c = (vertices[k] for k in triangles[i:i + 3])
        u = [b[j] - a[j] for j in range(3)]
        v = [c[j] - a[j] for j in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        for k in triangles[i:i + 3]:
            for j in range(3):
                sums[k][j] += n[j]
    out = []
    for n in sums:
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        out.append([round(x / length, 5) for x in n])
    return out


def write(name, vertices, triangles):
    # The grids wind clockwise seen from outside (the game's front faces), so the summed
    # face normals point out of the ground.
    normals = normals_of(vertices, triangles)
    mesh = {
        "vertices": [[round(x, 4) for x in v] for v in vertices],
        "normals": normals,
        "colors": [[0, 0, 0, 1] for _ in vertices],
        "triangles": triangles,
    }
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(mesh, f, separators=(",", ":"))
    print(name, len(vertices), "vertices", len(triangles) // 3, "triangles")


def heap():
    random.seed(6)
    n, size, top = 48, 16.0, 3.0
    vertices = []
    for r in range(n):
        for c in range(n):
            x = -size / 2 + size * c / (n - 1)
            z = -size / 2 + size * r / (n - 1)
            d = math.hypot(x, z) / 6.5
            h = top * max(0.0, 1 - d * d) ** 1.3 + 0.02
            if h > 0.05:
                h += random.uniform(-0.08, 0.08)
            vertices.append([x, h, z])
    triangles = grid_triangles(n, n)
    write("SpoilHeap.json", vertices, triangles)


def face():
    random.seed(9)
    columns, rows, width, height = 48, 48, 10.0, 10.0
    vertices = []
    for r in range(rows):
        for c in range(columns):
            x = -width / 2 + width * c / (columns - 1)
            y = height * r / (rows - 1)
            # Leaning back a little and rough, as blasted rock stands.
            z = 0.2 * y + 0.3 * math.sin(x * 1.3) * math.sin(y * 0.9) + random.uniform(-0.1, 0.1)
            vertices.append([x, y, z])
    triangles = grid_triangles(columns, rows)
    write("OreFace.json", vertices, triangles)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    heap()
    face()
