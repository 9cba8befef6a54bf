#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) and serves it on the loopback address.
#
#   scripts/web.sh               build, then serve build-web/site on http://127.0.0.1:8080/
#   scripts/web.sh --build-only  build only: build-web/site holds the static files (page,
#                                JavaScript, .wasm, the pack) for any static web host
#   scripts/web.sh --port N      serve on another port
#
# SDL2, pixman, zlib, libzip and mbed TLS (libzip's AES) are built from Debian's own source
# packages, once, into ${XDG_CACHE_HOME:-~/.cache}/zemabugs-web (scripts/web/build-deps.sh);
# emscripten's ports are never used. The pack comes from the desktop build (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web/env.sh

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port)
      port="${2:-}"
      shift
      ;;
    *)
      echo "usage: scripts/web.sh [--build-only] [--port N]" >&2
      exit 2
      ;;
  esac
  shift
done
case "$port" in
  '' | *[!0-9]*)
    echo "web: --port takes a number" >&2
    exit 2
    ;;
esac

for tool in emcc emcmake node python3; do
  command -v "$tool" >/dev/null || {
    echo "web: $tool is missing; scripts/setup.sh all installs it" >&2
    exit 1
  }
done

prefix=$(bash scripts/web/build-deps.sh)

# The pack is made by the desktop tools.
native="${ZEMA_BUILD_DIR:-build}"
if [ -f "$native/CMakeCache.txt" ]; then
  cmake --build "$native" -j2 --target zemabugs_pack >/dev/null
else
  bash scripts/setup.sh game >/dev/null
fi
pack="$native/app/Graphics.paq"
[ -s "$pack" ] || {
  echo "web: no pack at $pack" >&2
  exit 1
}

out="${ZEMA_WEB_BUILD_DIR:-build-web}"
mkdir -p "$out/pkgconfig" "$out/include"
# stb is header-only: Debian's headers, seen through a folder of their own (with their own
# times, so a second build does not recompile what includes them).
rm -rf "$out/include/stb"
cp -r --preserve=timestamps /usr/include/stb "$out/include/stb"
# Debian's libstb is these headers' implementations, compiled: the same, for wasm.
include_dir=$(cd "$out/include" && pwd)
if [ ! -f "$out/stb/libstb.a" ] || [ /usr/include/stb/stb_image.h -nt "$out/stb/libstb.a" ]; then
  mkdir -p "$out/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$out/stb/stb.c"
  emcc -c -O2 -I"$include_dir/stb" "$out/stb/stb.c" -o "$out/stb/stb.o"
  emar rcs "$out/stb/libstb.a" "$out/stb/stb.o"
fi
printf 'Name: stb\nDescription: stb headers\nVersion: 0\nCflags: -I%s -I%s/stb\nLibs: -L%s -lstb\n' \
  "$include_dir" "$include_dir" "$(cd "$out/stb" && pwd)" >"$out/pkgconfig/stb.pc"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$(cd "$out/pkgconfig" && pwd)"
export PKG_CONFIG_PATH=

link_flags=(
  -L"$prefix/lib" -L"$(cd "$out/stb" && pwd)" -lmbedcrypto -lz
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','callMain']"
  "-sEXPORTED_FUNCTIONS=['_main','_zb_page_paste','_zb_page_hidden']"
  # SDL's audio for the browser calls these two helpers of emscripten's library by name.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall']"
  --preload-file "$(cd "$(dirname "$pack")" && pwd)/Graphics.paq@/Graphics.paq"
)
emcmake cmake -S . -B "$out/game" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG $ZB_GAME_SIMD" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG $ZB_GAME_SIMD" \
  -DZEMA_BUILD_TESTS=OFF -DZEMA_BUILD_BENCHMARKS=OFF -DZEMA_BUILD_TOOLS=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="${link_flags[*]}" >"$out/configure.log" 2>&1 || {
  tail -30 "$out/configure.log" >&2
  exit 1
}
# The pack goes in at the link, which CMake does not know of: link every time (seconds).
rm -f "$out/game/app/zemabugs.js"
cmake --build "$out/game" -j2 --target zemabugs -- -k

site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp scripts/web/index.html scripts/web/zb-page.js "$site/"
cp "$out/game/app/zemabugs.js" "$out/game/app/zemabugs.wasm" "$out/game/app/zemabugs.data" "$site/"

total=0
for f in "$site"/*; do
  total=$((total + $(gzip -9c "$f" | wc -c)))
done
echo "web: $site ready, $((total / 1024)) KB with gzip"

[ "$serve" = 1 ] || exit 0
echo "web: playing at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 "$port" --directory "$site"
