#!/usr/bin/env bash
# The browser's frame against the desktop's, at 300 racing bugs with labels on: the same seeded
# headless run on the desktop and in the page, each stopped before the first race (200 frames)
# and after eight (1,800), so start-up drops out of the difference. Races keep the bugs moving,
# since a field that stands still is drawn once. ROUNDS rounds run the four in turns, so a
# stretch of a busy machine falls on both builds alike; the script prints each round's figures
# and the median of the ratios.
#
#   bench/web_frame_ratio.sh [ROUNDS]   (after scripts/web.sh --build-only and a desktop build)
#
# ZEMA_BUILD_DIR and ZEMA_WEB_BUILD_DIR name the two builds (build and build-web by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web/env.sh

rounds=${1:-5}
native=$(realpath -m "${ZEMA_BUILD_DIR:-build}")/app/zemabugs
site=$(realpath -m "${ZEMA_WEB_BUILD_DIR:-build-web}/site")
[ -x "$native" ] || { echo "web_frame_ratio: no desktop game at $native" >&2; exit 2; }
[ -f "$site/index.html" ] || { echo "web_frame_ratio: no web build at $site" >&2; exit 2; }
export NODE_PATH="$ZB_WEB_CACHE/node/node_modules"
[ -d "$NODE_PATH/puppeteer-core" ] || { echo "web_frame_ratio: run tests/web/run.sh once first" >&2; exit 2; }

out=$(mktemp -d)
. scripts/web/serve.sh
zb_serve "$site" "$out/server.log"
trap 'kill "$zb_server" 2>/dev/null || true; rm -rf "$out"' EXIT
url=$zb_url

{
  printf '1 key ENTER down\n2 key ENTER up\n20 key L down\n21 key L up\n'
  for f in 200 400 600 800 1000 1200 1400 1600; do printf '%d key R down\n%d key R up\n' $f $((f + 1)); done
} >"$out/bench.txt"

# Milliseconds of one run: the desktop's whole process, the page's replay as the page times it.
native_ms() {
  local dir="$out/native-$1"
  mkdir -p "$dir"
  local start
  start=$(date +%s%N)
  (cd "$dir" && env -i HOME="$dir" PATH=/usr/bin:/bin "$native" --headless --seed 3 --bugs 300 \
    --frames "$1" --input "$out/bench.txt" --dump dump.json >/dev/null 2>&1)
  echo $((($(date +%s%N) - start) / 1000000))
}
browser_ms() {
  local dir="$out/browser-$1"
  mkdir -p "$dir"
  node tests/web/browser.js replay "$url" 3 "$1" "$out/bench.txt" "$dir" "$dir" bugs=300 |
    sed -n 's/^replay ms //p'
}

ratios=()
for round in $(seq "$rounds"); do
  n1=$(native_ms 200); b1=$(browser_ms 200); n2=$(native_ms 1800); b2=$(browser_ms 1800)
  line=$(awk -v n1="$n1" -v n2="$n2" -v b1="$b1" -v b2="$b2" 'BEGIN {
    n = (n2 - n1) / 1600; b = (b2 - b1) / 1600
    printf "%.3f %.3f %.2f", n, b, b / n }')
  read -r n b r <<<"$line"
  echo "round $round: desktop $n ms a frame, browser $b ms a frame, ratio $r"
  ratios+=("$r")
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END {
  printf "median ratio of %d rounds: %.2f (lowest %.2f, highest %.2f)\n", NR,
    (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
