#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hushhouse
# The first playable scene until the menu scenes exist; --scene or --scene-file choose another.
start=(--scene Sandbox)
for a in "$@"; do
  case "$a" in --scene|--scene=*|--scene-file|--scene-file=*) start=() ;; esac
done
exec build/release/hushhouse "${start[@]}" "$@"
