#!/usr/bin/env bash
# Formats the tree's C and C++ sources with clang-format 14 and the repository's .clang-format.
#
#   scripts/format.sh            formats every source in place
#   scripts/format.sh --check    changes nothing: names each source clang-format would change
#                                and fails (exit 1) when there is one
#
# The sources are the files git tracks (in a copy without git: every file below the top folder
# outside build folders). Installs clang-format-14 from Debian when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "Installing: clang-format-14"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang-format-14 >/dev/null
fi

sources=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do
    [ -f "$file" ] && sources+=("$file")
  done < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
else
  while IFS= read -r -d '' file; do
    sources+=("$file")
  done < <(find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
             \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) \
             -print0 | sort -z)
fi
if [ ${#sources[@]} -eq 0 ]; then
  echo "format.sh: no sources found" >&2
  exit 1
fi

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${sources[@]}" | xargs -0 -n 50 "$formatter" -i --style=file
  exit 0
fi

# --dry-run names a file once per change it would make, and --Werror makes that a failure: a
# failure with no such name (an unreadable file, a broken .clang-format) is reported as it is.
status=0
report=$(printf '%s\0' "${sources[@]}" |
  xargs -0 -n 50 "$formatter" --dry-run --Werror --style=file 2>&1) || status=$?
unformatted=$(printf '%s\n' "$report" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "Not formatted (scripts/format.sh formats them):"
  printf '%s\n' "$unformatted" | sed 's/^/  /'
  exit 1
fi
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$report" >&2
  echo "format.sh: $formatter failed" >&2
  exit 1
fi
echo "All ${#sources[@]} sources are formatted."
