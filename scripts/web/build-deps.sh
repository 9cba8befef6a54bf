#!/usr/bin/env bash
# Builds the static WebAssembly libraries (zlib, mbed TLS for libzip's AES, libzip, pixman,
# SDL2) from Debian's source packages into the web cache, once per key; prints the prefix.
# No emscripten ports: every library comes from Debian's sources with our flags.
#   build-deps.sh --check   builds nothing: exits 0 when the cache holds this key's libraries
set -euo pipefail
. "$(dirname "$0")/env.sh"

key=$(zb_deps_key)
top=$ZB_WEB_CACHE/deps-$key
prefix=$top/prefix
if [ "${1:-}" = --check ]; then
  [ -f "$top/done" ]
  exit
fi
mkdir -p "$ZB_WEB_CACHE"
# One build at a time per cache; a second caller waits and then finds it done.
exec 9>"$ZB_WEB_CACHE/deps.lock"
flock 9
if [ -f "$top/done" ]; then
  echo "$prefix"
  exit 0
fi
bash "$ZB_ROOT/scripts/web/fetch-sources.sh" >&2

# An interrupted build goes on where it stopped: each library that finished left a stamp.
src=$top/src
bld=$top/build
mkdir -p "$src" "$bld" "$prefix"
log=$bld/deps.log
touch "$bld/times.txt"

step() { # step <label> <command...>: runs the command into the log, times it
  local label=$1 t0
  shift
  t0=$(date +%s)
  echo "+ $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "web: $label failed (see $log)" >&2
    tail -30 "$log" >&2
    exit 1
  fi
  printf '%-20s %5d s\n' "$label" $(($(date +%s) - t0)) | tee -a "$bld/times.txt" >&2
}

started=$(date +%s)
if [ ! -f "$src/unpacked" ]; then
  rm -rf "${src:?}"/*
  tar xf "$ZB_DL/zlib_${ZB_ZLIB_VERSION}.orig.tar.bz2" -C "$src"
  tar xf "$ZB_DL/mbedtls_${ZB_MBEDTLS_VERSION}.orig.tar.gz" -C "$src"
  tar xf "$ZB_DL/libzip_${ZB_LIBZIP_VERSION}.orig.tar.xz" -C "$src"
  tar xf "$ZB_DL/pixman_${ZB_PIXMAN_VERSION}.orig.tar.gz" -C "$src"
  tar xf "$ZB_DL/libsdl2_${ZB_SDL2_VERSION}.orig.tar.gz" -C "$src"
  touch "$src/unpacked"
fi
zlib_src=$(find "$src" -maxdepth 1 -name 'zlib-*' -type d | head -1)
mbedtls_src=$(find "$src" -maxdepth 1 -iname '*mbedtls*' -type d | head -1)
libzip_src=$(find "$src" -maxdepth 1 -name 'libzip-*' -type d | head -1)
pixman_src=$(find "$src" -maxdepth 1 -name 'pixman-*' -type d | head -1)
sdl_src=$(find "$src" -maxdepth 1 -name 'SDL2-*' -type d | head -1)

# emcc starts python for every file it compiles, which on a busy two-core machine costs several
# times the compile itself, and configure scripts start it hundreds of times. So: no configure
# checks (their answers for WebAssembly are known: see each library), and every source compiled
# by the clang emcc drives, with the flags emcc hands it (scripts/web/compile.py).
ZB_CLANG="$(em-config LLVM_ROOT)/clang"
llvm_version=$(em-config LLVM_ADD_VERSION)
[ -n "$llvm_version" ] && [ "$llvm_version" != None ] && ZB_CLANG="$ZB_CLANG-$llvm_version"
ZB_AR="${ZB_CLANG%/*}/llvm-ar${ZB_CLANG##*/clang}"
ZB_EM_CFLAGS=$(emcc --cflags)
export ZB_CLANG ZB_EM_CFLAGS ZB_JOBS=${ZB_JOBS:-2}
compile() { python3 "$ZB_ROOT/scripts/web/compile.py" "$@"; }
archive() { # archive <library.a> <object folder>: every object below the folder
  local objects
  mapfile -t objects < <(find "$2" -name '*.o' | sort)
  rm -f "$1"
  "$ZB_AR" rcs "$1" "${objects[@]}"
}
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
done_already() { [ -f "$bld/$1.done" ]; }
opt=($ZB_WASM_CFLAGS -DNDEBUG)

# SDL2 with the configuration SDL ships for emscripten (include/SDL_config_emscripten.h), in
# place of its CMake configure (a few hundred checks); only the subsystems the browser backend
# uses beside the core: video, events, the software renderer, timers and files.
sdl2_sources() {
  local d
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten \
    joystick/virtual libm loadso/dlopen locale locale/emscripten misc misc/emscripten power \
    power/emscripten render render/software render/opengles2 sensor sensor/dummy stdlib \
    thread thread/generic timer timer/unix video video/yuv2rgb video/emscripten; do
    (cd "$sdl_src" && ls src/$d/*.c)
  done
}
if ! done_already sdl2; then
  mapfile -t files < <(sdl2_sources)
  step "sdl2 compile" compile files "$bld/sdl2" "$sdl_src" "${opt[@]}" -I"$sdl_src/include" -- "${files[@]}"
  step "sdl2 install" archive "$prefix/lib/libSDL2.a" "$bld/sdl2"
  mkdir -p "$prefix/include/SDL2"
  cp "$sdl_src"/include/*.h "$prefix/include/SDL2/"
  printf 'prefix=%s\nincludedir=${prefix}/include\nlibdir=${prefix}/lib\n\nName: sdl2\nDescription: Simple DirectMedia Layer\nVersion: %s\nCflags: -I${includedir} -I${includedir}/SDL2\nLibs: -L${libdir} -lSDL2\n' \
    "$prefix" "${ZB_SDL2_VERSION%+*}" >"$prefix/lib/pkgconfig/sdl2.pc"
  touch "$bld/sdl2.done"
fi

# zlib: what its configure finds here is unistd.h and stdarg.h, which it writes into zconf.h,
# and the flags below.
if ! done_already zlib; then
  sed -e "/^#ifdef HAVE_UNISTD_H.* may be/s/def HAVE_UNISTD_H\(.*\) may be/ 1\1 was/" \
    -e "/^#ifdef HAVE_STDARG_H.* may be/s/def HAVE_STDARG_H\(.*\) may be/ 1\1 was/" \
    "$zlib_src/zconf.h" >"$prefix/include/zconf.h"
  cp "$zlib_src/zlib.h" "$prefix/include/"
  step "zlib compile" compile files "$bld/zlib" "$zlib_src" "${opt[@]}" -D_LARGEFILE64_SOURCE=1 \
    -DHAVE_HIDDEN -I"$prefix/include" -- adler32.c crc32.c deflate.c infback.c inffast.c \
    inflate.c inftrees.c trees.c zutil.c compress.c uncompr.c gzclose.c gzlib.c gzread.c gzwrite.c
  archive "$prefix/lib/libz.a" "$bld/zlib"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
    "$prefix" "${ZB_ZLIB_VERSION%.dfsg}" >"$prefix/lib/pkgconfig/zlib.pc"
  touch "$bld/zlib.done"
fi

# mbed TLS: only its crypto library (libzip's AES), from the sources its CMake list names for
# it, with the configuration it ships.
if ! done_already mbedtls; then
  mapfile -t files < <(sed -n '/^set(src_crypto/,/)/p' "$mbedtls_src/library/CMakeLists.txt" |
    grep -o '[a-z0-9_]*\.c' | sed 's|^|library/|')
  [ "${#files[@]}" -gt 40 ] || {
    echo "web: mbed TLS's crypto sources were not found" >&2
    exit 1
  }
  step "mbedtls compile" compile files "$bld/mbedtls" "$mbedtls_src" "${opt[@]}" \
    -I"$mbedtls_src/include" -I"$mbedtls_src/library" -- "${files[@]}"
  archive "$prefix/lib/libmbedcrypto.a" "$bld/mbedtls"
  cp -r "$mbedtls_src/include/mbedtls" "$mbedtls_src/include/psa" "$prefix/include/"
  touch "$bld/mbedtls.done"
fi

# libzip: its own CMake list decides the sources, headers and install, with mbed TLS as its only
# AES backend; its checks' answers are loaded from libzip-checks.cmake so none of them runs.
# The toolchain searches only its own sysroot, so the libraries above are named outright.
if ! done_already libzip; then
  step "libzip configure" emcmake cmake -S "$libzip_src" -B "$bld/libzip" \
    -C "$ZB_ROOT/scripts/web/libzip-checks.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$ZB_EM_EMULATOR" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="${opt[*]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_MBEDTLS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DMbedTLS_INCLUDE_DIR="$prefix/include" -DMbedTLS_LIBRARY="$prefix/lib/libmbedcrypto.a"
  grep -q '#define HAVE_MBEDTLS' "$bld/libzip/config.h" || {
    echo "web: libzip found no mbed TLS, so no AES" >&2
    exit 1
  }
  # A wrong size here means the checks ran and CMake's test programs did not.
  grep -q '#define SIZEOF_OFF_T 8' "$bld/libzip/config.h" &&
    grep -q '#define SIZEOF_SIZE_T 4' "$bld/libzip/config.h" || {
    echo "web: libzip's type sizes are wrong:" >&2
    grep SIZEOF "$bld/libzip/config.h" >&2
    exit 1
  }
  step "libzip compile" compile cmake "$bld/libzip" CMakeFiles/zip.dir
  archive "$bld/libzip/lib/libzip.a" "$bld/libzip/lib/CMakeFiles/zip.dir"
  step "libzip install" cmake --install "$bld/libzip"
  sed -i 's/-lMbedTLS::MbedTLS/-lmbedcrypto/' "$prefix/lib/pkgconfig/libzip.pc"
  touch "$bld/libzip.done"
fi

# pixman with its SSE2 path, which clang turns into WebAssembly's 128-bit SIMD (-msimd128): it
# draws the same bytes as pixman's plain C, faster. (Its SSSE3 path, only a bilinear fetcher,
# needs MMX's header, which WebAssembly lacks.) The configuration is what its configure finds
# for WebAssembly, with SSE2 on. pixman asks the processor what it has with cpuid; here the
# answer is fixed at build time, through the getisax() query pixman already knows
# (scripts/web/pixman/sys/auxv.h).
if ! done_already pixman; then
  cfg=$bld/pixman-config
  mkdir -p "$cfg"
  IFS=. read -r px_major px_minor px_micro <<<"$ZB_PIXMAN_VERSION"
  sed -e "s/@PIXMAN_VERSION_MAJOR@/$px_major/g" -e "s/@PIXMAN_VERSION_MINOR@/$px_minor/g" \
    -e "s/@PIXMAN_VERSION_MICRO@/$px_micro/g" "$pixman_src/pixman/pixman-version.h.in" \
    >"$cfg/pixman-version.h"
  {
    for d in HAVE_ALARM HAVE_DLFCN_H HAVE_FENV_H HAVE_GETPAGESIZE HAVE_GETTIMEOFDAY \
      HAVE_INTTYPES_H HAVE_MMAP HAVE_MPROTECT HAVE_POSIX_MEMALIGN HAVE_SIGACTION HAVE_STDINT_H \
      HAVE_STDIO_H HAVE_STDLIB_H HAVE_STRINGS_H HAVE_STRING_H HAVE_SYS_MMAN_H HAVE_SYS_STAT_H \
      HAVE_SYS_TYPES_H HAVE_UNISTD_H STDC_HEADERS HAVE_GETISAX; do
      echo "#define $d 1"
    done
    for d in HAVE_BUILTIN_CLZ HAVE_FLOAT128 HAVE_GCC_VECTOR_EXTENSIONS HAVE_PTHREADS \
      TOOLCHAIN_SUPPORTS_ATTRIBUTE_CONSTRUCTOR USE_SSE2; do
      echo "#define $d /**/"
    done
    echo '#define PACKAGE "pixman"'
    echo "#define PACKAGE_VERSION \"$ZB_PIXMAN_VERSION\""
    echo "#define VERSION \"$ZB_PIXMAN_VERSION\""
    echo '#define SIZEOF_LONG 4'
    echo '#define TLS __thread'
  } >"$cfg/config.h"
  mapfile -t files < <(sed -n '/^libpixman_sources/,/NULL/p' "$pixman_src/pixman/Makefile.sources" |
    grep -o 'pixman[a-z0-9-]*\.c' | sed 's|^|pixman/|')
  [ "${#files[@]}" -gt 20 ] || {
    echo "web: pixman's sources were not found" >&2
    exit 1
  }
  pixman_flags=("${opt[@]}" -fno-strict-aliasing -fvisibility=hidden -DHAVE_CONFIG_H
    -I"$ZB_ROOT/scripts/web/pixman" -I"$cfg" -I"$pixman_src/pixman")
  # emcc turns -msse2 and the like into the macros its SSE headers look for.
  ZB_EM_CFLAGS=$(emcc --cflags $ZB_PIXMAN_SIMD) step "pixman compile" compile files \
    "$bld/pixman" "$pixman_src" "${pixman_flags[@]}" -- "${files[@]}"
  ZB_EM_CFLAGS=$(emcc --cflags $ZB_PIXMAN_SIMD -msse2) step "pixman sse2" compile files \
    "$bld/pixman" "$pixman_src" "${pixman_flags[@]}" -- pixman/pixman-sse2.c
  archive "$prefix/lib/libpixman-1.a" "$bld/pixman"
  mkdir -p "$prefix/include/pixman-1"
  cp "$pixman_src/pixman/pixman.h" "$cfg/pixman-version.h" "$prefix/include/pixman-1/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: Pixman\nDescription: The pixman library (version 1)\nVersion: %s\nCflags: -I${includedir}/pixman-1\nLibs: -L${libdir} -lpixman-1\n' \
    "$prefix" "$ZB_PIXMAN_VERSION" >"$prefix/lib/pkgconfig/pixman-1.pc"
  touch "$bld/pixman.done"
fi

printf '%-20s %5d s\n' "total" $(($(date +%s) - started)) | tee -a "$bld/times.txt" >&2
# Sources and build folders are not needed once the libraries are installed.
rm -rf "$src"
touch "$top/done"
echo "$prefix"
