#!/usr/bin/env bash
# Soak run: the headless game under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer for a long stretch of generated play, with its memory watched from
# outside.
#
#   scripts/soak.sh [FRAMES] [SEED]
#
# FRAMES defaults to 1000000, SEED to 1. Builds the game and tools/make_soak_script into the
# sanitizer build (build-asan, or ZEMA_BUILD_DIR), writes a script that holds and releases every
# command key, drags, breeds bugs by dropping them onto their neighbours until there are more
# than a hundred, deletes with the right button and runs every kind of race. A first short run
# stops where the first breeding phase peaks and checks its dump: more than 100 bugs, children
# of later generations. The full run then plays every frame; VmRSS is sampled every few
# seconds. Fails when a run fails, a sanitizer reports, breeding did not happen, or resident
# memory grew by 1 MB or more after the first minute (judged on runs of five minutes or more).
# Output goes to BUILD_DIR/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${1:-1000000}"
seed="${2:-1}"
if ! [[ "$frames" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || [ "$frames" -lt 1000 ]; then
  echo "usage: scripts/soak.sh [FRAMES (at least 1000)] [SEED]" >&2
  exit 2
fi
build_dir="${ZEMA_BUILD_DIR:-build-asan}"
sample_seconds=5
settle_seconds=60
window_seconds=120
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  # The packages are those of scripts/setup.sh (./test.sh installs them).
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMA_SANITIZE=ON \
    -DZEMA_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build_dir" -j2 --target zemabugs zemabugs_pack make_soak_script >/dev/null

game="$build_dir/app/zemabugs"
out="$build_dir/soak"
rm -rf "$out"
mkdir -p "$out/state"
export XDG_STATE_HOME="$PWD/$out/state"
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

"$build_dir/tools/make_soak_script/make_soak_script" --seed "$seed" --frames "$frames" \
  --bugs 5 --output "$out/soak.txt" 2>"$out/plan.txt"
cat "$out/plan.txt"
peak=$(sed -n 's/.*first peak at frame \([0-9]*\).*/\1/p' "$out/plan.txt")

sanitizer_clean() {
  ! grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer" "$1"
}
run_game() {  # frames, dump file, stderr file
  "$game" --headless --seed "$seed" --bugs 5 --frames "$1" --input "$out/soak.txt" \
    --dump "$2" 2>"$3"
}
failed=0

# 1. Breeding: the short run up to the first peak.
if [ -n "$peak" ] && [ "$peak" -gt 0 ] && [ "$peak" -le "$frames" ]; then
  if run_game "$peak" "$out/peak.json" "$out/peak.err" && sanitizer_clean "$out/peak.err"; then
    bugs=$(grep -o '"bugCount":[0-9]*' "$out/peak.json" | cut -d: -f2)
    children=$(grep -o '"generation":[0-9]*' "$out/peak.json" | cut -d: -f2 | awk '$1 > 1' | wc -l)
    top=$(grep -o '"generation":[0-9]*' "$out/peak.json" | cut -d: -f2 | sort -n | tail -1)
    echo "frame $peak: $bugs bugs, $children of them bred, highest generation ${top:-0}"
    if [ "${bugs:-0}" -le 100 ] || [ "$children" -eq 0 ]; then
      echo "FAIL: breeding did not take the population past 100 bugs" >&2
      failed=1
    fi
  else
    echo "FAIL: the run to frame $peak failed; see $out/peak.err" >&2
    failed=1
  fi
else
  echo "(no breeding peak within $frames frames: breeding not checked)"
fi

# 2. The full run, with its resident memory sampled from outside. Two habits of
# AddressSanitizer would drown the game's own memory: it keeps freed blocks in a quarantine of
# 256 MB to catch late use, which swings resident memory by hundreds of megabytes, and it keeps
# every distinct allocation call stack for good, which grows it by megabytes an hour. This run
# does without the quarantine and records three frames of each allocation's stack; every
# check stays on, and the run above, the tests and the fuzzers keep the defaults.
start=$(date +%s)
# Started directly, not through run_game, so that $! is the game itself.
ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=0:malloc_context_size=3" "$game" --headless --seed "$seed" --bugs 5 --frames "$frames" --input "$out/soak.txt" \
  --dump "$out/final.json" 2>"$out/final.err" &
pid=$!
: >"$out/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(( $(date +%s) - start )) $rss" >>"$out/rss.txt"
  sleep "$sample_seconds"
done
status=0
wait "$pid" || status=$?
seconds=$(( $(date +%s) - start ))
[ "$seconds" -gt 0 ] || seconds=1
echo "$frames frames in ${seconds}s ($(( frames / seconds )) frames/s), exit code $status"
if [ "$status" -ne 0 ] || ! sanitizer_clean "$out/final.err"; then
  echo "FAIL: the full run failed or a sanitizer reported; see $out/final.err" >&2
  tail -20 "$out/final.err" >&2
  failed=1
fi
grep -o '"bugCount":[0-9]*' "$out/final.json" 2>/dev/null | sed 's/^/at the end: /' || true
echo "message boxes: $(grep -c 'Max. 30 bugs' "$out/final.err" || true) (\"Max. 30 bugs\")"

# Memory: the population rises and falls with every cycle of the plan, so the highest level
# of a stretch right after the first minute is compared with the highest of the last stretch.
awk -v settle="$settle_seconds" -v window="$window_seconds" '
  { t[n] = $1; kb[n] = $2; if ($2 > peak) peak = $2; n++ }
  END {
    if (n == 0) { print "RSS: no samples"; exit 1 }
    end = t[n - 1]
    printf "RSS: peak %d kB, last %d kB, %d samples over %d s\n", peak, kb[n - 1], n, end
    if (end < settle + 2 * window) {
      printf "RSS: run shorter than %d s; growth not judged\n", settle + 2 * window
      exit 0
    }
    for (i = 0; i < n; i++) {
      if (t[i] >= settle && t[i] < settle + window && kb[i] > early) early = kb[i]
      if (t[i] > end - window && kb[i] > late) late = kb[i]
    }
    printf "RSS: highest %d kB in the %d s after the first minute, %d kB in the last %d s: growth %d kB\n", early, window, late, window, late - early
    if (late - early >= 1024) { print "FAIL: resident memory grew by 1 MB or more" > "/dev/stderr"; exit 1 }
  }' "$out/rss.txt" || failed=1

exit "$failed"
