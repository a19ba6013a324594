#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
#   ./test.sh           release build in build/
#   ./test.sh --asan    also a build with AddressSanitizer and UBSan in build-asan/
#   ./test.sh --clang   also a release build with clang, warnings as errors, in build-clang/
# When clang with libFuzzer is present (scripts/install-deps installs it), the fuzz targets
# are built in build-fuzz/ as well and each replays its corpus and tries a few new inputs.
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

has_libfuzzer() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
  clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  local found=$?
  rm -rf "$probe"
  return $found
}
if has_libfuzzer; then
  presets+=(fuzz)
else
  echo "test.sh: clang with libFuzzer not found; the fuzz targets are skipped" >&2
fi

for preset in "${presets[@]}"; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  # Headless runs: no sound card and no display are needed.
  SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
done
