#!/usr/bin/env bash
# Plays every level walkthrough (content/walkthroughs/N.script) headless against a fresh settings
# file and checks that the level was won: the player's levelWon set, the win panel shown and
# "CompletedLevels" at least N in the settings. Usage: scripts/walkthroughs.sh BINARY
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:?usage: scripts/walkthroughs.sh BINARY}
export ALSOFT_DRIVERS=null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
scripts=(content/walkthroughs/*.script)
if [ ${#scripts[@]} -eq 0 ]; then
  echo "no walkthroughs found" >&2
  exit 1
fi
for script in "${scripts[@]}"; do
  level=$(basename "$script" .script)
  dump="$work/$level.json"
  if ! "$bin" --headless --scene "$level" --seed 1 --script "$script" --prefs "$work/$level.prefs" \
      --dump "$dump" --log "$work/$level.log" >/dev/null; then
    echo "walkthrough $level: the game failed (log: see below)" >&2
    tail -20 "$work/$level.log" >&2 || true
    exit 1
  fi
  python3 - "$dump" "$level" <<'PY'
import json, sys
path, level = sys.argv[1], int(sys.argv[2])
with open(path) as f:
    d = json.load(f)
objects = {o["path"]: o for o in d["objects"]}
problems = []
player = next((o for o in d["objects"] if o["tag"] == "Player"), None)
fpc = None
if player:
    fpc = next((c["fields"] for c in player["components"] if c["type"] == "FirstPersonController"), None)
if not fpc or fpc.get("levelWon") is not True:
    problems.append("the player's levelWon is not set")
panel = objects.get("Canvas/WinPanel")
if not panel or not panel.get("activeInHierarchy"):
    problems.append("the win panel is not shown")
completed = d.get("settings", {}).get("CompletedLevels", 0)
if not isinstance(completed, (int, float)) or completed < level:
    problems.append(f'"CompletedLevels" is {completed}, expected at least {level}')
if problems:
    print(f"walkthrough {level} FAILED: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"walkthrough {level}: won")
PY
done
