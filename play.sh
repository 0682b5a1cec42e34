#!/usr/bin/env bash
# Sets up what is missing, builds the game and opens its window. Extra arguments go to the game
# (--help lists them; --headless plays without a display).
#
# ./play.sh --web [--port N] [--lan]: builds the game for the browser instead and serves it on
# http://127.0.0.1:8080 (or port N); --lan also listens on this machine's network addresses, so a phone
# on the same network can play.
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  shift
  serve=()
  while [[ $# -gt 0 ]]; do
    case "$1" in
      --port)
        [[ $# -ge 2 ]] || { echo "play.sh: --port needs a port number" >&2; exit 2; }
        serve+=(--port "$2")
        shift 2
        ;;
      --lan)
        serve+=(--lan)
        shift
        ;;
      *)
        echo "usage: ./play.sh --web [--port N] [--lan]" >&2
        exit 2
        ;;
    esac
  done
  tools/setup.sh --web
  cmake --preset web >/dev/null
  cmake --build --preset web
  exec python3 tools/serve_web.py build/web/app/web/bundle "${serve[@]}"
fi
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lamplight
exec build/default/app/lamplight "$@"
