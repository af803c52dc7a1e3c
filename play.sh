#!/usr/bin/env bash
# Builds the game and plays it on the bundled sample content. Extra arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages
configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
exec build/release/apps/colourblocks_headless --res build/release/res "$@"
