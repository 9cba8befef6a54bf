# Shared settings of the browser build; sourced by scripts/web.sh and the scripts beside it.
# The web libraries are built once into a cache folder outside the clone, keyed by the Debian
# versions, the flags and the emscripten release, so a second build (or another clone) reuses it.
ZB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export ZB_ROOT

# Debian source packages: the versions the desktop build links against.
export ZB_ZLIB_VERSION=1.2.13.dfsg
export ZB_MBEDTLS_VERSION=2.28.3
export ZB_LIBZIP_VERSION=1.7.3
export ZB_PIXMAN_VERSION=0.42.2
export ZB_SDL2_VERSION=2.26.5+dfsg

# One optimisation level for every library, no threads (the page runs on one thread).
export ZB_WASM_CFLAGS="-O2"
# pixman's SSE2 path runs on WebAssembly's 128-bit SIMD, which the rest of it is built for too.
export ZB_PIXMAN_SIMD="-msimd128"
# The game's own SSE2 paths (its sprite blitter, clears and lines) run on the same SIMD:
# emscripten turns SSE2's intrinsics into WebAssembly's.
export ZB_GAME_SIMD="-msimd128 -msse2"

ZB_WEB_CACHE=${ZEMA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zemabugs-web}
export ZB_WEB_CACHE
export ZB_DL=$ZB_WEB_CACHE/sources      # downloaded Debian source packages (shared by every key)
export ZB_APT=$ZB_WEB_CACHE/apt         # private sources list and lists folder

zb_emcc_version() { emcc --version 2>/dev/null | head -1; }

# Raise this when build-deps.sh changes what it builds or how (its options and sources).
export ZB_DEPS_REVISION=2

# The key of a dependency build: versions, flags, the compiler and the build's revision.
zb_deps_key() {
  {
    echo "$ZB_ZLIB_VERSION $ZB_MBEDTLS_VERSION $ZB_LIBZIP_VERSION $ZB_PIXMAN_VERSION $ZB_SDL2_VERSION"
    echo "$ZB_WASM_CFLAGS pixman $ZB_PIXMAN_SIMD revision $ZB_DEPS_REVISION"
    zb_emcc_version
  } | sha256sum | cut -c1-16
}

# emcc runs its JavaScript optimiser with the node on the PATH; Debian's acorn lives here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcmake's own emulator passes a flag newer node rejects, which makes every CMake try_run
# fail quietly; ours runs the test programs from disk.
ZB_EM_EMULATOR="$(command -v node || echo /usr/bin/node);--no-experimental-fetch"
export ZB_EM_EMULATOR
