#!/usr/bin/env bash
# Sets up what is missing, builds the game and opens its window. Extra arguments go to the game
# (--help lists them; --headless plays without a display).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lamplight
exec build/default/app/lamplight "$@"
