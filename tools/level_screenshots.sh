#!/usr/bin/env bash
# Screenshots of levels in play: each level at its first junction, the arrows up, reached by playing
# the level check's replay of the whole set from a first start in a fresh data folder.
#   tools/level_screenshots.sh OUTDIR [LEVEL...]        (default: every level)
#   LAMPLIGHT=path/to/lamplight tools/level_screenshots.sh ...   (default: build/default/app/lamplight)
set -euo pipefail
out="${1:?usage: level_screenshots.sh OUTDIR [LEVEL...]}"
shift
game="${LAMPLIGHT:-build/default/app/lamplight}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$game" --check-levels --write-replay "$work/all.replay" >"$work/check.log" ||
  { cat "$work/check.log"; echo "the level check failed: no replay to play" >&2; exit 1; }
levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then
  mapfile -t levels < <(grep '^# level ' "$work/all.replay" | cut -d' ' -f3)
fi
# The replay's clock starts when loading has finished.
loading=$("$game" --headless --frames 60 --fixed-dt 0.016666667 --data-dir "$work/probe" 2>&1 |
  grep -o 'Loading finished in [0-9]* frames' | grep -o '[0-9]*')

for level in "${levels[@]}"; do
  # The level's first swipe comes a moment after its path stopped at the first junction.
  swipe=$(awk -v l="# level $level" '$0 == l { on = 1; next } /^# level / { on = 0 } on && $2 == "swipe" { print $1; exit }' "$work/all.replay")
  [[ -n "$swipe" ]] || { echo "level $level: not in the replay" >&2; exit 1; }
  frames=$(awk -v t="$swipe" -v l="$loading" 'BEGIN { printf "%d", l + 1 + (t - 0.15) * 60 }')
  rm -rf "$work/data"
  "$game" --headless --fixed-dt 0.016666667 --frames "$frames" --data-dir "$work/data" \
    --replay "$work/all.replay" --screenshot "$out/level-$level.png" >"$work/level.log" 2>&1 ||
    { cat "$work/level.log"; exit 1; }
  echo "level $level: $out/level-$level.png (frame $frames, just before the swipe at $swipe s)"
done
