"""Writes one machine model: blender -b --factory-startup -P make_model.py -- <machine> <out.glb>
<machine> is the name of a description module in this folder (excavator, truck)."""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit  # noqa: E402

args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
if len(args) != 2:
    sys.exit("usage: blender -b --factory-startup -P make_model.py -- <machine> <out.glb>")
description = importlib.import_module(args[0])
modelkit.export(description.build(), os.path.abspath(args[1]))
