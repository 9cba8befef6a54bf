#!/usr/bin/env bash
# Sets up what playing needs (packages, the game, its pack) and starts the game: the tests
# and benchmarks are left to ./test.sh.
# Arguments go to the game: ./run.sh --headless --frames 100
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh game
exec build/app/zemabugs "$@"
