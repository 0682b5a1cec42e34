#!/usr/bin/env bash
# The whole set as a new player plays it: the level check writes its shortest wins as one replay (the
# first start's tutorial pages, every level's swipes, the next-level button), and the game plays it
# from a fresh data folder to the end of the last level, saving after each one.
# Usage: plays_every_level.sh path/to/lamplight
set -euo pipefail
game="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --check-levels --write-replay "$folder/all.replay" >"$folder/check.log" 2>&1 ||
  { cat "$folder/check.log"; fail "the level check did not pass and write its replay"; }
levels=$(grep -c '^# level ' "$folder/all.replay")
last=$(grep -v '^#' "$folder/all.replay" | tail -n 1 | cut -d' ' -f1)
frames=$(awk -v t="$last" 'BEGIN { printf "%d", (t + 5) * 60 }')
echo "$levels levels, the last action at $last s: playing $frames frames"

"$game" --headless --fixed-dt 0.016666667 --frames "$frames" --data-dir "$folder/data" \
  --replay "$folder/all.replay" >"$folder/play.log" 2>&1 || { cat "$folder/play.log"; fail "the game failed"; }
grep -q "Level [0-9]* failed" "$folder/play.log" && { cat "$folder/play.log"; fail "a level was lost"; }
if grep -q "\[error\]\|there is no button" "$folder/play.log"; then
  cat "$folder/play.log"
  fail "the game logged an error"
fi
won=$(grep -o "Level [0-9]* complete" "$folder/play.log" | cut -d' ' -f2 | tr '\n' ' ')
expected=$(seq -s ' ' 1 "$levels")
[[ "$won" == "$expected " ]] || { cat "$folder/play.log"; fail "levels won in order: '$won', not '$expected'"; }
grep -q "Level $((levels + 1)) started" "$folder/play.log" || fail "the game did not move on after level $levels"

# What the data folder keeps: the level after the last as the progress, and in the backup slot (the
# snapshot before the last save) too, since the last win was saved before its window's button; and
# the tutorial and the page of each thing the levels bring in as seen.
stored() { sqlite3 "$folder/data/prefs.sqlite3" "SELECT value FROM kv WHERE key = '$1'"; }
region() { grep -o '_region[^0-9]*[0-9]*' <<<"$1" | grep -o '[0-9]*$'; }
[[ "$(region "$(stored snapshot)")" == "$((levels + 1))" ]] || fail "the saved level is not $((levels + 1))"
[[ "$(region "$(stored snapshot_backup)")" == "$((levels + 1))" ]] || fail "the backup is not level $((levels + 1))"
[[ "$(stored tutorial_shown)" == "1" ]] || fail "the tutorial is not stored as seen"
for topic in lake mill loop; do
  [[ "$(stored "tutorial_seen_$topic")" == "1" ]] || fail "the $topic page is not stored as seen"
done
echo "all $levels levels won in turn from a first start; progress saved after each"
