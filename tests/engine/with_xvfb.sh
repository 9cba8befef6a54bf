#!/usr/bin/env bash
# Runs a command on a private Xvfb server of the given screen size. The server picks a free
# display number itself (-displayfd), so parallel tests, and other users of the machine, never
# race for the same one as they can with xvfb-run -a.
#   with_xvfb.sh <width>x<height> <command> [args...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 <width>x<height> <command> [args...]" >&2
  exit 2
fi
screen=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/zemabugs_xvfb.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
server=$!
display=
if ! read -r -t 20 display <"$work/display" || [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
