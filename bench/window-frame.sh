#!/usr/bin/env bash
# The windowed frame time of every level at 720x1280 on two cores, drawn offscreen with Mesa's
# software GL (no GPU, no display): the game's update plus the renderer's drawing, waited for to
# the last pixel, with the draw calls and triangles of a frame. The goal is 8 ms a frame or less
# for the busiest level. Other work on cores 0 and 1 shows in the figures: run it on a quiet
# machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
"$root/scripts/build" >/dev/null
# llvmpipe sizes its thread pool from the machine's cores, not the two it may use.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
exec taskset -c 0,1 "$build_dir/framebench" --screen 720x1280 --frames "${FRAMES:-600}" "$@"
