#!/usr/bin/env bash
# Draws the game's images again: builds the make_art tool and writes kelvarn.png, cursor.png,
# bug.png and stone.png into assets/graphics/. The drawing is the same on every run, so the
# files only change when the tool does.
#
#   tools/make_art.sh [BUILD_DIR]      (default: build)
#
# Set ZEMA_ART_PREVIEW=FILE.png to also write an enlarged, tinted preview of the art.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DZEMA_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build_dir" --target make_art -j2

args=(assets/graphics)
if [ -n "${ZEMA_ART_PREVIEW:-}" ]; then
  args+=(--preview "$ZEMA_ART_PREVIEW")
fi
"$build_dir/tools/make_art/make_art" "${args[@]}"
