#!/usr/bin/env bash
# lamplight --check-levels fails, naming the level and why, when a level cannot be won or cannot be
# lost, or when it is won by always swiping the same way or by every ending.
# Usage: check_levels_reports_a_bad_level.sh path/to/lamplight path/to/levelgen path/to/project
set -euo pipefail
game="$1"
levelgen="$2"
project="$3"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$project/assets" "$root/assets"
cp -r "$project/levels" "$root/levels"
rm "$root/levels/"02-*.level "$root/levels/"03-*.level

# Level 2: both ways run into the lake, and the lake is the only goal.
cat >"$root/levels/02-any-way.level" <<'LEVEL'
level 2
house 1 Simple      source units=20 every=0.5 at 0 -6
house 2 Environment goal   max=10             at 0 6
junction j 0 -2
point    a 3 -2
point    b 3 6
path h1 j
way  j h2
way  j a b h2
LEVEL
# Level 3: forward at both junctions passes the house on the way to the lake.
cat >"$root/levels/03-always-forward.level" <<'LEVEL'
level 3
house 1 Simple      source units=24 every=0.5 at 0 -6
house 2 Simple      goal   max=4              at 0 0
house 3 Environment goal   max=12             at 0 6
junction j1 0 -3
junction j2 0 3
point    a  3 -3
point    b  3 3
point    c  -3 3
point    d  -3 6
path h1 j1
way  j1 h2 j2
way  j1 a b j2
way  j2 h3
way  j2 c d h3
LEVEL
"$levelgen" --root "$root" >/dev/null
# Level 1's lake (house 3) now needs more units than its source has: it never fills, so the level
# can be neither won nor lost.
sed -i '0,/"Id":3,\(.*\)"MaxCount":24,/s//"Id":3,\1"MaxCount":400,/' "$root/assets/GameHouses.json"
grep -q '"MaxCount":400' "$root/assets/GameHouses.json"

set +e
out=$("$game" --check-levels --assets "$root/assets" 2>&1)
rc=$?
set -e
echo "$out"
row() { grep -E "^ +$1 " <<<"$out"; }
failures=0
expect() {  # expect LEVEL TEXT: the level's row says TEXT
  if [[ "$(row "$1")" != *"$2"* ]]; then
    echo "FAIL: level $1's row should say '$2'"
    failures=$((failures + 1))
  fi
}
expect 1 "NOT winnable; NOT losable"
expect 2 "NOT losable; FLAGGED: every ending wins"
expect 3 "FLAGGED: always forward wins"
expect 4 "  ok"
[[ $rc -eq 1 && "$out" == *"17 passed, 3 failed"* ]] || { echo "FAIL: status $rc, not 1 with 3 failed"; failures=$((failures + 1)); }
exit $failures
