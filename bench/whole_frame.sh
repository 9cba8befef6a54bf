#!/usr/bin/env bash
# The cost of one whole headless frame at a population of BUGS with labels on, measured from
# outside the game: the game runs as a whole process for FRAMES and for twice as many frames
# of an endurance race (E held, so every frame shows something new), and the cost of a frame
# is the difference of the processes' CPU times (user + system) over FRAMES, so start-up,
# loading and the first population cancel. Runs ROUNDS interleaved pairs and prints each
# figure and their median, in milliseconds.
#
#   bench/whole_frame.sh [BUILD_DIR] [BUGS] [FRAMES] [ROUNDS]
#   bench/whole_frame.sh build 1000 300 3
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bugs=${2:-1000}
frames=${3:-300}
rounds=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# N ends the intro with the population, L turns the labels on, E starts the endurance races.
printf '1 key N down\n2 key N up\n30 key L down\n31 key L up\n50 key E down\n' >"$work/script"
lead=60

cpu() {
  local total=$1
  (cd "$build/app" && HOME="$work" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    /usr/bin/time -f '%U %S' -o "$work/time" ./zemabugs --headless --seed 7 --bugs "$bugs" \
    --input "$work/script" --frames "$total" >/dev/null 2>&1)
  awk '{printf "%.3f\n", $1 + $2}' "$work/time"
}

figures=()
for _ in $(seq 1 "$rounds"); do
  one=$(cpu $((lead + frames)))
  two=$(cpu $((lead + 2 * frames)))
  figure=$(awk -v a="$one" -v b="$two" -v f="$frames" 'BEGIN { printf "%.2f", (b - a) / f * 1000 }')
  echo "T(F) = ${one} s, T(2F) = ${two} s: ${figure} ms a frame"
  figures+=("$figure")
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "median of %d: %s ms a frame (%d bugs, labels on, every frame new)\n", NR, v[int((NR + 1) / 2)], '"$bugs"' }'
