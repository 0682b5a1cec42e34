#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. Extra arguments go to the game (--help).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lamplight
echo "The window comes with the SDL platform layer; until then the game runs headless."
exec build/default/app/lamplight --headless --frames 600 "$@"
