"""The truck crane fitted for demolition: the same carrier, superstructure and boom as the
truck crane, with a wrecking ball on a swivel and chain (WreckingBall, a root node the game
hangs on its rope) in place of the hook block."""
import truckcrane


def build():
    return truckcrane.build(sphere=True)
