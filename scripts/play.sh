#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hushhouse
# The game starts with the first scene of the build list (the logo, then the main menu);
# --scene NAME or --scene-file PATH starts elsewhere.
exec build/release/hushhouse "$@"
