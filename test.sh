#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
#   ./test.sh           release build in build/
#   ./test.sh --asan    also a build with AddressSanitizer and UBSan in build-asan/
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)
presets=(release)
if [[ "${1:-}" == "--asan" ]]; then presets+=(asan); fi

for preset in "${presets[@]}"; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  # Headless runs: no sound card and no display are needed.
  SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
done
