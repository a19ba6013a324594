#!/usr/bin/env bash
# Rebuilds every machine model into content/models/ from the scripts in this folder.
#   tools/models/build.sh           write content/models/*.glb
#   tools/models/build.sh --check   build into a temporary folder and compare node names and
#                                   poses with the committed files (exit 1 when they differ;
#                                   77, skipped, when Blender is not installed)
# Installs Blender and NumPy (its glTF exporter needs it) from Debian when they are missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
# description script : file written (content/models/<name>.glb, or a path from the repo root)
models=(excavator:Excavator truck:Truck piledriver:PileDriver drillcar:DrillCar
        boringmachine:BoringMachine chargecar:ChargeCar cranetower:CraneTower
        truckcrane:CraneAuto cranesphere:CraneAutoWithSphere loader:LoaderL550 belaz:Belaz
        roller:Roller shovel:ExcavatorQuarry bulldozer:Bulldozer dozerbig:DozerBig
        kdm:KruppDiggingMachine mixer:ConcreteMixer concretepump:ConcretePump
        paver:AsphaltPower lowbed:Trailer kamaz:Kamaz slj900:SLJ900
        testarm:tests/platform/model/fixtures/TestArm.glb)

check=0
[[ "${1:-}" == "--check" ]] && check=1

missing=()
for package in blender python3-numpy; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 && $check -eq 1 ]]; then
  echo "build.sh: ${missing[*]} not installed, rebuild check skipped"
  exit 77
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "build.sh: installing ${missing[*]}"
  as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(sudo)
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

out="$repo/content/models"
if [[ $check -eq 1 ]]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

# Where an entry's file goes: a bare name into the models folder, a path below the repo.
target() {
  local name=${1##*:}
  if [[ "$name" == */* ]]; then
    if [[ $check -eq 1 ]]; then echo "$out/$(basename "$name")"; else echo "$repo/$name"; fi
  else
    echo "$out/$name.glb"
  fi
}
committed() {
  local name=${1##*:}
  if [[ "$name" == */* ]]; then echo "$repo/$name"; else echo "$repo/content/models/$name.glb"; fi
}

for entry in "${models[@]}"; do
  script=${entry%%:*}
  file=$(target "$entry")
  mkdir -p "$(dirname "$file")"
  log=$(mktemp)
  if ! blender -b --factory-startup -P "$here/make_model.py" -- "$script" "$file" \
      >"$log" 2>&1 || [[ ! -s "$file" ]]; then
    cat "$log" >&2
    echo "build.sh: $script failed" >&2
    exit 1
  fi
  grep '^model ' "$log" || true
  rm -f "$log"
done

if [[ $check -eq 1 ]]; then
  status=0
  for entry in "${models[@]}"; do
    python3 "$here/compare_glb.py" "$(committed "$entry")" "$(target "$entry")" || status=1
  done
  exit $status
fi
