#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it.
# Extra arguments go to the game (see ./build/groundwork --help).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps
cmake --preset release
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target groundwork

# The game has no window yet: it plays a short headless run with its log on the terminal.
if [[ $# -eq 0 ]]; then
  exec ./build/groundwork --headless --seconds 5
fi
exec ./build/groundwork "$@"
