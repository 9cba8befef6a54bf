#!/usr/bin/env bash
# The game in a real window (run under with_xvfb.sh) with SDL's dummy audio driver, and with an
# audio driver that does not exist: both play their frames and end cleanly; the first says in
# its log which device plays the sound, the second that the game plays on silent.
#   window_sound.sh <game> <pack>
set -euo pipefail
game=$1
pack=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemabugs_window_sound.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$game" "$work/bin/zemabugs"
cp "$pack" "$work/bin/Graphics.paq"

# Runs the game for 3 seconds; a SIGTERM reaches it as the window's close.
play() {
  local name=$1 driver=$2
  local status=0
  (cd "$work" && env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" \
     SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="$driver" \
     ZEMABUGS_LOG_FILE="$work/$name.log" ZEMABUGS_FRAME_LOG="$work/$name.frames" \
     timeout -s TERM -k 10 3 "$work/bin/zemabugs" >"$work/$name.out" 2>&1) || status=$?
  # 124: timeout sent the SIGTERM and the game ended by it, as it should.
  if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
    echo "FAIL: $name: the game ended with status $status" >&2
    cat "$work/$name.out" "$work/$name.log" >&2 || true
    return 1
  fi
  local frames
  frames=$(wc -l <"$work/$name.frames")
  if [ "$frames" -lt 20 ]; then
    echo "FAIL: $name: only $frames frames were shown" >&2
    return 1
  fi
  echo "$name: $frames frames"
}

play dummy dummy
grep -q "Sound plays through sdl:dummy." "$work/dummy.log" || {
  echo "FAIL: the dummy driver's run does not say where the sound goes:" >&2
  cat "$work/dummy.log" >&2
  exit 1
}

play none no_such_driver
if [ "$(grep -c "No sound device (.*): the game plays on silent." "$work/none.log")" -ne 1 ]; then
  echo "FAIL: the run without a driver does not say once that it plays on silent:" >&2
  cat "$work/none.log" >&2
  exit 1
fi
echo "both runs played"
