#!/usr/bin/env bash
# lamplight --headless --screenshot: the last frame is written as a PNG of the screen's size showing
# level 1 in play; a screenshot into a folder that does not exist is refused before the game starts.
# Usage: screenshot.sh path/to/lamplight path/to/screenshot_check
set -euo pipefail
game="$1"
check="$2"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

set +e
out=$("$game" --headless --frames 240 --fixed-dt 0.0166667 --data-dir "$folder/data" \
  --screenshot "$folder/level1.png" 2>&1)
rc=$?
set -e
[[ $rc -eq 0 && "$out" == *"Level 1 started"* && "$out" == *"Screenshot written to $folder/level1.png"* ]] ||
  fail "the game writes its screenshot and exits 0, got $rc: $out"
"$check" "$folder/level1.png" 540 1170 || fail "the screenshot is a 540 x 1170 PNG of more than one colour"

set +e
out=$("$game" --headless --frames 5 --data-dir "$folder/data" --screenshot "$folder/missing/shot.png" 2>&1)
rc=$?
set -e
[[ $rc -eq 2 && "$out" == *"no folder $folder/missing to write the screenshot in"* ]] ||
  fail "a screenshot into a missing folder is a usage error, got $rc: $out"
[[ ! -e "$folder/missing" ]] || fail "nothing is made for a refused screenshot"

[[ $failures -eq 0 ]] && echo "screenshots are written, and refused where they cannot be"
exit $failures
