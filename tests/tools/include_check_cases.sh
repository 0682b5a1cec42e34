#!/usr/bin/env bash
# The include check on small trees of one file each: what it must refuse, naming the file and line, and
# what it must let through.
#   include_check_cases.sh CHECKER
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# file | its one include line | the problem the check reports ("" when the include is allowed)
cases=(
  'engine/Scene/Probe.cpp|#include "game/MainGame.h"|engine/Scene/Probe.cpp:1: includes game/MainGame.h'
  'korvel/UI/Probe.cpp|#include "sheetloom/Cli.h"|korvel/UI/Probe.cpp:1: includes sheetloom/Cli.h'
  'game/UI/Probe.cpp|#include "platform/sdl/SdlFont.h"|game/UI/Probe.cpp:1: includes platform/sdl/SdlFont.h'
  'platform/sdl/Probe.cpp|#include "game/MainGame.h"|platform/sdl/Probe.cpp:1: includes game/MainGame.h'
  'platform/web/Probe.cpp|#include "platform/sdl/SdlFont.h"|platform/web/Probe.cpp:1: includes platform/sdl/SdlFont.h'
  'tests/engine/ProbeTest.cpp|#include "korvel/Model/Models.h"|tests/engine/ProbeTest.cpp:1: includes korvel/Model/Models.h'
  'game/Enums/Probe.h|#include "game/UI/HUD/HUD.h"|game/Enums/Probe.h:1: includes game/UI/HUD/HUD.h'
  'game/Model/Probe.cpp|#include "game/UI/HUD/HUD.h"|game/Model/Probe.cpp:1: includes game/UI/HUD/HUD.h'
  'game/Model/Probe.cpp|#include "game/MainGame.h"|game/Model/Probe.cpp:1: includes game/MainGame.h'
  'korvel/UI/Probe.cpp|#include <SDL.h>|korvel/UI/Probe.cpp:1: SDL header <SDL.h>'
  'platform/sdl/Probe.cpp|#include <emscripten/html5.h>|platform/sdl/Probe.cpp:1: emscripten header'
  'app/lamplight/Probe.cpp|#include "platform/sdl/SdlWindow.h"|'
  'game/Model/Probe.cpp|#include "game/View/HouseView.h"|'
  'game/View/Probe.cpp|#include "game/Model/House/HouseModel.h"|'
  'game/UI/Probe.cpp|#include "game/GameSettings.h"|'
  'game/Enums/Probe.h|#include "Neighbour.h"|'
  'platform/web/Probe.cpp|#include <emscripten.h>|'
  'tests/platform/ProbeTest.cpp|#include <SDL.h>|'
  'sheetloom/Probe.cpp|#include "game/Balance/GameBalance.h"|'
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/$(dirname "$file")" "$tree/engine"
  echo "$include" >"$tree/$file"
  output=$(python3 "$checker" "$tree" || true)
  if [[ -n "$expected" ]]; then
    if ! grep -qF "$expected" <<<"$output"; then
      echo "FAIL: $file with '$include' should report '$expected'; the check said:"
      echo "$output"
      failures=$((failures + 1))
    fi
  elif grep -qF "$file" <<<"$output"; then
    echo "FAIL: $file with '$include' is allowed; the check said:"
    echo "$output"
    failures=$((failures + 1))
  fi
done

# A listed violation that has been removed must come off the list, so the list only shrinks.
rm -rf "${tree:?}"/*
mkdir -p "$tree/engine"
output=$(python3 "$checker" "$tree" || true)
if ! grep -qF "game/Model/MapModel.cpp:7 -> game/MainGame.h' is gone" <<<"$output"; then
  echo "FAIL: a known violation that is gone is not reported"
  failures=$((failures + 1))
fi
# And a tree with problems fails the check.
if python3 "$checker" "$tree" >/dev/null; then
  echo "FAIL: the check passes a tree with problems"
  failures=$((failures + 1))
fi

echo "${#cases[@]} include cases, $failures failures"
[[ $failures -eq 0 ]]
