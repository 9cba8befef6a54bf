#!/usr/bin/env bash
# Regenerates the game's bitmap fonts from DejaVu Sans into assets/graphics/:
#
#   tools/make_fonts.sh [BUILD_DIR]
#
#   font.fnt + font.png            large font (counter, title): DejaVu Sans Bold, 21-pixel lines
#   fontsmall.fnt + fontsmall.png  small font (footer, help, credits, labels, bug properties):
#                                  DejaVu Sans with the font's own hinting, 10-pixel lines,
#                                  because the property lines under a bug are 10 pixels apart
#   fontheading.fnt + .png         panel headings: DejaVu Sans Bold, 15 px on 18-pixel lines
#   fontbody.fnt + .png            panel body text and the status: DejaVu Sans, 12 px on
#                                  14-pixel lines, hinted like the small font
#   font{heading,body,small}{125,150}.fnt + .png
#                                  the panels' three sizes of type drawn again at the larger
#                                  interface scales (125 % and 150 %), each from the outlines at
#                                  its own size rather than an enlarged bitmap
#
# BUILD_DIR (default: build/) is where make_font is built, configured first if it is new.
# Needs Debian's libfreetype-dev and fonts-dejavu-core; scripts/setup.sh installs both.
# The output is byte-for-byte repeatable with the same FreeType and fonts; commit the
# files when they change.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build}"
dejavu=/usr/share/fonts/truetype/dejavu
out="$root/assets/graphics"

for face in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  if [ ! -f "$dejavu/$face" ]; then
    echo "make_fonts.sh: $dejavu/$face is missing; install fonts-dejavu-core" >&2
    exit 1
  fi
done

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build_dir" -DZEMA_BUILD_BENCHMARKS=OFF -DZEMA_BUILD_TOOLS=ON >/dev/null
fi
cmake --build "$build_dir" --target make_font -j2
tool="$build_dir/tools/make_font/make_font"

mkdir -p "$out"
"$tool" --font "$dejavu/DejaVuSans-Bold.ttf" --size 19 --hinting light --height 21 \
  --out-fnt "$out/font.fnt" --out-png "$out/font.png" \
  --measure "Zema Bugs" --measure "Bugs 30"
# Full hinting snaps stems to whole pixels, which keeps grey 10-pixel text legible.
"$tool" --font "$dejavu/DejaVuSans.ttf" --size 10 --hinting normal --height 10 \
  --out-fnt "$out/fontsmall.fnt" --out-png "$out/fontsmall.png" \
  --measure "www.kelvarn.example" --measure "Help & Credits" --measure "HGE Relish Games"
"$tool" --font "$dejavu/DejaVuSans-Bold.ttf" --size 15 --hinting light --height 18 \
  --out-fnt "$out/fontheading.fnt" --out-png "$out/fontheading.png" --measure "Stable"
"$tool" --font "$dejavu/DejaVuSans.ttf" --size 12 --hinting normal --height 14 \
  --out-fnt "$out/fontbody.fnt" --out-png "$out/fontbody.png" --measure "Paused   Speed 4x"

# The panels' type at the larger interface scales: heading, body and small, each about 1.25 and
# 1.5 times the size at 100 % (the panels measure in 100 % units, so the line heights follow
# the same ratio).
make_panel_font() {  # name face size height
  local face="$dejavu/DejaVuSans.ttf" hinting=normal
  if [ "$2" = bold ]; then
    face="$dejavu/DejaVuSans-Bold.ttf"
    hinting=light
  fi
  "$tool" --font "$face" --size "$3" --hinting "$hinting" --height "$4" \
    --out-fnt "$out/$1.fnt" --out-png "$out/$1.png" --measure "Stable"
}
make_panel_font fontheading125 bold 19 22
make_panel_font fontheading150 bold 22 27
make_panel_font fontbody125 regular 15 17
make_panel_font fontbody150 regular 18 21
make_panel_font fontsmall125 regular 12 13
make_panel_font fontsmall150 regular 15 16
