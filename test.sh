#!/usr/bin/env bash
# Sets everything up (packages, build, resource pack) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh all
cd "${ZEMA_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)"
