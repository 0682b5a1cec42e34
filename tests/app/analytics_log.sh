#!/usr/bin/env bash
# lamplight writes every call to its analytics stand-ins as one JSON line in analytics.jsonl in the data
# folder: the services' start, then each level's start and end (a lost level is reported as a completion).
# The game's named events (a minute's Timer among them) stay on the device. A log that cannot be written is
# reported once and the game plays on. Usage: analytics_log.sh path/to/lamplight path/to/replays
set -euo pipefail
game="$1"
replays="$2"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
unset LAMPLIGHT_ATTRIBUTION_APP_TOKEN
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

run() {  # run FRAMES: plays the replay for FRAMES frames of 1/60 s in a fresh data folder
  rm -rf "$folder/data"
  "$game" --headless --frames "$1" --fixed-dt 0.0166667 --data-dir "$folder/data" \
    --replay "$replays/level1-win-level2-lose.replay" 2>&1
}
calls() {  # the log without the time of each line
  sed -e 's/^{"time":"[^"]*",//' "$folder/data/analytics.jsonl"
}

out=$(run 3300)
[[ "$out" == *"Level 1 complete"* && "$out" == *"Level 2 failed"* ]] || fail "the replay wins level 1 and loses level 2: $out"
expected='"service":"GameAnalytics","call":"Initialize","values":{}}
"service":"PublisherAnalytics","call":"GameStarted","values":{}}
"service":"Attribution","call":"Start","values":{"appToken":"w8fkd2nbh0ry","environment":"production","allowSuppressLogLevel":true,"logLevel":"info","sendInBackground":true}}
"service":"PublisherAnalytics","call":"LevelStart","values":{"level":1,"attempt":0}}
"service":"PublisherAnalytics","call":"LevelComplete","values":{"level":1,"attempt":0}}
"service":"PublisherAnalytics","call":"LevelStart","values":{"level":2,"attempt":0}}
"service":"PublisherAnalytics","call":"LevelComplete","values":{"level":2,"attempt":0}}'
actual=$(calls)
[[ "$actual" == "$expected" ]] || fail "the log of 55 s of play: expected
$expected
got
$actual"
grep -q '^{"time":"[0-9-]*T[0-9:]*Z",' "$folder/data/analytics.jsonl" || fail "each line says when it was written"

out=$(run 3700)
actual=$(calls)
[[ "$actual" == "$expected" ]] || fail "a minute of play sends its Timer event nowhere: $actual"

# The log's place is taken by a folder: the game says so once and plays on.
rm -rf "$folder/data" && mkdir -p "$folder/data/analytics.jsonl"
set +e
out=$("$game" --headless --frames 1500 --fixed-dt 0.0166667 --data-dir "$folder/data" \
  --replay "$replays/level1-win-level2-lose.replay" 2>&1)
rc=$?
set -e
[[ $rc -eq 0 && "$out" == *"Level 1 complete"* ]] || fail "the game plays on without its analytics log ($rc): $out"
[[ $(grep -c "analytics log" <<<"$out") -eq 1 ]] || fail "the unwritable log is reported once: $out"

[[ $failures -eq 0 ]] && echo "the analytics log holds the services' start and every level's start and end"
exit $failures
