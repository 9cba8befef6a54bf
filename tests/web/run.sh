#!/usr/bin/env bash
# The browser version's tests: builds it (scripts/web.sh --build-only, reusing the dependency
# cache), serves it on the loopback address and drives Debian's chromium, headless:
#   1. three seeded replays give the desktop headless build's dump and screenshot, byte for byte
#   2. a player's session: the intro skipped with a key, two bugs bred with a mouse drag, a race
#      with R, F5, F12 and Ctrl+S offered as downloads, a reload, F9 finds the bugs
#   3. a #code= link hatches its bug; one that fails its check hatches nothing
#   4. Ctrl+C and Ctrl+V through the browser's clipboard, the footer's links in new tabs, and
#      bugs kept without F5 when the tab is hidden and closed, closed while shown, or left for
#      another address; saves kept aside that the page did not write are dropped
# Usage: tests/web/run.sh [--bench]   (--bench adds the frame figures at 300 bugs:
# bench/web_frame_ratio.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/web/env.sh

bash scripts/web.sh --build-only
root=$(pwd)
native_build=$(realpath -m "${ZEMA_BUILD_DIR:-build}")
native="$native_build/app/zemabugs"
site=$(realpath -m "${ZEMA_WEB_BUILD_DIR:-build-web}/site")
out=$(realpath -m "${ZEMA_WEB_BUILD_DIR:-build-web}/test-out")
rm -rf "$out"
mkdir -p "$out"

# puppeteer-core, once, into the web cache (it drives the system's chromium; no browser is
# downloaded).
node_dir="$ZB_WEB_CACHE/node"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$node_dir"
  npm install --no-audit --no-fund --prefix "$node_dir" puppeteer-core@24.43.1 >/dev/null
fi
export NODE_PATH="$node_dir/node_modules"

. scripts/web/serve.sh
zb_serve "$site" "$out/server.log"
trap 'kill "$zb_server" 2>/dev/null || true' EXIT
url=$zb_url

failed=0
# name seed frames
while read -r name seed frames; do
  dir="$out/$name"
  mkdir -p "$dir/native" "$dir/browser"
  script="tests/web/scripts/$name.txt"
  # Both runs see the same home folder, whose name the dump shows, and nothing else of the
  # environment.
  home="$dir/home"
  mkdir -p "$home"
  (cd "$dir/native" && env -i HOME="$home" PATH=/usr/bin:/bin "$native" --headless \
    --seed "$seed" --frames "$frames" --input "$root/$script" --dump dump.json \
    --screenshot shot.png >native.log 2>&1) || echo "web: $name: the desktop run failed" >&2
  node tests/web/browser.js replay "$url" "$seed" "$frames" "$script" "$dir/browser" "$home"
  for f in dump.json shot.png; do
    if cmp -s "$dir/native/$f" "$dir/browser/$f"; then
      echo "web: $name: $f the same in the browser"
    else
      echo "web: $name: $f differs between the desktop and the browser (see $dir)" >&2
      failed=1
    fi
  done
done <<'LIST'
breeding_line 3 900
race_kinds 5 2600
panels 7 700
LIST

python3 tests/web/hatch_positions.py "$native" 11 >"$out/positions.json"
node tests/web/browser.js play "$url" "$out/positions.json" || failed=1
node tests/web/browser.js code "$url" || failed=1
node tests/web/browser.js clipboard "$url" "$out/positions.json" || failed=1
node tests/web/browser.js links "$url" "$(sed -n 's/^ZEMA_MAKER_LINK:STRING=//p' "${ZEMA_WEB_BUILD_DIR:-build-web}/game/CMakeCache.txt")" \
  "$(sed -n 's/^ZEMA_ENGINE_LINK:STRING=//p' "${ZEMA_WEB_BUILD_DIR:-build-web}/game/CMakeCache.txt")" || failed=1
node tests/web/browser.js closing "$url" "$out/positions.json" || failed=1
node tests/web/browser.js keptAside "$url" || failed=1

if [ "${1:-}" = --bench ]; then
  # The page playing at 300 bugs with labels: does it hold 50 frames a second? And the cost of
  # its frame against the desktop's.
  node tests/web/browser.js bench "$url" 300 10
  ZEMA_BUILD_DIR="$native_build" bash bench/web_frame_ratio.sh 3
fi
exit "$failed"
