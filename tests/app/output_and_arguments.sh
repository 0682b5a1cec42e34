#!/usr/bin/env bash
# What the game writes, and what it is asked to write: a screenshot that cannot be written (a full
# disk) is an error with exit 1; a closed output pipe does not end the run; empty names and a replay
# into a missing folder are usage errors (exit 2) refused before anything runs.
# Usage: output_and_arguments.sh path/to/lamplight
set -euo pipefail
game="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# Usage errors: option | its value | what the message says.
refusals=(
  "--data-dir||--data-dir: an empty name is no file or folder"
  "--screenshot||--screenshot: an empty name is no file or folder"
  "--check-levels --write-replay||--write-replay: an empty name is no file or folder"
  "--check-levels --write-replay|$folder/missing/wins.txt|no folder $folder/missing to write the replay in"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r option value says <<<"$refusal"
  set +e
  # shellcheck disable=SC2086 # the option may be two words
  out=$("$game" --headless --frames 1 $option "$value" 2>&1)
  rc=$?
  set -e
  [[ $rc -eq 2 && "$out" == *"$says"* ]] || fail "$option \"$value\" is refused with exit 2, got $rc: $out"
  [[ "$out" != *"Loading"* ]] || fail "$option \"$value\" is refused before the game starts: $out"
done
[[ ! -e "$folder/missing" ]] || fail "nothing is made for a refused replay"

# A screenshot onto a full disk.
set +e
out=$("$game" --headless --frames 5 --data-dir "$folder/data" --screenshot /dev/full 2>&1)
rc=$?
set -e
[[ $rc -eq 1 && "$out" == *"cannot write the screenshot /dev/full"* && "$out" != *"Screenshot written"* ]] ||
  fail "a screenshot onto a full disk is an error with exit 1, got $rc: $out"

# The output is a pipe whose reader is gone: every write to it fails.
mkfifo "$folder/pipe"
exec 4<>"$folder/pipe"
exec 5>"$folder/pipe"
exec 4<&-
set +e
"$game" --headless --frames 30 --fixed-dt 0.0166667 --data-dir "$folder/piped" >&5 2>&5
rc=$?
set -e
exec 5>&-
[[ $rc -eq 0 ]] || fail "a closed output pipe does not end the run, got $rc"
[[ -s "$folder/piped/prefs.sqlite3" ]] || fail "the game that wrote into a closed pipe still saved"

[[ $failures -eq 0 ]] && echo "writes are checked and bad names refused at once"
exit $failures
