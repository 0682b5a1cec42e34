#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test: the native suite, then the web
# build with its node run and its browser tests (tests/web, headless chromium).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --web "$@"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
# puppeteer-core as the lock file pins it; it drives Debian's chromium and downloads no browser.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
npm test --prefix tests/web
