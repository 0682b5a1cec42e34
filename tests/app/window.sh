#!/usr/bin/env bash
# The game in a real window, on a virtual display (Xvfb):
#   runs    - plays a few seconds, writes its screenshot from the window and exits 0;
#   swipe   - a mouse drag sent to the window (xdotool) swipes forward at level 1's first junction,
#             which wins the level; a termination signal then ends the game cleanly with status 0;
#   resize  - the window resized mid-level: the game's picture follows the new size;
#   hidden  - the window off the screen for two seconds: the level stands still until it is back.
# Usage: window.sh runs|swipe|resize|hidden path/to/lamplight path/to/screenshot_check
# Skipped (status 77) when xvfb-run or xdotool is missing: tools/setup.sh --ci installs them.
set -euo pipefail
what="$1"
game="$2"
check="$3"

if [[ -z "${LAMPLIGHT_ON_XVFB:-}" ]]; then
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (tools/setup.sh --ci installs xvfb, xauth and xdotool)"
      exit 77
    fi
  done
  # A display tall enough for the whole window at its default size.
  LAMPLIGHT_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# In a sanitizer build: the window brings in the display's own libraries (X11, D-Bus, the GL driver,
# unloaded again before exit), whose allocations for the life of the program a leak check reports
# from nameless code. The game's own leaks are checked by every headless test.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits up to $2 seconds for the text $1 in the game's log.
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    grep -q "$1" "$folder/game.log" && return 0
    sleep 0.1
  done
  return 1
}

case "$what" in
runs)
  set +e
  "$game" --frames 180 --data-dir "$folder/data" --screenshot "$folder/window.png" >"$folder/game.log" 2>&1
  rc=$?
  set -e
  cat "$folder/game.log"
  [[ $rc -eq 0 ]] || { echo "FAIL: the game in a window exits with $rc"; exit 1; }
  grep -q "Window of 540 x 1170 pixels" "$folder/game.log" || { echo "FAIL: no window of 540 x 1170"; exit 1; }
  "$check" "$folder/window.png" 540 1170 || { echo "FAIL: the window's screenshot"; exit 1; }
  echo "the game runs in a window and exits 0"
  ;;
swipe)
  # At most a minute at 60 frames a second; the signal ends it long before.
  "$game" --frames 3600 --data-dir "$folder/data" >"$folder/game.log" 2>&1 &
  pid=$!
  wait_for "Level 1 started" 20 || { cat "$folder/game.log"; echo "FAIL: level 1 never started"; exit 1; }
  window=$(xdotool search --sync --onlyvisible --name '^Lamplight$' | head -1)
  # Drag upwards from the lower middle of the window over a few frames. A drag before the units
  # reach the junction is ignored, so drag again every half second until the level ends.
  for _ in $(seq 40); do
    xdotool mousemove --window "$window" 270 900 mousedown 1 sleep 0.05 \
      mousemove --window "$window" 270 850 sleep 0.05 mousemove --window "$window" 270 780 sleep 0.05 \
      mousemove --window "$window" 270 700 sleep 0.05 mouseup 1
    grep -q -E "Level 1 (complete|failed)" "$folder/game.log" && break
    sleep 0.5
  done
  wait_for "Level 1 complete" 20 || true
  kill -TERM "$pid"
  set +e
  wait "$pid"
  rc=$?
  set -e
  cat "$folder/game.log"
  grep -q "Level 1 complete" "$folder/game.log" || { echo "FAIL: the drag did not win level 1"; exit 1; }
  [[ $rc -eq 0 ]] || { echo "FAIL: the terminated game exits with $rc"; exit 1; }
  echo "a mouse drag in the window swipes forward at the junction"
  ;;
resize)
  # The window resized mid-level to a narrow 400 x 1000: the game draws into its new size, and the
  # screenshot from the window (kept as resized.png in LAMPLIGHT_SHOTS, when set) shows the map.
  # The first start's tutorial pages turned, so that the map is in sight.
  printf '0.6 tap TutorialNextButton\n1.4 tap TutorialNextButton\n2.2 tap TutorialNextButton\n3.0 tap TutorialNextButton\n' \
    >"$folder/tutorial.replay"
  "$game" --frames 600 --data-dir "$folder/data" --replay "$folder/tutorial.replay" \
    --screenshot "$folder/resized.png" >"$folder/game.log" 2>&1 &
  pid=$!
  wait_for "Level 1 started" 20 || { cat "$folder/game.log"; echo "FAIL: level 1 never started"; exit 1; }
  window=$(xdotool search --sync --onlyvisible --name '^Lamplight$' | head -1)
  xdotool windowsize --sync "$window" 400 1000
  set +e
  wait "$pid"
  rc=$?
  set -e
  cat "$folder/game.log"
  [[ $rc -eq 0 ]] || { echo "FAIL: the resized game exits with $rc"; exit 1; }
  "$check" "$folder/resized.png" 400 1000 || { echo "FAIL: the resized window's screenshot"; exit 1; }
  [[ -z "${LAMPLIGHT_SHOTS:-}" ]] || cp "$folder/resized.png" "$LAMPLIGHT_SHOTS/window-resized-400x1000.png"
  echo "the resized window draws the game at its new size"
  ;;
hidden)
  # The window taken off the screen for two seconds and brought back: the game holds while it is
  # out of sight, and its clock of play has not moved when it plays again.
  "$game" --frames 3600 --data-dir "$folder/data" >"$folder/game.log" 2>&1 &
  pid=$!
  wait_for "Level 1 started" 20 || { cat "$folder/game.log"; echo "FAIL: level 1 never started"; exit 1; }
  window=$(xdotool search --sync --onlyvisible --name '^Lamplight$' | head -1)
  xdotool windowunmap --sync "$window"
  wait_for "Paused in the background" 10 || true
  sleep 2
  xdotool windowmap --sync "$window"
  wait_for "Playing again" 10 || true
  kill -TERM "$pid"
  set +e
  wait "$pid"
  rc=$?
  set -e
  cat "$folder/game.log"
  paused=$(grep -o "Paused in the background at [0-9.]* s" "$folder/game.log" | grep -o "[0-9.]* s" || true)
  resumed=$(grep -o "Playing again at [0-9.]* s" "$folder/game.log" | grep -o "[0-9.]* s" || true)
  [[ -n "$paused" ]] || { echo "FAIL: the hidden window did not pause the game"; exit 1; }
  [[ -n "$resumed" ]] || { echo "FAIL: the window shown again did not bring the game back"; exit 1; }
  [[ "$paused" == "$resumed" ]] || { echo "FAIL: play went on while hidden: $paused, then $resumed"; exit 1; }
  [[ $rc -eq 0 ]] || { echo "FAIL: the terminated game exits with $rc"; exit 1; }
  echo "a hidden window holds the game where it was"
  ;;
*)
  echo "usage: $0 runs|swipe|resize|hidden path/to/lamplight path/to/screenshot_check" >&2
  exit 2
  ;;
esac
