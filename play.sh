#!/usr/bin/env bash
# Builds the game and plays it on the bundled sample content: in a window when a display is
# available, otherwise headless for a few seconds, writing screenshots. Extra arguments go to
# the runner; --headless first forces the headless run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages
configure_and_build build/release -DCMAKE_BUILD_TYPE=Release

build=build/release
runner_args=(--res "$build/res" --writable "$build/save")

headless=0
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
fi

if [ $headless -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } &&
   [ -x "$build/apps/colourblocks" ]; then
  status=0
  "$build/apps/colourblocks" "${runner_args[@]}" "$@" || status=$?
  # 3: SDL could not open a window on that display.
  [ $status -ne 3 ] && exit $status
  echo "No usable display: playing headless instead."
fi

shots="$build/screenshots"
rm -rf "$shots"
# Stage 1 played to its win, then the map it goes back to, with stage 2 revealed.
"$build/apps/colourblocks_headless" "${runner_args[@]}" --frames 1200 --script apps/headless/scripts/stage1.txt \
  --screenshot-every 120 "$shots" "$@"
echo "Screenshots are in $shots/"
