#!/usr/bin/env bash
# Takes the README's pictures (docs/*.png) from the game itself, so that they show what it does
# now: the start screen, the welcome, a numbered sector, the ticket episode and its arrival,
# all from the demo at 960 x 540, and the timeline of the demo's first 30 seconds.
# Usage: scripts/readme-pictures.sh [build-dir]    (builds it first; JOBS=N limits the build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [ -f "$dir/CMakeCache.txt" ]; then
    cmake --build "$dir" -j "${JOBS:-$(nproc)}"
else
    bash scripts/build.sh "$dir"
fi
game="$dir/trainspin"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each run starts as a first launch on an English device, with a settings file of its own: the
# player's own settings (a language chosen with the flag) play no part.
run() {
    rm -f "$tmp/settings.ini"
    "$game" --headless --demo --settings "$tmp/settings.ini" --device-language en "$@" >/dev/null
}
run --screen 960x540 --until 22 \
    --shot 0.5:docs/start-screen.png --shot 6:docs/welcome.png --shot 21.3:docs/numbered-sector.png
run --screen 960x540 --seed 2 --until 83 \
    --shot 71.4:docs/episode-tickets.png --shot 82:docs/episode-arrival.png
run --until 30 --timeline "$tmp/timeline.svg"
rsvg-convert "$tmp/timeline.svg" -o docs/timeline.png
echo "docs/: start-screen.png welcome.png numbered-sector.png episode-tickets.png episode-arrival.png timeline.png"
