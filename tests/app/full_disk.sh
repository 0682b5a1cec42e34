#!/usr/bin/env bash
# On a disk that is really full (a small tmpfs), the game's save fails: the game plays on, tells the
# player once, and the progress saved before stays whole; once there is room again, it saves.
# Needs the right to mount a tmpfs (root); skipped (status 77) where that is not given.
# Usage: full_disk.sh path/to/lamplight
set -euo pipefail
game="$1"
level7="$(cd "$(dirname "$0")/../.." && pwd)/fuzz/corpus/save_snapshot/level-7"
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
  rm -rf "$work"
  echo "skipped: no right to mount a tmpfs here"
  exit 77
fi
trap 'umount "$disk"; rm -rf "$work"' EXIT
data="$disk/data"
mkdir "$data"
fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null; exit 1; }
region() { sqlite3 "$data/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'snapshot'" | grep -o '\\"_region\\":[0-9]*'; }

# The player is on level 7, and the game has run on this disk before.
sqlite3 "$data/prefs.sqlite3" "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
                               INSERT INTO kv VALUES('snapshot', CAST(readfile('$level7') AS TEXT));"
"$game" --headless --frames 30 --data-dir "$data" >"$work/before.log" 2>&1 || fail "the first run failed"

# The disk fills up; the game starts, resumes level 7 and saves at the end of loading.
dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1 || true
"$game" --headless --frames 60 --data-dir "$data" >"$work/full.log" 2>&1 || fail "the game stopped on a full disk"
grep -q "Loading finished" "$work/full.log" || fail "the game did not load on a full disk"
[[ $(grep -c "Could not save" "$work/full.log") -eq 1 ]] || fail "the player was not told exactly once"
grep -q "disk is full" "$work/full.log" || fail "the message does not say the disk is full"

# Room again (the sqlite3 tool itself needs some): the store is sound, level 7 is there, and the next
# start saves.
rm "$disk/filler"
[[ $(sqlite3 "$data/prefs.sqlite3" "PRAGMA integrity_check") == "ok" ]] || fail "the store is damaged"
[[ $(region) == '\"_region\":7' ]] || fail "level 7 is lost: $(region)"
before=$(sqlite3 "$data/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'snapshot'")
"$game" --headless --frames 30 --data-dir "$data" >"$work/after.log" 2>&1 || fail "the run after failed"
! grep -q "Could not save" "$work/after.log" || fail "saving still fails with room on the disk"
# Each start counts a session, so a start that saved leaves another snapshot.
[[ $(sqlite3 "$data/prefs.sqlite3" "SELECT value FROM kv WHERE key = 'snapshot'") != "$before" ]] ||
  fail "the start with room on the disk did not save"
[[ $(region) == '\"_region\":7' ]] || fail "level 7 is lost: $(region)"
echo "a full disk kept level 7 and said so once"
