#!/usr/bin/env bash
# Builds what it runs (the two runners and the content pack with its hint files) and plays the
# game on the bundled sample content: in a window on the launch scene when a display is
# available, otherwise headless, a new player's first minutes with a screenshot of each screen.
# Extra arguments go to the runner; --headless first forces the headless run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

build=build/release

usage() {
  cat <<USAGE
usage: ./play.sh [--headless] [runner arguments...]
Builds the runners and the content pack in $build, then plays the game: in a window
when a display is available (saves in $build/save/), otherwise, or with --headless,
a new player's first minutes headless (saves in $build/headless-save/, made anew on
each run) with a picture of each screen in $build/screenshots/. Other arguments go to
the runner, after the --res and --writable given here.
  --headless  play headless even with a display
  --help      this text and the runners' own, building only the runners
USAGE
}

for arg in "$@"; do
  if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
    usage
    ensure_packages
    configure_and_build_targets "$build" "colourblocks colourblocks_headless" -DCMAKE_BUILD_TYPE=Release >/dev/null ||
      { echo "The runners did not build: ./play.sh shows why." >&2; exit 1; }
    for runner in colourblocks colourblocks_headless; do
      if [ -x "$build/apps/$runner" ]; then
        echo
        "$build/apps/$runner" --help
      fi
    done
    exit 0
  fi
done

ensure_packages
configure_and_build_targets "$build" "colourblocks colourblocks_headless content_pack content_tips" \
  -DCMAKE_BUILD_TYPE=Release

headless=0
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
fi

if [ $headless -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } &&
   [ -x "$build/apps/colourblocks" ]; then
  status=0
  "$build/apps/colourblocks" --res "$build/res" --writable "$build/save" "$@" || status=$?
  # 3: SDL could not open a window on that display.
  [ $status -ne 3 ] && exit $status
  echo "No usable display: playing headless instead."
fi

# A new install each time, so the script meets the screens a new player meets.
shots="$build/screenshots"
save="$build/headless-save"
rm -rf "$shots" "$save"
screens=(40:01-logo 190:02-notice 400:03-opening 560:04-loading 880:05-title 1290:06-map-tutorial
         1440:07-story-page 1980:08-stage-1 2160:09-stage-1-won 2820:10-map-reveal 3120:11-story-page-2
         3540:12-picture 4080:13-stage-2 4320:14-stage-2-won 4950:15-collection-tutorial
         5460:16-collection-book)
shot_args=()
for screen in "${screens[@]}"; do
  shot_args+=(--screenshot-at "${screen%%:*}" "$shots/${screen#*:}.png")
done
"$build/apps/colourblocks_headless" --res "$build/res" --writable "$save" --frames 5500 \
  --script apps/headless/scripts/first_minutes.txt "${shot_args[@]}" "$@" | grep -v '^screenshot '
echo "Screenshots of each screen are in $shots/"
