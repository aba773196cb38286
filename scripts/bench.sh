#!/usr/bin/env bash
# Runs the benchmarks (release build) and prints one line per figure. Rendering figures need a
# display: they run under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hh_bench >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
filter="${1:-.}"
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
  build/release/hh_bench --benchmark_filter="$filter" --benchmark_format=json --benchmark_out="$out/bench.json" \
  --benchmark_out_format=json >/dev/null 2>"$out/stderr" || { cat "$out/stderr"; exit 1; }
python3 - "$out/bench.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name"}
for b in d["benchmarks"]:
    name = b["name"]
    if b.get("error_occurred"):
        print(f"{name}: skipped ({b.get('error_message', '')})")
        continue
    print(f"{name}: {b['real_time']:.4g} {b['time_unit']} per iteration")
    for k, v in b.items():
        if k in skip or not isinstance(v, (int, float)):
            continue
        print(f"{name}: {k} = {v:.4g}")
PY
