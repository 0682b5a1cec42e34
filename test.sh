#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh "$@"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
