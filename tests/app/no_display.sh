#!/usr/bin/env bash
# Without a display the game does not start: it says so, suggests --headless and exits with status 1,
# both when SDL finds no video device at all and when all it finds draws into memory.
# Usage: no_display.sh path/to/lamplight
set -euo pipefail
game="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
for driver in x11 offscreen; do
  set +e
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" "$game" --frames 5 --data-dir "$folder/data" 2>&1)
  rc=$?
  set -e
  if [[ $rc -ne 1 || "$out" != *"Cannot open the game window"* || "$out" != *"run the game with --headless"* ]]; then
    echo "FAIL ($driver): expected status 1 and the advice to use --headless, got $rc: $out"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "without a display the game says to run it with --headless"
exit $failures
