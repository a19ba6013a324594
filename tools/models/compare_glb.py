#!/usr/bin/env python3
"""Compares two .glb files' node trees: names, parents and local poses (to 1e-4), and the
triangle count of each node's mesh. Prints the differences; exit 1 when there are any."""
import json
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"glTF":
        sys.exit("%s: not a .glb file" % path)
    length, kind = struct.unpack_from("<I4s", data, 12)
    doc = json.loads(data[20:20 + length])
    nodes = {}
    def walk(index, parent):
        node = doc["nodes"][index]
        name = node.get("name", "#%d" % index)
        triangles = 0
        if "mesh" in node:
            for p in doc["meshes"][node["mesh"]]["primitives"]:
                triangles += doc["accessors"][p["indices"]]["count"] // 3
        nodes[name] = (parent, node.get("translation", [0, 0, 0]),
                       node.get("rotation", [0, 0, 0, 1]), node.get("scale", [1, 1, 1]), triangles)
        for child in node.get("children", []):
            walk(child, name)
    for top in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        walk(top, None)
    return nodes


def main():
    old, new = read(sys.argv[1]), read(sys.argv[2])
    problems = []
    for name in sorted(set(old) | set(new)):
        if name not in new:
            problems.append("node %s is gone" % name)
        elif name not in old:
            problems.append("node %s is new" % name)
        else:
            a, b = old[name], new[name]
            if a[0] != b[0]:
                problems.append("node %s moved from %s to %s" % (name, a[0], b[0]))
            for label, x, y in (("position", a[1], b[1]), ("rotation", a[2], b[2]),
                                ("scale", a[3], b[3])):
                if any(abs(p - q) > 1e-4 for p, q in zip(x, y)):
                    problems.append("node %s: %s %s -> %s" % (name, label, x, y))
            if a[4] != b[4]:
                problems.append("node %s: %d -> %d triangles" % (name, a[4], b[4]))
    for p in problems:
        print("%s: %s" % (sys.argv[1], p))
    if not problems:
        print("%s: %d nodes, same names and poses" % (sys.argv[1], len(old)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
