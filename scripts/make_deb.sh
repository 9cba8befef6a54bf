#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt-get as a user would,
# starts the installed game headless by the menu entry's command, then removes it again
# (unless --keep is given).
#   scripts/make_deb.sh [--keep] [--no-install]
# The package lands in build-deb/ (or $ZEMA_DEB_BUILD_DIR). Installing needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

keep=0
install=1
for arg in "$@"; do
  case "$arg" in
    --keep) keep=1 ;;
    --no-install) install=0 ;;
    *) echo "usage: $0 [--keep] [--no-install]" >&2; exit 2 ;;
  esac
done

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# What building and checking the package needs, beyond what setup.sh installs.
missing=()
for p in build-essential cmake pkg-config dpkg-dev fakeroot lintian appstream \
  libsdl2-dev libzip-dev libstb-dev libfreetype-dev fonts-dejavu-core desktop-file-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir="${ZEMA_DEB_BUILD_DIR:-build-deb}"
# Debian puts the programs of games into /usr/games, which is on every user's PATH.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DZEMA_DEBIAN_LAYOUT=ON -DZEMA_BUILD_TESTS=OFF -DZEMA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
rm -f "$build_dir"/zemabugs_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/zemabugs_*.deb)
echo "== Package: $deb"
dpkg-deb --info "$deb" | sed -n '/^ [A-Z][A-Za-z-]*:/,$p'
echo "== Files"
dpkg-deb --contents "$deb" | awk '{print $6}'

echo "== lintian"
lintian_status=0
lintian --info "$deb" >"$build_dir/lintian.txt" 2>&1 || lintian_status=$?
cat "$build_dir/lintian.txt"
if grep -q '^E:' "$build_dir/lintian.txt"; then
  echo "lintian found errors" >&2
  exit 1
fi
echo "lintian: no errors ($(grep -c '^W:' "$build_dir/lintian.txt" || true) warnings)"

[ "$install" -eq 1 ] || exit 0

echo "== apt-get install ./$(basename "$deb")"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "./$deb" >/dev/null
cleanup() {
  if [ "$keep" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq zemabugs >/dev/null
    echo "== removed the package again"
  fi
}
trap cleanup EXIT

echo "== appstreamcli validate"
appstreamcli validate --no-net /usr/share/metainfo/*zemabugs*.metainfo.xml
desktop-file-validate /usr/share/applications/zemabugs.desktop

# The menu's command, as the desktop entry gives it, started headless in an empty home.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/zemabugs.desktop)
home=$(mktemp -d "${TMPDIR:-/tmp}/zemabugs_deb_home.XXXXXX")
trap 'rm -rf "$home"; cleanup' EXIT
echo "== $command --version"
env -i PATH=/usr/games:/usr/bin:/bin HOME="$home" $command --version
echo "== $command --headless --seed 1 --frames 250 --dump state.json"
(cd "$home" && env -i PATH=/usr/games:/usr/bin:/bin HOME="$home" $command --headless --seed 1 \
  --frames 250 --dump "$home/state.json")
grep -o '"frame":[0-9]*' "$home/state.json" | head -1
grep -q "Can't load graphics" "$home/.local/state/zemabugs/zemabugs.log" 2>/dev/null &&
  { echo "the installed game cannot load its graphics" >&2; exit 1; }
echo "== the installed game ran"
