#!/usr/bin/env bash
# Builds everything and runs every test: the unit and scene tests (release build, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer) and the level walkthroughs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export ALSOFT_DRIVERS=null   # no sound card on servers: OpenAL's null backend
jobs=$(nproc)

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# The screenshot tests need a display: a virtual one, as on a server.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset release -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target hh_tests hushhouse
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset asan -j "$jobs"

if [ -x scripts/walkthroughs.sh ]; then
  scripts/walkthroughs.sh build/release/hushhouse
fi
echo "all tests passed"
