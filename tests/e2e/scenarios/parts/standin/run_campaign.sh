#!/usr/bin/env bash
# Plays the campaign scenarios headless before every contract has its template and its part:
# a copy of the content gives each contract without a template an empty stand-in one, and
# each missing parts/contract<N>.json is replaced by the stand-in here, which wins every
# mission through the mission controller's ForceCompleteMission. Real parts are used where
# they exist. Temporary: delete this folder once all seven parts are in.
#   tests/e2e/scenarios/parts/standin/run_campaign.sh [first_four|all] [build/groundwork]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
name=${1:-all}
game=${2:-$repo/build/groundwork}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_content.py" "$repo/content" "$work/content"
mkdir -p "$work/scenarios/parts"
cp "$repo/tests/e2e/scenarios/campaign_$name.json" "$work/scenarios/"
for n in 1 2 3 4 5 6 7; do
  real="$repo/tests/e2e/scenarios/parts/contract$n.json"
  if [[ -f $real ]]; then cp "$real" "$work/scenarios/parts/"; else
    echo "contract $n: stand-in part"
    cp "$here/contract$n.json" "$work/scenarios/parts/"
  fi
done
"$game" --headless --content "$work/content" --scenario "$work/scenarios/campaign_$name.json" \
  --data-dir "$work/data"
