#!/bin/sh
# Plays 600 frames of mission 1 of the first contract under a virtual display and prints the
# frame rate, draw calls and triangles. Run by hand (not part of the test run):
#   bench/mission1_fps.sh [WIDTHxHEIGHT] [CPUS]     e.g. bench/mission1_fps.sh 1280x720 0-5
# The game draws with the software rasteriser there, so the figures measure the CPU path of
# drawing; pin to cores (CPUS, taskset syntax) on a shared machine and compare back to back.
# The CPU seconds of the whole run (start-up and menus included) are printed too: on a busy
# machine they vary less than the frame rate does, and the load average says how busy it was.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1920x1080}
cpus=${2:-}
game=${GROUNDWORK_BIN:-$here/build/groundwork}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
pin=""
[ -n "$cpus" ] && pin="taskset -c $cpus"
timer=""
[ -x /usr/bin/time ] && timer="/usr/bin/time -f %U+%S -o $data/cpu"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" $timer $pin "$game" --data-dir "$data" \
    --scenario "$here/bench/scenarios/mission1_fps.json" --screenshot-dir "$data/shots" \
    --log-file "$data/log.txt" ${GROUNDWORK_ARGS:-} >/dev/null 2>&1 || { cat "$data/log.txt" >&2; exit 1; }
grep -o 'Frames measured: .*' "$data/log.txt"
# Other programs on the machine slow the software rasteriser's threads: say how busy it was.
[ -r /proc/loadavg ] && echo "Load average at the end (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
[ -f "$data/cpu" ] && echo "CPU seconds of the run (user+system): $(cat "$data/cpu")"
exit 0
