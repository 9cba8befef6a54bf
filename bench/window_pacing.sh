#!/usr/bin/env bash
# Frame pacing of the real window under Xvfb: starts the game with a population of BUGS,
# presses N (new population, which also ends the intro) and, with LABELS=1, L (labels and
# life bars on), then lets it run for SECONDS while the window logs every frame
# (ZEMABUGS_FRAME_LOG). Prints the main thread's share of one core over that stretch, the
# game's peak resident memory and frame_stats' figures for it; --check in the arguments makes
# frame_stats judge the pace.
#
#   bench/window_pacing.sh [BUILD_DIR] [BUGS] [LABELS] [SECONDS] [frame_stats options...]
#   bench/window_pacing.sh build 300 1 60 --check
#
# SPEED=2, 4 or 8 in the environment presses + to that game speed before the measured stretch;
# PAUSE=1 presses P (the game paused, the pointer still) before it.
#
# Needs Xvfb and xdotool (Debian: xvfb xdotool).
set -euo pipefail

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window_pacing: $tool is missing" >&2; exit 2; }
done

build=$(cd "${1:-build}" && pwd)
bugs=${2:-300}
labels=${3:-1}
seconds=${4:-60}
shift $(( $# < 4 ? $# : 4 ))
work=$(mktemp -d)
xserver=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
log="$work/frames.log"

# A display of our own: the server picks a free number and writes it to the file once it
# is ready to take clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
xserver=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "window_pacing: Xvfb did not start" >&2; cat "$work/xvfb.out" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

cd "$build/app"
ZEMABUGS_FRAME_LOG="$log" ./zemabugs --bugs "$bugs" >"$work/game.out" 2>&1 &
game=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name ZemaBugs 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window_pacing: the game's window did not appear" >&2; cat "$work/game.out" >&2; exit 1; }
sleep 0.5
xdotool windowfocus "$window"
# Keep the pointer off the bugs and the footer.
xdotool mousemove 700 10
sleep 0.3
xdotool key --delay 60 n
sleep 1
if [ "$labels" = 1 ]; then
  xdotool key --delay 60 l
fi
case "${SPEED:-1}" in
  1) ;;
  2) xdotool key --delay 100 KP_Add ;;
  4) xdotool key --delay 100 KP_Add KP_Add ;;
  8) xdotool key --delay 100 KP_Add KP_Add KP_Add ;;
  *) echo "window_pacing: SPEED must be 1, 2, 4 or 8" >&2; exit 2 ;;
esac
if [ "${PAUSE:-0}" = 1 ]; then
  xdotool key --delay 100 p
fi
sleep 1

# Jiffies of the main thread (utime + stime) before and after the measured stretch.
ticks() { awk '{print $14 + $15}' "/proc/$game/task/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
skip=$(grep -vc '^#' "$log" || true)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
kill "$game"
wait "$game" 2>/dev/null || true
game=""

awk -v a="$before" -v b="$after" -v s="$start" -v e="$end" -v hz="$hz" 'BEGIN {
  printf "main thread: %.1f%% of one core over %.1f s\n", (b - a) / hz / (e - s) * 100, e - s }'
echo "peak resident memory: $((peak / 1024)) MB"
"$build/tools/frame_stats/frame_stats" "$log" --skip "$skip" --seconds "$seconds" "$@"
