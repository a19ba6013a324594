"""The large crawler dozer (9 m with its blade, 4.5 m wide, 4.2 m to the cab roof): the dozer
of bulldozer.py at 1.35 times its size, with the same joints."""
from bulldozer import build_dozer


def build():
    return build_dozer(1.35)
