#!/usr/bin/env bash
# Sets everything up (packages, build, resource pack) and starts the game.
# Arguments go to the game: ./run.sh --headless --frames 100
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
exec build/app/zemabugs "$@"
