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

cmake_common=(-DCMAKE_CROSSCOMPILING_EMULATOR="$ZB_EM_EMULATOR" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_FLAGS_RELEASE="$ZB_WASM_CFLAGS -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix")

# SDL2 with the configuration SDL ships for emscripten (include/SDL_config_emscripten.h): its
# CMake configure runs a few hundred checks that each start the compiler (over half an hour on
# a busy two-core machine), while the sources that configuration needs compile in minutes.
# It needs none of the other libraries, so it goes beside them.
sdl2_sources() {
  local d
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten \
    joystick/virtual libm loadso/dlopen locale locale/emscripten misc misc/emscripten power \
    power/emscripten render render/software render/opengles2 sensor sensor/dummy stdlib \
    thread thread/generic timer timer/unix video video/yuv2rgb video/emscripten; do
    ls "$sdl_src/src/$d"/*.c
  done
}
build_sdl2() {
  local t0 objects
  [ -f "$bld/sdl2.done" ] && return 0
  t0=$(date +%s)
  objects=$bld/sdl2
  rm -rf "$objects"
  mkdir -p "$objects/a" "$objects/b"
  # Two halves, one compiler run each: a run per file would start python a few hundred times.
  # Sources of the same name sit in different folders, so each half gets its own folder.
  mapfile -t files < <(sdl2_sources)
  local half=$(((${#files[@]} + 1) / 2))
  (cd "$objects/a" && emcc -c $ZB_WASM_CFLAGS -DNDEBUG -I"$sdl_src/include" "${files[@]:0:$half}") &
  local first=$!
  (cd "$objects/b" && emcc -c $ZB_WASM_CFLAGS -DNDEBUG -I"$sdl_src/include" "${files[@]:$half}") ||
    return 1
  wait "$first" || return 1
  rm -f "$prefix/lib/libSDL2.a"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/SDL2"
  (cd "$objects/a" && emar rcs "$prefix/lib/libSDL2.a" ./*.o) || return 1
  (cd "$objects/b" && for o in ./*.o; do cp "$o" "x_${o#./}"; done && emar rcs "$prefix/lib/libSDL2.a" ./x_*.o) ||
    return 1
  cp "$sdl_src"/include/*.h "$prefix/include/SDL2/"
  printf 'prefix=%s\nincludedir=${prefix}/include\nlibdir=${prefix}/lib\n\nName: sdl2\nDescription: Simple DirectMedia Layer\nVersion: %s\nCflags: -I${includedir} -I${includedir}/SDL2\nLibs: -L${libdir} -lSDL2\n' \
    "$prefix" "${ZB_SDL2_VERSION%+*}" >"$prefix/lib/pkgconfig/sdl2.pc"
  printf '%-20s %5d s\n' "sdl2 compile" $(($(date +%s) - t0)) >"$bld/sdl2-times.txt"
  touch "$bld/sdl2.done"
}
build_sdl2 >"$bld/sdl2.log" 2>&1 &
sdl_job=$!

done_already() { [ -f "$bld/$1.done" ]; }

# zlib builds only in its own tree.
if ! done_already zlib; then
  cd "$zlib_src"
  step "zlib configure" env CFLAGS="$ZB_WASM_CFLAGS" emconfigure ./configure --static --prefix="$prefix"
  step "zlib make" emmake make -j2 libz.a
  step "zlib install" emmake make install
  touch "$bld/zlib.done"
fi

# mbed TLS: only libmbedcrypto is needed, for libzip's AES; the shipped generated files are used.
if ! done_already mbedtls; then
step "mbedtls configure" emcmake cmake -S "$mbedtls_src" -B "$bld/mbedtls" "${cmake_common[@]}" \
  -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DGEN_FILES=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
  -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF
step "mbedtls make" cmake --build "$bld/mbedtls" -j2
step "mbedtls install" cmake --install "$bld/mbedtls"
touch "$bld/mbedtls.done"
fi

# libzip with mbed TLS as its only AES backend; the toolchain searches only its own sysroot,
# so the libraries above are named outright.
if ! done_already libzip; then
step "libzip configure" emcmake cmake -S "$libzip_src" -B "$bld/libzip" "${cmake_common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_MBEDTLS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DMbedTLS_INCLUDE_DIR="$prefix/include" -DMbedTLS_LIBRARY="$prefix/lib/libmbedcrypto.a"
grep -q '#define HAVE_MBEDTLS' "$bld/libzip/config.h" || {
  echo "web: libzip found no mbed TLS, so no AES" >&2
  exit 1
}
# A wrong size here means CMake's test programs did not run.
grep -q '#define SIZEOF_OFF_T 8' "$bld/libzip/config.h" &&
  grep -q '#define SIZEOF_SIZE_T 4' "$bld/libzip/config.h" || {
  echo "web: libzip's type sizes are wrong:" >&2
  grep SIZEOF "$bld/libzip/config.h" >&2
  exit 1
}
step "libzip make" cmake --build "$bld/libzip" -j2
step "libzip install" cmake --install "$bld/libzip"
sed -i 's/-lMbedTLS::MbedTLS/-lmbedcrypto/' "$prefix/lib/pkgconfig/libzip.pc"
touch "$bld/libzip.done"
fi

# pixman: the generic C paths (no CPU-specific code applies to wasm), library folder only.
if ! done_already pixman; then
mkdir -p "$bld/pixman"
cd "$bld/pixman"
step "pixman configure" env CFLAGS="$ZB_WASM_CFLAGS" emconfigure "$pixman_src/configure" \
  --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static \
  --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 \
  --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon \
  --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gcc-inline-asm --disable-gtk \
  --disable-libpng
step "pixman make" emmake make -j2 -C pixman
step "pixman install" emmake make -C pixman install
step "pixman pc" emmake make install-pkgconfigDATA
touch "$bld/pixman.done"
fi

# SDL2 is waited for here: it was built beside the others.
if ! wait "$sdl_job"; then
  echo "web: SDL2 failed (see $bld/sdl2.log)" >&2
  tail -30 "$bld/sdl2.log" >&2
  exit 1
fi
if [ -f "$bld/sdl2-times.txt" ]; then
  cat "$bld/sdl2-times.txt" >>"$bld/times.txt"
  cat "$bld/sdl2-times.txt" >&2
fi

printf '%-20s %5d s\n' "total" $(($(date +%s) - started)) | tee -a "$bld/times.txt" >&2
# Sources and build folders are not needed once the libraries are installed.
rm -rf "$src"
touch "$top/done"
echo "$prefix"
