#!/usr/bin/env bash
# lamplight --replay: a replay's swipes are played as the player's input, bad replay files are refused
# with the file and the line. Usage: replay.sh path/to/lamplight path/to/replays
set -euo pipefail
game="$1"
replays="$2"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

run() {  # run REPLAY: plays 30 seconds of the game with the replay, in a fresh data folder
  rm -rf "$folder/data"
  "$game" --headless --frames 1800 --fixed-dt 0.0166667 --data-dir "$folder/data" --replay "$1" 2>&1
}

# A first start opens the tutorial window over level 1: swipes wait until it is closed.
out=$(run "$replays/level1-tutorial-open.replay")
[[ "$out" == *"swipe Forward"* && "$out" != *"complete"* && "$out" != *"failed"* ]] ||
  fail "a swipe under the first start's tutorial is ignored: $out"

out=$(run "$replays/level1-win.replay")
[[ "$out" == *"swipe Forward"* && "$out" == *"Level 1 complete"* && "$out" != *"failed"* ]] ||
  fail "the winning replay wins level 1: $out"

out=$(run "$replays/level1-next.replay")
[[ "$out" == *"tap NextButton"* && "$out" == *"Level 2 started"* ]] ||
  fail "a tap on the level-complete window's button moves on to level 2: $out"

# A game closed on the level-complete window keeps the win: the next start plays the next level.
rm -rf "$folder/data"
out=$("$game" --headless --frames 2880 --fixed-dt 0.0166667 --data-dir "$folder/data" \
  --replay "$replays/level2-win-closed.replay" 2>&1)
[[ "$out" == *"Level 2 complete"* && "$out" != *"Level 3 started"* ]] ||
  fail "the replay wins level 2 and stops on its window: $out"
out=$("$game" --headless --frames 30 --data-dir "$folder/data" 2>&1)
[[ "$out" == *"Level 3 started"* ]] || fail "a game closed on level 2's window starts at level 3: $out"

out=$(run "$replays/level1-lose.replay")
[[ "$out" == *"Level 1 failed: lake 3 filled while 1 other goal was open"* && "$out" != *"complete"* ]] ||
  fail "the losing replay loses level 1, and the log says why: $out"
[[ "$out" == *"tap TryAgainButton"* && $(grep -c "Level 1 started" <<<"$out") -eq 2 ]] ||
  fail "a tap on the level-failed window's button plays level 1 again: $out"
[[ "$out" == *"level1-lose.replay:10: there is no button 'RetryButton' on screen"* ]] ||
  fail "a tap on a missing button is reported: $out"

expect_refused() {  # expect_refused TEXT MESSAGE
  printf '%s\n' "$1" >"$folder/bad.replay"
  set +e
  out=$("$game" --headless --frames 5 --data-dir "$folder/data" --replay "$folder/bad.replay" 2>&1)
  rc=$?
  set -e
  [[ $rc -eq 2 && "$out" == *"$2"* ]] || fail "expected status 2 and '$2', got $rc: $out"
}
expect_refused "1.0 swipe up" "bad.replay:1: 'up' is not a swipe: forward, right, left or back"
expect_refused $'# two lines\n2 swipe left\n1 swipe right' "bad.replay:3: 1 s comes before the line above (2 s)"
expect_refused "soon swipe left" "bad.replay:1: 'soon' is not a time in seconds"
expect_refused "1 jump" "bad.replay:1: an action is 'TIME swipe forward|right|left|back' or 'TIME tap BUTTON'"
expect_refused "nan swipe left" "bad.replay:1: 'nan' is not a time in seconds"

[[ $failures -eq 0 ]] && echo "replays play and bad replays are refused"
exit $failures
