#!/usr/bin/env bash
# lamplight --headless --screenshot: the last frame is written as a PNG of the screen's size showing
# level 1 in play, at the default size or the one --size asks for; bad sizes, and a screenshot into
# a folder that does not exist, are refused before the game starts.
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

# --size: the picture of the screen at any size, portrait or landscape.
for size in 1080x2340 768x1024 1170x540; do
  out=$("$game" --headless --frames 30 --size "$size" --data-dir "$folder/data" \
    --screenshot "$folder/$size.png" 2>&1) || fail "the game at $size: $out"
  "$check" "$folder/$size.png" "${size%x*}" "${size#*x}" || fail "the screenshot at $size is not of that size"
done
# Malformed or unreasonable sizes are refused with what is wrong, before the game starts.
while IFS='|' read -r size message; do
  set +e
  out=$("$game" --headless --frames 5 --size "$size" --data-dir "$folder/data" 2>&1)
  rc=$?
  set -e
  [[ $rc -eq 2 && "$out" == *"$message"* ]] || fail "--size '$size': expected status 2 and '$message', got $rc: $out"
done <<'SIZES'
540|'540' is not WIDTHxHEIGHT in pixels, such as 540x1170
540x|'540x' is not WIDTHxHEIGHT in pixels, such as 540x1170
x1170|'x1170' is not WIDTHxHEIGHT in pixels, such as 540x1170
540x1170x2|'540x1170x2' is not WIDTHxHEIGHT in pixels, such as 540x1170
-540x1170|'-540x1170' is not WIDTHxHEIGHT in pixels, such as 540x1170
540.5x1170|'540.5x1170' is not WIDTHxHEIGHT in pixels, such as 540x1170
99999999999x1|'99999999999x1' is not WIDTHxHEIGHT in pixels, such as 540x1170
0x1170|'0x1170': each side is 100 to 4096 pixels
540x5000|'540x5000': each side is 100 to 4096 pixels
SIZES
set +e
out=$("$game" --frames 5 --size 540x1170 --data-dir "$folder/data" 2>&1)
rc=$?
set -e
[[ $rc -eq 2 && "$out" == *"--size requires --headless"* ]] || fail "--size in a window is refused, got $rc: $out"

set +e
out=$("$game" --headless --frames 5 --data-dir "$folder/data" --screenshot "$folder/missing/shot.png" 2>&1)
rc=$?
set -e
[[ $rc -eq 2 && "$out" == *"no folder $folder/missing to write the screenshot in"* ]] ||
  fail "a screenshot into a missing folder is a usage error, got $rc: $out"
[[ ! -e "$folder/missing" ]] || fail "nothing is made for a refused screenshot"

[[ $failures -eq 0 ]] && echo "screenshots are written, and refused where they cannot be"
exit $failures
