#!/usr/bin/env bash
# Installs what is missing, builds, and plays the game. Arguments go to the game.
# Without a display the game plays its demo headless and writes a few screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build

if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/trainspin "$@"
fi

mkdir -p out
echo "No display found: playing the demo headless; screenshots go to out/."
shots=()
for t in 2 10 18 26 34; do
    shots+=(--shot "$t:out/shot-$t.png")
done
build/trainspin --headless --demo --until 40 "${shots[@]}" --audio-out out/demo.wav
echo "Screenshots: out/shot-*.png; sound: out/demo.wav"
