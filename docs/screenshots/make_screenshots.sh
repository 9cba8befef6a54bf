#!/bin/sh
# Regenerates the README's screenshots with the headless game. Each script in this folder plays
# one scene with a fixed seed, and the scene's last frame becomes the picture of the same name.
#
# Usage: docs/screenshots/make_screenshots.sh [build folder]    (default: build)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
game="$build/app/zemabugs"
if [ ! -x "$game" ]; then
    echo "make_screenshots: no game at $game; build it first" >&2
    exit 1
fi

# The game's log goes to a throwaway folder.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

shoot() {
    name=$1
    shift
    XDG_STATE_HOME="$state" "$game" --headless "$@" --input "$here/$name.txt" \
        --screenshot "$here/$name.png"
    echo "wrote $here/$name.png"
}

shoot birth_card --seed 4 --bugs 10 --frames 150
shoot race --seed 4 --bugs 10 --frames 215
shoot intro --seed 1 --frames 100
shoot labels --seed 4 --bugs 10 --frames 60
shoot hovered --seed 4 --frames 60
shoot stone_race --seed 4 --bugs 8 --frames 140
