#!/usr/bin/env bash
# A second game on the same data folder is refused with status 1 and leaves the first game's store as
# it was: the first game resumes the player's level 7, and level 7 is what is saved when it quits.
# Usage: second_instance.sh path/to/lamplight
set -euo pipefail
game="$1"
level7="$(cd "$(dirname "$0")/../.." && pwd)/fuzz/corpus/save_snapshot/level-7"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# The player's earlier progress, written while no game runs.
sqlite3 "$folder/prefs.sqlite3" "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
                                 INSERT INTO kv VALUES('earlier_progress', 'level 7');
                                 INSERT INTO kv VALUES('snapshot', CAST(readfile('$level7') AS TEXT));"
before=$(sqlite3 "$folder/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'earlier_progress'")

"$game" --headless --frames 240 --data-dir "$folder" >"$folder/first.log" 2>&1 &
first=$!
# Wait until the first game holds the folder (it logs when loading has finished).
for _ in $(seq 100); do
  grep -q "Loading finished" "$folder/first.log" && break
  sleep 0.05
done

# A few tries, as an impatient player would make them, while the first game plays on.
set +e
for try in 1 2 3; do
  "$game" --headless --frames 5 --data-dir "$folder" >"$folder/second.log" 2>&1
  second=$?
  [[ $second -eq 1 ]] || break
done
set -e
wait "$first"
first_status=$?

after=$(sqlite3 "$folder/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'earlier_progress'")
integrity=$(sqlite3 "$folder/prefs.sqlite3" "PRAGMA integrity_check")
snapshot=$(sqlite3 "$folder/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'snapshot'")
backup=$(sqlite3 "$folder/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'snapshot_backup'")

fail() { echo "FAIL: $*"; cat "$folder/first.log" "$folder/second.log"; exit 1; }
[[ $second -eq 1 ]] || fail "the second game exited with $second, not 1"
grep -q "is in use by another running Lamplight" "$folder/second.log" || fail "the second game did not say why"
[[ $first_status -eq 0 ]] || fail "the first game exited with $first_status"
[[ "$after" == "$before" ]] || fail "the earlier progress changed: '$before' became '$after'"
[[ "$integrity" == "ok" ]] || fail "integrity check: $integrity"
[[ "$snapshot" == *'\"_region\":7'* ]] || fail "the first game's level 7 is lost: $snapshot"
[[ -n "$backup" ]] || fail "the first game did not save (no backup of the snapshot it replaced)"
echo "second instance refused; the first game's store is intact"
