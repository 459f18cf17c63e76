#!/usr/bin/env bash
# Times a clean build of this checkout the way a two-core CI machine with a cold compiler cache
# makes it: a fresh build folder, ccache off, two parallel compiles pinned to two cores (taskset).
# Prints the wall time and the CPU time (user + system of every compile and link), then the ten
# slowest build steps from ninja's log.
# Usage: bench/clean-build.sh [BUILD_FOLDER]   (default: a temporary folder, removed afterwards)
# CORES (default 0,1) picks the cores, JOBS (default 2) the parallel compiles; CMAKE_OPTIONS and
# BUILD_TYPE reach scripts/build (CMAKE_OPTIONS=-DCATGETAWAY_SANITIZE=ON times the sanitizer build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cores="${CORES:-0,1}"
jobs="${JOBS:-2}"
if [ "$#" -gt 0 ]; then
  dir="$1"
  rm -rf "$dir"
else
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
fi
times="$(mktemp)"
CCACHE_DISABLE=1 BUILD_DIR="$dir" BUILD_JOBS="$jobs" \
  /usr/bin/time -o "$times" -f '%e %U %S' taskset -c "$cores" "$root/scripts/build" >"$dir.out" 2>&1 ||
  { tail -20 "$dir.out"; exit 1; }
read -r wall user sys <"$times"
rm -f "$times" "$dir.out"
printf 'clean build on cores %s, %s jobs: %.0f s wall, %.0f s CPU (%.0f user + %.0f system)\n' \
  "$cores" "$jobs" "$wall" "$(echo "$user + $sys" | bc)" "$user" "$sys"
# .ninja_log: start and end in milliseconds, then the output; the slowest steps first.
awk -F'\t' 'NR > 1 { printf "%7.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" |
  sort -rn | head -10
