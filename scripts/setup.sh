#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures and builds into
# build/ and makes the resource pack.
#
#   scripts/setup.sh game   what playing needs: the game, its pack, its icons and the tools
#                           that make the pack and its fonts (./run.sh); cmake --install works
#                           after it
#   scripts/setup.sh all    everything: the game, the tools, the tests and the benchmarks
#                           (./test.sh, the default)
set -euo pipefail
cd "$(dirname "$0")/.."

what="${1:-all}"
case "$what" in
  game | all) ;;
  *)
    echo "usage: scripts/setup.sh [game|all]" >&2
    exit 2
    ;;
esac

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpixman-1-dev libzip-dev libstb-dev
  libfreetype-dev fonts-dejavu-core
)
if [ "$what" = all ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth zip desktop-file-utils strace appstream libxml2-utils
    # the browser version and its tests (scripts/web.sh, tests/web/run.sh)
    emscripten chromium dpkg-dev
  )
  # Debian's node and npm, unless another node (with its own npm) is installed already.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir="${ZEMA_BUILD_DIR:-build}"
cache="$build_dir/CMakeCache.txt"
if [ "$what" = game ]; then
  # A new build folder leaves the tests and benchmarks out, so their packages are not needed;
  # a folder that has them already keeps them.
  if [ ! -f "$cache" ]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMA_BUILD_TESTS=OFF \
      -DZEMA_BUILD_BENCHMARKS=OFF ${ZEMA_CMAKE_ARGS:-} >/dev/null
  fi
  cmake --build "$build_dir" -j"$(nproc)" --target zemabugs zemabugs_pack zemabugs_icons make_font make_art
else
  # A folder made by ./run.sh is switched over to the tests and benchmarks; what the game
  # built already stays built.
  if [ ! -f "$cache" ] || grep -q '^ZEMA_BUILD_TESTS:BOOL=OFF' "$cache"; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMA_BUILD_TESTS=ON \
      -DZEMA_BUILD_BENCHMARKS=ON ${ZEMA_CMAKE_ARGS:-} >/dev/null
  fi
  cmake --build "$build_dir" -j"$(nproc)"
fi
