#!/usr/bin/env bash
# Downloads the Debian source packages of the web libraries through a private sources list and
# lists folder (the machine's apt configuration stays as it is), into the web cache.
set -euo pipefail
. "$(dirname "$0")/env.sh"

want=(
  "zlib_${ZB_ZLIB_VERSION}.orig.tar.bz2"
  "mbedtls_${ZB_MBEDTLS_VERSION}.orig.tar.gz"
  "libzip_${ZB_LIBZIP_VERSION}.orig.tar.xz"
  "pixman_${ZB_PIXMAN_VERSION}.orig.tar.gz"
  "libsdl2_${ZB_SDL2_VERSION}.orig.tar.gz"
)
missing=0
for f in "${want[@]}"; do [ -s "$ZB_DL/$f" ] || missing=1; done
[ "$missing" = 0 ] && exit 0

mkdir -p "$ZB_APT/lists/partial" "$ZB_DL"
uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
uri=${uri:-http://deb.debian.org/debian}
printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
  "$uri" >"$ZB_APT/src.sources"
aptopts=(-o "Dir::Etc::sourcelist=$ZB_APT/src.sources" -o Dir::Etc::sourceparts=-
  -o "Dir::State::Lists=$ZB_APT/lists" -o APT::Get::List-Cleanup=0)
apt-get update "${aptopts[@]}" >/dev/null
cd "$ZB_DL"
# Only the pristine .orig tarballs are used (a missing .diff is no harm); the check below holds
# them to the versions the desktop build uses.
for p in zlib mbedtls libzip pixman libsdl2; do
  apt-get source --download-only "${aptopts[@]}" "$p" >/dev/null 2>&1 || true
done
for f in "${want[@]}"; do
  [ -s "$ZB_DL/$f" ] || {
    echo "web: the Debian source $f did not arrive" >&2
    exit 1
  }
done
