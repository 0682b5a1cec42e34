#!/usr/bin/env bash
# lamplight --check-levels fails, naming the level, when a level cannot be won or cannot be lost.
# Usage: check_levels_reports_a_bad_level.sh path/to/lamplight path/to/assets
set -euo pipefail
game="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$2" "$folder/assets"
# Level 1's lake (house 3) now needs more units than its source has: it never fills, so the level
# can be neither won nor lost.
sed -i '0,/"Id":3,\(.*\)"MaxCount":4,/s//"Id":3,\1"MaxCount":400,/' "$folder/assets/GameHouses.json"
grep -q '"MaxCount":400' "$folder/assets/GameHouses.json"
set +e
out=$("$game" --check-levels --assets "$folder/assets" 2>&1)
rc=$?
set -e
echo "$out"
[[ $rc -eq 1 && "$out" == *"level 1: NOT winnable"* && "$out" == *"level 2: winnable"* &&
   "$out" == *"4 passed, 1 failed"* ]]
