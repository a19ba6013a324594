#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it in its window.
# Extra arguments go to the game (see ./build/groundwork --help).
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it plays a short headless run instead,
# with its log on the terminal.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps
cmake --preset release
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target groundwork

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: playing a short headless run (set DISPLAY to open the window)." >&2
  if [[ $# -eq 0 ]]; then
    exec ./build/groundwork --headless --seconds 5
  fi
  exec ./build/groundwork --headless "$@"
fi
exec ./build/groundwork "$@"
