"""A small model for the loader's unit test: a base with a turned turret, an arm on a pivot,
painted, glass and lamp materials, and one node with two materials."""
from modelkit import Node


def build():
    base = Node("Base")
    base.box("Paint", (0, 0.25, 0), (2.0, 0.5, 2.0))
    turret = Node("Turret", base, position=(0.5, 1.0, 0.0), euler=(0, 30, 0))
    turret.box("Paint", (0, 0.3, 0), (1.0, 0.6, 1.0), bevel=0.05)
    turret.box("Glass", (0, 0.4, 0.51), (0.6, 0.3, 0.02))
    pivot = Node("ArmPivot", turret, position=(0, 0.6, 0.4), euler=(0, -90, 0))
    arm = Node("Arm", pivot, euler=(0, 0, 20))
    arm.cylinder("Steel", (0, 0, 0), (2.0, 0, 0), 0.1, segments=8)
    lamp = Node("Lamp", turret, position=(-0.3, 0.65, 0.3))
    lamp.box("Lamp", (0, 0, 0), (0.1, 0.1, 0.1))
    return [base]
