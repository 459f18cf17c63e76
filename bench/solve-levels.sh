#!/usr/bin/env bash
# Times levelcheck's solver on every level of the shipped level_config, one level at a time on one
# core (taskset -c 0 where there is taskset), and prints each level's search time and segments
# searched, then the slowest. The solver's goal is a win for each level within a minute on one core.
# Usage: bench/solve-levels.sh [LEVEL ...]   (BUILD_DIR picks the build, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
levelcheck="${BUILD_DIR:-$root/build}/levelcheck"
if [ "$#" -gt 0 ]; then
  levels=("$@")
else
  mapfile -t levels < <(python3 -c '
import json, sys
settings = json.load(open(sys.argv[1]))
values = {e["key"]: e["value"] for e in settings["fields"]["CustomRemoteConfigs"]}
print("\n".join(json.loads(values["level_config"])))' "$root/assets/settings/FirebaseSettingsData.json")
fi
pin=()
if command -v taskset >/dev/null 2>&1; then pin=(taskset -c 0); fi
slowest=0
slowest_level=""
unsolved=0
for level in "${levels[@]}"; do
  full="$("${pin[@]}" "$levelcheck" --solve "$level" --no-write || true)"
  out="$(printf '%s\n' "$full" | sed -n '1,2p' | tr '\n' ' ')"
  if [[ "$out" =~ ([0-9]+)\ segments\ searched\ in\ ([0-9.]+)\ s ]]; then
    seconds="${BASH_REMATCH[2]}"
    printf '%-8s %8s s %7s segments  %s\n' "$level" "$seconds" "${BASH_REMATCH[1]}" \
      "$([[ "$out" == FAIL* ]] && echo 'NOT SOLVED' || echo solved)"
    [[ "$out" == FAIL* ]] && unsolved=$((unsolved + 1))
    if awk "BEGIN {exit !($seconds > $slowest)}"; then slowest="$seconds"; slowest_level="$level"; fi
  else
    echo "$level: $out"
    unsolved=$((unsolved + 1))
  fi
done
echo "slowest search: $slowest_level, $slowest s; levels not solved within the budget: $unsolved of ${#levels[@]}"
