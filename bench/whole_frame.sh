#!/usr/bin/env bash
# The cost of one whole headless frame at a population of BUGS with labels on, measured from
# outside the game: the game runs as a whole process for FRAMES and for twice as many frames
# of an endurance race (E held, so every frame shows something new), and the cost of a frame
# is the difference of the processes' CPU times over FRAMES, so start-up, loading and the
# first population cancel.
#
#   bench/whole_frame.sh [BUILD_DIR] [BUGS] [FRAMES] [ROUNDS]
#   bench/whole_frame.sh build 1000 600 9
#
# Each round runs the two processes, in turns F, 2F then 2F, F, so that a machine growing
# busier or quieter weighs on both alike. Every process runs on one and the same processor
# (CPU, the last one by default): identical seeded runs do identical work, but on a shared
# virtual machine a processor can be slower than the other for minutes, which moved single
# figures by 40 %. CPU time is the task clock of `perf stat` (every thread, in milliseconds),
# or user + system time of /usr/bin/time (in hundredths) where perf cannot count.
#
# Printed: each round's figure, their median, and the figure from the quickest process of
# each length, (min T(2F) - min T(F)) / F. Other work on the machine only ever makes a
# process slower, so the quickest runs are the closest to what the frame itself costs.
# GAME names another executable in the build folder's app/ to time (an older build kept
# there for a comparison).
# With FLOOR=1 the true floor's frame (`frame_bench`, BM_TrueFloorFrame at the same size,
# 5 repetitions) is timed on the same processor after the rounds, and both figures are given
# as a share of it.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bugs=${2:-1000}
frames=${3:-600}
rounds=${4:-9}
cpu=${CPU:-$(($(nproc) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# N ends the intro with the population, L turns the labels on, E starts the endurance races.
printf '1 key N down\n2 key N up\n30 key L down\n31 key L up\n50 key E down\n' >"$work/script"
lead=60

counter=time
if perf stat -e task-clock -x, -o "$work/probe" true >/dev/null 2>&1 &&
  grep -q task-clock "$work/probe"; then
  counter=perf
fi

# CPU seconds of one whole process running `total` frames.
cpu_time() {
  local total=$1
  local run=("./${GAME:-zemabugs}" --headless --seed 7 --bugs "$bugs" --input "$work/script" --frames "$total")
  (
    cd "$build/app"
    export HOME="$work" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
    if [ "$counter" = perf ]; then
      perf stat -e task-clock -x, -o "$work/count" taskset -c "$cpu" "${run[@]}" >/dev/null 2>&1
      awk -F, '/task-clock/ { printf "%.4f\n", $1 / 1000 }' "$work/count"
    else
      /usr/bin/time -f '%U %S' -o "$work/count" taskset -c "$cpu" "${run[@]}" >/dev/null 2>&1
      awk '{ printf "%.4f\n", $1 + $2 }' "$work/count"
    fi
  )
}

echo "whole_frame: $bugs bugs, F = $frames frames after a lead of $lead, $rounds rounds," \
  "processor $cpu, $counter, load $(cut -d' ' -f1-3 /proc/loadavg)"
ones=()
twos=()
figures=()
for round in $(seq 1 "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    one=$(cpu_time $((lead + frames)))
    two=$(cpu_time $((lead + 2 * frames)))
  else
    two=$(cpu_time $((lead + 2 * frames)))
    one=$(cpu_time $((lead + frames)))
  fi
  figure=$(awk -v a="$one" -v b="$two" -v f="$frames" 'BEGIN { printf "%.3f", (b - a) / f * 1000 }')
  echo "T(F) = ${one} s, T(2F) = ${two} s: ${figure} ms a frame"
  ones+=("$one")
  twos+=("$two")
  figures+=("$figure")
done

median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
low_one=$(printf '%s\n' "${ones[@]}" | sort -n | head -1)
low_two=$(printf '%s\n' "${twos[@]}" | sort -n | head -1)
quickest=$(awk -v a="$low_one" -v b="$low_two" -v f="$frames" 'BEGIN { printf "%.3f", (b - a) / f * 1000 }')
echo "median of $rounds: $median ms a frame ($bugs bugs, labels on, every frame new)"
echo "quickest processes: min T(F) = $low_one s, min T(2F) = $low_two s: $quickest ms a frame"

if [ "${FLOOR:-0}" = 1 ]; then
  bench="$build/bench/frame_bench"
  floor=$(cd "$build/bench" && HOME="$work" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    taskset -c "$cpu" "$bench" --benchmark_filter="BM_TrueFloorFrame/bugs:$bugs/labels:1\$" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_color=false \
    2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | awk '/_median/ {
      scale = $5 == "ns" ? 1e6 : $5 == "us" ? 1e3 : $5 == "ms" ? 1 : 1e-3
      printf "%.3f", $4 / scale }')
  echo "true floor: $floor ms a frame (median of 5, processor $cpu)"
  awk -v m="$median" -v q="$quickest" -v f="$floor" 'BEGIN {
    printf "share of the true floor: median %.2f, quickest %.2f\n", m / f, q / f }'
fi
echo "load afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
