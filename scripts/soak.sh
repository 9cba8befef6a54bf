#!/usr/bin/env bash
# Soak run: the headless game for a long stretch of generated play, under AddressSanitizer
# (leaks included) and UndefinedBehaviorSanitizer, then, for long runs, once more in the plain
# build with its resident memory watched from outside.
#
#   scripts/soak.sh [--plain-only] [FRAMES] [SEED]
#
# FRAMES defaults to 1000000, SEED to 1. --plain-only skips the sanitizer build (steps 1 and 2)
# and plays only step 3, whatever the number of frames: the sanitizer build plays several times
# slower, so a long run that must end in time uses the plain build alone; its output then goes
# to the plain build's soak/. tools/make_soak_script writes a script that holds and releases
# every command key, drags, breeds bugs by dropping them onto their neighbours until there are
# more than a hundred, deletes with the right button, runs every kind of race, and works the
# stable and the inspector (Tab, I, clicks on headings, rows and the tree, the wheel, the
# arrows, Escape).
#  1. A short sanitizer run stops where the first breeding phase peaks; its dump must show more
#     than 100 bugs and children of later generations.
#  2. The sanitizer run plays every frame and must end cleanly with no report. Its VmRSS is
#     sampled and shown, not judged: the sanitizer's allocator keeps growing tables of its own
#     (call stacks of allocations, the quarantine of freed blocks), a few megabytes an hour.
#  3. From 200000 frames on, the plain build plays the same frames alongside, with VmRSS sampled
#     every few seconds; it must end in the same state and must not grow by 1 MB or more after
#     the first minute (judged on runs of five minutes or more).
# Builds what it needs into the sanitizer build (build-asan, or ZEMA_BUILD_DIR) and the plain
# build (build, or ZEMA_PLAIN_BUILD_DIR). Output goes to SANITIZER_BUILD_DIR/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

plain_only=0
if [ "${1:-}" = "--plain-only" ]; then
  plain_only=1
  shift
fi
frames="${1:-1000000}"
seed="${2:-1}"
if ! [[ "$frames" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || [ "$frames" -lt 1000 ]; then
  echo "usage: scripts/soak.sh [--plain-only] [FRAMES (at least 1000)] [SEED]" >&2
  exit 2
fi
build_dir="${ZEMA_BUILD_DIR:-build-asan}"
plain_dir="${ZEMA_PLAIN_BUILD_DIR:-build}"
plain_from_frames=200000
sample_seconds=5
settle_seconds=60
window_seconds=120

# The packages are those of scripts/setup.sh (./test.sh installs them).
build() {  # build folder, extra cmake arguments...
  local dir="$1"
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$dir" -j2 --target zemabugs zemabugs_pack >/dev/null
}
plain=0
if [ "$plain_only" -eq 1 ]; then
  # The plain build makes the script itself and holds the output.
  build "$plain_dir"
  build_dir="$plain_dir"
  plain=1
else
  build "$build_dir" -DZEMA_SANITIZE=ON -DZEMA_BUILD_BENCHMARKS=OFF
  if [ "$frames" -ge "$plain_from_frames" ]; then
    build "$plain_dir"
    plain=1
  fi
fi
cmake --build "$build_dir" -j2 --target make_soak_script >/dev/null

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

# Plays the script with the given game for the given frames in the background, samples its
# VmRSS into RSS_FILE until it ends, and reports frames per second. Returns its exit code.
play() {  # game, frames, dump file, stderr file, rss file
  local start pid rss status=0 seconds
  start=$(date +%s)
  "$1" --headless --seed "$seed" --bugs 5 --frames "$2" --input "$out/soak.txt" --dump "$3" \
    2>"$4" &
  pid=$!
  : >"$5"
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(( $(date +%s) - start )) $rss" >>"$5"
    sleep "$sample_seconds"
  done
  wait "$pid" || status=$?
  seconds=$(( $(date +%s) - start ))
  [ "$seconds" -gt 0 ] || seconds=1
  echo "$2 frames in ${seconds}s ($(( $2 / seconds )) frames/s), exit code $status"
  return "$status"
}

# Memory: the population rises and falls with every cycle of the plan, so the highest level of
# a stretch right after the first minute is compared with the highest of the last stretch.
rss_report() {  # rss file, judge (1) or only show (0)
  awk -v settle="$settle_seconds" -v window="$window_seconds" -v judge="$2" '
    { t[n] = $1; kb[n] = $2; if ($2 > peak) peak = $2; n++ }
    END {
      if (n == 0) { print "RSS: no samples"; exit judge }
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
      printf "RSS: highest %d kB in the %d s after the first minute, %d kB in the last %d s: " \
             "growth %d kB\n", early, window, late, window, late - early
      if (judge && late - early >= 1024) {
        print "FAIL: resident memory grew by 1 MB or more" > "/dev/stderr"
        exit 1
      }
    }' "$1"
}

failed=0
sanitized="$build_dir/app/zemabugs"

# 1. Breeding: the short run up to the first peak.
if [ "$plain_only" -eq 1 ]; then
  echo "(plain build only: breeding and sanitizers not checked)"
elif [ -n "$peak" ] && [ "$peak" -gt 0 ] && [ "$peak" -le "$frames" ]; then
  if "$sanitized" --headless --seed "$seed" --bugs 5 --frames "$peak" --input "$out/soak.txt" \
      --dump "$out/peak.json" 2>"$out/peak.err" && sanitizer_clean "$out/peak.err"; then
    generations=$(grep -o '"generation":[0-9]*' "$out/peak.json" | cut -d: -f2)
    bugs=$(grep -o '"bugCount":[0-9]*' "$out/peak.json" | cut -d: -f2)
    children=$(echo "$generations" | awk '$1 > 1' | wc -l)
    top=$(echo "$generations" | sort -n | tail -1)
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

# 3 runs alongside 2: the plain build, its memory watched.
plain_pid=""
if [ "$plain" -eq 1 ]; then
  mkdir -p "$out/state_plain"
  XDG_STATE_HOME="$PWD/$out/state_plain" play "$plain_dir/app/zemabugs" "$frames" \
    "$out/plain.json" "$out/plain.err" "$out/rss.txt" >"$out/plain_play.txt" 2>&1 &
  plain_pid=$!
fi

# 2. Every frame under the sanitizers.
if [ "$plain_only" -eq 0 ]; then
  echo "sanitizer build:"
  if ! play "$sanitized" "$frames" "$out/final.json" "$out/final.err" "$out/rss_sanitizer.txt" ||
      ! sanitizer_clean "$out/final.err"; then
    echo "FAIL: the sanitizer run failed or a sanitizer reported; see $out/final.err" >&2
    tail -20 "$out/final.err" >&2
    failed=1
  fi
  grep -o '"bugCount":[0-9]*' "$out/final.json" 2>/dev/null | sed 's/^/at the end: /' || true
  echo "message boxes: $(grep -c 'Max. 30 bugs' "$out/final.err" || true) (\"Max. 30 bugs\")"
  rss_report "$out/rss_sanitizer.txt" 0
fi

# 3. The plain build's run, its memory judged.
if [ -n "$plain_pid" ]; then
  plain_status=0
  wait "$plain_pid" || plain_status=$?
  echo "plain build:"
  cat "$out/plain_play.txt"
  if [ "$plain_status" -ne 0 ]; then
    echo "FAIL: the plain run failed; see $out/plain.err" >&2
    failed=1
  fi
  # Both builds play the same game: the same seed and input give the same world.
  if [ "$plain_only" -eq 1 ]; then
    grep -o '"bugCount":[0-9]*' "$out/plain.json" 2>/dev/null | sed 's/^/at the end: /' || true
  elif ! cmp -s "$out/final.json" "$out/plain.json"; then
    echo "FAIL: the plain build ended in another state than the sanitizer build" >&2
    failed=1
  fi
  rss_report "$out/rss.txt" 1 || failed=1
fi

exit "$failed"
