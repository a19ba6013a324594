#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
#   ./test.sh           release build in build/
#   ./test.sh --asan    also a build with AddressSanitizer and UBSan in build-asan/
#   ./test.sh --clang   also a release build with clang, warnings as errors, in build-clang/
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps

# The code follows .clang-format; a file that drifts fails here, before any build.
./scripts/check-format

jobs=$(nproc 2>/dev/null || echo 2)
presets=(release)
for option in "$@"; do
  case "$option" in
    --asan) presets+=(asan) ;;
    --clang)
      command -v clang++ >/dev/null || { echo "--clang needs clang++ (Debian package clang)" >&2; exit 1; }
      presets+=(clang) ;;
    *) echo "unknown option: $option (try --asan or --clang)" >&2; exit 2 ;;
  esac
done

for preset in "${presets[@]}"; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  # Headless runs: no sound card and no display are needed.
  SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
done
