#!/usr/bin/env bash
# Every number in a level source, given 1e10, 2^64, -1, 2.9, true and "10": refused, naming the file,
# the line and the field, unless the field documents the value (seconds take 2.9, positions -1).
# Usage: levelgen_number_fields.sh path/to/levelgen
set -euo pipefail
levelgen="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/levels" "$root/assets/Maps"

# One field per line, written as {} where the odd value goes.
fields=(
  "1|level {}|the level number"
  "2|house {} Simple source units=5 every=0.5 at 0 -3|a house id"
  "2|house 1 Simple source units={} every=0.5 at 0 -3|units"
  "2|house 1 Simple source units=5 every={} at 0 -3|every"
  "2|house 1 Simple source units=5 every=0.5 at {} -3|x"
  "2|house 1 Simple source units=5 every=0.5 at 0 {}|z"
  "3|house 2 Environment goal max={} at 0 3|max"
  "3|house 2 Environment goal max=3 start={} at 0 3|start"
  "3|house 2 Environment goal max=3 generate={} at 0 3|generate"
  "4|junction j {} 0|x"
  "5|point r 2 {}|z"
)
lines=("level 1" "house 1 Simple source units=5 every=0.5 at 0 -3" "house 2 Environment goal max=3 at 0 3"
       "junction j 0 0" "point r 2 0" "path h1 j" "way j h2" "way j r")
values=("1e10" "18446744073709551616" "-1" "2.9" "true" '"10"')
# Taken as numbers (the level may still be refused for what they do to it, say a crooked road).
accepted=("every|2.9" "generate|2.9" "x|-1" "z|-1")

failures=0
checked=0
for entry in "${fields[@]}"; do
  IFS='|' read -r number template field <<<"$entry"
  for value in "${values[@]}"; do
    source=("${lines[@]}")
    source[$((number - 1))]="${template//\{\}/$value}"
    printf '%s\n' "${source[@]}" >"$root/levels/01.level"
    printf '{\n  "$type": "GameBalance",\n  "MaxLevels": 1\n}\n' >"$root/assets/GameBalance.json"
    set +e
    out=$("$levelgen" --root "$root" 2>&1)
    rc=$?
    set -e
    checked=$((checked + 1))
    if [[ " ${accepted[*]} " == *" $field|$value "* ]]; then
      [[ "$out" != *"$field must be"* ]] || { echo "FAIL: $field=$value is a documented value, refused: $out"; failures=$((failures + 1)); }
    elif [[ $rc -ne 2 || "$out" != *"levels/01.level:$number: $field must be"* || "$out" != *"'$value'"* ]]; then
      echo "FAIL: $field=$value on line $number: expected a refusal naming the file, line and field; got $rc: $out"
      failures=$((failures + 1))
    fi
  done
done
[[ $failures -eq 0 ]] || exit 1
echo "$checked odd numbers in level sources refused or taken as documented"
