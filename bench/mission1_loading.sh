#!/bin/sh
# Times the start of mission 1 under a virtual display: from the tap on the mission to the
# briefing on screen, with the log lines in between stamped in milliseconds. Run by hand:
#   bench/mission1_loading.sh [WIDTHxHEIGHT] [CPUS]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1920x1080}
cpus=${2:-}
game=${GROUNDWORK_BIN:-$here/build/groundwork}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
pin=""
[ -n "$cpus" ] && pin="taskset -c $cpus"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" $pin stdbuf -oL -eL "$game" --data-dir "$data" \
    --scenario "$here/bench/scenarios/mission1_loading.json" 2>&1 | python3 -u -c '
import sys, time
start = None
for line in sys.stdin:
    now = time.monotonic()
    if start is None and "Load mission by index" in line:
        start = now
    if start is not None:
        print("%7.0f ms  %s" % ((now - start) * 1000, line.rstrip()))
'
