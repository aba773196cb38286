#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hushhouse
# Until the menu scenes exist the game starts in level 1; --scene or --scene-file picks another.
start=(--scene 1)
for arg in "$@"; do
  case "$arg" in --scene|--scene=*|--scene-file|--scene-file=*) start=() ;; esac
done
exec build/release/hushhouse "${start[@]}" "$@"
