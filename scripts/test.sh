#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the game's, then the browser build's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/web-test.sh
