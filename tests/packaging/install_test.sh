#!/usr/bin/env bash
# Installs the built game into a temporary prefix, as a packager would, and checks that the
# installed tree is complete and that the installed game starts from an unrelated folder.
#   install_test.sh <build dir> <built zemabugs> <cmake>
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 <build dir> <built zemabugs> <cmake>" >&2
  exit 2
fi
build_dir=$1
built_game=$2
cmake_exe=$3

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if [ ! -x "$built_game" ]; then
  echo "FAIL: the game is not built yet: $built_game" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zemabugs_install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

if ! "$cmake_exe" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi

# The installed tree.
expected=(
  bin/zemabugs
  share/zemabugs/Graphics.paq
  share/applications/zemabugs.desktop
  share/man/man6/zemabugs.6
)
icon_sizes=(16 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/zemabugs.png")
done
expected+=(share/icons/hicolor/scalable/apps/zemabugs.svg)
metainfo_name=example.kelvarn.zemabugs.metainfo.xml
expected+=("share/metainfo/$metainfo_name")
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    fail "not installed or empty: $file"
  fi
done
[ -x "$prefix/bin/zemabugs" ] || fail "bin/zemabugs is not executable"

# Each icon is a PNG of its own size (width and height sit at bytes 16 to 23 of the header).
for size in "${icon_sizes[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zemabugs.png"
  [ -f "$icon" ] || continue
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  dimensions=$(printf '%08x%08x' "$size" "$size")
  [ "${header:32:16}" = "$dimensions" ] || fail "$icon is not ${size}x${size}"
done

# The scalable icon is an SVG document with a square view box.
svg="$prefix/share/icons/hicolor/scalable/apps/zemabugs.svg"
if [ -f "$svg" ]; then
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "zemabugs.svg is not an SVG"
  grep -q 'viewBox="0 0 256 256"' "$svg" || fail "zemabugs.svg has no square view box"
  tail -n 1 "$svg" | grep -qx '</svg>' || fail "zemabugs.svg is cut short"
  if command -v xmllint >/dev/null; then
    xmllint --noout "$svg" || fail "zemabugs.svg is not well-formed XML"
  fi
fi

# The software centre's metadata: valid, naming the desktop entry it launches, and with a
# release entry for the version the game reports.
metainfo="$prefix/share/metainfo/$metainfo_name"
if [ -f "$metainfo" ]; then
  grep -q '<id>example.kelvarn.zemabugs</id>' "$metainfo" || fail "metainfo has another id"
  grep -q '<launchable type="desktop-id">zemabugs.desktop</launchable>' "$metainfo" ||
    fail "metainfo does not name zemabugs.desktop"
  for element in '<summary>' '<description>' '<screenshot type="default">' \
    '<content_rating type="oars-1.1"' '<metadata_license>'; do
    grep -qF "$element" "$metainfo" || fail "metainfo lacks $element"
  done
  version=$("$built_game" --version | head -n 1 | sed 's/^zemabugs //')
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "metainfo has no release entry for version $version"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
      fail "appstreamcli rejects the metainfo: $(cat "$work/appstream.txt")"
  else
    fail "appstreamcli is missing (scripts/setup.sh installs appstream)"
  fi
fi

# The desktop entry starts the installed command with the installed icon.
desktop="$prefix/share/applications/zemabugs.desktop"
if [ -f "$desktop" ]; then
  for line in "Type=Application" "Name=Zema Bugs" "Exec=zemabugs" "Icon=zemabugs" \
    "Terminal=false" "Categories=Game;Simulation;"; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks the line '$line'"
  done
  grep -q '^Comment=.' "$desktop" || fail "desktop entry has no Comment"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
  fi
fi

# The manual page formats without warnings and describes every option that --help lists.
manual="$prefix/share/man/man6/zemabugs.6"
if [ -f "$manual" ]; then
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
    grep -qx "\.SH $section" "$manual" || fail "manual page has no $section section"
  done
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1 || true)
    [ -z "$warnings" ] || fail "manual page has roff warnings: $warnings"
  fi
  grep -q 'ZEMABUGS_PACK_PASSWORD' "$manual" || fail "manual page lacks ZEMABUGS_PACK_PASSWORD"
  # As --help says it: --code takes no other option.
  grep -q 'It goes alone on the command line' "$manual" || fail "manual page does not say --code goes alone"
fi

# The installed game, started from an empty folder with its state kept in the temporary tree.
# Nothing of the build may help it find its pack.
run_dir="$work/elsewhere"
mkdir -p "$run_dir" "$work/state" "$work/home"
game="$prefix/bin/zemabugs"
if [ -x "$game" ]; then
  run_game() {
    (cd "$run_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u ZEMABUGS_LOG_FILE \
      -u ZEMABUGS_PACK_PASSWORD HOME="$work/home" XDG_STATE_HOME="$work/state" \
      XDG_PICTURES_DIR="$work/home" "$game" "$@")
  }

  status=0
  run_game --headless --frames 5 --seed 1 >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 0 ] || fail "the installed game exited with $status"
  if grep -q "Can't load graphics." "$work/err.txt"; then
    fail "the installed game cannot find its graphics"
  fi
  if [ "$status" -ne 0 ] || grep -q "Can't load graphics." "$work/err.txt"; then
    sed 's/^/  game: /' "$work/err.txt" >&2
  fi
  [ -z "$(ls -A "$run_dir")" ] || fail "the game left files in its working directory"

  # Every option of --help is in the manual page.
  if run_game --help >"$work/help.txt" 2>&1; then
    for option in $(grep -o -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u); do
      roff_option=$(printf '%s' "$option" | sed 's/-/\\-/g')
      grep -qF -- "$roff_option" "$manual" || fail "manual page does not describe $option"
    done
  else
    fail "zemabugs --help did not exit with 0"
  fi

  status=0
  run_game --no-such-option >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "an unknown option gave exit status $status, not 2"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) with the installed game; the tree was:" >&2
  (cd "$prefix" && find . -type f | sort) >&2
  exit 1
fi
echo "Installed tree:"
(cd "$prefix" && find . -type f | sort)
