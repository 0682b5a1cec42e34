#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Lamplight need, when any is missing:
# --ci adds what CI runs, --web what the browser build and its tests need.
# Works as root, or for a user who may use sudo; otherwise prints the one command to run and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev libsqlite3-dev sqlite3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  python3 vorbis-tools
)
for option in "$@"; do
  case "$option" in
    --ci)
      # What CI adds: the sanitizer runtime is part of GCC; a display server and input tool for window
      # tests; clang 14 with its libFuzzer runtime for the fuzzers; clang-format and clang-tidy for the
      # lint.
      packages+=(xvfb xauth xdotool clang-14 libclang-rt-14-dev clang-format clang-tidy)
      ;;
    --web)
      # The browser build: emscripten (its optimiser needs acorn), the stb decoders, node and npm for
      # the browser tests, chromium to run them, python3 to serve the bundle. A nodejs package from
      # outside Debian brings its own npm, which Debian's npm package would conflict with.
      packages+=(emscripten node-acorn libstb-dev nodejs chromium python3)
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    *)
      echo "usage: tools/setup.sh [--ci] [--web]" >&2
      exit 2
      ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Lamplight needs these Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Cannot install them without root or sudo. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
