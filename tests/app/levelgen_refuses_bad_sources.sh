#!/usr/bin/env bash
# The level generator refuses a bad level source outright: it names the file, the line and the
# element, exits with status 2 and writes nothing. Usage: levelgen_refuses_bad_sources.sh path/to/levelgen
set -euo pipefail
levelgen="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/levels" "$root/assets/Maps"

good='level 1
house 1 Simple source units=5 at 0 -3
house 2 Environment goal max=3 at 0 3
junction j 0 0
point r 2 0
path h1 j
way j h2
way j r'

failures=0
# expect SOURCE MESSAGE: the source is refused with a message containing MESSAGE.
expect() {
  printf '%s\n' "$1" >"$root/levels/01.level"
  printf '{\n  "$type": "GameBalance",\n  "MaxLevels": 1\n}\n' >"$root/assets/GameBalance.json"
  rm -f "$root/assets/Maps/"* "$root/assets/GameHouses.json"
  set +e
  out=$("$levelgen" --root "$root" 2>&1)
  rc=$?
  set -e
  if [[ $rc -ne 2 || "$out" != *"$2"* || -e "$root/assets/Maps/loc-1.json" || -e "$root/assets/GameHouses.json" ]]; then
    echo "FAIL: expected status 2 and '$2', nothing written; got status $rc: $out"
    failures=$((failures + 1))
  fi
}

expect "${good/way j r/way j x9}" "levels/01.level:8: the way from 'j' names the point 'x9', which is not defined"
expect "${good/path h1 j/path h1 q}" "levels/01.level:6: the path names the point 'q', which is not defined"
expect "${good/way j r/way k r}" "levels/01.level:8: a way leaves from 'k', which is not defined"
expect "${good/way j r/way r j}" "a way leaves from 'r', which is a point, not a junction"
expect "${good/path h1 j/path h2 j}" "the path must begin at its source's door, h1"
expect "${good/point r 2 0/point r 2 1}" "the stretch from 'j' to 'r' is not straight along the grid"
expect "${good/junction j 0 0/junction j 0 0 tutorial forward twice}" "levels/01.level:4: junction 'j': unexpected 'twice'"
expect "${good/point r 2 0/point r 0 2}" "two ways leave 'j' in the same direction"
expect "${good/way j h2/way j j}" "the way from 'j' goes from 'j' to 'j', which is the same spot"
expect "${good/house 2 Environment/house 2 Lake}" "house 2: the type 'Lake' is none of None, Simple, Energy, Environment"
expect "${good/max=3/max=0}" "max must be a whole number from 1 to 10000"
expect "${good/units=5/}" "house 1 is a source: say how many units it sends"
expect "${good/house 2 Environment goal/house 1 Environment goal}" "house 1 is defined twice"
expect "${good/point r 2 0/point r 0 0}" "'r' is at 0 0, where 'j' is already"
expect "${good/level 1/level one}" "the level number must be a whole number"
expect "${good/junction j 0 0/junction j 0 0 tutorial extra}" "levels/01.level:4: junction 'j': the hint 'extra' is not forward, right, left or back"
expect "${good/way j h2
way j r/}" "the junction 'j' has no way out"
expect "teleport 1 2" "levels/01.level:1: a level source begins with 'level N'"
# A source far beyond a page of text is refused unread (here 2 MB of comment).
expect "$(head -c 2100000 /dev/zero | tr '\0' '#')" "larger than the 1048576 a level source may have"

# A good source is written, and --check then finds everything up to date.
printf '%s\n' "$good" >"$root/levels/01.level"
"$levelgen" --root "$root" >/dev/null
"$levelgen" --root "$root" --check >/dev/null || { echo "FAIL: --check after writing"; failures=$((failures + 1)); }
grep -q '"MaxLevels": 1' "$root/assets/GameBalance.json" || { echo "FAIL: MaxLevels"; failures=$((failures + 1)); }
# A committed map that differs from its source is caught by --check.
echo '{}' >"$root/assets/Maps/loc-1.json"
if "$levelgen" --root "$root" --check >/dev/null 2>&1; then
  echo "FAIL: --check missed a changed map"
  failures=$((failures + 1))
fi
[[ $failures -eq 0 ]] && echo "levelgen refuses every bad source"
exit $failures
